// SPDX-License-Identifier: GPL-3.0-or-later
// Profile switch on the Main page: read a full profile (six systems, nine engines each), build
// the system buttons, then select a system. Prints the median and spread per switch.
#include "model/ProfileSession.h"
#include "../tests/TestEnv.h"

#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/ProfileStore.h"
#include "model/ProfileFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds two filled profiles that differ in name, SID prefix and application type, saves them in
// the test environment's user folder, then switches the main window between them round by round.
// Each round reads one from disk, hands it to the window's session and clicks a child button, with
// one timer giving both the read time and the total. The state left by the last round is checked
// before the figures are printed, so a run that ended without the expected selection reports an
// error instead.
tyProfil FullProfile(const QString& name, const QString& prefix, const QString& type)
{
    tyProfil p;
    p.ProfilName = name;
    p.JavaWebStart = QStringLiteral("/usr/bin/javaws");
    p.LandscapeType = {true, true, true, true, true, true, true};
    for (int m = 1; m <= MaxSystem; ++m) {
        tyMainSytem& s = p.Systems[size_t(m - 1)];
        s.SystemType = QLatin1String(SystemTypeNames[m - 1]);
        s.ApplicationType = type;
        s.SID = prefix + QString::number(m);
        s.HostName = QStringLiteral("127.0.0.1");   // nothing listens at its ports
        s.SystemNr = m;
        // Gives each system its own colour: system 4 gets 0x102030 * 4 = 0x4080C0.
        s.Color = 0x102030 * m;
        s.AppKind = 4;
        for (int g = 0; g < 4; ++g) {
            tyToolGroup& grp = s.Applications[size_t(g)];
            grp.Enabled = true;
            grp.GroupName = QStringLiteral("Group %1").arg(g + 1);
            grp.PictureFile = QStringLiteral("missing%1.png").arg(g);
            // Group g takes tools g and g + 10, so the last group uses entries 3 and 13 and the
            // table must hold at least 14.
            grp.Tool[0] = tbTools().at(g);
            grp.Tool[1] = tbTools().at(g + 10);
        }
        s.NbChild = MaxShownChild;
        for (int c = 1; c <= MaxShownChild; ++c) {
            tyChildSystem& ch = s.Child[size_t(c - 1)];
            ch.SystemType = s.SystemType;
            ch.ApplicationType = type;
            // Three characters from prefix letter, system and child: prefix "AA", system 4, child
            // 5 gives "A45".
            ch.SID = prefix.left(1) + QString::number(m) + QString::number(c);
            ch.HostName = s.HostName;
            ch.SystemNr = c;
            ch.AppKind = 2;
        }
    }
    return p;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);

    const QStringList names{QStringLiteral("Bench one"), QStringLiteral("Bench two")};
    tyProfil a = FullProfile(names[0], QStringLiteral("AA"), QStringLiteral("PO74"));
    tyProfil b = FullProfile(names[1], QStringLiteral("BB"), QStringLiteral("PI71"));
    QString error;
    // The second save is not tried when the first fails, so error describes the one that failed.
    if (!SaveProfil(a, env.userDir, &error) || !SaveProfil(b, env.userDir, &error)) {
        std::fprintf(stderr, "cannot write the profiles: %s\n", qPrintable(error));
        return 1;
    }

    const TProfileStore store(w.Folders().UserPath, w.Folders().CommonPath);
    constexpr int rounds = 200;
    std::vector<double> ms, readMs;
    ms.reserve(rounds);
    readMs.reserve(rounds);
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        const tyProfil read = store.Read(ProfileBaseName(names[i % 2]));   // as the profile list names it
        // The timer keeps running after this, so the total taken below includes the read.
        readMs.push_back(double(t.nsecsElapsed()) / 1e6);
        // The button must exist when this returns, because it is clicked at once, with no event
        // loop run in between.
        w.Session()->ShowUnlisted(read);
        // select a child of system 4, as a click would
        w.findChild<QToolButton*>(QStringLiteral("sbtSID405"))->click();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(readMs.begin(), readMs.end());
    // The arrays count from 0 and the selector from 1: Systems[3].Child[4] is child 5 of system 4.
    if (w.Session()->Profile().Systems[3].Child[4].SID.isEmpty() || w.findChild<TSystemSelector*>()->NoSystem() != 4 || w.findChild<TSystemSelector*>()->NoSubSystem() != 5) {
        std::fprintf(stderr, "the profile was not read back (%s, %d/%d)\n", qPrintable(w.Session()->Profile().Systems[3].Child[4].SID), w.findChild<TSystemSelector*>()->NoSystem(), w.findChild<TSystemSelector*>()->NoSubSystem());
        return 1;
    }
    // Sorting lets an index serve as percentile: of 200 values, [100] is the median, [20] p10 and
    // [180] p90.
    std::sort(ms.begin(), ms.end());
    std::printf("profile switch (read + build buttons + select), %d rounds: median %.3f ms, "
                "p10 %.3f ms, p90 %.3f ms\n",
                rounds, ms[ms.size() / 2], ms[ms.size() / 10], ms[ms.size() * 9 / 10]);
    // Reads and totals were sorted separately, so the two medians may come from different rounds.
    std::printf("  of which reading the profile: median %.3f ms, p90 %.3f ms\n", readMs[readMs.size() / 2],
                readMs[readMs.size() * 9 / 10]);
    return 0;
}
