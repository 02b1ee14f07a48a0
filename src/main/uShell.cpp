// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced.
#include "main/uShell.h"

#include <QUrl>

namespace { std::function<bool(const QUrl&)> gHook; }
void ShellOpen(QWidget*, const QString&) {}
void ShellOpenQuiet(QWidget*, const QString&) {}
// The hook is moved into the file-wide variable, so a later call replaces the earlier one.
void SetShellOpenHook(std::function<bool(const QUrl&)> hook) { gHook = std::move(hook); }
