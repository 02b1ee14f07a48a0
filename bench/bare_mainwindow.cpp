// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: an empty main window of the same size, nothing else.
// With --label it shows one line of text, the least any window with words in it has to do: such
// a window reads the system's font configuration before it is shown, which the empty one never
// does.
#include "platform/CountedRun.h"
#include "platform/PeakMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;   // the benchmark sets this against the loader's share
    sinceMain.start();
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(848, 590);
    if (argc > 1 && qstrcmp(argv[1], "--label") == 0)
        w.setCentralWidget(new QLabel(QStringLiteral("Torvalk"), &w));
    w.show();
    if (qEnvironmentVariableIntValue("TORVALK_BENCH_QUIT_ON_SHOW") == 1) {
        QTimer::singleShot(0, &app, [&sinceMain] {
            StopCountingInstructions();
            std::printf("shown %.1f\n", double(sinceMain.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            std::printf("peak %lld\n", static_cast<long long>(PeakResidentKB()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
