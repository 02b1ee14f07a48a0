// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Probes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/uTypes.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;   // the start-up benchmark sets this against the loader's share
    sinceMain.start();
    // The web tabs share GL contexts; this must be said before the application exists, while
    // the web engine itself is loaded and started only with the first web tab.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Torvalk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORVALK_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Torvalk"));
    tbApplications();   // the catalogues exist before any window
    tbTools();
    TfrmMain frmMain;
    frmMain.show();
    InstallProbes(frmMain, [&frmMain](const tyWebTool& tool) { frmMain.WebToolTabs()->OpenToolWeb(tool); }, sinceMain);
    return app.exec();
}
