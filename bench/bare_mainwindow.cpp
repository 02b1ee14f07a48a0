// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: an empty main window of the same size, nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;   // the benchmark sets this against the loader's share
    sinceMain.start();
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(848, 590);
    w.show();
    if (qEnvironmentVariableIntValue("TORVALK_BENCH_QUIT_ON_SHOW") == 1) {
        QTimer::singleShot(0, &app, [&sinceMain] {
            std::printf("shown %.1f\n", double(sinceMain.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
