// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: help, version, list, open, and the hand-over to a window already running.
// None of this needs a window library; the window is a program of its own (this file built with
// app/WindowMain.cpp and TORVALK_WINDOW_PROGRAM), started in place of this one only when a window
// must be shown, so that a command or a hand-over from a link starts quickly.
#include "InstallLayout.h"

#include "app/WindowStart.h"
#include "launch/OpenRequest.h"
#include "model/Folders.h"
#include "model/ProfileStore.h"
#include "model/Settings.h"
#include "platform/CountedRun.h"
#include "platform/MappedLibraries.h"
#include "platform/ProgramFile.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

constexpr int HandOverTimeoutMs = 5000;

// The window program, started by the command line after it printed what went wrong, says nothing
// of it again.
bool Quiet = false;

void PrintTo(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void PrintError(const QString& text)
{
    if (!Quiet)
        PrintTo(stderr, QStringLiteral("torvalk: ") + text + QLatin1Char('\n'));
}

QStringList Arguments(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

// The program's file and folder (the window program is told them), known before the application
// object exists.
QString ExecutableFile(const char* argv0)
{
    const QString path = ProgramFile();
    return path.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : path;
}

QString ExecutableFolder(const char* argv0) { return QFileInfo(ExecutableFile(argv0)).absolutePath(); }

#ifdef TORVALK_WINDOW_PROGRAM

int RunWindowPart(int& argc, char* argv[], const tyWindowStart& start) { return TorvalkWindowMain(&argc, argv, &start); }

#else

// The window program lies in the installed module folder, else (a build tree, a portable folder)
// beside the executable.
QString WindowProgramFile(const QString& exeFolder)
{
    const QString installed = QDir::cleanPath(exeFolder + QLatin1Char('/') + QStringLiteral(TORVALK_MODULE_FROM_BIN)
                                              + QStringLiteral("/" TORVALK_WINDOW_PROGRAM_FILE));
    return QFileInfo::exists(installed) ? installed : exeFolder + QStringLiteral("/" TORVALK_WINDOW_PROGRAM_FILE);
}

// Starts the window program in place of this one, with the same command line, and tells it this
// program's file. What was decided here it decides again from the same command line and folders;
// it does not try to hand over again. Returns only when it could not be started.
int RunWindowPart(int&, char* argv[], const tyWindowStart&)
{
    const QString file = WindowProgramFile(ExecutableFolder(argv[0]));
    qputenv(ProgramFileVariable, QFile::encodeName(ExecutableFile(argv[0])));
    const QByteArray path = QFile::encodeName(file);
    WriteCountedInstructions();
    ::execv(path.constData(), argv);
    PrintError(QStringLiteral("cannot start the window program %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(errno))));
    return ExitFailed;
}

#endif

// TORVALK_CHECK_MAPPED=1: prints "mapped at exit: <libraries>" on the error output as the
// program leaves, so that a check sees which libraries a command loaded.
void PrintMappedAtExit()
{
    PrintTo(stderr, QStringLiteral("mapped at exit: ") + MappedLibraries().join(QLatin1Char(' ')) + QLatin1Char('\n'));
}

// A link was clicked somewhere: there is no terminal to read an error in.
int ShowLinkError(int& argc, char* argv[], const QString& text)
{
    tyWindowStart start;
    start.LinkError = text;
    RunWindowPart(argc, argv, start);
    return ExitNotFound;
}

}  // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;   // the start-up benchmark sets this against the loader's share
    sinceMain.start();
#ifdef TORVALK_WINDOW_PROGRAM
    // Started by the command line, which has tried the hand-over and said what went wrong.
    const bool fromCommandLine = TakeProgramFile();
    Quiet = fromCommandLine;
#else
    const bool fromCommandLine = false;
#endif
    if (qEnvironmentVariableIntValue("TORVALK_CHECK_MAPPED") == 1)
        std::atexit(PrintMappedAtExit);

    // What was asked is known before anything is set up: list, help and errors need no window.
    const tyCommand cmd = ParseCommandLine(Arguments(argc, argv));
    const bool fromLink = argc > 1 && QString::fromLocal8Bit(argv[argc - 1]).startsWith(QLatin1String("torvalk:"), Qt::CaseInsensitive);
    switch (cmd.Kind) {
    case tyCommandKind::Help:
        PrintTo(stdout, CommandLineHelp());
        return ExitOk;
    case tyCommandKind::Version:
        PrintTo(stdout, QStringLiteral("torvalk " TORVALK_VERSION "\n"));
        return ExitOk;
    case tyCommandKind::BadUsage:
        PrintError(cmd.Error);
        if (fromLink)
            return ShowLinkError(argc, argv, cmd.Error);
        PrintTo(stderr, QStringLiteral("Try 'torvalk --help'.\n"));
        return ExitNotFound;
    default:
        break;
    }
    const tyFolders folders = InitFolderPaths(ExecutableFolder(argv[0]), tySystemView::Current());
    // The team's shared profiles count as well: this waits on their folder, as a command may.
    const TProfileStore store(folders.UserPath, folders.CommonPath,
                              TSettings(SettingsFileName(folders.UserPath, ExecutableFile(argv[0]))).SharedProfiles());
    if (cmd.Kind == tyCommandKind::List) {
        QString text, error;
        if (!ListText(cmd.ListArgs, store, &text, &error)) {
            PrintError(error);
            return ExitNotFound;
        }
        PrintTo(stdout, text);
        return ExitOk;
    }
    if (cmd.Kind == tyCommandKind::Open) {
        tyOpenTarget target;
        QString error;
        if (!ResolveOpenRequest(cmd.Open, store, &target, &error)) {
            PrintError(error);
            if (cmd.Open.FromLink)
                return ShowLinkError(argc, argv, error);
            return ExitNotFound;
        }
    }

    // A program already running for these folders carries the request out.
    const QString socketPath = InstanceSocketPath(folders.UserPath);
    QJsonObject answer;
    QString handOverError;
    switch (fromCommandLine ? tyHandOverResult::NoInstance : HandOver(socketPath, EncodeHandOver(cmd.Kind == tyCommandKind::Open ? &cmd.Open : nullptr), HandOverTimeoutMs,
                     &answer, &handOverError)) {
    case tyHandOverResult::Delivered: {
        QString error;
        if (HandOverAnswerOk(answer, &error))
            return ExitOk;
        PrintError(error);
        return ExitFailed;
    }
    case tyHandOverResult::Refused:
        PrintError(QStringLiteral("not handing over to the running program (%1); starting another").arg(handOverError));
        break;
    case tyHandOverResult::NoInstance:
        break;
    }

    tyWindowStart start;
    start.Command = cmd;
    start.Folders = folders;
    start.SocketPath = socketPath;
    start.SinceMain = sinceMain;
    return RunWindowPart(argc, argv, start);
}
