// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: the executable's name with ".ini", in the per-user folder.
// Every call opens the file and closes it again; nothing is cached.
#pragma once

#include <QString>

QString SettingsFileName(const QString& userPath);

QString ReadSettingValue(const QString& settingsFile, const QString& section, const QString& key);
// Writes at once (atomically); false with "Unable to write to <path>" in *error on failure.
bool WriteSettingValue(const QString& settingsFile, const QString& section, const QString& key,
                       const QString& value, QString* error = nullptr);
