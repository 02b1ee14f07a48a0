// SPDX-License-Identifier: GPL-3.0-or-later
// Quick open over 20 and 200 profiles of six systems with nine adapter engines each, every system
// with its built-in and eight custom tools: the time per keystroke while typing, for the filter
// alone and (20 profiles) for the palette (filter, list model, and the list painted), median and
// worst; and the first opening after a start (the entries gathered by a cache of its own, their
// index made and the recent ones shown), with the index file that an earlier start wrote and
// without it, and with it in a process of its own that does nothing else first.
#include "../tests/TestEnv.h"

#include "launch/QuickOpen.h"
#include "main/TQuickOpenPalette.h"
#include "model/ProfileStore.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QListView>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchUtil.h"

namespace {

tyProfil Landscape(int n)
{
    static const char* const types[] = {"PO74", "PI71", "PI70", "PO74", "PO74", "SOL"};
    tyProfil p;
    p.ProfilName = QStringLiteral("Customer %1").arg(n);
    p.LandscapeType = {true, true, true, true, true, true, true};
    for (int m = 1; m <= MaxSystem; ++m) {
        tyMainSytem& s = p.Systems[size_t(m - 1)];
        s.SystemType = QLatin1String(SystemTypeNames[m - 1]);
        s.ApplicationType = QLatin1String(types[m - 1]);
        s.SID = QStringLiteral("%1%2").arg(QChar(QLatin1Char(char('A' + m - 1)))).arg(n, 2, 10, QLatin1Char('0'));
        s.HostName = QStringLiteral("host%1-%2.corp").arg(n).arg(m);
        s.SystemNr = m;
        s.Color = 0x102030 * m;
        s.AppKind = 4;
        for (int g = 0; g < 4; ++g) {
            tyToolGroup& group = s.Applications[size_t(g)];
            group.Enabled = true;
            group.GroupName = QStringLiteral("Group %1").arg(g + 1);
            group.Tool[0] = {QStringLiteral("Message Monitor %1").arg(g + 1), QStringLiteral("http://<host>:5<sys#>00/mm")};
            group.Tool[1] = {QStringLiteral("Channel Check %1").arg(g + 1), QStringLiteral("http://<host>:5<sys#>00/cc")};
        }
        s.NbChild = MaxShownChild;
        for (int c = 1; c <= MaxShownChild; ++c) {
            tyChildSystem& e = s.Child[size_t(c - 1)];
            e.ApplicationType = s.ApplicationType;
            e.SID = QStringLiteral("E%1%2").arg(n).arg(10 * m + c);
            e.HostName = QStringLiteral("ae%1.corp").arg(c);
            e.SystemNr = c;
            e.AppKind = 2;   // the parent's custom tools
        }
    }
    return p;
}

struct tyTimes {
    std::vector<double> Filter, Palette;
};

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

const QStringList Typings{QStringLiteral("customer 17 dev rwb"), QStringLiteral("qas rwb customer 3"), QStringLiteral("c12 e1234 sld"),
                          QStringLiteral("production engine 7 message monitor 3"), QStringLiteral("channel check")};

const QStringList Recent{QStringLiteral("Customer 3|C03|41"), QStringLiteral("Customer 1|E1012|31")};

// The first opening in this process, over the profiles of the folders: the entries gathered with
// the index file there, their index made and the recent ones shown.
double FirstOpening(const QString& userDir, const QString& commonDir)
{
    TProfileStore store(userDir, commonDir);
    TPaletteCache cache;
    cache.SetIndexFile(userDir + PaletteIndexFileName);
    QElapsedTimer t;
    t.start();
    const TPaletteEntries entries = cache.Entries(
        store.List(), [&userDir](const QString& n) -> QString { return userDir + n + QStringLiteral(".prf"); },
        [&store](const QString& n) { return store.Read(n); });
    const TPaletteIndex index(entries);
    index.Filter(QString(), Recent, 200);
    return Ms(t);
}

// The same in a process of its own, as after a start: its median over a few.
double FirstOpeningAfterStart(const QString& userDir, const QString& commonDir)
{
    std::vector<double> times;
    for (int k = 0; k < 5; ++k) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-opening"), userDir, commonDir});
        bool ok = child.waitForFinished(60000) && child.exitCode() == 0;
        const double ms = ok ? child.readAllStandardOutput().trimmed().toDouble(&ok) : 0;
        if (!ok) {
            std::fprintf(stderr, "the first opening in a process of its own failed\n");
            return 0;
        }
        times.push_back(ms);
    }
    return Median(times);
}

// The figures at a number of profiles, read from their files.
void Measure(int profiles)
{
    TTestEnv env;
    TProfileStore store(env.userDir, env.commonDir);
    for (int n = 1; n <= profiles; ++n) {
        tyProfil p = Landscape(n);
        store.Save(p);
    }
    const QString indexFile = env.userDir + PaletteIndexFileName;
    const auto fileOf = [&env](const QString& n) -> QString { return env.userDir + n + QStringLiteral(".prf"); };
    const auto read = [&store](const QString& n) { return store.Read(n); };
    const QStringList& recent = Recent;
    // As after a start: a cache of its own, with the index file or without.
    TPaletteEntries entries;
    // The parts of an opening with the index file: the entries, their index, the first filter.
    std::vector<double> gather, indexing, first;
    const auto opening = [&](bool withIndex) {
        if (!withIndex)
            QFile::remove(indexFile);
        TPaletteCache cache;
        cache.SetIndexFile(indexFile);
        QElapsedTimer t;
        t.start();
        entries = cache.Entries(store.List(), fileOf, read);
        const double gathered = Ms(t);
        const TPaletteIndex index(entries);
        const double indexed = Ms(t);
        index.Filter(QString(), recent, 200);
        const double all = Ms(t);
        if (withIndex) {
            gather.push_back(gathered);
            indexing.push_back(indexed - gathered);
            first.push_back(all - indexed);
        }
        return all;
    };
    std::vector<double> without, with;
    for (int k = 0; k < 3; ++k) {
        without.push_back(opening(false));
        with.push_back(opening(true));
    }
    // The same cache opened again with no file changed.
    TPaletteCache cache;
    cache.SetIndexFile(indexFile);
    cache.Entries(store.List(), fileOf, read);
    QElapsedTimer t;
    t.start();
    cache.Entries(store.List(), fileOf, read);
    const double again = Ms(t);

    const TPaletteIndex index(entries);
    std::vector<double> filter;
    for (int round = 0; round < 3; ++round)
        for (const QString& text : Typings)
            for (qsizetype k = 1; k <= text.size(); ++k) {
                QElapsedTimer timer;
                timer.start();
                const QVector<int> shown = index.Filter(text.left(k), recent, 200);
                filter.push_back(Ms(timer));
                if (shown.isEmpty() && k == text.size() && round == 0)
                    std::fprintf(stderr, "%d profiles: no match for %s\n", profiles, qPrintable(text));
            }
    std::printf("quick open, %d profiles (%lld entries): per keystroke median %.2f ms (worst %.2f) (aim: 2 ms or less); "
                "first opening after a start %.1f ms with the index file, %.1f ms without (aim: 150 ms or less); "
                "opening again with no file changed %.2f ms\n",
                profiles, qlonglong(entries.size()), Median(filter), *std::max_element(filter.begin(), filter.end()),
                Median(with), Median(without), again);
    std::printf("quick open, %d profiles, first opening with the index file: entries %.1f ms, their index %.1f ms, the recent "
                "ones shown %.1f ms; in a process of its own (as after a start) %.1f ms\n",
                profiles, Median(gather), Median(indexing), Median(first), FirstOpeningAfterStart(env.userDir, env.commonDir));
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--first-opening") == 0) {
        QCoreApplication app(argc, argv);
        std::printf("%.3f\n", FirstOpening(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])));
        return 0;
    }
    QApplication app(argc, argv);
    TTestEnv env;
    QStringList names;
    QVector<tyProfil> profiles;
    for (int n = 1; n <= 20; ++n) {
        profiles.append(Landscape(n));
        names.append(profiles.back().ProfilName);
    }
    auto read = [&](const QString& name) { return profiles[names.indexOf(name)]; };
    QElapsedTimer build;
    build.start();
    const QVector<tyPaletteEntry> entries = PaletteEntries(names, read);
    const double buildMs = double(build.nsecsElapsed()) / 1e6;

    // Reading the same profiles from their files, as the palette does on opening.
    TProfileStore store(env.userDir, env.commonDir);
    for (tyProfil p : profiles)
        store.Save(p);
    TPaletteCache cache;
    const auto fileOf = [&env](const QString& n) -> QString { return env.userDir + n + QStringLiteral(".prf"); };
    const auto readFile = [&store](const QString& n) { return store.Read(n); };
    build.restart();
    const TPaletteEntries fromFiles = cache.Entries(store.List(), fileOf, readFile);
    const double readMs = double(build.nsecsElapsed()) / 1e6;
    build.restart();
    const TPaletteEntries again = cache.Entries(store.List(), fileOf, readFile);
    const double againMs = double(build.nsecsElapsed()) / 1e6;

    QWidget window;
    window.resize(848, 590);
    TQuickOpenPalette palette(&window, env.commonDir);
    window.show();
    palette.Popup(TPaletteEntries(entries), {});
    QElapsedTimer indexTimer;
    indexTimer.start();
    const TPaletteIndex index(entries);
    const double indexMs = double(indexTimer.nsecsElapsed()) / 1e6;
    const QStringList& typings = Typings;
    tyTimes t;
    for (int round = 0; round < 5; ++round) {
        for (const QString& text : typings) {
            for (qsizetype k = 1; k <= text.size(); ++k) {
                const QString typed = text.left(k);
                QElapsedTimer timer;
                timer.start();
                const QVector<int> shown = index.Filter(typed, {}, 200);
                t.Filter.push_back(double(timer.nsecsElapsed()) / 1e6);
                timer.restart();
                palette.Field()->setText(typed);
                palette.List()->viewport()->repaint();
                t.Palette.push_back(double(timer.nsecsElapsed()) / 1e6);
                if (shown.isEmpty() && k == text.size())
                    std::fprintf(stderr, "no match for %s\n", qPrintable(typed));
            }
        }
    }
    std::printf("quick open over %lld entries (20 profiles x 6 systems x 9 engines, all tools); building them %.1f ms; "
                "on opening the palette: first %.1f ms (reading the 20 files), then %.1f ms with no file changed\n",
                qlonglong(entries.size()), buildMs, readMs, againMs);
    if (fromFiles.size() != entries.size() || again.size() != entries.size())
        std::fprintf(stderr, "the entries read from the files differ: %lld, %lld\n", qlonglong(fromFiles.size()),
                     qlonglong(again.size()));
    std::printf("gathering the word lists once per opening: %.1f ms\n", indexMs);

    Measure(20);
    Measure(200);
    std::printf("20 profiles, the palette: per keystroke, %zu keystrokes: filter median %.2f ms (worst %.2f); with the list "
                "painted median %.2f ms (worst %.2f) (aim: below 5 ms)\n",
                t.Filter.size(), Median(t.Filter), *std::max_element(t.Filter.begin(), t.Filter.end()), Median(t.Palette),
                *std::max_element(t.Palette.begin(), t.Palette.end()));
    return 0;
}
