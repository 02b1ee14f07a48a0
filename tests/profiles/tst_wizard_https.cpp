// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTPS option in the profile wizard: one box per system and per adapter engine, showing and
// changing the option of the system picked only, from the keyboard too.
#include "ProfilesTest.h"
#include "TestEnv.h"
#include "model/ProfileStore.h"
#include "model/WizardRules.h"
#include "profiles/uWizard.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Drives a real wizard window through two pages and checks that each box writes to the entry
// picked in its list and leaves the others alone. The steps build on each other: changes made on
// the first page are still in w.FProfil when the engine page is checked.
class TestWizardHttps : public QObject {
    Q_OBJECT

private slots:
    void optionPerSystemAndEngine()
    {
        TTestEnv env;
        const QString jws = env.commonDir + QStringLiteral("Javaws.lst");
        WriteLines(jws, {QStringLiteral("/usr/bin/javaws")});
        tyProfil p;
        p.ProfilName = QStringLiteral("Two");
        p.JavaWebStart = QStringLiteral("/usr/bin/javaws");
        p.LandscapeType.DEV = p.LandscapeType.PRD = p.LandscapeType.WithDecentralized = true;
        AssignSlots(p);
        Identify(p.Systems[0], QStringLiteral("DEV"));
        Identify(p.Systems[1], QStringLiteral("PRD"));
        // HTTPS starts on for PRD and its second engine but off for DEV and C1, so a box that
        // ignored the selection would fail one of the checks below.
        p.Systems[1].Https = true;
        SetChildCount(p.Systems[1], 2);
        Identify(p.Systems[1].Child[0], QStringLiteral("C1"));
        Identify(p.Systems[1].Child[1], QStringLiteral("C2"));
        p.Systems[1].Child[1].Https = true;

        TfrmWizard w(nullptr, TProfileStore(env.userDir, env.commonDir));
        w.LoadProfile(p, jws);
        w.show();
        QTest::mouseClick(w.bbtNext, Qt::LeftButton);
        QCOMPARE(w.PageControl->currentIndex(), int(wpIdentification));
        auto* https = Child<QCheckBox>(&w, "chkHTTPS");
        pick(w.lbxSystems, QStringLiteral("Development"));
        QVERIFY(https->isEnabled());
        QVERIFY(!https->isChecked());
        pick(w.lbxSystems, QStringLiteral("Production"));
        QVERIFY(https->isChecked());
        // Space on the focused box, as the keyboard does it.
        https->setFocus();
        QTest::keyClick(https, Qt::Key_Space);
        QVERIFY(!w.FProfil.Systems[1].Https);
        pick(w.lbxSystems, QStringLiteral("Development"));
        QVERIFY(!https->isChecked());
        // The list was picked in between, but keyClick sends the key straight to the widget it is
        // given, so the focus need not be set again.
        QTest::keyClick(https, Qt::Key_Space);
        QVERIFY(w.FProfil.Systems[0].Https);
        QVERIFY(!w.FProfil.Systems[1].Https);

        QTest::mouseClick(w.bbtNext, Qt::LeftButton);
        QCOMPARE(w.PageControl->currentIndex(), int(wpNonCentralAAE));
        auto* engineHttps = Child<QCheckBox>(&w, "chkNonCentHTTPS");
        QCOMPARE(w.lbxNonCentralAAE->count() >= 2, true);
        // AAE 2 stands for Child[1] and AAE 1 for Child[0].
        pick(w.lbxNonCentralAAE, QStringLiteral("     Non-Central AAE 2"));
        QVERIFY(engineHttps->isChecked());
        pick(w.lbxNonCentralAAE, QStringLiteral("     Non-Central AAE 1"));
        QVERIFY(!engineHttps->isChecked());
        engineHttps->click();
        QVERIFY(w.FProfil.Systems[1].Child[0].Https);
        QVERIFY(w.FProfil.Systems[1].Child[1].Https);
        // PRD's own option went off with the first key press, so this shows that the engine box
        // does not write to the owning system.
        QVERIFY(!w.FProfil.Systems[1].Https);
    }
};

QTEST_MAIN(TestWizardHttps)
#include "tst_wizard_https.moc"
