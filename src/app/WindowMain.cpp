// SPDX-License-Identifier: GPL-3.0-or-later
// The window part of the program, built with the command part (app/CommandMain.cpp) into the
// window program, which is started only when a window must be shown: the application, the main
// window, and the server that later starts hand their requests to.
#include "app/Probes.h"
#include "app/WindowStart.h"
#include "main/TWebToolTabs.h"
#include "main/TToolLauncher.h"
#include "main/uMain.h"
#include "model/uTypes.h"
#include "gui/Pictures.h"
#include "gui/uDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/WebEngineSetup.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

namespace {

void PrintError(const QString& text)
{
    const QByteArray bytes = (QStringLiteral("torvalk: ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

int RunWindow(int& argc, char** argv, const tyWindowStart& start)
{
    const tyCommand& cmd = start.Command;
    ApplyWebEngineSetup(PlanWebEngineSetup(RunningAsRoot(), WebEngineSetupEnvironment()));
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
    TfrmMain frmMain(start.Folders);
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
    if (!server.Listen(start.SocketPath, &listenError))
        PrintError(QStringLiteral("later starts will not reach this one: %1").arg(listenError));
    if (cmd.Kind == tyCommandKind::Open)
        QTimer::singleShot(0, &launcher, [&launcher, request = cmd.Open] {
            launcher.Request(request, [](const QString& error) {
                if (!error.isEmpty())
                    PrintError(error);
            });
        });
    InstallProbes(frmMain, frmMain.Folders(), [&frmMain](const tyWebTool& tool) { frmMain.WebToolTabs()->OpenToolWeb(tool); },
                  start.SinceMain, start.BeforeSinceMainNs);
    return app.exec();
}

}  // namespace

extern "C" int TorvalkWindowMain(int* argc, char** argv, const tyWindowStart* start)
{
    if (!start->LinkError.isEmpty()) {
        // A link was clicked somewhere: there is no terminal to read an error in.
        QApplication app(*argc, argv);
        Dlg::Error(nullptr, LinkErrorMessage(start->LinkError));
        return ExitNotFound;
    }
    return RunWindow(*argc, argv, *start);
}
