// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: the values read at start-up, the production safeguard's switch and the
// profiles whose production tools start without asking.
#include "model/Settings.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QString File() const { return FDir.filePath(QStringLiteral("torvalk.ini")); }

private slots:
    void init() { QFile::remove(File()); }

    // On in a new file and for anything but FALSE; FALSE once switched off.
    void safeguardSwitch_data()
    {
        QTest::addColumn<QString>("stored");   // "-": no such key
        QTest::addColumn<bool>("on");
        QTest::newRow("no key") << "-" << true;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("FALSE") << "FALSE" << false;
        QTest::newRow("anything else") << "no" << true;
    }
    void safeguardSwitch()
    {
        QFETCH(QString, stored);
        if (stored != QLatin1String("-")) {
            TIniFile ini(File());
            ini.WriteString(QStringLiteral("Common"), QStringLiteral("ProductionSafeguard"), stored);
            QVERIFY(ini.UpdateFile());
        }
        const TSettings settings(File());
        QTEST(settings.ProductionSafeguard(), "on");
        QVERIFY(settings.SetProductionSafeguard(false));
        QVERIFY(!settings.ProductionSafeguard());
        QCOMPARE(TIniFile(File()).ReadString(QStringLiteral("Common"), QStringLiteral("ProductionSafeguard")),
                 QStringLiteral("FALSE"));
        QVERIFY(settings.SetProductionSafeguard(true));
        QVERIFY(settings.ProductionSafeguard());
    }

    // The start-up values, read at once: the defaults of a new file, what the setters wrote, and
    // a value that is neither TRUE nor FALSE (off for the switches that are off by default, on
    // for the others).
    void commonValues()
    {
        const TSettings settings(File());
        TSettings::tyCommon c = settings.Common();
        QCOMPARE(c.LastProfil, QString());
        QCOMPARE(c.SharedProfiles, QString());
        QVERIFY(!c.StatusBarVisible && !c.ShowSource && !c.CheckDescriptors);
        QVERIFY(c.CheckSystems && c.ProductionSafeguard);

        QVERIFY(settings.SetLastProfil(QStringLiteral("Customer 1")) && settings.SetSharedProfiles(QStringLiteral("/srv/team"))
                && settings.SetStatusBarVisible(true) && settings.SetShowSource(true) && settings.SetCheckDescriptors(true)
                && settings.SetCheckSystems(false) && settings.SetProductionSafeguard(false));
        c = settings.Common();
        QCOMPARE(c.LastProfil, QStringLiteral("Customer 1"));
        QCOMPARE(c.SharedProfiles, QStringLiteral("/srv/team"));
        QVERIFY(c.StatusBarVisible && c.ShowSource && c.CheckDescriptors);
        QVERIFY(!c.CheckSystems && !c.ProductionSafeguard);

        TIniFile ini(File());
        for (const char* key : {"StatutVisible", "ShowSource", "CheckDescriptors", "CheckSystems", "ProductionSafeguard"})
            ini.WriteString(QStringLiteral("Common"), QLatin1String(key), QStringLiteral("yes"));
        QVERIFY(ini.UpdateFile());
        c = settings.Common();
        QVERIFY(!c.StatusBarVisible && !c.ShowSource && !c.CheckDescriptors);
        QVERIFY(c.CheckSystems && c.ProductionSafeguard);
        QCOMPARE(c.CheckDescriptors, settings.CheckDescriptors());
        QCOMPARE(c.CheckSystems, settings.CheckSystems());
    }

    // Each profile is remembered on its own, by its exact name, whatever characters it holds;
    // asking again forgets one profile and keeps the others.
    void perProfileMemory()
    {
        const TSettings settings(File());
        const QStringList names{QStringLiteral("Customer"), QStringLiteral("customer"), QStringLiteral("A, B = C"),
                                QStringLiteral("\"quoted\""), QStringLiteral("100% ; [x]"), QStringLiteral("Zürich")};
        for (const QString& name : names)
            QVERIFY(settings.AskBeforeProduction(name));
        QVERIFY(settings.SetAskBeforeProduction(names[0], false));
        QVERIFY(!settings.AskBeforeProduction(names[0]));
        QVERIFY2(settings.AskBeforeProduction(names[1]), "letter case tells profiles apart");
        for (const QString& name : names.mid(2))
            QVERIFY(settings.SetAskBeforeProduction(name, false));
        QVERIFY(settings.SetAskBeforeProduction(names[2], false));   // twice: kept once
        for (const QString& name : names)
            QCOMPARE(settings.AskBeforeProduction(name), name == names[1]);
        QVERIFY2(!settings.AskBeforeProduction(names[0]), "read back from the file");
        QVERIFY(settings.AskBeforeProduction(QStringLiteral("A")));   // a part of a name is no name
        QVERIFY(!TSettings(File()).AskBeforeProduction(QStringLiteral("Zürich")));

        QVERIFY(settings.SetAskBeforeProduction(names[2], true));
        QVERIFY(settings.AskBeforeProduction(names[2]));
        QVERIFY(!settings.AskBeforeProduction(names[3]));
        QVERIFY(!settings.AskBeforeProduction(names[0]));
        QVERIFY(settings.SetAskBeforeProduction(names[2], true));   // asking when already asking: no change
        QVERIFY(settings.AskBeforeProduction(names[2]));
    }

    // The zoom of each system: kept per profile and SID, letter case telling names apart, any
    // character in them; 100 % and values that are no zoom read as 100.
    void webZoom()
    {
        const TSettings settings(File());
        QCOMPARE(settings.WebZoom(QStringLiteral("Customer"), QStringLiteral("DEV")), 100);
        const QList<std::pair<QString, QString>> systems{
            {"Customer", "DEV"}, {"customer", "DEV"}, {"Customer", "dev"}, {"A,B", "C"}, {"A", "B,C"},
            {"100% ; [x] = y", "P/Q"}, {"Zürich", "本番"}, {"", "DEV"},
        };
        int percent = 30;
        for (const auto& [profile, sid] : systems) {
            QVERIFY(settings.SetWebZoom(profile, sid, percent));
            percent += 10;
        }
        percent = 30;
        for (const auto& [profile, sid] : systems) {
            QCOMPARE(TSettings(File()).WebZoom(profile, sid), percent);
            percent += 10;
        }
        // 100 % is forgotten; the others stay.
        QVERIFY(settings.SetWebZoom(QStringLiteral("Customer"), QStringLiteral("DEV"), 100));
        QCOMPARE(settings.WebZoom(QStringLiteral("Customer"), QStringLiteral("DEV")), 100);
        QCOMPARE(settings.WebZoom(QStringLiteral("customer"), QStringLiteral("DEV")), 40);
        QVERIFY(!QString::fromUtf8(TIniFile(File()).Contents()).contains(QStringLiteral("=30")));
    }

    void webZoomWrittenByHand_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("percent");
        QTest::newRow("a zoom") << QByteArray("125") << 125;
        QTest::newRow("smallest") << QByteArray("25") << 25;
        QTest::newRow("largest") << QByteArray("500") << 500;
        QTest::newRow("too small") << QByteArray("24") << 100;
        QTest::newRow("too large") << QByteArray("501") << 100;
        QTest::newRow("zero") << QByteArray("0") << 100;
        QTest::newRow("negative") << QByteArray("-150") << 100;
        QTest::newRow("words") << QByteArray("big") << 100;
        QTest::newRow("empty") << QByteArray("") << 100;
    }
    void webZoomWrittenByHand()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, percent);
        const TSettings settings(File());
        QVERIFY(settings.SetWebZoom(QStringLiteral("Customer"), QStringLiteral("DEV"), 150));
        QByteArray contents = TIniFile(File()).Contents();
        QVERIFY(contents.contains("=150"));
        contents.replace(QByteArray("=150"), QByteArray(QByteArray("=") + value));
        QFile file(File());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        QCOMPARE(settings.WebZoom(QStringLiteral("Customer"), QStringLiteral("DEV")), percent);
    }

    // The tabs of each profile's last session: read back as written, whatever the names and
    // addresses hold; off unless switched on.
    void sessionTabs()
    {
        const TSettings settings(File());
        QVERIFY(!settings.Common().ReopenTabs);
        QVERIFY(settings.SetReopenTabs(true));
        QVERIFY(settings.Common().ReopenTabs);
        QVERIFY(settings.SessionTabs(QStringLiteral("Customer")).isEmpty());
        const QList<TSettings::tySessionTab> tabs{
            {1042, "DEV: NetWeaver Administrator", "http://pi-dev:50000/nwa?a=1,2&b=c d"},
            {4131, "PRD: Alerts, \"new\" = 100% ; [x]", "https://pi-prd:50001/rwb/index.jsp#top"},
            {5201, "Zürich: 本番", "http://127.0.0.1:8080/"},
        };
        QVERIFY(settings.SetSessionTabs(QStringLiteral("Customer"), tabs));
        QVERIFY(settings.SetSessionTabs(QStringLiteral("customer"), tabs.mid(1)));
        QCOMPARE(TSettings(File()).SessionTabs(QStringLiteral("Customer")), tabs);
        QCOMPARE(TSettings(File()).SessionTabs(QStringLiteral("customer")), tabs.mid(1));
        QVERIFY(settings.SetSessionTabs(QStringLiteral("Customer"), {}));
        QVERIFY(settings.SessionTabs(QStringLiteral("Customer")).isEmpty());
        QCOMPARE(settings.SessionTabs(QStringLiteral("customer")), tabs.mid(1));

        QList<TSettings::tySessionTab> many;
        for (int i = 1; i <= TSettings::MaxSessionTabs + 5; ++i)
            many.append({1000 + i, QStringLiteral("Tool %1").arg(i), QStringLiteral("http://h/%1").arg(i)});
        QVERIFY(settings.SetSessionTabs(QStringLiteral("Many"), many));
        QCOMPARE(settings.SessionTabs(QStringLiteral("Many")), many.first(TSettings::MaxSessionTabs));
    }

    // A value edited by hand: entries that are not tabs are left out, the others kept.
    void sessionTabsWrittenByHand()
    {
        QFile file(File());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Session]\n%43ustomer=1042 DEV%3A%20NWA http%3A%2F%2Fh%2Fnwa,junk,0 Zero http%3A%2F%2Fh,"
                   "-5 Minus http%3A%2F%2Fh,77 NoAddress ,12 OnlyTwo, 2042 QAS%3A%20NWA http%3A%2F%2Fq%2Fnwa\n");
        file.close();
        const QList<TSettings::tySessionTab> expected{{1042, "DEV: NWA", "http://h/nwa"}, {2042, "QAS: NWA", "http://q/nwa"}};
        QCOMPARE(TSettings(File()).SessionTabs(QStringLiteral("Customer")), expected);
    }

    // A list written by hand: raw characters and percent-encoding are read as UTF-8, so that
    // a name beyond Latin-1 never stands for another one that differs in it.
    void namesWrittenByHand_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("silenced");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("raw euro sign") << QByteArray("Prod\xe2\x82\xac") << QStringList{"Prod€"} << QStringList{"Prod?", "Prod"};
        QTest::newRow("percent-encoded euro sign") << QByteArray("Prod%E2%82%AC") << QStringList{"Prod€"} << QStringList{"Prod?"};
        QTest::newRow("raw umlaut, encoded comma") << QByteArray("Z\xc3\xbcrich,A%2C B") << QStringList{"Zürich", "A, B"}
                                                   << QStringList{"Z?rich", "A"};
        QTest::newRow("raw CJK") << QByteArray("\xe6\x9c\xac\xe7\x95\xaa") << QStringList{"本番"} << QStringList{"??"};
    }
    void namesWrittenByHand()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, silenced);
        QFETCH(QStringList, asked);
        QFile f(File());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Common]\r\nProductionNoConfirm=" + value + "\r\n");
        f.close();
        const TSettings settings(File());
        for (const QString& name : silenced)
            QVERIFY2(!settings.AskBeforeProduction(name), qPrintable(name));
        for (const QString& name : asked)
            QVERIFY2(settings.AskBeforeProduction(name), qPrintable(name));
    }

    // A settings file that cannot be written says so and keeps what it held.
    void unwritableFile()
    {
        const TSettings settings(FDir.filePath(QStringLiteral("no/such/folder/torvalk.ini")));
        QString error;
        QVERIFY(!settings.SetAskBeforeProduction(QStringLiteral("Customer"), false, &error));
        QVERIFY(error.startsWith(QStringLiteral("Unable to write to")));
        QVERIFY(settings.AskBeforeProduction(QStringLiteral("Customer")));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
