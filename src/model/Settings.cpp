// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Settings.h"

#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>

QString SettingsFileName(const QString& userPath)
{
    QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("torvalk");
    return userPath + base + QStringLiteral(".ini");
}

QString ReadSettingValue(const QString& settingsFile, const QString& section, const QString& key)
{
    return TIniFile(settingsFile).ReadString(section, key);
}

bool WriteSettingValue(const QString& settingsFile, const QString& section, const QString& key,
                       const QString& value, QString* error)
{
    TIniFile ini(settingsFile);
    ini.WriteString(section, key, value);
    return ini.UpdateFile(error);
}
