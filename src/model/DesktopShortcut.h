// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop shortcut that opens one tool: a .desktop file in the user's applications folder
// which runs "torvalk open --profile … --system … --tool …".
#pragma once

#include <QString>
#include <QStringList>

// $XDG_DATA_HOME/applications (default ~/.local/share/applications), with a trailing separator.
QString UserApplicationsFolder();

// "torvalk-<profile>-<system>-<tool>.desktop" in lower-case letters, digits and dashes; with
// n > 1, "-<n>" before the extension. Different names may give the same file name:
// WriteDesktopShortcut numbers them.
QString DesktopShortcutFileName(const QString& profile, const QString& system, const QString& tool, int n = 1);

// The Exec value that runs program with these arguments, quoted and escaped so that each
// argument arrives as it is. A desktop file holds no control character but tab, line feed and
// carriage return (escaped): an argument with another one cannot be carried (DesktopExecCanCarry).
QString DesktopExecLine(const QString& program, const QStringList& arguments);
bool DesktopExecCanCarry(const QString& argument);

// The whole file; tool is what open is given, caption the tool's name as its label shows it.
QString DesktopShortcutText(const QString& program, const QString& icon, const QString& profile, const QString& system,
                            const QString& tool, const QString& caption);

// Writes the shortcut (atomically) into folder; returns its path, or an empty text with the
// reason in *error. A shortcut of the same tool is replaced; one of another tool whose names
// give the same file name is kept, and this one is numbered.
QString WriteDesktopShortcut(const QString& folder, const QString& program, const QString& icon, const QString& profile,
                             const QString& system, const QString& tool, const QString& caption, QString* error = nullptr);
