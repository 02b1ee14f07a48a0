// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Probes.h"
#include "launch/OpenRequest.h"
#include "main/TWebToolTabs.h"
#include "main/TToolLauncher.h"
#include "main/uMain.h"
#include "model/Folders.h"
#include "model/ProfileStore.h"
#include "model/Settings.h"
#include "model/uTypes.h"
#include "gui/Pictures.h"
#include "gui/uDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/WebEngineSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <cstdio>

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

// A link was clicked somewhere: there is no terminal to read an error in.
void ShowLinkError(int& argc, char* argv[], const QString& text)
{
    QApplication app(argc, argv);
    Dlg::Error(nullptr, QStringLiteral("Torvalk cannot follow this link: %1.").arg(text));
}

}  // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;   // the start-up benchmark sets this against the loader's share
    sinceMain.start();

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
            ShowLinkError(argc, argv, cmd.Error);
        else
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
                ShowLinkError(argc, argv, error);
            return ExitNotFound;
        }
    }

    // A program already running for these folders carries the request out.
    const QString socketPath = InstanceSocketPath(folders.UserPath);
    QJsonObject answer;
    QString handOverError;
    switch (HandOver(socketPath, EncodeHandOver(cmd.Kind == tyCommandKind::Open ? &cmd.Open : nullptr), HandOverTimeoutMs,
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

    ApplyWebEngineSetup(PlanWebEngineSetup(RunningAsRoot(), QProcessEnvironment::systemEnvironment()));
    // The web tabs share GL contexts; this must be said before the application exists, while
    // the web engine itself is loaded and started only with the first web tab.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Torvalk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORVALK_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Torvalk"));
    // The desktop file's name is the Wayland app id; on X11 the window class is the application
    // name, which the desktop file gives as StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral(TORVALK_APP_ID));
    // Its pictures are read when a platform first draws it.
    QList<tyIconFile> iconFiles;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        iconFiles.append({QStringLiteral(":/appicon/%1x%1/apps/" TORVALK_APP_ID ".png").arg(size), QSize(size, size)});
    QApplication::setWindowIcon(FileIcon(iconFiles));
    tbApplications();   // the catalogues exist before any window
    tbTools();
    TfrmMain frmMain(folders);   // the folders decided above, not decided again
    frmMain.show();

    // Later starts hand their requests to this window, which opens them as it opens the one of
    // its own start.
    TToolLauncher& launcher = *frmMain.Launcher();
    TInstanceServer server([&frmMain, &launcher](const QJsonObject& message, const TInstanceServer::tyReply& reply) {
        frmMain.BringToFront();
        tyOpenRequest request;
        if (!DecodeHandOver(message, &request))
            reply(EncodeHandOverAnswer(QString()));
        else
            launcher.Request(request, [reply](const QString& error) { reply(EncodeHandOverAnswer(error)); });
    });
    QString listenError;
    if (!server.Listen(socketPath, &listenError))
        PrintError(QStringLiteral("later starts will not reach this one: %1").arg(listenError));
    if (cmd.Kind == tyCommandKind::Open)
        QTimer::singleShot(0, &launcher, [&launcher, request = cmd.Open] {
            launcher.Request(request, [](const QString& error) {
                if (!error.isEmpty())
                    PrintError(error);
            });
        });
    InstallProbes(frmMain, frmMain.Folders(), [&frmMain](const tyWebTool& tool) { frmMain.WebToolTabs()->OpenToolWeb(tool); },
                  sinceMain);
    return app.exec();
}
