// SPDX-License-Identifier: GPL-3.0-or-later
// The Java Web Start walk over a generated tree of 200,000 files, timed side by side with
// `find TREE -xdev -name javaws`, and the longest stall of the user-interface thread while the
// search window runs the walk.
// Usage: bench_javaws [folder for the tree] (default: a temporary folder)
#include "BenchUtil.h"

#include "launch/JavawsSearch.h"
#include "setup/uSearchJavaws.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Top = 20, Middle = 10, Leaf = 50, FilesPerLeaf = 20;   // 10,000 folders of 20 files

int MakeTree(const QByteArray& root)
{
    int files = 0;
    for (int a = 0; a < Top; ++a)
        for (int b = 0; b < Middle; ++b)
            for (int c = 0; c < Leaf; ++c) {
                const QByteArray dir = root + "/lib" + QByteArray::number(a) + "/share" + QByteArray::number(b) + "/pkg"
                    + QByteArray::number(c);
                QDir().mkpath(QString::fromLocal8Bit(dir));
                for (int f = 0; f < FilesPerLeaf; ++f) {
                    // A few folders hold a javaws among their files.
                    const bool javaws = f == 0 && c % 25 == 0 && b % 3 == 0;
                    const QByteArray name = javaws ? QByteArray("javaws") : "file" + QByteArray::number(f) + ".dat";
                    const QByteArray path = dir + '/' + name;
                    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, javaws ? 0755 : 0644);
                    if (fd >= 0) {
                        close(fd);
                        ++files;
                    }
                }
            }
    return files;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir temp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bench_javaws-XXXXXX") : QString());
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot create the tree folder\n");
        return 1;
    }
    const QString tree = temp.filePath(QStringLiteral("tree"));
    QElapsedTimer clock;
    clock.start();
    const int files = MakeTree(QFile::encodeName(tree));
    std::printf("tree: %d files in %d folders, made in %.1f s\n", files, Top * Middle * Leaf + Top * Middle + Top + 1,
                clock.elapsed() / 1000.0);
    std::fflush(stdout);

    // Warm the cache once for both, then alternate so that neither profits from order.
    qsizetype walkCount = 0, findCount = 0;
    std::vector<double> walkMs, findMs;
    for (int round = 0; round < 6; ++round) {
        clock.restart();
        const QStringList found = WalkForJavaws({tree}, [](const QString&) {}, nullptr, 50);
        const double w = clock.nsecsElapsed() / 1e6;
        clock.restart();
        QProcess find;
        find.start(QStringLiteral("find"), {tree, QStringLiteral("-xdev"), QStringLiteral("-name"), QStringLiteral("javaws")});
        find.waitForFinished(-1);
        const double f = clock.nsecsElapsed() / 1e6;
        walkCount = found.size();
        findCount = find.readAllStandardOutput().count('\n');
        if (round > 0) {
            walkMs.push_back(w);
            findMs.push_back(f);
        }
    }
    const double walk = Median(walkMs), find = Median(findMs);
    std::printf("walk: %.1f ms (%lld found)   find -xdev -name javaws: %.1f ms (%lld found)   ratio walk/find: %.2f (aim <= 1.1)\n",
                walk, static_cast<long long>(walkCount), find, static_cast<long long>(findCount), walk / find);
    std::fflush(stdout);

    // The search window on the same tree; a precise 1 ms timer on the user-interface thread
    // notes the longest gap between its ticks, apart for the window's set-up (before the first
    // tick that finds it shown, when the walk has started) and for the time of the walk.
    qint64 setupStall = 0, walkStall = 0;
    bool walking = false;
    QElapsedTimer gap;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 g = gap.restart();
        (walking ? walkStall : setupStall) = std::max(walking ? walkStall : setupStall, g);
        if (!walking)
            for (QWidget* top : QApplication::topLevelWidgets())
                walking = walking || (qobject_cast<TfrmSearchJavaws*>(top) && top->isVisible());
    });
    const QString list = temp.filePath(QStringLiteral("Javaws.lst"));
    const QString settings = temp.filePath(QStringLiteral("torvalk.ini"));
    tick.start(1);
    gap.start();
    clock.restart();
    SearchJavaws(nullptr, list, settings, {tree});
    const qint64 total = clock.elapsed();
    walkStall = std::max(walkStall, gap.elapsed());   // writing the list and closing the window
    tick.stop();
    std::printf("search window: %lld ms in all; longest user-interface stall during the walk: %lld ms (aim < 50); "
                "while the window is first built and shown: %lld ms\n",
                static_cast<long long>(total), static_cast<long long>(walkStall), static_cast<long long>(setupStall));
    return walkCount == findCount ? 0 : 2;
}
