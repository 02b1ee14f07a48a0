// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory: from process start to the main window shown, for Torvalk and for
// a bare QMainWindow program, run in turn in one session. Torvalk starts in two cases: with no
// profile, and with a last profile of six systems that it reads and shows at start. Each program
// prints "shown <ms since main>" once its first show has been handled, then "peak <kB>" (its
// resident high-water mark) and quits; the time counted ends at the first line.
#include "BenchUtil.h"

#include "model/ProfileStore.h"
#include "model/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

struct tyStart {
    double total = -1;   // process start to window shown, measured here
    double inMain = -1;  // main() to window shown, as the program reports it
    double peakMiB = -1; // resident high-water mark, as the program reports it before quitting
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
    out += p.readAllStandardOutput();
    const qsizetype at = out.indexOf("\npeak ");
    if (at >= 0) {
        const qsizetype end = out.indexOf('\n', at + 1);
        r.peakMiB = out.mid(at + 6, end < 0 ? -1 : end - at - 6).trimmed().toDouble() / 1024;
    }
    if (r.peakMiB < 0)
        r.total = -1;
    return r;
}

// Six systems, one of each role, of every application type, two adapter engines each; the
// servers are on this machine at ports where nothing listens, so checks end at once.
tyProfil SixSystems()
{
    static const char* const types[MaxSystem] = {"PI70", "PI71", "PI73", "PO74", "PO74", "SOL"};
    tyProfil p;
    p.ProfilName = QStringLiteral("Six systems");
    p.LandscapeType = {true, true, true, true, true, true, false};
    for (int m = 1; m <= MaxSystem; ++m) {
        tyMainSytem& s = p.Systems[size_t(m - 1)];
        s.SystemType = QLatin1String(SystemTypeNames[m - 1]);
        s.ApplicationType = QLatin1String(types[m - 1]);
        s.SID = QStringLiteral("S%1X").arg(m);
        s.HostName = QStringLiteral("127.0.0.1");
        s.SystemNr = 90 + m;
        s.Color = 0x102030 * m;
        s.NbChild = 2;
        for (int c = 1; c <= 2; ++c) {
            tyChildSystem& ch = s.Child[size_t(c - 1)];
            ch.SystemType = s.SystemType;
            ch.ApplicationType = s.ApplicationType;
            ch.SID = QStringLiteral("A%1%2").arg(m).arg(c);
            ch.HostName = s.HostName;
            ch.SystemNr = 80 + 2 * m + c;
        }
    }
    return p;
}

QByteArray LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("unknown");
}

struct tySeries {
    std::vector<double> total, inMain, peak;
    void Add(const tyStart& s)
    {
        total.push_back(s.total);
        inMain.push_back(s.inMain);
        peak.push_back(s.peakMiB);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 21;

    // Torvalk gets folders of its own and a Java Web Start list, so that it neither touches the
    // real home folder nor starts the disk search. One per-user folder stays without profile,
    // the other holds the six-system profile, picked last.
    QTemporaryDir tmp;
    const QString bare = tmp.filePath(QStringLiteral("user-none"));
    const QString six = tmp.filePath(QStringLiteral("user-six"));
    const QString common = tmp.filePath(QStringLiteral("common"));
    const QString run = tmp.filePath(QStringLiteral("run"));
    for (const QString& d : {bare, six, common, run})
        QDir().mkpath(d);
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile list(common + QStringLiteral("/Javaws.lst"));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    list.close();
    QString error;
    tyProfil profile = SixSystems();
    if (!TProfileStore(six, common).Save(profile, &error)
        || !TSettings(SettingsFileName(six)).SetLastProfil(QStringLiteral("Six_systems"), &error)) {
        std::fprintf(stderr, "cannot write the profile: %s\n", qPrintable(error));
        return 1;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVALK_COMMON_DIR"), common);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    env.insert(QStringLiteral("TORVALK_BENCH_QUIT_ON_SHOW"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcessEnvironment envNone = env, envSix = env;
    envNone.insert(QStringLiteral("TORVALK_USER_DIR"), bare);
    envSix.insert(QStringLiteral("TORVALK_USER_DIR"), six);

    const QString torvalk = QStringLiteral(TORVALK_EXE);
    const QString bareExe = QStringLiteral(BARE_EXE);
    // The three starts of a round: the bare window, Torvalk without profile, Torvalk with one.
    const std::array<std::pair<const QString*, const QProcessEnvironment*>, 3> programs{
        {{&bareExe, &env}, {&torvalk, &envNone}, {&torvalk, &envSix}}};
    // One start each to fill the file cache and write the start files.
    for (const auto& [program, e] : programs) {
        if (TimeToShown(*program, *e).total < 0) {
            std::fprintf(stderr, "a program did not report its window\n");
            return 1;
        }
    }
    std::printf("load average before: %s\n", LoadAverage().constData());
    std::array<tySeries, 3> series;
    std::array<std::vector<double>, 3> ratios;   // per round, against that round's bare start
    for (int i = 0; i < rounds; ++i) {
        // The order turns each round, so that none always runs on a cache warmed by another.
        std::array<tyStart, 3> got;
        for (int k = 0; k < 3; ++k) {
            const int which = (i + k) % 3;
            got[size_t(which)] = TimeToShown(*programs[size_t(which)].first, *programs[size_t(which)].second);
            if (got[size_t(which)].total < 0) {
                std::fprintf(stderr, "a program did not report its window\n");
                return 1;
            }
        }
        for (int k = 0; k < 3; ++k) {
            series[size_t(k)].Add(got[size_t(k)]);
            ratios[size_t(k)].push_back(got[size_t(k)].total / got[0].total);
        }
    }
    std::printf("load average after: %s\n", LoadAverage().constData());

    const tySeries& b = series[0];
    std::printf("start-up to window shown, %d rounds, each round the three starts in turn:\n", rounds);
    std::printf("  bare QMainWindow:           median %6.1f ms (min %5.1f), from main() %5.1f ms, peak %5.1f MiB\n",
                Median(b.total), *std::min_element(b.total.begin(), b.total.end()), Median(b.inMain), Median(b.peak));
    const char* const names[3] = {"", "torvalk, no profile:", "torvalk, six systems:"};
    for (int k = 1; k < 3; ++k) {
        const tySeries& t = series[size_t(k)];
        std::printf("  %-27s median %6.1f ms (min %5.1f), from main() %5.1f ms, peak %5.1f MiB\n", names[k],
                    Median(t.total), *std::min_element(t.total.begin(), t.total.end()), Median(t.inMain),
                    Median(t.peak));
    }
    for (int k = 1; k < 3; ++k) {
        const tySeries& t = series[size_t(k)];
        std::printf("%s ratio to bare: median of rounds %.2f, of medians %.2f (aim: 1.30 or less); "
                    "peak %+.1f MiB over bare (aim: 4.0 or less)\n",
                    names[k], Median(ratios[size_t(k)]), Median(t.total) / Median(b.total),
                    Median(t.peak) - Median(b.peak));
    }
    // The rest of each total is spent before main(): loading and relocating the libraries.
    return 0;
}
