// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/uMain.h"
#include "model/uTypes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;   // the benchmark sets this against the loader's share
    sinceMain.start();
    // The web tabs share GL contexts; this must be said before the application exists, while
    // the web engine itself starts only with the first web tab.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Torvalk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORVALK_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Torvalk"));
    tbApplications();   // the catalogues exist before any window
    tbTools();
    TfrmMain frmMain;
    frmMain.show();
    // For the start-up benchmark: report once the first show has been handled, then leave.
    if (qEnvironmentVariableIntValue("TORVALK_BENCH_QUIT_ON_SHOW") == 1) {
        QTimer::singleShot(0, &app, [&sinceMain] {
            std::printf("shown %.1f\n", double(sinceMain.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
