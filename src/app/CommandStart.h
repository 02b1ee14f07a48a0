// SPDX-License-Identifier: GPL-3.0-or-later
// The program starts small: app/main.cpp, plain C++ without Qt, carries out what it is sure of
// (help, version, the list of profiles, a hand-over to a running window). Everything else goes
// to the command part (app/CommandMain.cpp, Qt Core), a module it loads, which does what the
// command line has always done and starts the window program when a window must be shown. This
// is what the one tells the other; plain data, so that the small start needs no Qt header.
#pragma once

#include "InstallLayout.h"

#include "platform/CountedRun.h"
#include "platform/lite/LiteFolders.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

struct tyCommandStart {
    // Both parts come from one build; a command part of another build is not entered.
    const char* Version;
    // Not null: the small start handed the request over and no proper answer came; the text says
    // why. The command part reports it and starts a window of its own, without a second try.
    const char* HandOverRefused;
    // Not null: the small start handed an open request over and the window refused it with this
    // text (and showed it, for a link). The command part finds the names itself, as it always
    // has before handing over, so that the exit code and the text are what they have always
    // been: what it cannot find it reports (2), anything else is the window's refusal (1).
    const char* HandedOverError;
    // CLOCK_MONOTONIC at the top of main(), in nanoseconds.
    long long MainStartNs;
    // The window program's own: it was started in place of a start that tried the hand-over,
    // which it does not try again,
    bool HandOverTried = false;
    // and that start was the command part, which has said what went wrong already (a link's
    // error, say, which the window program then shows): it is not said again.
    bool AlreadySaid = false;
};

// Set for the window program by the command part that starts it (see AlreadySaid).
inline constexpr char AlreadySaidVariable[] = "TORVALK_ALREADY_SAID";

// The window program (app/WindowProgram.cpp) lies in the installed module folder, else (a build
// tree, a portable folder) beside the executable. exeFolder: the program's folder.
inline std::string WindowProgramFile(const std::string& exeFolder)
{
    const std::string installed = exeFolder + "/" TORVALK_MODULE_FROM_BIN "/" TORVALK_WINDOW_PROGRAM_FILE;
    struct stat st {};
    return ::stat(installed.c_str(), &st) == 0 ? installed : exeFolder + "/" TORVALK_WINDOW_PROGRAM_FILE;
}

// Starts the window program in place of this process, with the same command line, and tells it
// the program's file (which also says that the hand-over was tried). Returns only when it could
// not be started, with the reason.
inline std::string ExecWindowProgram(char* argv[], const std::string& programFile, const std::string& exeFolder)
{
    const std::string file = WindowProgramFile(exeFolder);
    ::setenv(ProgramFileVariable, programFile.c_str(), 1);
    WriteCountedInstructions();
    ::execv(file.c_str(), argv);
    return "cannot start the window program " + file + ": " + std::strerror(errno);
}

// The command part's entry: carries out the command line and returns the exit code.
extern "C" int TorvalkCommandMain(int argc, char** argv, const tyCommandStart* start);
using tyCommandMain = int (*)(int argc, char** argv, const tyCommandStart* start);
inline constexpr char CommandMainSymbol[] = "TorvalkCommandMain";
