// SPDX-License-Identifier: GPL-3.0-or-later
// Opening documents, folders and links with the desktop's associated program.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class QUrl;

// Opens target (a local path or a URL); on failure shows the shell's error message (caption
// "VirirerUvu", text ShellOpenErrorText) and returns its code. Above 32 is success.
int ShellOpen(QWidget* parent, const QString& target);
// Opens target; the result is not examined.
void ShellOpenQuiet(QWidget* parent, const QString& target);

// Test seam: when set, receives the URL instead of the desktop and answers whether it opened.
void SetShellOpenHook(std::function<bool(const QUrl&)> hook);
