// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/ToolCatalog.h"
#include "launch/ToolTable.h"

#include <QTest>

// Checks how a click on a tool, together with a system number and an adapter engine number, turns
// into the ID, title, URL, colour and launch kind of what is opened. The rows of resolve share one
// profile, which initTestCase fills once and no test changes; the production and everySystem tests
// build their own. Each test slot takes its rows from the _data slot of the same name, which Qt
// Test runs first. System numbers count from 1 while the profile's array counts from 0, and engine
// number 0 stands for the main system itself.
class TestToolTable : public QObject {
    Q_OBJECT

private:
    tyProfil FProfil;

    // Serves main systems and adapter engines alike. Role, application type and tool groups are
    // left as they were, so a test that needs them sets them itself.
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
        // Three engines are announced but the second stays unfilled. Engine numbers count from 1,
        // so the rows with engine 3 read Child[2].
        s[0].NbChild = 3;
        SetSystem(s[0].Child[0], "DA1", "ae1", 42, 0x00FF00);
        SetSystem(s[0].Child[2], "DA3", "ae3", 5, 0xFF0000);
        SetSystem(s[1], "SLD", "sldhost", 0, -16777203);   // a system-colour code passes through
        SetSystem(s[2], "QAS", "qashost", 7, 0);
        // Instance 7 has to become 07 in a port (50700), while 123 on the next system already has
        // more than two digits and is not cut (512300).
        SetSystem(s[3], "PPR", "pprhost", 123, 0);
        SetSystem(s[4], "PRD", "", 0, 0);
    }

    void resolve_data()
    {
        QTest::addColumn<int>("noSystem");
        QTest::addColumn<int>("noSubSystem");
        // The expected ID is 1000 times the system number plus 100 times the engine number plus
        // this tag: system 1, engine 3, tag 42 give 1342.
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

        // Fills the columns a row has no use for: caption and hint of a standard tool, the PI box,
        // and the error of a tool that resolves.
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
        // The ID depends on the place in the profile as well as on the tool, so tag 31 is 2031 on
        // system 2 but 1031 here.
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
        // For tags 11 and 21 the box shown changes the title and nothing else; URL and launch kind
        // are the same in both rows of a pair.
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
        // A custom tool brings its name in the caption and its URL pattern in the hint. With
        // instance 0, "5<sys#>00" becomes 50000.
        QTest::newRow("custom .jnlp: Java Web Start")
            << 1 << 0 << 51 << "My tool" << "http://<host>:5<sys#>00/a/start.jnlp" << none << 1051
            << "DEV: My tool" << "http://devhost:50000/a/start.jnlp" << true << 255 << none;
        // The test for Java Web Start is case-sensitive, so the capital ending opens in a tab
        // although the path is otherwise the same.
        QTest::newRow("custom .JNLP: web tab")
            << 1 << 0 << 52 << "Upper" << "http://<host>:5<sys#>00/a/start.JNLP" << none << 1052
            << "DEV: Upper" << "http://devhost:50000/a/start.JNLP" << false << 255 << none;
        // The suffix must close the whole URL; a query after it is enough to make this a web tab.
        // The engine's own host and instance 5 fill the pattern, giving ae3 and 50500.
        QTest::newRow("custom .jnlp?x: web tab")
            << 1 << 3 << 82 << "Query" << "http://<host>:5<sys#>00/a/start.jnlp?x" << none << 1382
            << "DA3: Query" << "http://ae3:50500/a/start.jnlp?x" << false << 0xFF0000 << none;
        // Unlike the suffix, placeholders match in any case, and every occurrence is replaced: the
        // host appears both as server and as path here.
        QTest::newRow("placeholders in capitals")
            << 3 << 0 << 61 << "Console" << "http://<HOST>:5<Sys#>13/<host>" << none << 3061
            << "QAS: Console" << "http://qashost:50713/qashost" << false << 0 << none;
        QTest::newRow("plain URL unchanged")
            << 3 << 0 << 72 << "Portal" << "https://portal.test/start" << none << 3072
            << "QAS: Portal" << "https://portal.test/start" << false << 0 << none;
        // An unknown tag ignores the caption and hint even though both are filled. The title keeps
        // just the SID prefix, the URL stays empty, and the error is made of the component name
        // and the tag. With an empty URL the launch is not Java Web Start, whatever the hint ends
        // in.
        QTest::newRow("unknown tag")
            << 2 << 0 << 99 << "Caption" << "http://<host>/x.jnlp" << none << 2099 << "SLD: "
            << "" << false << -16777203 << "lblSomething.99 manquant !";
        // System number 0 must not be turned into index -1. The result is built from an empty
        // system instead, so the ID is the bare tag and the title starts with the colon.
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
        // A row with an empty piBox leaves both flags false, as when neither box is on show.
        click.PI70Shown = piBox == QLatin1String("PI70");
        click.PI71Shown = piBox == QLatin1String("PI71");
        const tyToolResolution r = ResolveTool(FProfil, noSystem, noSubSystem, click);

        QTEST(r.WebTool.ID, "id");
        QTEST(r.WebTool.Tool.Name, "name");
        QTEST(r.WebTool.Tool.URL, "url");
        QTEST(r.Launch == tyLaunchKind::JavaWebStart, "javaWebStart");
        // QTEST reads the column with the type of the value it is given, so the colour is cast to
        // the int the column was declared with.
        QTEST(int(r.WebTool.Color), "color");
        QTEST(r.Error, "error");
        // The SID handed to the launch is the one the tab title names.
        QCOMPARE(r.WebTool.Tool.Name.left(r.SID.size() + 2), r.SID + QStringLiteral(": "));
    }

    void production_data();
    void production();
    void everySystem_data();
    void everySystem();
};

// The production role is the main system's; its adapter engines share it, whatever their own
// SystemType says.
void TestToolTable::production_data()
{
    QTest::addColumn<QString>("mainType");
    QTest::addColumn<QString>("childType");
    QTest::addColumn<int>("noSubSystem");
    QTest::addColumn<bool>("production");
    QTest::addColumn<QString>("role");   // as the sign-in dialog names the system
    QTest::newRow("production system") << "Production" << "" << 0 << true << "Production";
    QTest::newRow("its adapter engine") << "Production" << "" << 1 << true << "Production, adapter engine 1";
    // Blanks around the role and its case do not matter for the flag, and the displayed role is
    // trimmed but keeps its capitals.
    QTest::newRow("written with blanks and in capitals") << " PRODUCTION " << "" << 0 << true << "PRODUCTION";
    QTest::newRow("development system") << "Development" << "" << 0 << false << "Development";
    // The role is compared as a whole; a search for the word inside it would wrongly flag this
    // system.
    QTest::newRow("pre-production is not production") << "Pre-Production" << "" << 0 << false << "Pre-Production";
    QTest::newRow("engine naming production under development") << "Development" << "Production" << 1 << false
                                                                  << "Development, adapter engine 1";
    QTest::newRow("no role") << "" << "" << 0 << false << "";
    // Without a main role the engine text stands alone, with no leading comma.
    QTest::newRow("engine of a system without role") << "" << "" << 1 << false << "adapter engine 1";
}

// Places the system at index 2 and asks for number 3, so a mix-up between index and number would
// show. The tool is the same in each row; what varies is the roles and whether the engine is asked
// for.
void TestToolTable::production()
{
    QFETCH(QString, mainType);
    QFETCH(QString, childType);
    QFETCH(int, noSubSystem);
    tyProfil profil;
    tyMainSytem& sys = profil.Systems[2];
    SetSystem(sys, "PRD", "prdhost", 0, 0);
    sys.SystemType = mainType;
    sys.NbChild = 1;
    SetSystem(sys.Child[0], "PA1", "pa1host", 0, 0);
    sys.Child[0].SystemType = childType;
    tyToolClick click;
    click.Tag = 31;
    const tyToolResolution r = ResolveTool(profil, 3, noSubSystem, click);
    QTEST(r.WebTool.Production, "production");
    QTEST(r.WebTool.Role, "role");
    // The SID is that of the system really opened, the engine's for an engine, although the role
    // comes from the main system.
    QCOMPARE(r.WebTool.SID, noSubSystem ? QStringLiteral("PA1") : QStringLiteral("PRD"));
    // ToolName is the title without the SID prefix that Tool.Name carries.
    QCOMPARE(r.ToolName, QStringLiteral("System Landscape Directory"));
}

// One tool on every main system: systems without SID are gaps, a type without the tool is
// passed over, the order is that of the roles (not of the numbers), a custom tool is found by
// its name wherever the system's groups hold it, and a tool that would not open in a tab there is
// left out.
void TestToolTable::everySystem_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("expected");   // "ID URL" in the order of opening

    // Development comes first, production next and the central SLD last, although the SLD is
    // number 2. System 3 has no SID and system 4, a PI70, does not offer tag 42. Instance 1 of
    // production gives port 50100.
    QTest::newRow("standard tool: gap, type without it, role order")
        << 42 << "" << QStringList{"1042 http://devhost:50000/nwa", "5042 http://prdhost:50100/nwa",
                                   "2042 http://sldhost:50000/nwa"};
    QTest::newRow("tool of one type only") << 13 << "" << QStringList{"1013 http://devhost:50000/rep/webui/ext?method=home",
                                                                      "5013 http://prdhost:50100/rep/webui/ext?method=home"};
    // Tag 11 resolves to a .jnlp address, which would not open in a tab, so no system contributes
    // a result.
    QTest::newRow("Java Web Start tool: none") << 11 << "" << QStringList{};
    // The clicked tag 51 does not decide where the tool is found. Production holds it as second
    // tool of its second group, so its ID ends in 62; system 4 borrows the development groups but
    // fills in its own host.
    QTest::newRow("custom tool by name, under other tags")
        << 51 << "Alerts" << QStringList{"1051 http://devhost:50000/alerts", "4051 http://pprhost:50000/alerts",
                                         "5062 http://prdhost/alerts-prd"};
    // Production has a tool of this name too, but its URL ends in .jnlp, so it drops out and two
    // systems remain.
    QTest::newRow("custom tool that is Java Web Start elsewhere") << 52 << "Builder" << QStringList{"1052 http://devhost:50000/b", "4052 http://pprhost:50000/b"};
    QTest::newRow("custom tool nobody has") << 61 << "Nothing" << QStringList{};
    // An empty caption finds nothing; it must not match tool entries that have no name.
    QTest::newRow("custom tool without name") << 81 << "" << QStringList{};
}

void TestToolTable::everySystem()
{
    QFETCH(int, tag);
    QFETCH(QString, caption);
    QFETCH(QStringList, expected);

    // Stored out of role order on purpose: system 2 is the central SLD, 5 the production system.
    tyProfil profil;
    tySystems& s = profil.Systems;
    // Takes the system number as it appears in the tool IDs and subtracts 1 for the array index.
    const auto system = [&s](int m, const char* role, const char* type, const char* sid, const char* host, int nr) {
        s[size_t(m - 1)].SystemType = QLatin1String(role);
        s[size_t(m - 1)].ApplicationType = QLatin1String(type);
        SetSystem(s[size_t(m - 1)], sid, host, nr, 0);
    };
    system(1, "Development", "PO74", "DEV", "devhost", 0);
    system(2, "Central SLD", "SOL", "SLD", "sldhost", 0);
    system(3, "Quality Insurance", "PO74", "", "qashost", 0);   // a gap: no SID
    system(4, "Pre-Production", "PI70", "PPR", "pprhost", 0);
    system(5, "Production", "PI73", "PRD", "prdhost", 1);
    s[0].AppKind = 4;
    s[0].Applications[0].Enabled = true;
    s[0].Applications[0].Tool[0] = {QStringLiteral("Alerts"), QStringLiteral("http://<host>:5<sys#>00/alerts")};
    s[0].Applications[0].Tool[1] = {QStringLiteral("Builder"), QStringLiteral("http://<host>:5<sys#>00/b")};
    s[2].AppKind = 1;   // the development system's groups, but no SID
    s[3].AppKind = 1;   // the development system's groups
    s[4].AppKind = 4;
    // If disabled groups were searched, the "Alerts" row would give 5051 with the address ending
    // in /disabled instead of 5062.
    s[4].Applications[0].Enabled = false;   // a disabled group does not count
    s[4].Applications[0].Tool[0] = {QStringLiteral("Alerts"), QStringLiteral("http://<host>/disabled")};
    s[4].Applications[1].Enabled = true;
    s[4].Applications[1].Tool[0] = {QStringLiteral("Builder"), QStringLiteral("http://<host>/b.jnlp")};
    s[4].Applications[1].Tool[1] = {QStringLiteral("Alerts"), QStringLiteral("http://<host>/alerts-prd")};
    s[1].AppKind = 0;

    tyToolClick click;
    click.Tag = tag;
    click.Caption = caption;
    QStringList got;
    for (const tyToolResolution& r : ResolveOnEverySystem(profil, click)) {
        got << QString::number(r.WebTool.ID) + QLatin1Char(' ') + r.WebTool.Tool.URL;
        QCOMPARE(r.Launch, tyLaunchKind::WebTab);
        // Checks the flag in both directions: set for PRD, and not set for PPR, whose role
        // contains the word production.
        QCOMPARE(r.WebTool.Production, r.SID == QLatin1String("PRD"));
    }
    // Comparing the whole list catches a system too many, one too few and a wrong order alike.
    QCOMPARE(got, expected);
}

// Nothing here needs a window, so the guiless main runs without a display.
QTEST_GUILESS_MAIN(TestToolTable)
#include "tst_tooltable.moc"
