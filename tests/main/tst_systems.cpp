// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestProfiles.h"
#include "model/ProfileSession.h"
#include "FrameParts.h"
#include "TestEnv.h"

#include "gui/uColors.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "launch/SystemHealth.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

namespace {

// Systems count from 1 here, while the Systems array counts from 0: MainButtonName(1) gives
// "sbtSID001", the button of Systems[0].
QString MainButtonName(int m) { return QStringLiteral("sbtSID00%1").arg(m); }
// The main system's number comes first, then a 0, then the child's: (2, 1) gives "sbtSID201". A
// child number of 0 gives "sbtSID100", which is not the main button's name, so callers that may
// have no child choose between the two functions themselves. A tenth child would be "sbtSID1010",
// the name childButtons uses to show that there is no such button.
QString ChildButtonName(int m, int c) { return QStringLiteral("sbtSID") + QString::number(m) + QLatin1Char('0') + QString::number(c); }

// A system of the type with the SID.
void Identify(tyChildSystem& s, const QString& sid, const QString& type = QStringLiteral("PO74"))
{
    // Takes the base type, so the same helper fills a main system and one of its children.
    SetSystem(s, type, sid, 0);
}

// A profile of one development system, DEV, of type PO74.
tyProfil DevProfile()
{
    tyProfil profil;
    profil.LandscapeType.DEV = true;
    Identify(profil.Systems[0], QStringLiteral("DEV"));
    return profil;
}

// Writes all six flags, so a role missing from the text is cleared, not left as it was. The roles
// are looked for as plain substrings, which works because none of the six names lies within
// another; an empty text gives a landscape without roles.
void SetRoles(tyLandscape& l, const QString& roles)
{
    l.SBX = roles.contains(QLatin1String("SBX"));
    l.DEV = roles.contains(QLatin1String("DEV"));
    l.QAS = roles.contains(QLatin1String("QAS"));
    l.PPR = roles.contains(QLatin1String("PPR"));
    l.PRD = roles.contains(QLatin1String("PRD"));
    l.SLD = roles.contains(QLatin1String("SLD"));
}

// An enabled group whose name also runs through its two tools: Group("Third") has the tools "Third
// one" and "Third two", so a test can tell from a label which group filled it. The picture stays
// empty unless the test is about pictures.
tyToolGroup Group(const QString& name, const QString& picture = QString())
{
    tyToolGroup g;
    g.Enabled = true;
    g.GroupName = name;
    g.PictureFile = picture;
    // The marks between angle brackets stay in the address on purpose: customTools checks that a
    // label carries the address as the profile has it, with nothing filled in yet.
    g.Tool[0] = {name + QStringLiteral(" one"), QStringLiteral("http://<host>:5<sys#>00/one")};
    g.Tool[1] = {name + QStringLiteral(" two"), QStringLiteral("http://<host>:5<sys#>00/two")};
    return g;
}

// Names the tool boxes on show, without their "gbx" prefix. It asks each box for its own hidden
// state and not whether it is visible, so it also works in tests that never show the window. The
// boxes must have been built before the call. The result follows the order of the list below, so
// expected lists must be in that order too.
QStringList ShownBoxes(const TfrmMain& w)
{
    QStringList shown;
    for (const char* name : {"gbxPO74", "gbxPI71", "gbxPI70", "gbxSLD", "gbxTOOLS"})
        if (!w.findChild<QGroupBox*>(QLatin1String(name))->isHidden())
            shown << QString::fromLatin1(name).mid(3);
    return shown;
}

}  // namespace

// Tests how the main window presents a profile: the system buttons, the tool boxes that belong to
// the selected system, and the health lights. A typical test builds its own environment and
// window, fills a tyProfil, hands it to Session()->ShowUnlisted and then finds the widgets by
// object name to compare their state, place and text. Qt Test runs the private slots one after
// another; a slot ending in _data fills the table for the test of the same name, which then runs
// once per row. The application palette outlives a single test, so a test that changes it must put
// it back.
class TestSystems : public QObject {
    Q_OBJECT

private slots:
    void spacing_data();
    void spacing();
    void childButtons_data();
    void childButtons();
    void childPlacesForThree();
    void clickSelects();
    void clearedProfile();
    void laterEngineButtonsKeepTheTabOrder();
    void boxVisibility_data();
    void boxVisibility();
    void customTools();
    void captionColour_data();
    void captionColour();
    void toolLabels();
    void readableOnTheDrawnBackground_data();
    void readableOnTheDrawnBackground();
    void unknownTagReported();
    void emptyProfileHidesBoxes();
    void keyboardReach();
    void namesArePlainText();
    void healthLights();
    void healthFollowsSettingAndWindow();
    void silentSystemOpensWithAWord();
};

// Rows for the main buttons. The number of role flags sets the spacing, and the SIDs decide which
// places get a button. In the row with gaps, the empty first place moves D only from 30 to 60;
// after D the next place would be 200, and the empty one moves P to 230. So an empty place costs
// 30 there, where a button costs 140.
void TestSystems::spacing_data()
{
    QTest::addColumn<QString>("roles");
    QTest::addColumn<QStringList>("sids");
    QTest::addColumn<QList<int>>("lefts");   // -1: hidden
    // The 1-based number of the system selected once the profile is shown. It is the first one
    // that has a SID, hence 2 in the row whose first system is empty.
    QTest::addColumn<int>("selected");

    QTest::newRow("DEV QAS PRD") << "DEV QAS PRD" << QStringList{"DEV", "QAS", "PRD", "", "", ""}
                                 << QList<int>{100, 380, 660, -1, -1, -1} << 1;
    QTest::newRow("one role") << "PRD" << QStringList{"PRD", "", "", "", "", ""}
                              << QList<int>{380, -1, -1, -1, -1, -1} << 1;
    // The buttons are 80 wide, so six of them at steps of 140 leave 60 between neighbours and run
    // from 30 to 810. Three roles run from 100 to 740 and one from 380 to 460: each of these rows
    // is centred on x 420.
    QTest::newRow("six roles") << "SBX DEV QAS PPR PRD SLD" << QStringList{"S", "D", "Q", "P", "R", "L"}
                               << QList<int>{30, 170, 310, 450, 590, 730} << 1;
    // A system without SID advances the place by gap + 20 only.
    QTest::newRow("systems without SID in between")
        << "SBX DEV QAS PPR PRD SLD" << QStringList{"", "D", "", "P", "", ""}
        << QList<int>{-1, 60, -1, 230, -1, -1} << 2;
    // Without role flags there is no number to divide the width by, so the layout must fall back
    // to a fixed one. The two systems then stand at 30 and 170, as the first two of six would.
    QTest::newRow("no role flag: six-role spacing")
        << "" << QStringList{"A", "B", "", "", "", ""} << QList<int>{30, 170, -1, -1, -1, -1} << 1;
}

void TestSystems::spacing()
{
    QFETCH(QString, roles);
    QFETCH(QStringList, sids);
    QFETCH(QList<int>, lefts);
    QFETCH(int, selected);

    // The environment comes before the window because the window is built on its folder. Locals
    // are destroyed in reverse order, so the window is gone before the environment is.
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    SetRoles(profil.LandscapeType, roles);
    // Only the SID is set here; that alone is enough for a system to get its button.
    for (int m = 1; m <= MaxSystem; ++m)
        profil.Systems[m - 1].SID = sids.at(m - 1);
    w.Session()->ShowUnlisted(profil);

    for (int m = 1; m <= MaxSystem; ++m) {
        auto* b = Component<TSystemSelector>(w)->findChild<QToolButton*>(MainButtonName(m));
        QVERIFY(b);
        // All six main buttons must exist whatever the profile holds. One without a system is
        // hidden and has an empty text, so no name from an earlier profile can linger on it.
        QCOMPARE(b->isHidden(), lefts.at(m - 1) < 0);
        QCOMPARE(b->text(), sids.at(m - 1));
        if (lefts.at(m - 1) >= 0)
            QCOMPARE(b->geometry(), QRect(lefts.at(m - 1), 10, 80, 40));
    }
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), selected);
    // Sub-system 0 stands for the main system itself; children count from 1.
    QCOMPARE(Component<TSystemSelector>(w)->NoSubSystem(), 0);
}

// The child count comes from the profile and may hold any number. What is shown must stay between
// 0 and 9: 10 and 1000 both give nine buttons, and -3 gives none.
void TestSystems::childButtons_data()
{
    QTest::addColumn<int>("nbChild");
    QTest::addColumn<int>("shown");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("nine") << 9 << 9;
    QTest::newRow("ten shows nine") << 10 << 9;
    QTest::newRow("far above") << 1000 << 9;
    QTest::newRow("negative") << -3 << 0;
}

void TestSystems::childButtons()
{
    QFETCH(int, nbChild);
    QFETCH(int, shown);

    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    profil.LandscapeType.DEV = true;
    tyMainSytem& sys = profil.Systems[0];
    sys.SID = QStringLiteral("DEV");
    sys.NbChild = nbChild;
    // Every child slot gets a SID, also those beyond the count, so that only NbChild can decide
    // how many buttons appear.
    for (int c = 1; c <= MaxChild; ++c)
        sys.Child[c - 1].SID = QStringLiteral("C%1").arg(c);
    w.Session()->ShowUnlisted(profil);

    // Goes through all nine possible places, not just the expected ones, so that a button too many
    // is noticed as well as one too few.
    for (int c = 1; c <= MaxShownChild; ++c) {
        auto* b = Component<TSystemSelector>(w)->findChild<QToolButton*>(ChildButtonName(1, c));
        // An engine's button is made when a profile first shows it.
        QCOMPARE(b != nullptr, c <= shown);
        if (!b)
            continue;
        QCOMPARE(!b->isHidden(), c <= shown);
        QCOMPARE(b->text(), c <= shown ? QStringLiteral("C%1").arg(c) : QString());
        if (c <= shown)   // every shown child stays under its main button, inside the panel
            QVERIFY(Component<TSystemSelector>(w)->rect().contains(b->geometry()));
    }
    QVERIFY(!Component<TSystemSelector>(w)->findChild<QToolButton*>(ChildButtonName(1, 10)));
}

// Checks the exact places of three engine buttons, and that going from nine engines to three puts
// the other six away.
void TestSystems::childPlacesForThree()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    SetRoles(profil.LandscapeType, QStringLiteral("DEV QAS PRD"));
    for (int m = 1; m <= 3; ++m)
        profil.Systems[m - 1].SID = QStringLiteral("S%1").arg(m);
    tyMainSytem& qas = profil.Systems[1];
    for (int c = 1; c <= MaxShownChild; ++c)
        qas.Child[c - 1].SID = QStringLiteral("Q%1").arg(c);
    // Showing nine first makes all nine buttons. The checks below rely on it: numbers 4 to 9 must
    // still be found, but hidden and without text.
    qas.NbChild = 9;
    w.Session()->ShowUnlisted(profil);
    qas.NbChild = 3;   // a rebuild must not leave the earlier buttons 4..9 behind
    w.Session()->ShowUnlisted(profil);

    const int x = Component<TSystemSelector>(w)->findChild<QToolButton*>(MainButtonName(2))->x();
    QCOMPARE(x, 380);
    // The main button covers y 10 to 50 and x 380 to 460. Two engine buttons of 40 fill that width
    // just below it, at 380 and 420, and the third sits centred in the next row, at 400 and y 70.
    const QList<QPoint> places{{x, 50}, {x + 40, 50}, {x + 20, 70}};
    for (int c = 1; c <= MaxShownChild; ++c) {
        auto* b = Component<TSystemSelector>(w)->findChild<QToolButton*>(ChildButtonName(2, c));
        if (c <= 3) {
            QVERIFY(!b->isHidden());
            QCOMPARE(b->geometry(), QRect(places.at(c - 1), QSize(40, 20)));
            QCOMPARE(b->text(), QStringLiteral("Q%1").arg(c));
        } else {
            QVERIFY(b->isHidden());
            QCOMPARE(b->text(), QString());
        }
    }
}

// Follows one selection through three clicks: to a child, to another main system, then again on
// the button that is already down. The selection and the pressed look are checked apart, because
// they can differ.
void TestSystems::clickSelects()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    SetRoles(profil.LandscapeType, QStringLiteral("DEV QAS PRD"));
    for (int m = 1; m <= 3; ++m)
        profil.Systems[m - 1].SID = QStringLiteral("S%1").arg(m);
    // These children have no SID, yet button 302 is there to be clicked: engine buttons follow the
    // count alone, unlike main buttons, which need a SID.
    profil.Systems[2].NbChild = 3;
    w.Session()->ShowUnlisted(profil);

    auto* child = Component<TSystemSelector>(w)->findChild<QToolButton*>(QStringLiteral("sbtSID302"));
    auto* main1 = Component<TSystemSelector>(w)->findChild<QToolButton*>(QStringLiteral("sbtSID001"));
    QVERIFY(!main1->isChecked());   // selecting the first system leaves its look alone
    child->click();
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), 3);
    QCOMPARE(Component<TSystemSelector>(w)->NoSubSystem(), 2);
    QVERIFY(child->isChecked());

    main1->click();   // one group: the other button goes up
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), 1);
    QCOMPARE(Component<TSystemSelector>(w)->NoSubSystem(), 0);
    QVERIFY(main1->isChecked());
    QVERIFY(!child->isChecked());

    main1->click();   // all may be up; the selection stays
    QVERIFY(!main1->isChecked());
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), 1);
}

// Shows that an empty profile clears every button but leaves the selected number alone, and raises
// no dialog on the way.
void TestSystems::clearedProfile()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    profil.LandscapeType.DEV = true;
    profil.Systems[0].SID = QStringLiteral("DEV");
    profil.Systems[0].NbChild = 2;
    profil.LandscapeType.PRD = true;
    profil.Systems[3].SID = QStringLiteral("PRD");
    w.Session()->ShowUnlisted(profil);
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), 1);
    // Selects the fourth system, since showing a profile has just selected the first. If the
    // selection stayed at 1, a reset to the first system could not be told from no change at all.
    Component<TSystemSelector>(w)->sbtSIDClick(Ctl<QToolButton>(w, "sbtSID004"));

    profil = tyProfil();   // a profile without systems leaves the selection as it was
    w.Session()->ShowUnlisted(profil);
    const QList<QToolButton*> buttons = Component<TSystemSelector>(w)->findChildren<QToolButton*>();
    // The main buttons, and the buttons of the two engines shown before: the others were never
    // needed, so never made.
    QCOMPARE(buttons.size(), MaxSystem + 2);
    for (QToolButton* b : buttons) {
        QVERIFY2(b->isHidden(), qPrintable(b->objectName()));
        QVERIFY(b->text().isEmpty());
    }
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), 4);
    QVERIFY(Dlg::TakeShown().isEmpty());
}

// Engine buttons made for a later profile take their place in the Tab order: each main button
// is followed by its engines, then comes the next main button.
void TestSystems::laterEngineButtonsKeepTheTabOrder()
{
    // The window must be active, because keyboard focus is only given out within an active window
    // and the second half of this test sends real Tab keys.
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    tyProfil profil;
    SetRoles(profil.LandscapeType, QStringLiteral("DEV PRD"));
    profil.Systems[0].SID = QStringLiteral("DEV");
    profil.Systems[1].SID = QStringLiteral("PRD");
    profil.Systems[1].NbChild = 1;
    profil.Systems[1].Child[0].SID = QStringLiteral("PA1");
    w.Session()->ShowUnlisted(profil);
    // The same profile object is changed and shown again, so the buttons 101 and 102 are created
    // after 201. Left in order of creation, they would come last in the Tab order.
    profil.Systems[0].NbChild = 2;   // the first system's engines are made after the second's
    profil.Systems[0].Child[0].SID = QStringLiteral("DA1");
    profil.Systems[0].Child[1].SID = QStringLiteral("DA2");
    w.Session()->ShowUnlisted(profil);

    // Walks the focus chain once round from the first button and keeps only the selector's own
    // buttons. The chain also holds hidden widgets, which is why sbtSID003 to sbtSID006 are
    // expected. The limit of 12 lies above the nine expected names, so extra buttons would still
    // show up in the comparison.
    QStringList order;
    auto* first = Ctl<QToolButton>(w, "sbtSID001");
    for (QWidget* x = first; order.size() < 12; x = x->nextInFocusChain()) {
        if (qobject_cast<QToolButton*>(x) && Component<TSystemSelector>(w)->isAncestorOf(x))
            order.append(x->objectName());
        if (x->nextInFocusChain() == first)
            break;
    }
    QCOMPARE(order, (QStringList{"sbtSID001", "sbtSID101", "sbtSID102", "sbtSID002", "sbtSID201", "sbtSID003", "sbtSID004",
                                 "sbtSID005", "sbtSID006"}));
    // The chain alone does not prove what the user gets, so the same order is tried with the Tab
    // key, across the step from the last engine of system 1 to main button 2.
    first->setFocus();
    QCOMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Ctl<QToolButton>(w, "sbtSID101"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Ctl<QToolButton>(w, "sbtSID102"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Ctl<QToolButton>(w, "sbtSID002"));
}

// Each row selects one system and lists the boxes that must then be on show. The type picks the
// box for the system itself, where PI73 shares the one of PO74; AppKind decides separately whether
// "TOOLS" appears and whose group fills it, so either can be there without the other.
void TestSystems::boxVisibility_data()
{
    // The main system and, in the next column, its child, with 0 for the main system itself. A row
    // for system 2 has to pick its child: the test sets the type of main system 2 to PO74 after
    // the row's values are in, which would overwrite them.
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("c");
    QTest::addColumn<QString>("type");
    // As the rows show, 1 takes the group of the development system, 2 that of the child's own
    // main system, 3 that of the system named by refSID, and 4 the selected system's own. The box
    // stays hidden for 0 and 5, and for 2 on a main system, which has no parent to take from.
    QTest::addColumn<int>("appKind");
    // Counts only with AppKind 3. Main systems and children are both searched and the letter case
    // must match: "QA1" finds the child of the third system, "qa1" finds nothing and the box stays
    // hidden.
    QTest::addColumn<QString>("refSID");
    QTest::addColumn<QStringList>("boxes");
    // An empty title means that the title is not checked, as in the rows where the box is hidden.
    QTest::addColumn<QString>("groupTitle");   // title of group 1 in "More tools"
    // Whether the PO74 box shows its repository and directory part. That is so for a main system
    // only; a child gets the same box with just the landscape and monitoring entries.
    QTest::addColumn<bool>("po74MainOnly");

    const QStringList po74{"PO74"};
    QTest::newRow("SOL") << 1 << 0 << "SOL" << 0 << "" << QStringList{"SLD"} << "" << false;
    QTest::newRow("PI70") << 1 << 0 << "PI70" << 0 << "" << QStringList{"PI70"} << "" << false;
    QTest::newRow("PI71") << 1 << 0 << "PI71" << 0 << "" << QStringList{"PI71"} << "" << false;
    QTest::newRow("PI73") << 1 << 0 << "PI73" << 0 << "" << po74 << "" << true;
    QTest::newRow("PO74") << 1 << 0 << "PO74" << 0 << "" << po74 << "" << true;
    QTest::newRow("unknown type") << 1 << 0 << "PO75" << 0 << "" << QStringList{} << "" << false;
    QTest::newRow("empty type still follows AppKind")
        << 1 << 0 << "" << 4 << "" << QStringList{"TOOLS"} << "Sandbox group" << false;
    QTest::newRow("child of a PO74 system, AppKind 2")
        << 2 << 1 << "PO74" << 2 << "" << QStringList{"PO74", "TOOLS"} << "Development group" << false;
    QTest::newRow("AppKind 1") << 3 << 0 << "PI71" << 1 << "" << QStringList{"PI71", "TOOLS"}
                               << "Development group" << false;
    QTest::newRow("AppKind 1 on a child") << 3 << 1 << "" << 1 << "" << QStringList{"TOOLS"}
                                          << "Development group" << false;
    QTest::newRow("AppKind 3, child of another system")
        << 1 << 0 << "PI70" << 3 << "QA1" << QStringList{"PI70", "TOOLS"} << "QA1 group" << false;
    QTest::newRow("AppKind 3, main system") << 3 << 1 << "" << 3 << "SBX" << QStringList{"TOOLS"}
                                            << "Sandbox group" << false;
    QTest::newRow("AppKind 3, no such SID") << 1 << 0 << "" << 3 << "XYZ" << QStringList{} << "" << false;
    QTest::newRow("AppKind 3, letter case differs") << 1 << 0 << "" << 3 << "qa1" << QStringList{} << "" << false;
    QTest::newRow("AppKind 4 on a child") << 3 << 1 << "PI73" << 4 << "" << QStringList{"PO74", "TOOLS"}
                                          << "QA1 group" << false;
    QTest::newRow("AppKind 2 on a main system hides") << 3 << 0 << "" << 2 << "" << QStringList{} << "" << false;
    QTest::newRow("AppKind 5 hides") << 3 << 1 << "" << 5 << "" << QStringList{} << "" << false;
}

void TestSystems::boxVisibility()
{
    QFETCH(int, m);
    QFETCH(int, c);
    QFETCH(QString, type);
    QFETCH(int, appKind);
    QFETCH(QString, refSID);
    QFETCH(QStringList, boxes);
    QFETCH(QString, groupTitle);
    QFETCH(bool, po74MainOnly);

    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    SetRoles(profil.LandscapeType, QStringLiteral("SBX DEV QAS"));
    tySystems& s = profil.Systems;
    const char* types[] = {"Sandbox", "Development", "Quality Insurance"};
    const char* sids[] = {"SBX", "DEV", "QAS"};
    // Every system and child gets a group with its own name, so the title of group 1 tells where
    // the tools were taken from. The children's SIDs are the first two letters and a 1: SB1, DE1
    // and QA1.
    for (int i = 0; i < 3; ++i) {
        s[i].SystemType = QLatin1String(types[i]);
        s[i].SID = QLatin1String(sids[i]);
        s[i].AppKind = 4;
        s[i].Applications[0] = Group(QLatin1String(types[i]) + QStringLiteral(" group"));
        s[i].NbChild = 1;
        s[i].Child[0].SystemType = s[i].SystemType;
        s[i].Child[0].SID = QLatin1String(sids[i]).left(2) + QLatin1Char('1');
        s[i].Child[0].Applications[0] = Group(s[i].Child[0].SID + QStringLiteral(" group"));
    }
    // A reference into the profile, so the three values set below reach the system that is later
    // clicked.
    tyChildSystem& selected = c == 0 ? static_cast<tyChildSystem&>(s[m - 1]) : s[m - 1].Child[c - 1];
    selected.ApplicationType = type;
    selected.AppKind = uint8_t(appKind);
    selected.AppRefSID = refSID;

    // Another system with every box's worth of content first, so that nothing may be left over.
    s[1].ApplicationType = QStringLiteral("PO74");
    w.Session()->ShowUnlisted(profil);
    Component<TSystemSelector>(w)->sbtSIDClick(Component<TSystemSelector>(w)->findChild<QToolButton*>(MainButtonName(2)));
    QCOMPARE(ShownBoxes(w), (QStringList{"PO74", "TOOLS"}));

    // The click handler is called directly with the button, so neither a shown window nor a mouse
    // event is needed.
    Component<TSystemSelector>(w)->sbtSIDClick(Component<TSystemSelector>(w)->findChild<QToolButton*>(c == 0 ? MainButtonName(m) : ChildButtonName(m, c)));
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), m);
    QCOMPARE(Component<TSystemSelector>(w)->NoSubSystem(), c);
    QCOMPARE(ShownBoxes(w), boxes);
    if (!groupTitle.isEmpty())
        QCOMPARE(Ctl<QGroupBox>(w, "gbxTOOLS")->findChild<QLabel*>(QStringLiteral("lblTOOLS_G1Title"))->text(), groupTitle);
    // The box is shared by main systems and children, so it is not enough that it is shown: its
    // parts must also change with the kind of system selected.
    if (boxes.contains(QLatin1String("PO74"))) {
        for (const char* name : {"imgPO74_EntrepriseServicesRepository", "lblPO74_EntrepriseServicesRepository",
                                 "lblPO74_EntrepriseServicesBuilder", "lblPO74_Separator", "lblPO74_WebUI",
                                 "lblPO74_ServicesRegistry", "imgPO74_IntegrationDirectory",
                                 "lblPO74_IntegrationDirectory", "lblPO74_IntegrationBuilder"})
            QCOMPARE(!Ctl<QGroupBox>(w, "gbxPO74")->findChild<QWidget*>(QLatin1String(name))->isHidden(), po74MainOnly);
        // These entries must be there for both kinds, which would fail if switching to a child hid
        // the whole content.
        for (const char* name : {"imgPO74_SystemLandscape", "lblPO74_SystemLandscapeDirectory",
                                 "imgPO74_ConfigurationAndMonitoring", "lblPO74_SAPNetWeaverAdministrator"})
            QVERIFY(!Ctl<QGroupBox>(w, "gbxPO74")->findChild<QWidget*>(QLatin1String(name))->isHidden());
    }
}

// Drives ShowCustomTools directly, without a profile or a selected system: first with no group
// enabled, then with only the third, then with all four to compare the pictures.
void TestSystems::customTools()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    // Twice the width of the 48 pixel place and not square, so both the scaling and the kept
    // proportions can be seen: 96 by 64 must become 48 by 32.
    QImage big(96, 64, QImage::Format_ARGB32);
    big.fill(Qt::red);
    QVERIFY(big.save(env.commonDir + QStringLiteral("big.png")));
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    QVERIFY(small.save(env.commonDir + QStringLiteral("small.png")));
    QFile broken(env.commonDir + QStringLiteral("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closed before use, so that the text is in the file by the time it is read as a picture.
    broken.close();

    tyGoupApplications groups;
    Component<TToolBoxes>(w)->ShowCustomTools(groups);
    QVERIFY(Ctl<QGroupBox>(w, "gbxTOOLS")->isHidden());   // four disabled groups

    // Index 2 is group 3 in the widget names. Enabling one in the middle shows that each group is
    // switched by itself, not counted from the first.
    groups[2] = Group(QStringLiteral("Third"), QStringLiteral("big.png"));
    Component<TToolBoxes>(w)->ShowCustomTools(groups);
    QVERIFY(!Ctl<QGroupBox>(w, "gbxTOOLS")->isHidden());
    for (int j = 1; j <= 4; ++j) {
        const bool on = j == 3;
        const QString g = QString::number(j);
        QCOMPARE(!Ctl<QGroupBox>(w, "gbxTOOLS")->findChild<QLabel*>(QStringLiteral("imgTOOLS_G") + g)->isHidden(), on);
        QCOMPARE(!Ctl<QGroupBox>(w, "gbxTOOLS")->findChild<QLabel*>(QStringLiteral("lblTOOLS_G") + g + QStringLiteral("Title"))->isHidden(), on);
        for (int k = 1; k <= 2; ++k)
            QCOMPARE(!Ctl<QGroupBox>(w, "gbxTOOLS")->findChild<QLabel*>(QStringLiteral("lblTOOLS_G%1_Tool%2").arg(j).arg(k))->isHidden(), on);
    }
    auto* tool = Ctl<QGroupBox>(w, "gbxTOOLS")->findChild<QLabel*>(QStringLiteral("lblTOOLS_G3_Tool2"));
    QCOMPARE(tool->text(), QStringLiteral("Third two"));
    // The address travels on the label in the "hint" property with its marks still in place. The
    // tag tells the tools apart: this one has 72, and the same tool of group 4 has 82 in
    // toolLabels.
    QCOMPARE(tool->property("hint").toString(), QStringLiteral("http://<host>:5<sys#>00/two"));
    QCOMPARE(tool->property("tag").toInt(), 72);
    QVERIFY(tool->toolTip().isEmpty());
    QCOMPARE(Ctl<QGroupBox>(w, "gbxTOOLS")->findChild<QLabel*>(QStringLiteral("lblTOOLS_G3Title"))->text(), QStringLiteral("Third"));

    // Pictures: scaled down keeping their shape, small ones as they are, unreadable ones replaced.
    const QImage fallback = QPixmap(QStringLiteral(":/systems/tools.png")).toImage();
    QCOMPARE(fallback.size(), QSize(48, 48));
    groups[0] = Group(QStringLiteral("Missing"), QStringLiteral("nowhere.png"));
    groups[1] = Group(QStringLiteral("Small"), QStringLiteral("small.png"));
    groups[3] = Group(QStringLiteral("Broken"), QStringLiteral("broken.png"));
    // The array is used again, so group 3 still has its big picture and all four cases are on show
    // at once: missing, small, scaled and unreadable.
    Component<TToolBoxes>(w)->ShowCustomTools(groups);
    auto picture = [&](int j) { return Ctl<QGroupBox>(w, "gbxTOOLS")->findChild<QLabel*>(QStringLiteral("imgTOOLS_G%1").arg(j)); };
    QCOMPARE(picture(1)->pixmap().toImage(), fallback);
    QCOMPARE(picture(2)->pixmap().size(), QSize(16, 16));
    QCOMPARE(picture(3)->pixmap().size(), QSize(48, 32));
    QCOMPARE(picture(4)->pixmap().toImage(), fallback);
    QVERIFY(picture(2)->alignment() & Qt::AlignCenter);
    QCOMPARE(Ctl<QGroupBox>(w, "gbxTOOLS")->findChild<QLabel*>(QStringLiteral("lblTOOLS_G4_Tool1"))->text(), QStringLiteral("Broken one"));
}

// A colour in a profile is a single number with red in the lowest byte, or a code that stands for
// a colour of the system.
void TestSystems::captionColour_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("red in the low byte") << 0x0000FF << QColor(255, 0, 0);
    // The number is 138 * 65536 + 101 * 256 + 21, so blue is 138, green 101 and red 21. Reading
    // the bytes the other way round would swap red and blue.
    QTest::newRow("9069845") << 9069845 << QColor(21, 101, 138);
    // The expected colour is taken from the running palette and not written as a constant, because
    // it depends on the desktop's theme.
    QTest::newRow("system colour: highlight")
        << int(SystemColorCode(13)) << QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QTest::newRow("system colour: window text")
        << int(SystemColorCode(8)) << QGuiApplication::palette().color(QPalette::Active, QPalette::Text);
}

void TestSystems::captionColour()
{
    QFETCH(int, color);
    QFETCH(QColor, expected);

    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    profil.LandscapeType.DEV = true;
    tyMainSytem& sys = profil.Systems[0];
    sys.SID = QStringLiteral("DEV");
    sys.Color = color;
    sys.NbChild = 1;
    sys.Child[0].SID = QStringLiteral("AE1");
    sys.Child[0].Color = color;
    w.Session()->ShowUnlisted(profil);
    for (const QString& name : {MainButtonName(1), ChildButtonName(1, 1)})
        QCOMPARE(Component<TSystemSelector>(w)->findChild<QToolButton*>(name)->palette().color(QPalette::ButtonText), expected);
}

// Labels, headings and pictures of the tool boxes stand out from the colour the page is really
// drawn in, on the default palette and on a mid-grey dark one (as Debian's qt6ct "darker"
// scheme gives: window #222020, base #3d3d3d, button #424245).
void TestSystems::readableOnTheDrawnBackground_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("default palette") << false;
    QTest::newRow("darker scheme") << true;
}

void TestSystems::readableOnTheDrawnBackground()
{
    QFETCH(bool, dark);
    // The palette belongs to the whole application, so the old one is kept and put back at the
    // end.
    const QPalette before = QApplication::palette();
    if (dark) {
        QPalette p = before;
        const std::pair<QPalette::ColorRole, QColor> roles[] = {
            {QPalette::Window, QColor(0x22, 0x20, 0x20)}, {QPalette::WindowText, Qt::white},
            {QPalette::Base, QColor(0x3d, 0x3d, 0x3d)},   {QPalette::Text, Qt::white},
            {QPalette::Button, QColor(0x42, 0x42, 0x45)}, {QPalette::ButtonText, Qt::white},
            {QPalette::Light, QColor(0x97, 0x97, 0x97)},  {QPalette::Midlight, QColor(0x5e, 0x5c, 0x5b)},
            {QPalette::Dark, QColor(0x30, 0x2f, 0x2e)},   {QPalette::Mid, QColor(0x4a, 0x49, 0x47)}};
        for (const auto& [role, color] : roles)
            p.setColor(role, color);
        QApplication::setPalette(p);
    }
    // A guard is needed because a failing QVERIFY or QCOMPARE returns from the function at once. A
    // plain call at the end would be skipped then, and the dark palette would reach the tests that
    // follow.
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });

    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.resize(900, 650);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TToolBoxes* t = Component<TToolBoxes>(w);
    QGroupBox* box = t->Box(u"gbxPO74");
    box->show();
    auto* page = Ctl<QWidget>(w, "tshMain");
    // The page is rendered to an image because the palette alone does not tell which colour ends
    // up behind a label; a style may draw something else.
    const QImage shown = page->grab().toImage();
    // The page's colour where nothing is drawn: beside the box.
    const QColor drawn = shown.pixelColor(box->geometry().topLeft() - QPoint(4, -20));

    // Counted so that the test cannot pass by finding nothing to check; the last line asks for at
    // least seven labels and three pictures.
    int labels = 0, pictures = 0;
    for (QLabel* l : box->findChildren<QLabel*>()) {
        if (l->pixmap().isNull()) {
            const double ratio = ContrastRatio(l->palette().color(l->foregroundRole()), drawn);
            QVERIFY2(ratio >= MinimumTextContrast, qPrintable(l->objectName() + QStringLiteral(": ") + QString::number(ratio)));
            if (!dark)
                QCOMPARE(l->palette().color(l->foregroundRole()), QColor(21, 101, 138));   // as chosen
            ++labels;
            continue;
        }
        // A picture's shapes read on what lies behind it at least as well as on the white page
        // they are drawn for, or with at most a quarter of its opaque pixels below 3:1.
        // What is drawn behind it: its corner, where the picture itself is transparent.
        const QColor behind = shown.pixelColor(l->parentWidget()->mapTo(page, l->geometry().topLeft()) + QPoint(1, 1));
        const QImage picture = l->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        // Gives the share of a picture's opaque pixels that contrast less than 3:1 with the
        // background. Pixels less than half opaque are left out, since what is behind them shows
        // through. With 400 opaque pixels of which 100 are faint the result is 0.25; a picture
        // without opaque pixels gives 0, which avoids a division by zero.
        const auto faintShare = [&picture](const QColor& background) {
            int opaque = 0, faint = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    if (c.alpha() < 128)
                        continue;
                    ++opaque;
                    faint += ContrastRatio(c, background) < 3.0 ? 1 : 0;
                }
            return opaque ? double(faint) / opaque : 0.0;
        };
        const double share = faintShare(behind);
        // The limit follows the picture itself: if 30 percent of it is already faint on white, up
        // to 33 percent is accepted here, while a picture that is clear on white may still reach
        // 25 percent.
        QVERIFY2(share <= std::max(0.25, faintShare(Qt::white) + 0.03), qPrintable(l->objectName() + QStringLiteral(": ") + QString::number(share)));
        if (!dark)
            QVERIFY(!l->autoFillBackground());   // no plate on the light page
        ++pictures;
    }
    QVERIFY(labels >= 7 && pictures >= 3);
}

// Checks the fixed look of the five tool boxes: size, fonts, colours, and how many labels in each
// can be clicked.
void TestSystems::toolLabels()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    const QColor text(21, 101, 138);
    TToolBoxes* t = Component<TToolBoxes>(w);   // the boxes are built on this first look
    // The number beside each box is how many of its labels carry a tag, that is, open a tool. For
    // "TOOLS" it is 8: four groups of two.
    const QList<QPair<QGroupBox*, int>> boxes{
        {t->Box(u"gbxPO74"), 7}, {t->Box(u"gbxPI71"), 6}, {t->Box(u"gbxPI70"), 4}, {t->Box(u"gbxSLD"), 2}, {t->Box(u"gbxTOOLS"), 8}};
    for (const auto& [box, tools] : boxes) {
        QVERIFY(box);
        QCOMPARE(box->parentWidget(), Ctl<QWidget>(w, "tshMain"));
        QCOMPARE(box->size(), QSize(672, 183));
        int tagged = 0;
        for (QLabel* l : box->findChildren<QLabel*>()) {
            if (l->objectName().startsWith(QLatin1String("img")))
                continue;
            QCOMPARE(l->font().family(), QStringLiteral("Arial"));
            QCOMPARE(l->palette().color(l->foregroundRole()), text);
            // Headings are known by a name ending in "Title" or by a bold font, and have one fixed
            // size; the remaining labels use the smaller font.
            if (l->objectName().endsWith(QLatin1String("Title")) || l->font().bold()) {
                QCOMPARE(l->font().pixelSize(), 16);
                QCOMPARE(l->size(), QSize(256, 19));
            } else {
                QCOMPARE(l->font().pixelSize(), 13);
            }
            // A tag is what makes a label a tool, and the hand cursor must go with it.
            if (l->property("tag").isValid()) {
                ++tagged;
                QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);
            }
        }
        QCOMPARE(tagged, tools);
    }
    // A few places and tags where a slip would go unseen.
    auto label = [&](const char* name) { return w.findChild<QLabel*>(QLatin1String(name)); };
    QCOMPARE(label("lblPI71_SystemLandscapeDirectory")->pos(), QPoint(70, 129));
    QCOMPARE(label("lblPO74_WebUI")->pos(), QPoint(247, 54));
    QCOMPARE(label("lblPO74_WebUI")->property("tag").toInt(), 13);
    QCOMPARE(label("lblPO74_Separator")->text(), QStringLiteral(" | "));
    // The bar between two tools is a label too, but it must not have a tag, or it would act as a
    // tool.
    QVERIFY(!label("lblPO74_Separator")->property("tag").isValid());
    QCOMPARE(label("lblPI70_IntegrationRepository")->property("tag").toInt(), 11);
    QCOMPARE(label("lblSLD_SAPNetWeaverAdministrator")->pos(), QPoint(400, 54));
    QCOMPARE(label("lblTOOLS_G4_Tool2")->pos(), QPoint(400, 149));
    QCOMPARE(label("lblTOOLS_G4_Tool2")->property("tag").toInt(), 82);
    QCOMPARE(label("imgPO74_ConfigurationAndMonitoring")->geometry(), QRect(344, 112, 48, 48));
    QVERIFY(!label("imgPO74_ConfigurationAndMonitoring")->pixmap().isNull());
}

// A click on a label whose tag stands for no tool must end in one error dialog that names the
// label and the tag.
void TestSystems::unknownTagReported()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The label must really be on screen to take a mouse click, so its page is brought to the
    // front first.
    w.PageControl()->setCurrentWidget(Ctl<QWidget>(w, "tshMain"));
    profil.LandscapeType.SLD = true;
    profil.Systems[0].SID = QStringLiteral("SLD");
    profil.Systems[0].ApplicationType = QStringLiteral("SOL");
    w.Session()->ShowUnlisted(profil);
    Component<TSystemSelector>(w)->sbtSIDClick(Component<TSystemSelector>(w)->findChild<QToolButton*>(MainButtonName(1)));
    auto* label = Ctl<QGroupBox>(w, "gbxSLD")->findChild<QLabel*>(QStringLiteral("lblSLD_SAPNetWeaverAdministrator"));
    QVERIFY(label->isVisible());
    // Empties the list of dialogs recorded so far, so that the single one expected below can only
    // come from the click.
    Dlg::TakeShown();

    // The tag is read at the time of the click, so changing it on the finished label is enough to
    // reach the error path.
    label->setProperty("tag", 99);
    QTest::mouseClick(label, Qt::LeftButton);
    const QList<Dlg::Shown> shown = Dlg::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).kind, Dlg::Kind::Error);
    QCOMPARE(shown.at(0).text, QStringLiteral("lblSLD_SAPNetWeaverAdministrator.99 manquant !"));
}

// Provides main() with a QApplication and runs the slots declared in the class, including those
// defined further down. A class with Q_OBJECT that is declared in a .cpp file needs its generated
// moc code included in that same file.
QTEST_MAIN(TestSystems)
#include "tst_systems.moc"

// A profile without systems after one whose boxes were showing: nothing of the old tools stays
// on screen to be clicked.
void TestSystems::emptyProfileHidesBoxes()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    tyProfil profil = DevProfile();
    // With kind 4 the system shows its own groups. One enabled group is enough for the "TOOLS"
    // box, even without names in it.
    profil.Systems[0].AppKind = 4;
    profil.Systems[0].Applications[0].Enabled = true;
    w.Session()->ShowUnlisted(profil);
    QCOMPARE(ShownBoxes(w), (QStringList{"PO74", "TOOLS"}));
    // The boxes must go although the selected number stays as it was, as clearedProfile shows, so
    // they cannot depend on that number alone.
    w.Session()->ShowUnlisted(tyProfil());
    QCOMPARE(ShownBoxes(w), QStringList());
}

// Every tool label is reached with Tab and opened with Enter or Space; the arrows move between
// the system buttons shown; Alt+2 picks the second main system.
void TestSystems::keyboardReach()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    tyProfil profil;
    SetRoles(profil.LandscapeType, QStringLiteral("DEV QAS PRD"));
    Identify(profil.Systems[0], QStringLiteral("DEV"));
    Identify(profil.Systems[1], QStringLiteral("QAS"), QStringLiteral("PI71"));
    Identify(profil.Systems[2], QStringLiteral("PRD"));
    profil.Systems[0].NbChild = 1;
    Identify(profil.Systems[0].Child[0], QStringLiteral("AE1"));
    w.Session()->ShowUnlisted(profil);

    auto* sld = Ctl<QLabel>(w, "lblPO74_SystemLandscapeDirectory");
    QVERIFY(sld->isVisible());
    QCOMPARE(sld->focusPolicy(), Qt::StrongFocus);
    // The policy is zero, Qt::NoFocus: text that opens nothing must not be a stop for Tab.
    QVERIFY(!Ctl<QLabel>(w, "lblPO74_Separator")->focusPolicy());
    // The click itself is what is watched here; no tool opens.
    QObject::disconnect(Component<TToolBoxes>(w), &TToolBoxes::ToolClicked, nullptr, nullptr);
    // Made after the disconnect, whose null receiver drops every connection of the signal; a spy
    // made earlier would have been cut off too.
    QSignalSpy clicked(Component<TToolBoxes>(w), &TToolBoxes::ToolClicked);
    sld->setFocus();
    QVERIFY(sld->hasFocus());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyClick(sld, key);
        QCOMPARE(clicked.size(), 1);
        // Taking the entry out leaves the spy empty, so the count of 1 holds for each key by
        // itself and the check for the letter A can expect 0.
        QCOMPARE(clicked.takeFirst().first().value<tyToolClick>().Tag, 31);
    }
    QTest::keyClick(sld, Qt::Key_A);
    QCOMPARE(clicked.size(), 0);
    // Tab walks through the labels of the box shown.
    QWidget* before = QApplication::focusWidget();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != before);

    auto* dev = Ctl<QToolButton>(w, "sbtSID001");
    dev->setFocus();
    // The arrows follow the order on screen, where the engine 101 stands between the main buttons
    // 001 and 002. Buttons that are hidden or were never made are passed over.
    QTest::keyClick(dev, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), Ctl<QToolButton>(w, "sbtSID101"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), Ctl<QToolButton>(w, "sbtSID002"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), Ctl<QToolButton>(w, "sbtSID101"));

    // Sent to the window and not to a button, since the shortcut has to work wherever the focus
    // is. It selects as a click does: the button goes down and the boxes change to the type of
    // QAS, which is PI71.
    QTest::keyClick(&w, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), 2);
    QCOMPARE(Component<TSystemSelector>(w)->NoSubSystem(), 0);
    QVERIFY(Ctl<QToolButton>(w, "sbtSID002")->isChecked());
    QVERIFY(!Ctl<QToolButton>(w, "sbtSID001")->isChecked());
    QCOMPARE(ShownBoxes(w), QStringList{"PI71"});
    QTest::keyClick(&w, Qt::Key_5, Qt::AltModifier);   // no fifth system: nothing changes
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), 2);
}

// Names typed into a profile are shown as typed, never read as markup or shortcut marks.
void TestSystems::namesArePlainText()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil = DevProfile();
    profil.Systems[0].AppKind = 4;
    tyToolGroup& g = profil.Systems[0].Applications[0];
    g.Enabled = true;
    g.GroupName = QStringLiteral("<i>Mine</i>");
    g.Tool[0].Name = QStringLiteral("Alerts <b>new</b>");
    g.Tool[1].Name = QStringLiteral("a < b > c");
    w.Session()->ShowUnlisted(profil);
    // QLabel by default guesses from the text whether it is markup, so the format has to be set on
    // each label that shows a name from a profile.
    for (const char* name : {"lblTOOLS_G1Title", "lblTOOLS_G1_Tool1", "lblTOOLS_G1_Tool2"})
        QCOMPARE(Ctl<QLabel>(w, name)->textFormat(), Qt::PlainText);
    QCOMPARE(Ctl<QLabel>(w, "lblTOOLS_G1_Tool2")->text(), QStringLiteral("a < b > c"));
}

namespace {

// The picture of a button's top right corner, where its light is.
QImage Corner(QToolButton* b)
{
    // The right 12 by 12 pixels at the top; on a main button 80 wide that starts at x 68.
    // Rendering the button this way needs no window on screen. Only the corner is compared, so a
    // change elsewhere on the button does not count as another light.
    return b->grab().toImage().copy(b->width() - 12, 0, 12, 12);
}

}  // namespace

// Each result shows as its own light (told apart by shape, not only colour) and tooltip; a
// profile switch puts every light back to grey.
void TestSystems::healthLights()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    tyProfil profil = DevProfile();
    w.Session()->ShowUnlisted(profil);
    auto* dev = Ctl<QToolButton>(w, "sbtSID001");
    const QUrl url = HealthUrl(QStringLiteral("dev.example"), 0);
    // Taken before any result has come in, this is the grey light that the others must differ from
    // and that has to come back at the end.
    const QImage unknown = Corner(dev);

    tyHealth up;
    up.Status = tyHealth::State::Up;
    up.HttpStatus = 200;
    up.Milliseconds = 35;
    up.CheckedAt = QDateTime::currentDateTime();
    // The key names the system by main number and child number, here the first main system itself.
    // The last argument is the time limit in milliseconds; 5000 appears as "within 5 s" in the
    // tooltip when there is no answer.
    Component<TSystemSelector>(w)->SetHealth(TSystemSelector::HealthKey(1, 0), up, url, 5000);
    const QImage green = Corner(dev);
    // The age in the text changes as time passes, so the tooltip is asked for with a real help
    // event, as hovering would do, before it is read.
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), dev->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(dev, &tip);
    QCOMPARE(dev->toolTip(), QStringLiteral("DEV: answered HTTP 200 in 35 ms, 0 s ago"));

    tyHealth down;
    down.Status = tyHealth::State::Down;
    // Dated twelve seconds back so that the age in the text can be checked without waiting.
    down.CheckedAt = QDateTime::currentDateTime().addSecs(-12);
    Component<TSystemSelector>(w)->SetHealth(TSystemSelector::HealthKey(1, 0), down, url, 5000);
    const QImage red = Corner(dev);
    QApplication::sendEvent(dev, &tip);
    QCOMPARE(dev->toolTip(), QStringLiteral("DEV: no answer from dev.example:50000 within 5 s, 12 s ago"));
    QVERIFY(unknown != green && green != red && red != unknown);
    // Not colour alone: the lights differ in shape when seen without colour.
    QVERIFY(green.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_Mono)
            != red.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_Mono));

    w.Session()->ShowUnlisted(profil);   // as after a profile switch
    QCOMPARE(Corner(dev), unknown);
}

// Checks run while the setting is on and the window is seen: minimised they stop; switched off
// nothing is sent and the setting is kept.
void TestSystems::healthFollowsSettingAndWindow()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(SettingsOf(w).CheckSystems());
    QVERIFY(Component<TSystemHealth>(w)->IsActive());
    w.setWindowState(Qt::WindowMinimized);
    // A change of window state arrives through the event loop, possibly later, so this polls until
    // the checks have stopped.
    QTRY_VERIFY(!Component<TSystemHealth>(w)->IsActive());
    w.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(Component<TSystemHealth>(w)->IsActive());

    tyProfil profil = DevProfile();
    profil.Systems[0].HostName = QStringLiteral("127.0.0.1");
    w.Session()->ShowUnlisted(profil);
    // The port has the form 5<nr>00, so system number 0 gives 50000.
    QCOMPARE(Component<TSystemHealth>(w)->Url(TSystemSelector::HealthKey(1, 0)), QUrl(QStringLiteral("http://127.0.0.1:50000/")));
    Ctl<QAction>(w, "mnuCheckSystems")->trigger();
    QVERIFY(!SettingsOf(w).CheckSystems());
    QVERIFY(!Component<TSystemHealth>(w)->IsActive());
    QCOMPARE(Component<TSystemHealth>(w)->InFlight(), 0);
    // Showing a profile is a moment when checks could start again, so it is repeated while the
    // setting is off; the result must stay unknown as well.
    w.Session()->ShowUnlisted(profil);
    QCOMPARE(Component<TSystemHealth>(w)->InFlight(), 0);   // nothing is sent while off
    QCOMPARE(int(Component<TSystemHealth>(w)->Result(TSystemSelector::HealthKey(1, 0)).Status), int(tyHealth::State::Unknown));
}

// A tool of a system that did not answer at the last check opens anyway, with a word.
void TestSystems::silentSystemOpensWithAWord()
{
    QTcpServer probe;   // a port of the 5<nr>00 form that nobody listens on
    // Tries 59900, then 59800 and so on down, until a port can be opened, which proves it free. It
    // is closed again straight away, so a connection to it is refused. If no number down to 11
    // works, the check below ends the test.
    int nr = 99;
    while (nr > 10 && !probe.listen(QHostAddress::LocalHost, quint16(50000 + nr * 100)))
        --nr;
    QVERIFY(probe.isListening());
    probe.close();
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    tyProfil profil = DevProfile();
    profil.Systems[0].HostName = QStringLiteral("127.0.0.1");
    profil.Systems[0].SystemNr = nr;
    w.Session()->ShowUnlisted(profil);
    // The click must come after the failed check, because the word in the status line depends on
    // the result being known. The window is shown first, since checks only run while it is seen.
    QTRY_COMPARE(int(Component<TSystemHealth>(w)->Result(TSystemSelector::HealthKey(1, 0)).Status), int(tyHealth::State::Down));
    QSignalSpy opened(w.WebToolTabs(), &TWebToolTabs::OpenedCountChanged);
    QTest::mouseClick(Ctl<QLabel>(w, "lblPO74_SystemLandscapeDirectory"), Qt::LeftButton);
    // The silent system does not keep the tool from opening: exactly one tab is added, and the
    // notice goes to the status label without a dialog to answer.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(Ctl<QLabel>(w, "lblStatus")->toolTip(),
             QStringLiteral("DEV did not answer at the last check; DEV: System Landscape Directory opens anyway."));
}
