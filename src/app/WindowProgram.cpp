// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: started in place of the small start (app/main.cpp) or the command part
// (app/CommandMain.cpp) when a window must be shown, with the same command line. It goes through
// the command part's steps again, built with the window part, so that it shows the window itself:
// what a start decided (folders, what was asked) comes out the same from the same command line.
// The program's file, which settings and folders go by, it is told in the environment.
#include "InstallLayout.h"

#include "app/CommandStart.h"
#include "platform/ProgramFile.h"
#include "platform/lite/LiteMapped.h"

#include <cstdlib>
#include <ctime>

int main(int argc, char* argv[])
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long mainStartNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    ReportMappedAtExitWhenAsked();
    // Told by a start that tried the hand-over; started some other way, it goes by its own file.
    tyCommandStart start{TORVALK_VERSION, nullptr, nullptr, mainStartNs};
    start.HandOverTried = TakeProgramFile();
    start.AlreadySaid = start.HandOverTried && std::getenv(AlreadySaidVariable);
    ::unsetenv(AlreadySaidVariable);
    return TorvalkCommandMain(argc, argv, &start);
}
