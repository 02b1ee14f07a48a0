// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start, plain C++ without Qt, so that what is asked most from a terminal, a link
// or a desktop shortcut starts as fast as a small tool: help, version, the list of profiles and of
// a profile's systems, and the hand-over of a start or an open request to a window that runs
// already. What it is not sure of goes to the command part (app/CommandMain.cpp, see
// app/CommandStart.h), which carries out every command line as it always has; a start that must
// show a window becomes the window program (app/WindowProgram.cpp).
#include "InstallLayout.h"

#include "app/CommandStart.h"
#include "platform/lite/LiteCommand.h"
#include "platform/lite/LiteFolders.h"
#include "platform/lite/LiteInstance.h"
#include "platform/lite/LiteMapped.h"
#include "platform/lite/LiteText.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <climits>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// The exit codes of launch/OpenRequest.h.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int HandOverTimeoutMs = 5000;
// How long the shared profile folder may take to answer (TProfileStore::DefaultSharedWaitMs).
constexpr int SharedWaitMs = 3000;
// For a profile's systems a slow shared folder is left to the command part, which waits for it
// the time above: the two waits are not added up in full.
constexpr int SharedQuickWaitMs = 500;

void Print(FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string ExecutableFile(const char* argv0)
{
    char buffer[PATH_MAX];
    if (::realpath("/proc/self/exe", buffer) || ::realpath(argv0, buffer))
        return buffer;
    return std::string();
}

std::string FolderOf(const std::string& file)
{
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : file.substr(0, slash);
}

// The command part lies in the installed module folder, else (a build tree, a portable folder)
// beside the executable.
std::string CommandModuleFile(const std::string& exeFolder)
{
    const std::string installed = exeFolder + "/" TORVALK_MODULE_FROM_BIN "/" TORVALK_COMMAND_MODULE;
    struct stat st {};
    return ::stat(installed.c_str(), &st) == 0 ? installed : exeFolder + "/" TORVALK_COMMAND_MODULE;
}

// Leaves the command line to the command part.
int RunCommandPart(int argc, char* argv[], const std::string& exeFolder, const char* handOverRefused,
                   const char* handedOverError, long long mainStartNs)
{
    const std::string file = CommandModuleFile(exeFolder);
    // Its symbols stay its own: the window part, which it loads, makes its own global.
    void* handle = ::dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        Print(stderr, std::string("torvalk: cannot load the command part: ") + ::dlerror() + '\n');
        return ExitFailed;
    }
    const auto entry = reinterpret_cast<tyCommandMain>(::dlsym(handle, CommandMainSymbol));
    if (!entry) {
        Print(stderr, "torvalk: " + file + " is no command part of this program\n");
        return ExitFailed;
    }
    const tyCommandStart start{TORVALK_VERSION, handOverRefused, handedOverError, mainStartNs};
    // Not unloaded: what it leaves behind (destructors at exit) still runs its code.
    return entry(argc, argv, &start);
}

}  // namespace

int main(int argc, char* argv[])
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long mainStartNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    ReportMappedAtExitWhenAsked();

    const tyLiteCommand cmd = ReadLiteCommand(argc, argv);
    if (cmd.Kind == tyLiteCommandKind::Help) {
        Print(stdout, CommandHelpText());
        return ExitOk;
    }
    if (cmd.Kind == tyLiteCommandKind::Version) {
        Print(stdout, VersionText());
        return ExitOk;
    }
    const std::string exe = ExecutableFile(argv[0]);
    const std::string exeFolder = FolderOf(exe);
    const auto commandPart = [&](const char* handOverRefused = nullptr, const char* handedOverError = nullptr) {
        return RunCommandPart(argc, argv, exeFolder, handOverRefused, handedOverError, mainStartNs);
    };
    tyLiteFolders folders;
    if (cmd.Kind == tyLiteCommandKind::Other || exe.empty() || !LiteFolderPaths(exeFolder, &folders))
        return commandPart();

    if (cmd.Kind == tyLiteCommandKind::List) {
        std::string text;
        if (!LiteProfileList(folders, exe, SharedWaitMs, &text))
            return commandPart();
        Print(stdout, text);
        return ExitOk;
    }
    if (cmd.Kind == tyLiteCommandKind::ListSystems) {
        std::string text;
        if (!LiteProfileSystems(folders, exe, cmd.Profile, SharedQuickWaitMs, &text))
            return commandPart();
        Print(stdout, text);
        return ExitOk;
    }

    // A start or an open request: a window already running for these folders carries it out.
    // With none, both become the window program, which finds what a request names (and says what
    // it cannot find, exit code 2) before it makes its window.
    std::string runtime;
    char canonical[PATH_MAX];
    if (!LiteRuntimeFolder(&runtime) || !::realpath(folders.User.c_str(), canonical) || !IsUtf8(canonical))
        return commandPart();
    const std::string socketPath = runtime + "/" + InstanceSocketName(canonical);
    const bool open = cmd.Kind == tyLiteCommandKind::Open;
    std::string answer, refusal;
    switch (LiteHandOver(socketPath, HandOverLine(open ? &cmd.Open : nullptr), HandOverTimeoutMs, &answer, &refusal)) {
    case tyLiteHandOver::NoInstance:
        Print(stderr, "torvalk: " + ExecWindowProgram(argv, exe, exeFolder) + '\n');
        return ExitFailed;
    case tyLiteHandOver::NotSure:
        return commandPart();
    case tyLiteHandOver::NoAnswer:
        return commandPart(refusal.c_str());
    case tyLiteHandOver::Delivered:
        break;
    }
    bool ok = false;
    std::string error;
    if (!ReadHandOverAnswer(answer, &ok, &error))
        return commandPart("the running program answered something else");
    if (ok)
        return ExitOk;
    if (!open) {
        Print(stderr, "torvalk: " + error + '\n');
        return ExitFailed;
    }
    // The window refused the request (and showed a link's error): whether it names something
    // that is not there (2) or could not be carried out (1) the command part tells, by finding
    // the names as it always has. A mistake may take the time of loading Qt.
    return commandPart(nullptr, error.c_str());
}
