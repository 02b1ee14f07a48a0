// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a tool from outside the window (a command line, a link, a second start), and the
// link and desktop shortcut that a tool label's menu makes.
#include "TestProfiles.h"
#include "FrameParts.h"
#include "TestEnv.h"
#include "main/ToolMenu.h"

#include "launch/JnlpLauncher.h"
#include "launch/OpenRequest.h"
#include "main/TSystemSelector.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/ProfileStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

void Set(tyChildSystem& s, const char* type, const char* sid) { SetSystem(s, QLatin1String(type), QLatin1String(sid)); }

// Customer A: DEV (PI 7.1) with one engine; Customer B: PRD (PO 7.4).
void SaveProfiles(const TTestEnv& env)
{
    tyProfil a;
    a.ProfilName = QStringLiteral("Customer A");
    a.JavaWebStart = QStringLiteral("/bin/true");
    a.LandscapeType.DEV = true;
    Set(a.Systems[1], "PI71", "DEV");
    a.Systems[1].NbChild = 1;
    Set(a.Systems[1].Child[0], "PI71", "DAE");
    tyProfil b;
    b.ProfilName = QStringLiteral("Customer B");
    b.LandscapeType.PRD = true;
    Set(b.Systems[4], "PO74", "PRD");
    const TProfileStore store(env.userDir, env.commonDir);
    QVERIFY(store.Save(a) && store.Save(b));
}

tyOpenRequest Request(const char* profile, const char* system, const char* tool, bool fromLink = false)
{
    return {QLatin1String(profile), QLatin1String(system), QLatin1String(tool), fromLink};
}

}  // namespace

class TestOpenTool : public QObject {
    Q_OBJECT

private slots:
    void picksProfileSystemAndTool();
    void linkAsksBeforeJavaWebStart();
    void toolMenuMakesLinkAndShortcut();
    void linkErrorIsShown();
};

// What a link names and the window cannot find is answered and shown in a message box, as the
// link's start may have no terminal; from the command line it is answered only.
void TestOpenTool::linkErrorIsShown()
{
    TTestEnv env;
    SaveProfiles(env);
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Dlg::TakeShown();

    const QString error = OpenTool(w, Request("nobody", "DEV", "sld", true));
    QVERIFY2(error.startsWith(QLatin1String("No profile \"nobody\"")), qPrintable(error));
    const QList<Dlg::Shown> shown = AwaitShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, Dlg::Kind::Error);
    QCOMPARE(shown[0].text, QStringLiteral("Torvalk cannot follow this link: %1.").arg(error));

    QCOMPARE(OpenTool(w, Request("nobody", "DEV", "sld", false)), error);
    QTest::qWait(100);
    QCOMPARE(Dlg::TakeShown().size(), 0);
}

// A request picks the profile and system as the user would and opens the tool; while web tabs
// are open only the profile shown can be used, and nothing changes otherwise.
void TestOpenTool::picksProfileSystemAndTool()
{
    TTestEnv env;
    SaveProfiles(env);
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TWebToolTabs* tabs = w.WebToolTabs();

    QCOMPARE(OpenTool(w, Request("customer a", "DAE", "rwb")), QString());
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentText(), QStringLiteral("Customer_A"));
    QCOMPARE(SettingsOf(w).LastProfil(), QStringLiteral("Customer_A"));
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), 2);
    QCOMPARE(Component<TSystemSelector>(w)->NoSubSystem(), 1);
    QCOMPARE(tabs->NbWebBrowserOpened(), 1);
    QCOMPARE(w.PageControl()->tabText(w.PageControl()->currentIndex()), QStringLiteral("DAE: Runtime Workbench"));

    // Another profile while a tab is open: refused, and said so; nothing moves.
    const QString error = OpenTool(w, Request("Customer B", "PRD", "sld"));
    QVERIFY2(error.contains(QLatin1String("Customer_B")) && error.contains(QLatin1String("close them")), qPrintable(error));
    QCOMPARE(Ctl<QLabel>(w, "lblStatus")->toolTip(), error);
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentText(), QStringLiteral("Customer_A"));
    QCOMPARE(tabs->NbWebBrowserOpened(), 1);

    // The same profile: another system of it, another tab.
    QCOMPARE(OpenTool(w, Request("Customer_A", "DEV", "sld")), QString());
    QCOMPARE(Component<TSystemSelector>(w)->NoSubSystem(), 0);
    QCOMPARE(tabs->NbWebBrowserOpened(), 2);

    // Unknown names change nothing either.
    QVERIFY(OpenTool(w, Request("Customer_A", "DEV", "nothing")).startsWith(QLatin1String("No tool \"nothing\" on DEV")));
    QCOMPARE(tabs->NbWebBrowserOpened(), 2);
}

// A Java Web Start tool asked for by a link starts only when the user confirms, naming profile,
// system and tool; from the command line it starts as a click would.
void TestOpenTool::linkAsksBeforeJavaWebStart()
{
    TTestEnv env;
    SaveProfiles(env);
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy started(w.Launcher()->Jnlp(), &TJnlpLauncher::FetchStarted);
    Dlg::TakeShown();

    Dlg::PushAnswer(QMessageBox::No);
    QCOMPARE(OpenTool(w, Request("Customer_A", "DEV", "esb", true)), QString());
    QList<Dlg::Shown> shown = Dlg::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, Dlg::Kind::Confirmation);
    for (const char* part : {"Customer_A", "DEV", "Entreprise Services Builder", "link"})
        QVERIFY2(shown[0].text.contains(QLatin1String(part)), qPrintable(shown[0].text));
    QCOMPARE(started.size(), 0);

    Dlg::PushAnswer(QMessageBox::Yes);
    QCOMPARE(OpenTool(w, Request("Customer_A", "DEV", "esb", true)), QString());
    QCOMPARE(started.size(), 1);

    // A web tool from a link opens at once.
    Dlg::TakeShown();
    QCOMPARE(OpenTool(w, Request("Customer_A", "DEV", "sld", true)), QString());
    QCOMPARE(w.WebToolTabs()->NbWebBrowserOpened(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(w.Launcher()->Jnlp()->FetchesUnderWay(), 0, 10000);
    AwaitShown();   // the refused fetch

    // From the command line: no question.
    QCOMPARE(OpenTool(w, Request("Customer_A", "DEV", "esb", false)), QString());
    QCOMPARE(started.size(), 2);
    for (const Dlg::Shown& s : Dlg::TakeShown())
        QVERIFY2(s.kind != Dlg::Kind::Confirmation, qPrintable(s.text));
    QTRY_COMPARE_WITH_TIMEOUT(w.Launcher()->Jnlp()->FetchesUnderWay(), 0, 10000);
}

// "Copy link" gives a link that opens that tool of that system again; "Create desktop shortcut"
// writes a desktop file that runs the command line for it.
void TestOpenTool::toolMenuMakesLinkAndShortcut()
{
    TTestEnv env;
    SaveProfiles(env);
    const QString data = env.root.filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(OpenTool(w, Request("Customer_A", "DAE", "esb")), QString());   // selects the engine (a click's launch)
    QTRY_COMPARE_WITH_TIMEOUT(w.Launcher()->Jnlp()->FetchesUnderWay(), 0, 10000);
    AwaitShown();

    auto menuFor = [&w](const char* name) { return ToolMenu(w, name); };
    QMenu* menu = menuFor("lblPI71_RuntimeWorkbench");
    QVERIFY(menu);
    auto* copy = menu->findChild<QAction*>(QStringLiteral("mnuCopyLink"));
    QVERIFY(copy);
    QCOMPARE(copy->text(), QStringLiteral("Copy link"));
    copy->trigger();
    const QString link = QGuiApplication::clipboard()->text();
    QCOMPARE(link, QStringLiteral("torvalk://open?profile=Customer_A&sid=DAE&tool=Runtime%20Workbench"));
    tyOpenRequest r;
    QVERIFY(ParseOpenLink(link, &r, nullptr));
    QVERIFY(r.FromLink);

    auto* shortcut = menu->findChild<QAction*>(QStringLiteral("mnuCreateDesktopShortcut"));
    QVERIFY(shortcut);
    QCOMPARE(shortcut->text(), QStringLiteral("Create desktop shortcut"));
    shortcut->trigger();
    const QString file = data + QStringLiteral("/applications/torvalk-customer-a-dae-runtime-workbench.desktop");
    QVERIFY2(QFileInfo::exists(file), qPrintable(Ctl<QLabel>(w, "lblStatus")->toolTip()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(text.contains(QStringLiteral("\nExec=\"%1\" \"open\" \"--profile\" \"Customer_A\" \"--system\" \"DAE\" "
                                          "\"--tool\" \"Runtime Workbench\"\n")
                               .arg(QCoreApplication::applicationFilePath())),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\nName=Customer_A – DAE – Runtime Workbench\n")));
    QVERIFY(Ctl<QLabel>(w, "lblStatus")->toolTip().contains(file));
    menu->close();
    qunsetenv("XDG_DATA_HOME");
}

QTEST_MAIN(TestOpenTool)
#include "tst_opentool.moc"
