// SPDX-License-Identifier: GPL-3.0-or-later
// When a tool asks before it starts on a production system: the safeguard on, a production tool,
// and a profile whose answer was not "don't ask again"; what can be remembered and reset.
#include "launch/ProductionSafeguard.h"
#include "model/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProductionSafeguard : public QObject {
    Q_OBJECT

private slots:
    void mustAsk_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("production");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("remembered");   // "don't ask again" was ticked for the profile
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("canAskAgain");

        QTest::newRow("production, on") << true << true << "Prod" << false << true << false;
        QTest::newRow("not production") << true << false << "Prod" << false << false << false;
        QTest::newRow("safeguard off") << false << true << "Prod" << false << false << false;
        QTest::newRow("answer remembered") << true << true << "Prod" << true << false << true;
        QTest::newRow("remembered, safeguard off") << false << true << "Prod" << true << false << false;
        QTest::newRow("profile without a name") << true << true << "" << false << true << false;
    }
    void mustAsk()
    {
        QFETCH(bool, on);
        QFETCH(bool, production);
        QFETCH(QString, profile);
        QFETCH(bool, remembered);
        QFETCH(bool, asks);
        QFETCH(bool, canAskAgain);
        QTemporaryDir dir;
        const TSettings settings(dir.filePath(QStringLiteral("torvalk.ini")));
        TProductionSafeguard guard(settings, on);
        if (remembered)
            QVERIFY(guard.SetAsk(profile, false));
        QCOMPARE(guard.MustAsk(production, profile), asks);
        QCOMPARE(guard.CanAskAgain(profile), canAskAgain);
        QCOMPARE(TProductionSafeguard::CanRemember(profile), !profile.isEmpty());
        // Asking again brings the question back.
        if (canAskAgain) {
            QVERIFY(guard.SetAsk(profile, true));
            QVERIFY(guard.MustAsk(true, profile));
        }
    }

    // Own and shared profiles keep their answers apart: a shared file goes by its file's name,
    // so the name written inside it borrows nothing; answers an earlier version kept stay read.
    void sharedAndOwnApart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("torvalk.ini"));
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("[Common]\r\nProductionNoConfirm=Prod\r\n") > 0);
        old.close();
        const TSettings settings(file);
        TProductionSafeguard guard(settings, true);
        QVERIFY(!guard.MustAsk(true, {QStringLiteral("Prod"), false}));
        QVERIFY(guard.MustAsk(true, {QStringLiteral("Prod"), true}));
        QVERIFY(guard.SetAsk({QStringLiteral("Team-Test"), true}, false));
        QVERIFY(!guard.MustAsk(true, {QStringLiteral("Team-Test"), true}));
        QVERIFY(guard.MustAsk(true, {QStringLiteral("Team-Test"), false}));
        QVERIFY(guard.CanAskAgain({QStringLiteral("Team-Test"), true}));
        QVERIFY(!guard.CanAskAgain({QStringLiteral("Prod"), true}));
    }

    // Switching is kept in the settings file.
    void switchIsKept()
    {
        QTemporaryDir dir;
        const TSettings settings(dir.filePath(QStringLiteral("torvalk.ini")));
        TProductionSafeguard guard(settings, settings.ProductionSafeguard());
        QVERIFY(guard.On());
        QVERIFY(guard.SetOn(false));
        QVERIFY(!guard.On());
        QVERIFY(!settings.ProductionSafeguard());
        QVERIFY(!guard.MustAsk(true, QStringLiteral("Prod")));
    }
};

QTEST_GUILESS_MAIN(TestProductionSafeguard)
#include "tst_productionsafeguard.moc"
