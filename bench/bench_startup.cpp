// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory: from process start to the main window shown, for Torvalk and for
// a bare QMainWindow program, run in turn in one session. Torvalk starts in two cases: with no
// profile, and with a last profile of six systems that it reads and shows at start. The bare
// program also starts with one label in its window, which shows what any text costs. Each program
// prints "shown <ms since main>" once its first show has been handled, then "peak <kB>" (its
// resident high-water mark) and quits; the time counted ends at the first line.
//
// The yardstick is the window with one label. When valgrind is there, each program also runs
// under callgrind, which counts the instructions from the process start to the first show (the
// probe that reports the show ends the count), the command line that starts the window program
// included: a figure that the load of a shared machine does not change.
#include "BenchProfiles.h"
#include "BenchUtil.h"

#include "model/ProfileStore.h"
#include "model/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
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
tyStart TimeToShown(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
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

// The instructions counted in one callgrind output file, -1 when it cannot be read.
double CountedIn(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // "totals: N" holds the instructions counted ("summary:" is 0 once the count was stopped).
    double summary = -1;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        const double n = line.mid(line.indexOf(' ') + 1).split(' ').value(0).toDouble();
        if (line.startsWith("totals: "))
            return n;
        if (line.startsWith("summary: "))
            summary = n;
    }
    return summary;
}

// Instructions of one run under callgrind (up to the first show), -1 when it failed. A command
// line that starts the window program in its place counts too: it writes its part first (the
// output file with ".1"), and the window program's count goes to the file itself.
double Instructions(const QString& valgrind, const QString& program, const QStringList& args, const QProcessEnvironment& env,
                    const QString& outFile)
{
    QFile::remove(outFile);
    QFile::remove(outFile + QStringLiteral(".1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(valgrind, QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--trace-children=yes"),
                                  QStringLiteral("--demangle=no"), QStringLiteral("--callgrind-out-file=") + outFile, program}
                          + args);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (p.exitCode() != 0)
        return -1;
    const double counted = CountedIn(outFile);
    if (counted < 0)
        return -1;
    const double before = QFile::exists(outFile + QStringLiteral(".1")) ? CountedIn(outFile + QStringLiteral(".1")) : 0;
    return before < 0 ? -1 : counted + before;
}

// The functions of the window program that one start runs, in the order callgrind first lists
// them, added to order (names as the linker knows them: the run must keep them mangled).
void AddStartFunctions(const QString& outFile, QStringList* order)
{
    QFile f(outFile);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Names are written once with their number, "fn=(12) name", and later by the number alone.
    QHash<QByteArray, QByteArray> objects, functions;
    bool inWindow = false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        const QByteArray kind = line.left(line.indexOf('='));
        if (kind != "ob" && kind != "fn" && kind != "cob" && kind != "cfn")
            continue;
        const qsizetype eq = kind.size();
        const QByteArray rest = line.mid(eq + 1);
        const qsizetype close = rest.indexOf(')');
        if (!rest.startsWith('(') || close < 0)
            continue;
        const QByteArray id = rest.mid(1, close - 1);
        QHash<QByteArray, QByteArray>& names = kind.endsWith("ob") ? objects : functions;
        if (close + 1 < rest.size())
            names.insert(id, rest.mid(close + 2));
        if (kind == "ob")
            inWindow = names.value(id).endsWith("/torvalk-window");
        if (kind != "fn" || !inWindow)
            continue;
        QByteArray name = names.value(id);
        // A recursive call's deeper levels are marked "'2", "'3"...
        if (const qsizetype mark = name.lastIndexOf('\''); mark > 0)
            name.truncate(mark);
        // Code without a symbol is listed by its address.
        if (name.isEmpty() || name.startsWith("0x") || name.startsWith('('))
            continue;
        const QString symbol = QString::fromLatin1(name);
        if (!order->contains(symbol))
            order->append(symbol);
    }
}

QByteArray LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("unknown");
}

// Runs a start with a profile and one without under callgrind and writes the window program's
// functions that ran.
int WriteOrder(const QString& file, const QString& torvalk, const QProcessEnvironment& withProfile,
               const QProcessEnvironment& without, const QString& outFile)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        std::fprintf(stderr, "the order is written from callgrind runs: no valgrind\n");
        return 1;
    }
    QStringList order;
    for (const QProcessEnvironment* env : {&withProfile, &without}) {
        QFile::remove(outFile);
        QProcess p;
        p.setProcessEnvironment(*env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(valgrind, {QStringLiteral("--tool=callgrind"), QStringLiteral("--trace-children=yes"), QStringLiteral("--demangle=no"),
                           QStringLiteral("--callgrind-out-file=") + outFile, torvalk});
        if (!p.waitForFinished(300000) || p.exitCode() != 0) {
            std::fprintf(stderr, "the start did not run under callgrind\n");
            return 1;
        }
        AddStartFunctions(outFile, &order);
    }
    if (order.isEmpty()) {
        std::fprintf(stderr, "no function of the window program was counted\n");
        return 1;
    }
    // By name: the order within the list hardly matters (a start runs them all), and a list
    // written again then differs only by what changed.
    order.sort();
    QSaveFile out(file);
    const QByteArray text = "# The window program's functions that a start runs: the linker puts them together at the\n"
                            "# front of its code. Written by \"bench_startup --write-order\".\n"
                            + order.join(QLatin1Char('\n')).toLatin1() + '\n';
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%lld functions written to %s\n", static_cast<long long>(order.size()), qPrintable(file));
    return 0;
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
    // "--write-order FILE" writes the list of functions a start runs, for the linker to put them
    // together (src/app/startup-order.txt), instead of measuring.
    const QStringList args = app.arguments().mid(1);
    const QString orderFile = args.value(0) == QLatin1String("--write-order") ? args.value(1) : QString();
    if (args.value(0) == QLatin1String("--write-order") && orderFile.isEmpty()) {
        std::fprintf(stderr, "usage: bench_startup [ROUNDS] | --write-order FILE\n");
        return 2;
    }
    const int rounds = !orderFile.isEmpty() || args.isEmpty() ? 21 : std::max(1, args.value(0).toInt());

    // Torvalk gets folders of its own and a Java Web Start list, so that it neither touches the
    // real home folder nor starts the disk search. One per-user folder stays without profile,
    // the other holds the six-system profile, picked last.
    // TORVALK_BENCH_KEEP=1 keeps the folders, e.g. to profile a start in them.
    QTemporaryDir tmp;
    tmp.setAutoRemove(qEnvironmentVariableIsEmpty("TORVALK_BENCH_KEEP"));
    if (!tmp.autoRemove())
        std::printf("folders kept in %s\n", qPrintable(tmp.path()));
    const QString none = tmp.filePath(QStringLiteral("user-none/"));
    const QString six = tmp.filePath(QStringLiteral("user-six/"));
    const QString common = tmp.filePath(QStringLiteral("common/"));
    // The runtime folder of a desktop session is in memory (a tmpfs): the socket's lock file is
    // written there, with a sync that a disk would make slow.
    QTemporaryDir runDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/bench_startup-XXXXXX")
                                                                  : QDir::tempPath() + QStringLiteral("/bench_startup-run-XXXXXX"));
    const QString run = runDir.path();
    for (const QString& d : {none, six, common})
        QDir().mkpath(d);
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!WriteEmptyJavawsList(common))
        return 1;
    QString error;
    tyProfil profile = SixSystems(QStringLiteral("Six systems"));
    if (!TProfileStore(six, common).Save(profile, &error)
        || !TSettings(ProgramSettingsFile(six)).SetLastProfil(QStringLiteral("Six_systems"), &error)) {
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
    envNone.insert(QStringLiteral("TORVALK_USER_DIR"), none);
    envSix.insert(QStringLiteral("TORVALK_USER_DIR"), six);

    const QString torvalk = BenchProgram(TORVALK_EXE);
    const QString bareExe = QStringLiteral(BARE_EXE);
    // The starts of a round: the bare window, the bare window with a label, Torvalk without
    // profile, Torvalk with one.
    struct tyProgram {
        const char* Name;
        QString Exe;
        QStringList Args;
        const QProcessEnvironment* Env;
    };
    const std::array<tyProgram, 4> programs{{{"bare QMainWindow:", bareExe, {}, &env},
                                             {"bare with one label:", bareExe, {QStringLiteral("--label")}, &env},
                                             {"torvalk, no profile:", torvalk, {}, &envNone},
                                             {"torvalk, six systems:", torvalk, {}, &envSix}}};
    constexpr int n = int(programs.size());
    if (!orderFile.isEmpty())
        return WriteOrder(orderFile, torvalk, envSix, envNone, tmp.filePath(QStringLiteral("callgrind.out")));
    // One start each to fill the file cache and write the start files.
    for (const tyProgram& p : programs) {
        if (TimeToShown(p.Exe, p.Args, *p.Env).total < 0) {
            std::fprintf(stderr, "%s did not report its window\n", p.Name);
            return 1;
        }
    }
    std::printf("load average before: %s\n", LoadAverage().constData());
    std::array<tySeries, n> series;
    std::array<std::vector<double>, n> ratios;   // per round, against that round's bare start
    for (int i = 0; i < rounds; ++i) {
        // The order turns each round, so that none always runs on a cache warmed by another.
        std::array<tyStart, n> got;
        for (int k = 0; k < n; ++k) {
            const tyProgram& p = programs[size_t((i + k) % n)];
            tyStart& s = got[size_t((i + k) % n)];
            s = TimeToShown(p.Exe, p.Args, *p.Env);
            if (s.total < 0) {
                std::fprintf(stderr, "%s did not report its window\n", p.Name);
                return 1;
            }
        }
        for (int k = 0; k < n; ++k) {
            series[size_t(k)].Add(got[size_t(k)]);
            ratios[size_t(k)].push_back(got[size_t(k)].total / got[0].total);
        }
    }
    std::printf("load average after: %s\n", LoadAverage().constData());

    std::printf("start-up to window shown, %d rounds, each round the %d starts in turn:\n", rounds, n);
    for (int k = 0; k < n; ++k) {
        const tySeries& t = series[size_t(k)];
        std::printf("  %-22s median %6.1f ms (min %5.1f), from main() %5.1f ms, peak %5.1f MiB\n", programs[size_t(k)].Name,
                    Median(t.total), *std::min_element(t.total.begin(), t.total.end()), Median(t.inMain),
                    Median(t.peak));
    }
    const tySeries& b = series[0];
    for (int k = 1; k < n; ++k)
        std::printf("%-22s wall time %.2fx the bare window (median of rounds); peak %+.1f MiB over it\n", programs[size_t(k)].Name,
                    Median(ratios[size_t(k)]), Median(series[size_t(k)].peak) - Median(b.peak));
    // Against the window with one label, which pays for the font set-up like any window with text.
    const tySeries& label = series[1];
    for (int k = 2; k < n; ++k) {
        const tySeries& t = series[size_t(k)];
        std::vector<double> perRound;
        for (size_t i = 0; i < t.total.size(); ++i)
            perRound.push_back(t.total[i] / label.total[i]);
        std::printf("%-22s wall time %.2fx the label window (median of rounds); peak %+.1f MiB over it (aim: +3.0 or less)\n",
                    programs[size_t(k)].Name, Median(perRound), Median(t.peak) - Median(label.peak));
    }

    // Instructions, when valgrind is there: a few runs each (the counts hardly vary).
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    const int counted = qEnvironmentVariableIsSet("TORVALK_BENCH_CALLGRIND_RUNS")
                            ? qEnvironmentVariableIntValue("TORVALK_BENCH_CALLGRIND_RUNS")
                            : 3;
    if (valgrind.isEmpty() || counted <= 0) {
        std::printf("instructions: not counted (%s)\n", valgrind.isEmpty() ? "no valgrind" : "TORVALK_BENCH_CALLGRIND_RUNS=0");
        return 0;
    }
    std::array<std::vector<double>, n> instructions;
    const QString outFile = tmp.filePath(QStringLiteral("callgrind.out"));
    QStringList ran;   // the window program's functions that Torvalk's starts ran
    for (int i = 0; i < counted; ++i) {
        for (int k = 0; k < n; ++k) {
            const tyProgram& p = programs[size_t(k)];
            const double count = Instructions(valgrind, p.Exe, p.Args, *p.Env, outFile);
            if (count < 0) {
                std::fprintf(stderr, "%s did not run under callgrind\n", p.Name);
                return 1;
            }
            instructions[size_t(k)].push_back(count);
            if (i == 0 && p.Exe == torvalk)
                AddStartFunctions(outFile, &ran);
        }
    }
    std::printf("instructions to window shown (callgrind, %d runs each):\n", counted);
    for (int k = 0; k < n; ++k)
        std::printf("  %-22s median %7.1f M\n", programs[size_t(k)].Name, Median(instructions[size_t(k)]) / 1e6);
    for (int k = 2; k < n; ++k)
        std::printf("%-22s instructions %.2fx the label window (aim: 1.15 or less)\n", programs[size_t(k)].Name,
                    Median(instructions[size_t(k)]) / Median(instructions[1]));
    // The linker's list of start-up functions goes stale as the code changes: those not on it are
    // spread over the program again, and the peak above grows.
    QFile listed(QStringLiteral(STARTUP_ORDER_FILE));
    if (listed.open(QIODevice::ReadOnly)) {
        QSet<QString> onList;
        for (const QByteArray& line : listed.readAll().split('\n'))
            onList.insert(QString::fromLatin1(line.trimmed()));
        const auto missing = std::count_if(ran.begin(), ran.end(), [&onList](const QString& f) { return !onList.contains(f); });
        std::printf("start-up functions not on the linker's list: %lld of %lld%s\n", static_cast<long long>(missing),
                    static_cast<long long>(ran.size()),
                    missing > ran.size() / 20 ? " (write it again: bench_startup --write-order " STARTUP_ORDER_FILE ")" : "");
    }
    return 0;
}
