// SPDX-License-Identifier: GPL-3.0-or-later
// The command part: every command line as the program carries it out (help, version, list, open,
// the hand-over to a window already running), for what the small start (app/main.cpp) leaves to
// it. It needs no window library: when a window must be shown, it starts the window program in
// its place, which is this code built with the window part (TORVALK_WINDOW_PROGRAM, see
// app/WindowProgram.cpp) and goes through the same steps, but for the hand-over.
#include "InstallLayout.h"

#include "app/CommandStart.h"
#include "app/WindowStart.h"
#include "launch/OpenRequest.h"
#include "model/Folders.h"
#include "model/ProfileStore.h"
#include "model/Settings.h"
#include "platform/ProgramFile.h"
#include "platform/SingleInstance.h"
#include "platform/lite/LiteText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>


namespace {

constexpr int HandOverTimeoutMs = 5000;

// The window program, started after the hand-over was tried and what went wrong was said, says
// nothing of it again.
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

// Starts the window program in place of this process, with the same command line, and tells it
// the program's file. What was decided here it decides again from the same command line and
// folders; the hand-over it does not try again, and what was said here it does not say again.
// Returns only when it could not be started.
int RunWindowPart(int&, char* argv[], const tyWindowStart&)
{
    ::setenv(AlreadySaidVariable, "1", 1);
    PrintError(QString::fromLocal8Bit(ExecWindowProgram(argv, QFile::encodeName(ExecutableFile(argv[0])).toStdString(),
                                                        QFile::encodeName(ExecutableFolder(argv[0])).toStdString())));
    return ExitFailed;
}

#endif

// A link was clicked somewhere: there is no terminal to read an error in.
int ShowLinkError(int& argc, char* argv[], const QString& text)
{
    tyWindowStart start;
    start.LinkError = text;
    RunWindowPart(argc, argv, start);
    return ExitNotFound;
}

}  // namespace

// The small start has set up TORVALK_CHECK_MAPPED's report already.
extern "C" __attribute__((visibility("default"))) int TorvalkCommandMain(int argc, char** argv, const tyCommandStart* begin)
{
    QElapsedTimer sinceMain;   // the start-up benchmark sets this against the loader's share
    sinceMain.start();
    Quiet = begin->AlreadySaid;
    if (std::strcmp(begin->Version, TORVALK_VERSION) != 0) {
        PrintError(QStringLiteral("the command part is of version %1, the program of %2")
                       .arg(QLatin1String(TORVALK_VERSION), QLatin1String(begin->Version)));
        return ExitFailed;
    }
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 beforeNs = std::max<qint64>(0, (qint64(now.tv_sec) * 1000000000 + now.tv_nsec) - begin->MainStartNs);

    // What was asked is known before anything is set up: list, help and errors need no window.
    const tyCommand cmd = ParseCommandLine(Arguments(argc, argv));
    const bool fromLink = argc > 1 && QString::fromLocal8Bit(argv[argc - 1]).startsWith(QLatin1String("torvalk:"), Qt::CaseInsensitive);
    switch (cmd.Kind) {
    case tyCommandKind::Help:
        PrintTo(stdout, CommandLineHelp());
        return ExitOk;
    case tyCommandKind::Version:
        PrintTo(stdout, QString::fromUtf8(VersionText().data(), qsizetype(VersionText().size())));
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
            // A link handed over was shown by the window already.
            if (cmd.Open.FromLink && !begin->HandedOverError)
                return ShowLinkError(argc, argv, error);
            return ExitNotFound;
        }
        if (begin->HandedOverError) {
            PrintError(QString::fromUtf8(begin->HandedOverError));
            return ExitFailed;
        }
    }

    // A program already running for these folders carries the request out.
    const QString socketPath = InstanceSocketPath(folders.UserPath);
    QJsonObject answer;
    QString handOverError;
    // The small start tried already, and what it saw is not tried again.
    const tyHandOverResult handedOver =
        begin->HandOverTried   ? tyHandOverResult::NoInstance
        : begin->HandOverRefused ? tyHandOverResult::Refused
                               : HandOver(socketPath, EncodeHandOver(cmd.Kind == tyCommandKind::Open ? &cmd.Open : nullptr),
                                          HandOverTimeoutMs, &answer, &handOverError);
    if (begin->HandOverRefused)
        handOverError = QString::fromUtf8(begin->HandOverRefused);
    switch (handedOver) {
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
    start.BeforeSinceMainNs = beforeNs;
    return RunWindowPart(argc, argv, start);
}
