// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs and checking links. The program and its arguments go to the process as a
// list: no shell ever parses them. Results use the shell's codes: above 32 is success;
// 2 file not found, 3 path not found, 5 access denied, 11 not a runnable program,
// 31 no association.
#pragma once

#include <QString>
#include <QStringList>

inline constexpr int ShellOk = 42;
inline constexpr int ShellFileNotFound = 2;
inline constexpr int ShellPathNotFound = 3;
inline constexpr int ShellAccessDenied = 5;
inline constexpr int ShellBadFormat = 11;
inline constexpr int ShellNoAssociation = 31;

// Starts program in workingFolder (empty: the current folder) and returns at once. A missing
// program is 2 also when its folder is missing too, so that 3 always means the working folder.
int ShellRun(const QString& program, const QStringList& arguments, const QString& workingFolder);
// The checks ShellRun makes before it starts anything: ShellOk with the program's path in *path,
// or the code of what is wrong.
int ShellCheckRun(const QString& program, const QString& workingFolder, QString* path);

// Checks a target for opening: a local path (absolute, or without a URL scheme) must exist;
// 2 for a missing file, 3 for a missing folder (or a file in a missing folder); ShellOk otherwise.
int CheckOpenTarget(const QString& target);

// The caption and text of the box that reports a failed open.
inline const QString ShellErrorCaption = QStringLiteral("VirirerUvu");
QString ShellErrorText(int code);
// The text of a failed open of target: ShellErrorText, except where this platform can say more.
// On Linux, 31 names the target and tells whether the desktop's opener (xdg-open) is missing.
QString ShellOpenErrorText(int code, const QString& target);

// Text accepted as a URL: strict parsing, a scheme, and a host for http, https and ftp.
bool IsValidLink(const QString& text);
