// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/ToolTable.h"

#include <QTest>

class TestToolTable : public QObject {
    Q_OBJECT

private:
    tyProfil FProfil;

    static void SetSystem(tyChildSystem& s, const char* sid, const char* host, int nr, int32_t color)
    {
        s.SID = QLatin1String(sid);
        s.HostName = QLatin1String(host);
        s.SystemNr = nr;
        s.Color = color;
    }

private slots:
    void initTestCase()
    {
        tySystems& s = FProfil.Systems;
        SetSystem(s[0], "DEV", "devhost", 0, 255);
        s[0].NbChild = 3;
        SetSystem(s[0].Child[0], "DA1", "ae1", 42, 0x00FF00);
        SetSystem(s[0].Child[2], "DA3", "ae3", 5, 0xFF0000);
        SetSystem(s[1], "SLD", "sldhost", 0, -16777203);   // a system-colour code passes through
        SetSystem(s[2], "QAS", "qashost", 7, 0);
        SetSystem(s[3], "PPR", "pprhost", 123, 0);
        SetSystem(s[4], "PRD", "", 0, 0);
    }

    void resolve_data()
    {
        QTest::addColumn<int>("noSystem");
        QTest::addColumn<int>("noSubSystem");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("piBox");   // "PI70", "PI71" or ""
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("javaWebStart");
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("error");

        const QString none;
        QTest::newRow("tag 31 on system 2, instance 0")
            << 2 << 0 << 31 << none << none << none << 2031 << "SLD: System Landscape Directory"
            << "http://sldhost:50000/sld" << false << -16777203 << none;
        QTest::newRow("tag 42 on engine 3 of system 1, instance 5")
            << 1 << 3 << 42 << none << none << none << 1342 << "DA3: NetWeaver Administrator"
            << "http://ae3:50500/nwa" << false << 0xFF0000 << none;
        QTest::newRow("engine 1, instance 42")
            << 1 << 1 << 43 << none << none << none << 1143 << "DA1: Configuration and Monitoring Home"
            << "http://ae1:54200/pimon" << false << 0x00FF00 << none;
        QTest::newRow("same tool on the main system: another ID")
            << 1 << 0 << 31 << none << none << none << 1031 << "DEV: System Landscape Directory"
            << "http://devhost:50000/sld" << false << 255 << none;
        QTest::newRow("DEV: Runtime Workbench")
            << 1 << 0 << 41 << none << none << "PI70" << 1041 << "DEV: Runtime Workbench"
            << "http://devhost:50000/rwb" << false << 255 << none;
        QTest::newRow("instance 7 written 07")
            << 3 << 0 << 14 << none << none << none << 3014 << "QAS: Services Registry"
            << "http://qashost:50700/sr" << false << 0 << none;
        QTest::newRow("instance 123 kept whole")
            << 4 << 0 << 31 << none << none << none << 4031 << "PPR: System Landscape Directory"
            << "http://pprhost:512300/sld" << false << 0 << none;
        QTest::newRow("empty host name handed on as it is")
            << 5 << 0 << 31 << none << none << none << 5031 << "PRD: System Landscape Directory"
            << "http://:50000/sld" << false << 0 << none;
        QTest::newRow("tag 11 under PI70")
            << 1 << 0 << 11 << none << none << "PI70" << 1011 << "DEV: Integration Repository"
            << "http://devhost:50000/rep/start/repository.jnlp" << true << 255 << none;
        QTest::newRow("tag 11 under PI71")
            << 1 << 0 << 11 << none << none << "PI71" << 1011 << "DEV: Entreprise Services Builder"
            << "http://devhost:50000/rep/start/repository.jnlp" << true << 255 << none;
        QTest::newRow("tag 21 under PI70")
            << 3 << 0 << 21 << none << none << "PI70" << 3021 << "QAS: Integration Directory"
            << "http://qashost:50700/rep/start/directory.jnlp" << true << 0 << none;
        QTest::newRow("tag 21 under PI71")
            << 3 << 0 << 21 << none << none << "PI71" << 3021 << "QAS: Integration Builder"
            << "http://qashost:50700/rep/start/directory.jnlp" << true << 0 << none;
        QTest::newRow("tag 12: single sign-on page in a tab")
            << 1 << 0 << 12 << none << none << none << 1012 << "DEV: Entreprise Services Builder"
            << "http://devhost:50000/rep/start/sso/Repository.jsp" << false << 255 << none;
        QTest::newRow("tag 13 keeps its query")
            << 1 << 0 << 13 << none << none << none << 1013 << "DEV: Web UI"
            << "http://devhost:50000/rep/webui/ext?method=home" << false << 255 << none;
        QTest::newRow("tag 22")
            << 1 << 0 << 22 << none << none << none << 1022 << "DEV: Integration Builder"
            << "http://devhost:50000/dir/start/sso/Directory.jsp" << false << 255 << none;
        QTest::newRow("custom .jnlp: Java Web Start")
            << 1 << 0 << 51 << "My tool" << "http://<host>:5<sys#>00/a/start.jnlp" << none << 1051
            << "DEV: My tool" << "http://devhost:50000/a/start.jnlp" << true << 255 << none;
        QTest::newRow("custom .JNLP: web tab")
            << 1 << 0 << 52 << "Upper" << "http://<host>:5<sys#>00/a/start.JNLP" << none << 1052
            << "DEV: Upper" << "http://devhost:50000/a/start.JNLP" << false << 255 << none;
        QTest::newRow("custom .jnlp?x: web tab")
            << 1 << 3 << 82 << "Query" << "http://<host>:5<sys#>00/a/start.jnlp?x" << none << 1382
            << "DA3: Query" << "http://ae3:50500/a/start.jnlp?x" << false << 0xFF0000 << none;
        QTest::newRow("placeholders in capitals")
            << 3 << 0 << 61 << "Console" << "http://<HOST>:5<Sys#>13/<host>" << none << 3061
            << "QAS: Console" << "http://qashost:50713/qashost" << false << 0 << none;
        QTest::newRow("plain URL unchanged")
            << 3 << 0 << 72 << "Portal" << "https://portal.test/start" << none << 3072
            << "QAS: Portal" << "https://portal.test/start" << false << 0 << none;
        QTest::newRow("unknown tag")
            << 2 << 0 << 99 << "Caption" << "http://<host>/x.jnlp" << none << 2099 << "SLD: "
            << "" << false << -16777203 << "lblSomething.99 manquant !";
        QTest::newRow("nothing selected: empty record, no crash")
            << 0 << 0 << 31 << none << none << none << 31 << ": System Landscape Directory"
            << "http://:50000/sld" << false << 0 << none;
    }

    void resolve()
    {
        QFETCH(int, noSystem);
        QFETCH(int, noSubSystem);
        QFETCH(int, tag);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QString, piBox);

        tyToolClick click;
        click.Tag = tag;
        click.Caption = caption;
        click.Hint = hint;
        click.ComponentName = QStringLiteral("lblSomething");
        click.PI70Shown = piBox == QLatin1String("PI70");
        click.PI71Shown = piBox == QLatin1String("PI71");
        const tyToolResolution r = ResolveTool(FProfil, noSystem, noSubSystem, click);

        QTEST(r.WebTool.ID, "id");
        QTEST(r.WebTool.Tool.Name, "name");
        QTEST(r.WebTool.Tool.URL, "url");
        QTEST(r.Launch == tyLaunchKind::JavaWebStart, "javaWebStart");
        QTEST(int(r.WebTool.Color), "color");
        QTEST(r.Error, "error");
        // The SID handed to the launch is the one the tab title names.
        QCOMPARE(r.WebTool.Tool.Name.left(r.SID.size() + 2), r.SID + QStringLiteral(": "));
    }
};

QTEST_GUILESS_MAIN(TestToolTable)
#include "tst_tooltable.moc"
