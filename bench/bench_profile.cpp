// SPDX-License-Identifier: GPL-3.0-or-later
// Reading plus saving a full profile (6 systems, 9 children each, every group filled), many
// times over; prints the median of one read-and-save. Aim: below 5 ms. Then the read alone per KB:
// its time, and, when valgrind is there, its instructions counted by callgrind (the benchmark runs
// itself under it), against the figure of the reader that went over the file once per key.
#include "BenchUtil.h"

#include "model/ProfileFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_CALLGRIND 1
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

tyProfil FullProfile()
{
    tyProfil p;
    p.ProfilName = QStringLiteral("Bench landscape");
    p.JavaWebStart = QStringLiteral("/usr/bin/javaws");
    p.LandscapeType = {true, true, true, true, true, true, true};
    auto fill = [](tyChildSystem& s, int n) {
        s.SystemType = QStringLiteral("Development");
        s.ApplicationType = QStringLiteral("PO74");
        s.SID = QStringLiteral("D%1").arg(n % 100, 2, 10, QLatin1Char('0'));
        s.HostName = QStringLiteral("host%1.example.test").arg(n);
        s.SystemNr = n % 100;
        s.Color = 0x00FF8000 + n;
        s.AppKind = 4;
        s.AppRefSID = QStringLiteral("REF");
        for (int j = 0; j < 4; ++j) {
            tyToolGroup& g = s.Applications[size_t(j)];
            g.Enabled = true;
            g.GroupName = QStringLiteral("Group %1").arg(j + 1);
            g.PictureFile = QStringLiteral("group%1.png").arg(j + 1);
            for (int k = 0; k < 2; ++k) {
                g.Tool[size_t(k)].Name = QStringLiteral("Tool %1").arg(k + 1);
                g.Tool[size_t(k)].URL = QStringLiteral("http://<host>:5<sys#>00/nwa/tool%1").arg(k + 1);
            }
        }
    };
    for (int i = 0; i < MaxSystem; ++i) {
        tyMainSytem& m = p.Systems[size_t(i)];
        fill(m, 10 * (i + 1));
        m.NbChild = MaxShownChild;
        for (int c = 0; c < MaxShownChild; ++c)
            fill(m.Child[size_t(c)], 10 * (i + 1) + c + 1);
    }
    return p;
}

// Processor time of this thread: unlike the wall clock, not inflated when the machine is busy.
double CpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Instructions per read of this file (65 KB) by the reader that went over the file once per key,
// counted the same way (callgrind, Release build): 13.03 million, 205 thousand per KB.
constexpr double OriginalInstructionsPerKB = 13.03e6 / (65174 / 1024.0);
constexpr int CountedReads = 20;

// Under callgrind: only the reads are counted, from a warm start.
int CountedReadsOnly(const QString& userPath, const QString& name)
{
    tyProfil warm;
    ReadProfil(warm, userPath, name);
    for (int n = 0; n < CountedReads; ++n) {
        tyProfil p;
#ifdef BENCH_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
#endif
        ReadProfil(p, userPath, name);
#ifdef BENCH_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
#endif
        if (!(p == warm))
            return 1;
    }
    return 0;
}

// Instructions of one read, counted by running this benchmark under callgrind; 0 when it cannot.
double InstructionsPerRead()
{
#ifdef BENCH_CALLGRIND
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty() || RUNNING_ON_VALGRIND)
        return 0;
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("callgrind.out"));
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(valgrind, {QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"), QStringLiteral("-q"),
                         QStringLiteral("--callgrind-out-file=") + file, QCoreApplication::applicationFilePath(),
                         QStringLiteral("--counted-reads")});
    if (!run.waitForFinished(300000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return 0;
    QFile counted(file);
    if (!counted.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression summary(QStringLiteral("^(?:summary|totals): (\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = summary.match(QString::fromLatin1(counted.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / CountedReads : 0;
#else
    return 0;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString userPath = dir.path() + QLatin1Char('/');
    tyProfil profil = FullProfile();
    if (!SaveProfil(profil, userPath)) {
        std::fprintf(stderr, "bench_profile: cannot write %s\n", qPrintable(profil.ProfilFile));
        return 1;
    }
    const QString name = ProfileBaseName(profil.ProfilName);
    if (argc > 1 && QByteArray(argv[1]) == "--counted-reads")
        return CountedReadsOnly(userPath, name);

    // An optional first argument sets the number of runs (a profiler wants few).
    const int iterations = argc > 1 && QByteArray(argv[1]).toInt() > 0 ? QByteArray(argv[1]).toInt() : 200;
    std::vector<double> both, reads, saves, cpu;
    QElapsedTimer t;
    for (int n = 0; n < iterations; ++n) {
        tyProfil p;
        const double c0 = CpuMs();
        t.start();
        ReadProfil(p, userPath, name);
        const double r = t.nsecsElapsed() / 1e6;
        // One value changes each time, as after an edit, so that every save really writes.
        p.Systems[5].HostName = QStringLiteral("edited%1.example.test").arg(n);
        t.start();
        if (!SaveProfil(p, userPath))
            return 1;
        const double s = t.nsecsElapsed() / 1e6;
        cpu.push_back(CpuMs() - c0);
        reads.push_back(r);
        saves.push_back(s);
        both.push_back(r + s);
    }
    // Reading alone, as a switch of profile or quick open does, per KB of the file.
    const double kb = double(QFileInfo(profil.ProfilFile).size()) / 1024.0;
    std::vector<double> readOnly;
    for (int n = 0; n < iterations; ++n) {
        tyProfil p;
        t.start();
        ReadProfil(p, userPath, name);
        readOnly.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("bench_profile: read alone of the same profile (%.1f KB): median %.3f ms, %.2f us per KB\n", kb,
                Median(readOnly), Median(readOnly) * 1e3 / kb);
    const double instructions = InstructionsPerRead();
    if (instructions > 0)
        std::printf("bench_profile: read alone, instructions (callgrind): %.2f million a read, %.1f thousand per KB; "
                    "%.1fx fewer than the reader that went over the file once per key (%.1f thousand per KB; aim: "
                    "10x or more)\n",
                    instructions / 1e6, instructions / kb / 1e3, OriginalInstructionsPerKB * kb / instructions,
                    OriginalInstructionsPerKB / 1e3);
    else
        std::printf("bench_profile: read alone, instructions: not counted (no valgrind)\n");
    std::printf("bench_profile: read+save of a full profile (6 systems x 9 children): median %.3f ms over %d runs "
                "(read %.3f ms, save %.3f ms; processor time %.3f ms; aim < 5 ms)\n",
                Median(both), iterations, Median(reads), Median(saves), Median(cpu));
    return 0;
}
