// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs and checking links. The program and its arguments go to the process as a
// list: no shell ever parses them. Results use the shell's codes: above 32 is success;
// 2 file not found, 3 path not found, 5 access denied, 31 no association.
#pragma once

#include <QString>
#include <QStringList>

int ShellRun(const QString& program, const QStringList& arguments, const QString& workingFolder);

// Text accepted as a URL: strict parsing, a scheme, and a host for http, https and ftp.
bool IsValidLink(const QString& text);
