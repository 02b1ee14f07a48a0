// SPDX-License-Identifier: GPL-3.0-or-later
// The tool chooser's list "URLtools.txt" in the shared folder: one tool a line, its name, a tab
// and its URL, lines ended by CR LF. Written from the built-in catalogue when missing, then only
// read, so the user may edit it.
#pragma once

#include "model/uTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

inline constexpr const char* ToolListFileName = "URLtools.txt";

// Writes the 57 catalogue tools in catalogue order (atomically). On failure returns false with
// the reason in *error.
bool WriteToolList(const QString& path, QString* error = nullptr);
// Reads the tools in file order. On failure returns false with the reason in *error.
bool ReadToolList(const QString& path, QVector<tyCustomTool>* tools, QString* error = nullptr);
// One tool a line: name before the first tab, URL after it, both trimmed; a line without a tab
// has an empty name and the whole line as URL. Empty lines are skipped.
QVector<tyCustomTool> ParseToolList(const QByteArray& data);

// Text of a small list file: UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
QString DecodeListText(const QByteArray& data);
// The non-empty lines of a text list file (CR LF, LF or CR ends); false with *error when the
// file cannot be read.
bool ReadTextLines(const QString& path, QStringList* lines, QString* error = nullptr);
