// SPDX-License-Identifier: GPL-3.0-or-later
// The program starts small (app/main.cpp, plain C++) and leaves what it is not sure of to the
// command part (app/CommandMain.cpp: help, list, open, the hand-over to a running window), which
// needs no window library. The window part (app/WindowMain.cpp) is built with the command part's
// code into the window program, which either of them starts in its place only when a window must
// be shown. This is what the command part tells the window part.
#pragma once

#include "launch/OpenRequest.h"
#include "model/Folders.h"

#include <QElapsedTimer>
#include <QString>

struct tyWindowStart {
    // Not empty: a link that cannot be followed; the window part says so in a message box and
    // returns.
    QString LinkError;
    tyCommand Command;           // what was asked (Start or Open)
    tyFolders Folders;           // decided by the command line, not decided again
    QString SocketPath;          // where the window listens for later starts
    QElapsedTimer SinceMain;     // started at the top of the command part
    qint64 BeforeSinceMainNs = 0;   // how long main() ran before that
};

// The window part's entry, in the window program beside the command part's code: runs the window
// (or the link's message) and returns the exit code.
extern "C" int TorvalkWindowMain(int* argc, char** argv, const tyWindowStart* start);
