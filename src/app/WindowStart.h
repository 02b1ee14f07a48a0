// SPDX-License-Identifier: GPL-3.0-or-later
// The command part (app/CommandMain.cpp: help, list, open, the hand-over to a running window)
// needs no window library; the window part (app/WindowMain.cpp) is a module of its own that the
// command part loads only when a window must be shown. This is what the one tells the other.
#pragma once

#include "launch/OpenRequest.h"
#include "model/Folders.h"

#include <QElapsedTimer>
#include <QString>

struct tyWindowStart {
    // Both parts come from one build; a window part of another build is not entered.
    const char* Version = TORVALK_VERSION;
    // Not empty: a link that cannot be followed; the window part says so in a message box and
    // returns.
    QString LinkError;
    tyCommand Command;           // what was asked (Start or Open)
    tyFolders Folders;           // decided by the command line, not decided again
    QString SocketPath;          // where the window listens for later starts
    QElapsedTimer SinceMain;     // started at the top of the command part
    qint64 BeforeSinceMainNs = 0;   // how long main() ran before that
};

// The window part's entry: runs the window (or the link's message) and returns the exit code.
extern "C" int TorvalkWindowMain(int* argc, char** argv, const tyWindowStart* start);
using tyWindowMain = int (*)(int* argc, char** argv, const tyWindowStart* start);
inline constexpr char WindowMainSymbol[] = "TorvalkWindowMain";
