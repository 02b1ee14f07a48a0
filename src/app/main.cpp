// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Probes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/uTypes.h"
#include "platform/WebEngineSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;   // the start-up benchmark sets this against the loader's share
    sinceMain.start();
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
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/appicon/%1x%1/apps/" TORVALK_APP_ID ".png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    tbApplications();   // the catalogues exist before any window
    tbTools();
    TfrmMain frmMain;
    frmMain.show();
    InstallProbes(frmMain, frmMain.Folders(), [&frmMain](const tyWebTool& tool) { frmMain.WebToolTabs()->OpenToolWeb(tool); },
                  sinceMain);
    return app.exec();
}
