// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time: from process start to the main window shown, for Torvalk and for a bare
// QMainWindow program, run alternately in one session. Each program prints "shown" once its
// first show has been handled and quits; the time counted ends at that line.
#include "BenchUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct tyStart {
    double total = -1;   // process start to window shown, measured here
    double inMain = -1;  // main() to window shown, as the program reports it
};

// Times one start; total stays negative when the program did not report its window.
tyStart TimeToShown(const QString& program, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    QByteArray out;
    while (!out.contains('\n')) {
        if (!p.waitForReadyRead(30000))
            break;
        out += p.readAllStandardOutput();
    }
    tyStart r;
    if (out.startsWith("shown ") && out.contains('\n')) {
        r.total = double(timer.nsecsElapsed()) / 1e6;
        r.inMain = out.mid(6, out.indexOf('\n') - 6).toDouble();
    }
    if (!p.waitForFinished(30000))
        p.kill();
    return r;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 21;

    // Torvalk gets folders of its own and a Java Web Start list, so that it neither touches the
    // real home folder nor starts the disk search.
    QTemporaryDir tmp;
    const QString user = tmp.filePath(QStringLiteral("user"));
    const QString common = tmp.filePath(QStringLiteral("common"));
    QDir().mkpath(user);
    QDir().mkpath(common);
    QFile list(common + QStringLiteral("/Javaws.lst"));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    list.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVALK_USER_DIR"), user);
    env.insert(QStringLiteral("TORVALK_COMMON_DIR"), common);
    env.insert(QStringLiteral("TORVALK_BENCH_QUIT_ON_SHOW"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const QString torvalk = QStringLiteral(TORVALK_EXE);
    const QString bare = QStringLiteral(BARE_EXE);
    // One start each to fill the file cache and write the start files.
    if (TimeToShown(torvalk, env).total < 0 || TimeToShown(bare, env).total < 0) {
        std::fprintf(stderr, "a program did not report its window\n");
        return 1;
    }
    std::vector<double> t, b, ratio, tMain, bMain;
    for (int i = 0; i < rounds; ++i) {
        // Alternate the order so that neither always runs on a cache warmed by the other.
        const bool torvalkFirst = i % 2 == 0;
        const tyStart first = TimeToShown(torvalkFirst ? torvalk : bare, env);
        const tyStart second = TimeToShown(torvalkFirst ? bare : torvalk, env);
        const tyStart& tv = torvalkFirst ? first : second;
        const tyStart& bv = torvalkFirst ? second : first;
        if (tv.total < 0 || bv.total < 0) {
            std::fprintf(stderr, "a program did not report its window\n");
            return 1;
        }
        t.push_back(tv.total);
        b.push_back(bv.total);
        tMain.push_back(tv.inMain);
        bMain.push_back(bv.inMain);
        ratio.push_back(tv.total / bv.total);
    }
    std::printf("start-up to window shown, %d rounds: torvalk median %.1f ms (min %.1f), "
                "bare QMainWindow median %.1f ms (min %.1f)\n",
                rounds, Median(t), *std::min_element(t.begin(), t.end()), Median(b),
                *std::min_element(b.begin(), b.end()));
    std::printf("ratio torvalk / bare: median of rounds %.2f, of medians %.2f (aim: 1.30 or less)\n",
                Median(ratio), Median(t) / Median(b));
    // The rest of each total is spent before main(): loading and relocating the libraries.
    std::printf("of which from main() to shown: torvalk median %.1f ms, bare median %.1f ms\n",
                Median(tMain), Median(bMain));
    return 0;
}
