// SPDX-License-Identifier: GPL-3.0-or-later
// The command part: every command line as the program carries it out (help, version, list, open,
// the hand-over to a window already running), for what the small start (app/main.cpp) leaves to
// it. It needs no window library; the window part (app/WindowMain.cpp) is loaded only when a
// window must be shown.
#include "InstallLayout.h"

#include "app/CommandStart.h"
#include "app/WindowStart.h"
#include "launch/OpenRequest.h"
#include "model/Folders.h"
#include "model/ProfileStore.h"
#include "model/Settings.h"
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

#include <dlfcn.h>

namespace {

constexpr int HandOverTimeoutMs = 5000;

void PrintTo(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void PrintError(const QString& text) { PrintTo(stderr, QStringLiteral("torvalk: ") + text + QLatin1Char('\n')); }

QStringList Arguments(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

// The executable's file and folder, known before the application object exists.
QString ExecutableFile(const char* argv0)
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString path = self.canonicalFilePath();
    return path.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : path;
}

QString ExecutableFolder(const char* argv0) { return QFileInfo(ExecutableFile(argv0)).absolutePath(); }

// The window part lies in the installed module folder, else (a build tree, a portable folder)
// beside the executable.
QString WindowModuleFile(const QString& exeFolder)
{
    const QString installed = QDir::cleanPath(exeFolder + QLatin1Char('/') + QStringLiteral(TORVALK_MODULE_FROM_BIN)
                                              + QStringLiteral("/" TORVALK_WINDOW_MODULE));
    return QFileInfo::exists(installed) ? installed : exeFolder + QStringLiteral("/" TORVALK_WINDOW_MODULE);
}

// Loads the window part and hands over to it. Its symbols are made global: the web module, loaded
// later by the window, binds to them.
int RunWindowPart(int& argc, char* argv[], const tyWindowStart& start)
{
    const QString file = WindowModuleFile(ExecutableFolder(argv[0]));
    void* handle = ::dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_GLOBAL);
    if (!handle) {
        PrintError(QStringLiteral("cannot load the window part: %1").arg(QString::fromLocal8Bit(::dlerror())));
        return ExitFailed;
    }
    const auto entry = reinterpret_cast<tyWindowMain>(::dlsym(handle, WindowMainSymbol));
    if (!entry) {
        PrintError(QStringLiteral("%1 is no window part of this program").arg(file));
        return ExitFailed;
    }
    // Not unloaded: what it leaves behind (its objects' destructors at exit) still runs its code.
    return entry(&argc, argv, &start);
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

// The small start has set up TORVALK_CHECK_MAPPED's report already.
extern "C" __attribute__((visibility("default"))) int TorvalkCommandMain(int argc, char** argv, const tyCommandStart* begin)
{
    QElapsedTimer sinceMain;   // the start-up benchmark sets this against the loader's share
    sinceMain.start();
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
        begin->HandOverRefused ? tyHandOverResult::Refused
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
