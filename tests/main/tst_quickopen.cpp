// SPDX-License-Identifier: GPL-3.0-or-later
// The quick-open palette in the main window: Ctrl+K, typing, Enter opening as a click would,
// the recent entries, an entry of another profile while web tabs are open, and Escape.
#include "TestProfiles.h"
#include "FrameParts.h"
#include "TestEnv.h"

#include "main/TQuickOpenPalette.h"
#include "main/TSystemSelector.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/ProfileStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

namespace {

// The role is an index into both p.Systems and SystemTypeNames, counted from 0, so it must be
// valid in both. Role 4 with "P02" gives the system that the palette later shows as "P02
// (Production)".
void SaveProfile(const TTestEnv& env, const char* name, int role, const char* type, const char* sid)
{
    tyProfil p;
    p.ProfilName = QLatin1String(name);
    tyMainSytem& s = p.Systems[size_t(role)];
    s.SystemType = QLatin1String(SystemTypeNames[role]);
    SetSystem(s, QLatin1String(type), QLatin1String(sid));
    // QVERIFY returns from this helper only: after a failed save the test is marked failed, but
    // the calling test function goes on.
    QVERIFY(TProfileStore(env.userDir, env.commonDir).Save(p));
}

// Customer 1 with DEV (PI 7.1) in the development role, Customer 2 with P02 (PO 7.4) in production.
void SaveTwoProfiles(const TTestEnv& env)
{
    SaveProfile(env, "Customer 1", 1, "PI71", "DEV");
    SaveProfile(env, "Customer 2", 4, "PO74", "P02");
}

// Gives an empty string when no entry is current, so a comparison fails with both texts printed
// instead of going through a null pointer.
QString CurrentText(const TQuickOpenPalette& palette)
{
    const tyPaletteEntry* e = palette.Current();
    return e ? e->Text() : QString();
}

}  // namespace

// Each test builds its own environment and window, so recent entries and open tabs of one test do
// not reach the next.
class TestQuickOpenWindow : public QObject {
    Q_OBJECT

private slots:
    void typeAndOpen();
    void otherProfileWhileTabsAreOpen();
    void escapeLeavesTheWindowAsItWas();
};

void TestQuickOpenWindow::typeAndOpen()
{
    // Declared before the window because locals are destroyed in reverse order: the window goes
    // first, while the environment whose folders it was given still exists.
    TTestEnv env;
    SaveProfile(env, "Customer 1", 1, "PI71", "DEV");
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(Ctl<QPushButton>(w, "bbtQuickOpen")->toolTip(), QStringLiteral("Quick open (Ctrl+K)"));
    // A profile saved after the window was made is in the palette: it reads the files each time.
    SaveProfile(env, "Customer 2", 4, "PO74", "P02");

    QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
    TQuickOpenPalette* palette = w.findChild<TQuickOpenPalette*>();
    // The null check comes first, and a failure leaves the test, so the lines below can use the
    // pointer freely.
    QVERIFY(palette && palette->isVisible());
    QVERIFY(palette->Field()->hasFocus());
    QCOMPARE(palette->List()->accessibleName(), QStringLiteral("Tools"));
    QVERIFY(palette->Shown().isEmpty());   // nothing typed, nothing recent

    // Nothing matches: said in the palette, and the message goes as soon as something does.
    auto* message = Ctl<QLabel>(*palette, "lblQuickOpenMessage");
    QTest::keyClicks(palette->Field(), QStringLiteral("zzz"));
    QVERIFY(palette->Shown().isEmpty());
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QStringLiteral("No tool matches"));
    // The list is empty again here, since nothing is recent yet. The message therefore depends on
    // the typed text, not on the empty list alone.
    palette->Field()->clear();
    QVERIFY(!message->isVisible());

    // Each word narrows the list: "c2" finds Customer_2 and "sld" finds System Landscape
    // Directory, which leaves one entry out of both profiles.
    QTest::keyClicks(palette->Field(), QStringLiteral("c2 sld"));
    QCOMPARE(palette->Shown().size(), 1);
    QCOMPARE(CurrentText(*palette), QStringLiteral("Customer_2 \u203A P02 \u203A System Landscape Directory"));
    const QModelIndex first = palette->List()->model()->index(0, 0);
    // The accessible text separates its parts with commas and adds the role, which the visible
    // text leaves out.
    QCOMPARE(first.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Customer_2, P02 (Production), System Landscape Directory"));
    QVERIFY(!first.data(Qt::DecorationRole).value<QPixmap>().isNull());

    QTest::keyClick(palette->Field(), Qt::Key_Return);
    QVERIFY(!palette->isVisible());
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentText(), QStringLiteral("Customer_2"));
    // NoSystem() counts from 1, so the system saved at role index 4 is number 5.
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), 5);
    QCOMPARE(w.WebToolTabs()->NbWebBrowserOpened(), 1);
    // Opening the tool stored it as profile, SID and a number joined by "|". The checks after the
    // next ShowQuickOpen() depend on this entry.
    QCOMPARE(SettingsOf(w).RecentTools(), QStringList{QStringLiteral("Customer_2|P02|31")});

    // Up and Down move; the recent entry comes first with the field empty, then others typed.
    w.ShowQuickOpen();
    QCOMPARE(palette->Shown().size(), 1);
    QCOMPARE(CurrentText(*palette), QStringLiteral("Customer_2 \u203A P02 \u203A System Landscape Directory"));
    QTest::keyClicks(palette->Field(), QStringLiteral("p02"));
    // Moving down needs a second entry, and at(1) below would be out of range without one.
    QVERIFY(palette->Shown().size() > 2);
    QCOMPARE(CurrentText(*palette), QStringLiteral("Customer_2 \u203A P02 \u203A System Landscape Directory"));
    QTest::keyClick(palette->Field(), Qt::Key_Down);
    QCOMPARE(CurrentText(*palette), palette->Shown().at(1)->Text());
    QTest::keyClick(palette->Field(), Qt::Key_Up);
    // The current row goes from 1 to 0 with the first Up, and the second must neither wrap to the
    // end nor clear the selection.
    QTest::keyClick(palette->Field(), Qt::Key_Up);   // stays on the first
    QCOMPARE(CurrentText(*palette), palette->Shown().at(0)->Text());
    palette->Close();
}

void TestQuickOpenWindow::otherProfileWhileTabsAreOpen()
{
    TTestEnv env;
    SaveTwoProfiles(env);
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowQuickOpen();
    TQuickOpenPalette* palette = w.findChild<TQuickOpenPalette*>();
    // Opens a tab from Customer_1, which makes that profile the current one and sets up the
    // refusal tested next.
    QTest::keyClicks(palette->Field(), QStringLiteral("dev rwb"));
    QTest::keyClick(palette->Field(), Qt::Key_Return);
    QCOMPARE(w.WebToolTabs()->NbWebBrowserOpened(), 1);

    // Another profile: said in the palette, which stays open; nothing switches.
    w.ShowQuickOpen();
    QTest::keyClicks(palette->Field(), QStringLiteral("p02 nwa"));
    QCOMPARE(CurrentText(*palette), QStringLiteral("Customer_2 \u203A P02 \u203A SAP NetWeaver Administrator"));
    QTest::keyClick(palette->Field(), Qt::Key_Return);
    QVERIFY(palette->isVisible());
    auto* message = Ctl<QLabel>(*palette, "lblQuickOpenMessage");
    QVERIFY(message->isVisible());
    // Only a part of the message is compared, so its other wording may change; the whole text is
    // printed on failure.
    QVERIFY2(message->text().contains(QLatin1String("close them")), qPrintable(message->text()));
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentText(), QStringLiteral("Customer_1"));
    QCOMPARE(w.WebToolTabs()->NbWebBrowserOpened(), 1);

    // Its own profile still opens.
    palette->Field()->setText(QStringLiteral("dev sld"));
    // The palette is still open after the refused Enter, so it is not shown again; replacing the
    // text is enough to remove the refusal.
    QVERIFY(!message->isVisible());
    QTest::keyClick(palette->Field(), Qt::Key_Return);
    QVERIFY(!palette->isVisible());
    QCOMPARE(w.WebToolTabs()->NbWebBrowserOpened(), 2);

    // With the tabs closed, the other profile opens.
    w.WebToolTabs()->CloseToolWeb(1);
    w.WebToolTabs()->CloseToolWeb(2);
    // The count is polled while events are processed, because a tab may finish closing later. The
    // other profile is tried only once no tab is left.
    QTRY_COMPARE(w.WebToolTabs()->NbWebBrowserOpened(), 0);
    w.ShowQuickOpen();
    QTest::keyClicks(palette->Field(), QStringLiteral("p02 nwa"));
    QTest::keyClick(palette->Field(), Qt::Key_Return);
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentText(), QStringLiteral("Customer_2"));
    QCOMPARE(w.WebToolTabs()->NbWebBrowserOpened(), 1);
}

void TestQuickOpenWindow::escapeLeavesTheWindowAsItWas()
{
    TTestEnv env;
    SaveTwoProfiles(env);
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* before = Ctl<QComboBox>(w, "cbxProfil");
    before->setFocus();
    // Focus arrives through the event loop. Without this wait, the check after Escape could fail
    // for a combo box that never had focus.
    QTRY_VERIFY(before->hasFocus());
    const int index = Ctl<QComboBox>(w, "cbxProfil")->currentIndex();

    QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
    TQuickOpenPalette* palette = w.findChild<TQuickOpenPalette*>();
    // Selects an entry of a system in Customer_2, so that Escape has a choice to discard.
    QTest::keyClicks(palette->Field(), QStringLiteral("p02 sld"));
    QTest::keyClick(palette->Field(), Qt::Key_Escape);
    QVERIFY(!palette->isVisible());
    QVERIFY(before->hasFocus());
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentIndex(), index);
    QCOMPARE(w.WebToolTabs()->NbWebBrowserOpened(), 0);
    // Typing and selecting do not make an entry recent; in the first test it was Enter that
    // recorded one.
    QCOMPARE(SettingsOf(w).RecentTools(), QStringList());
}

QTEST_MAIN(TestQuickOpenWindow)
#include "tst_quickopen.moc"
