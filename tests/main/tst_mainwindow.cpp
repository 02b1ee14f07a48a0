// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start: folders and start files, the last profile, the display flags, the
// fixed pages, the menu and the application-wide Ctrl+N filter.
#include "TestProfiles.h"
#include "model/ProfileSession.h"
#include "FrameParts.h"
#include "ModalDialog.h"
#include "TestEnv.h"
#include "main/ToolMenu.h"

#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "launch/JnlpLauncher.h"
#include "launch/JnlpStore.h"
#include "launch/OpenRequest.h"
#include "main/uMain.h"
#include "model/ProfileFile.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QContextMenuEvent>
#include <QTcpServer>
#include <QtTest>

namespace {

void SaveProfile(const TTestEnv& env, const QString& name, const QString& sid)
{
    SaveTestProfile(OneSystemProfile(name, sid, 1, QStringLiteral("PO74"), 1), env.userDir);
}

void WriteSettings(const TfrmMain& w, const QString& key, const QString& value)
{
    TIniFile ini(SettingsOf(w).FileName());
    ini.WriteString(QStringLiteral("Common"), key, value);
    QVERIFY(ini.UpdateFile());
}

QString ReadSettings(const TfrmMain& w, const QString& key)
{
    return TIniFile(SettingsOf(w).FileName()).ReadString(QStringLiteral("Common"), key);
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TabShown(const TfrmMain& w, QWidget* page) { return w.PageControl()->isTabVisible(w.PageControl()->indexOf(page)); }

int VisibleSystemButtons(const TfrmMain& w)
{
    int n = 0;
    const auto buttons = w.findChildren<QToolButton*>();
    for (const QToolButton* b : buttons)
        if (b->objectName().startsWith(QLatin1String("sbtSID")) && b->isVisible())
            ++n;
    return n;
}

// Boxes that are not built yet are not visible either.
bool AnyToolBoxVisible(const TfrmMain& w)
{
    for (const char* name : {"gbxPO74", "gbxPI71", "gbxPI70", "gbxSLD", "gbxTOOLS"})
        if (const auto* box = w.findChild<QGroupBox*>(QLatin1String(name)); box && box->isVisible())
            return true;
    return false;
}

// What Tab goes through from the window, as groups (the tabs, the system buttons, the tool
// labels, the bottom bar; other widgets by name); consecutive widgets of one group count once.
QStringList TabGroups(const TfrmMain& w)
{
    QStringList groups;
    for (QWidget* f = w.nextInFocusChain(); f != &w; f = f->nextInFocusChain()) {
        if (!f->isVisible() || !f->isEnabled() || !(f->focusPolicy() & Qt::TabFocus))
            continue;
        QString group = f->objectName();
        if (qobject_cast<QTabBar*>(f) || f == w.PageControl())
            group = QStringLiteral("tabs");
        else if (group.startsWith(QLatin1String("sbtSID")))
            group = QStringLiteral("systems");
        else if (f->parentWidget() && f->parentWidget()->objectName().startsWith(QLatin1String("gbx")))
            group = QStringLiteral("tools");
        else if (Ctl<QWidget>(w, "pnlMain")->isAncestorOf(f))
            group = QStringLiteral("bottom bar");
        if (groups.isEmpty() || groups.last() != group)
            groups << group;
    }
    return groups;
}

}  // namespace

// A profile "Landscape" of one development system, DEV (PI 7.1), saved in the user folder.
void SaveLandscape(const TTestEnv& env)
{
    SaveTestProfile(OneSystemProfile(QStringLiteral("Landscape"), QStringLiteral("DEV"), 1, QStringLiteral("PI71"), 1),
                    env.userDir);
}

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStart();
    void signOutEntryActs();
    void startFilesAreKept();
    void lastProfile_data();
    void lastProfile();
    void pickingProfileWritesLastProfil();
    void unreadableProfileSaysWhy();
    void statusLineUsesItsWidth();
    void launchFailuresInOneMessage();
    void displayFlags_data();
    void displayFlags();
    void hintsAndWebPages();
    void menuEntries();
    void startBuildsOnlyWhatIsShown_data();
    void startBuildsOnlyWhatIsShown();
    void tabOrderOfLateParts();
    void manageProfilesRefreshesList();
    void resizeKeepsMainPageCentred();
    void ctrlNIsSwallowed();
    void descriptorFetchShowsBusy();
    void checkDescriptorsSetting();
    void javawsFailureOffersRetry_data();
    void javawsFailureOffersRetry();
    void toolMenuFetchesAgain();
    void checkStatusShown();
    void productionConfirmation_data();
    void productionConfirmation();
    void productionMemoryPerProfile();
    void sharedProfileKeepsItsOwnAnswers();
    void safeguardSetting();
    void linkToProductionAsksBoth();
};

void TestMainWindow::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Torvalk"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Torvalk"));
}

void TestMainWindow::firstStart()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();

    QVERIFY(Dlg::TakeShown().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("Torvalk"));
    QCOMPARE(w.size(), QSize(848, 590));
    QCOMPARE(w.Folders().UserPath, env.userDir);
    QCOMPARE(w.Folders().CommonPath, env.commonDir);
    QCOMPARE(w.Folders().Hints_file, env.exeDir + QStringLiteral("Hints.rtf"));
    QCOMPARE(w.Folders().jws_list_file, env.commonDir + QStringLiteral("Javaws.lst"));
    QVERIFY(SettingsOf(w).FileName().startsWith(env.userDir));

    // No profile, no system, no tool box, both flags off.
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentIndex(), -1);
    QCOMPARE(w.Session()->Profile(), tyProfil());
    QCOMPARE(VisibleSystemButtons(w), 0);
    QVERIFY(!AnyToolBoxVisible(w));
    QVERIFY(!w.WebToolTabs()->StatusBarVisible());
    QVERIFY(!w.WebToolTabs()->ShowSource());
    QVERIFY(!Ctl<QAction>(w, "mnuShowStatusbar")->isChecked());
    QVERIFY(!Ctl<QAction>(w, "mnuShowSourceCode")->isChecked());
    QVERIFY(!Ctl<QAction>(w, "mnuShowFormFields")->isVisible());

    // Only the Main page is shown; the template page never is.
    QCOMPARE(w.PageControl()->currentWidget(), Ctl<QWidget>(w, "tshMain"));
    QVERIFY(TabShown(w, Ctl<QWidget>(w, "tshMain")));
    QVERIFY(!TabShown(w, Component<THintsPage>(w)));
    QVERIFY(!TabShown(w, Component<TWebLinksPage>(w)));
    QVERIFY(!TabShown(w, Ctl<QWidget>(w, "tshTool0")));

    // The bottom bar: a list without free text, and Quit kept at the right edge.
    QVERIFY(!Ctl<QComboBox>(w, "cbxProfil")->isEditable());
    QVERIFY(Ctl<QComboBox>(w, "cbxProfil")->font().bold());
    auto* profiles = Ctl<QComboBox>(w, "cbxProfil");
    QCOMPARE(QRect(profiles->mapTo(Ctl<QWidget>(w, "pnlMain"), QPoint()), profiles->size()), QRect(4, 4, 150, 22));
    QCOMPARE(Ctl<QPushButton>(w, "bbtInformations")->geometry(), QRect(410, 4, 100, 25));
    QCOMPARE(Ctl<QPushButton>(w, "BitBtn3")->geometry(), QRect(765, 4, 75, 25));
    w.resize(1000, 600);
    QTRY_COMPARE(Ctl<QPushButton>(w, "BitBtn3")->x(), Ctl<QWidget>(w, "pnlMain")->width() - 83);
    // The padlock pictures wait for the first web tab: a start that opens none never reads them.
    QVERIFY(Ctl<QLabel>(w, "imgLock") && !Ctl<QLabel>(w, "imgLock")->isVisible() && Ctl<QLabel>(w, "imgLock")->pixmap().isNull());
    QVERIFY(Ctl<QLabel>(w, "imgUnLock") && !Ctl<QLabel>(w, "imgUnLock")->isVisible() && Ctl<QLabel>(w, "imgUnLock")->pixmap().isNull());
}

void TestMainWindow::startFilesAreKept()
{
    TTestEnv env;
    {
        // First start: the shared link list gets its defaults, the user's is a copy of it.
        TfrmMain w(nullptr, env.exeDir);
        QVERIFY(QFileInfo::exists(env.exeDir + QStringLiteral("URL.ini")));
        QCOMPARE(ReadBytes(env.userDir + QStringLiteral("URL.ini")), ReadBytes(env.exeDir + QStringLiteral("URL.ini")));
    }
    // A user list that exists is neither overwritten nor merged.
    QFile user(env.userDir + QStringLiteral("URL.ini"));
    QVERIFY(user.open(QIODevice::WriteOnly));
    user.write("[Web]\r\nNb=0\r\n");
    user.close();
    TfrmMain w(nullptr, env.exeDir);
    QCOMPARE(ReadBytes(env.userDir + QStringLiteral("URL.ini")), QByteArray("[Web]\r\nNb=0\r\n"));
    QVERIFY(Dlg::TakeShown().isEmpty());
}

void TestMainWindow::lastProfile_data()
{
    QTest::addColumn<QString>("lastProfil");
    QTest::addColumn<QString>("selected");   // empty: nothing selected, empty profile
    QTest::addColumn<QString>("sid");
    QTest::newRow("exact name") << "Dev_and_test" << "Dev_and_test" << "DEV";
    QTest::newRow("other letter case") << "DEV_AND_TEST" << "Dev_and_test" << "DEV";
    QTest::newRow("deleted profile") << "Gone" << "" << "";
    QTest::newRow("outside the folder") << "../Dev_and_test" << "" << "";
}

void TestMainWindow::lastProfile()
{
    QFETCH(QString, lastProfil);
    QFETCH(QString, selected);
    QFETCH(QString, sid);
    TTestEnv env;
    SaveProfile(env, QStringLiteral("Dev and test"), QStringLiteral("DEV"));
    SaveProfile(env, QStringLiteral("Prod"), QStringLiteral("PRD"));
    QFile::copy(env.userDir + QStringLiteral("Dev_and_test.prf"), env.root.filePath(QStringLiteral("Dev_and_test.prf")));
    {
        TfrmMain first(nullptr, env.exeDir);
        WriteSettings(first, QStringLiteral("LastProfil"), lastProfil);
    }
    TfrmMain w(nullptr, env.exeDir);
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->count(), 2);
    w.show();
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentText(), selected);
    QCOMPARE(w.Session()->Profile().Systems[1].SID, sid);
    QCOMPARE(w.Session()->Profile().ProfilName, sid.isEmpty() ? QString() : QStringLiteral("Dev and test"));
    QCOMPARE(VisibleSystemButtons(w) > 0, !sid.isEmpty());
    QVERIFY(!AnyToolBoxVisible(w));
    QVERIFY(Dlg::TakeShown().isEmpty());
}

// A file that is no profile is marked in the list; picked, the status line says why.
void TestMainWindow::unreadableProfileSaysWhy()
{
    TTestEnv env;
    SaveProfile(env, QStringLiteral("Alpha"), QStringLiteral("ALP"));
    QFile broken(env.userDir + QStringLiteral("Broken.prf"));
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write(QByteArray("\x00\x01" "binary", 8)) == 8);
    broken.close();
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* box = Ctl<QComboBox>(w, "cbxProfil");
    const int i = box->findText(QStringLiteral("Broken \u2014 unreadable"));
    QVERIFY(i >= 0);
    QVERIFY(box->itemData(i, Qt::ToolTipRole).toString().contains(QLatin1String("it is not a text file")));
    const int alpha = box->findText(QStringLiteral("Alpha"));
    box->setCurrentIndex(alpha);
    emit box->activated(alpha);   // as a pick by the user
    QCOMPARE(VisibleSystemButtons(w), 1);
    box->setCurrentIndex(i);
    emit box->activated(i);
    QCOMPARE(Ctl<QLabel>(w, "lblStatus")->toolTip(), QStringLiteral("Broken cannot be used as a profile: it is not a text file."));
    QCOMPARE(VisibleSystemButtons(w), 0);
}

// The status line shows what its width allows, on up to two lines, and again as the window
// grows: a message shown in a narrow window is not left cut at that width.
void TestMainWindow::statusLineUsesItsWidth()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.resize(848, 590);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString message = QStringLiteral("The shared profile folder does not exist: /srv/team/landscapes/customers/"
                                           "all of them/Profiles/");
    w.ShowStatus(message);
    auto* status = Ctl<QLabel>(w, "lblStatus");
    QCOMPARE(status->toolTip(), message);
    const auto shown = [status] { return QString(status->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    QVERIFY(shown() != message);
    QVERIFY2(shown().startsWith(QStringLiteral("The shared profile folder does not exist:")), qPrintable(shown()));
    QVERIFY(status->text().contains(QLatin1Char('\n')));   // two lines rather than one cut short
    for (const QString& line : status->text().split(QLatin1Char('\n')))
        QVERIFY(status->fontMetrics().horizontalAdvance(line) <= status->contentsRect().width());

    w.resize(1600, 590);
    QTRY_COMPARE(shown(), message);
}

// Launch failures that come together are said in one message, not one box on top of another.
void TestMainWindow::launchFailuresInOneMessage()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    Dlg::ClearShown();
    emit w.Launcher()->Jnlp()->Failed(QStringLiteral("No answer from http://127.0.0.1:50100/a.jnlp within 30 seconds."));
    emit w.Launcher()->Jnlp()->Failed(QStringLiteral("No answer from http://127.0.0.1:50200/b.jnlp within 30 seconds."));
    QVERIFY(Dlg::TakeShown().isEmpty());   // nothing shown from inside the handler that failed
    QCoreApplication::sendPostedEvents(w.Launcher(), QEvent::MetaCall);
    const QList<Dlg::Shown> shown = Dlg::TakeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.contains(QLatin1String("50100/a.jnlp")) && shown.first().text.contains(QLatin1String("50200/b.jnlp")));
}

void TestMainWindow::pickingProfileWritesLastProfil()
{
    TTestEnv env;
    SaveProfile(env, QStringLiteral("Alpha"), QStringLiteral("AAA"));
    SaveProfile(env, QStringLiteral("Beta"), QStringLiteral("BBB"));
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentIndex(), -1);
    QCOMPARE(ReadSettings(w, QStringLiteral("LastProfil")), QString());

    // A pick with the keyboard, as the user makes it.
    QSignalSpy picked(Ctl<QComboBox>(w, "cbxProfil"), &QComboBox::activated);
    Ctl<QComboBox>(w, "cbxProfil")->setFocus();
    QTest::keyClick(Ctl<QComboBox>(w, "cbxProfil"), Qt::Key_Down);
    QCOMPARE(picked.count(), 1);
    const QString name = Ctl<QComboBox>(w, "cbxProfil")->currentText();
    QVERIFY(!name.isEmpty());
    QCOMPARE(ReadSettings(w, QStringLiteral("LastProfil")), name);
    QCOMPARE(w.Session()->Profile().ProfilName, name);
    QVERIFY(VisibleSystemButtons(w) > 0);

    // Refilling the list (as after managing profiles) is no pick: the setting stays.
    w.Session()->ListOwn();
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentIndex(), -1);
    QCOMPARE(ReadSettings(w, QStringLiteral("LastProfil")), name);

    TfrmMain again(nullptr, env.exeDir);
    again.show();
    QCOMPARE(Ctl<QComboBox>(again, "cbxProfil")->currentText(), name);
    QCOMPARE(again.Session()->Profile().ProfilName, name);
}

void TestMainWindow::displayFlags_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");      // "<none>": key missing
    QTest::addColumn<bool>("flag");
    for (const char* key : {"StatutVisible", "ShowSource"}) {
        QTest::addRow("%s missing", key) << key << "<none>" << false;
        QTest::addRow("%s TRUE", key) << key << "TRUE" << true;
        QTest::addRow("%s true", key) << key << "true" << false;
        QTest::addRow("%s 1", key) << key << "1" << false;
        QTest::addRow("%s FALSE", key) << key << "FALSE" << false;
    }
}

void TestMainWindow::displayFlags()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(bool, flag);
    TTestEnv env;
    const bool status = key == QLatin1String("StatutVisible");
    {
        TfrmMain first(nullptr, env.exeDir);
        if (stored != QLatin1String("<none>"))
            WriteSettings(first, key, stored);
    }
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    auto value = [&w, status] { return status ? w.WebToolTabs()->StatusBarVisible() : w.WebToolTabs()->ShowSource(); };
    QAction* entry = status ? Ctl<QAction>(w, "mnuShowStatusbar") : Ctl<QAction>(w, "mnuShowSourceCode");
    QCOMPARE(value(), flag);
    QCOMPARE(entry->isChecked(), flag);

    // Toggling writes the upper-case words at once, and a new window reads them back.
    entry->trigger();
    QCOMPARE(value(), !flag);
    QCOMPARE(entry->isChecked(), !flag);
    QCOMPARE(ReadSettings(w, key), flag ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
    TfrmMain again(nullptr, env.exeDir);
    again.show();
    QCOMPARE(status ? again.WebToolTabs()->StatusBarVisible() : again.WebToolTabs()->ShowSource(), !flag);
    QCOMPARE(status ? again.WebToolTabs()->ShowSource() : again.WebToolTabs()->StatusBarVisible(), false);
    QVERIFY(Dlg::TakeShown().isEmpty());
}

void TestMainWindow::hintsAndWebPages()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();

    QTest::mouseClick(Ctl<QPushButton>(w, "bbtHints"), Qt::LeftButton);
    QList<Dlg::Shown> shown = Dlg::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, Dlg::Kind::Error);
    QCOMPARE(shown[0].text, QStringLiteral("Hints file \"Hints.rtf\" not found."));
    QVERIFY(!TabShown(w, Component<THintsPage>(w)));

    QFile hints(w.Folders().Hints_file);
    QVERIFY(hints.open(QIODevice::WriteOnly));
    hints.write("{\\rtf1\\ansi Use transaction SXMB_MONI.\\par}");
    hints.close();
    QTest::mouseClick(Ctl<QPushButton>(w, "bbtHints"), Qt::LeftButton);
    QVERIFY(TabShown(w, Component<THintsPage>(w)));
    QCOMPARE(w.PageControl()->currentWidget(), Component<THintsPage>(w));

    QTest::mouseClick(Ctl<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
    QVERIFY(TabShown(w, Component<TWebLinksPage>(w)));
    QCOMPARE(w.PageControl()->currentWidget(), Component<TWebLinksPage>(w));
    // Hints open behind another page comes to the front; Web in the same case stays put.
    QTest::mouseClick(Ctl<QPushButton>(w, "bbtHints"), Qt::LeftButton);
    QCOMPARE(w.PageControl()->currentWidget(), Component<THintsPage>(w));
    QTest::mouseClick(Ctl<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(w.PageControl()->currentWidget(), Component<THintsPage>(w));

    w.HideTabSheet(Component<THintsPage>(w), true);
    QVERIFY(!TabShown(w, Component<THintsPage>(w)));
    QCOMPARE(w.PageControl()->currentWidget(), Ctl<QWidget>(w, "tshMain"));
    w.ShowTabSheet(Component<THintsPage>(w));
    QCOMPARE(w.PageControl()->currentWidget(), Component<THintsPage>(w));
    QVERIFY(Dlg::TakeShown().isEmpty());
}

// What no one sees at start is built when first needed: the tool boxes with the first system
// picked (a last profile only selects its first system, without showing its tools), the menu
// when it first pops up, the Hints and Web pages when first opened. The menu's entries, which
// keep the settings, are there from the start.
void TestMainWindow::startBuildsOnlyWhatIsShown_data()
{
    QTest::addColumn<bool>("lastProfile");
    QTest::newRow("no profile") << false;
    QTest::newRow("last profile") << true;
}

void TestMainWindow::startBuildsOnlyWhatIsShown()
{
    QFETCH(bool, lastProfile);
    TTestEnv env;
    if (lastProfile) {
        SaveLandscape(env);
    }
    {
        TfrmMain first(nullptr, env.exeDir);
        WriteSettings(first, QStringLiteral("LastProfil"), lastProfile ? QStringLiteral("Landscape") : QString());
        WriteSettings(first, QStringLiteral("CheckSystems"), QStringLiteral("FALSE"));
        WriteSettings(first, QStringLiteral("StatutVisible"), QStringLiteral("TRUE"));
    }
    TfrmMain w(nullptr, env.exeDir);
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(Component<TSystemSelector>(w)->NoSystem(), lastProfile ? 2 : 0);
    QCOMPARE(VisibleSystemButtons(w), lastProfile ? 1 : 0);
    QVERIFY(!Component<TToolBoxes>(w)->IsBuilt());
    QVERIFY(!w.findChild<QGroupBox*>(QStringLiteral("gbxPI71")));
    QVERIFY(!w.findChild<QMenu*>(QStringLiteral("pmInformations")));
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("rchHints")));
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("lbxWeb")));
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("bbtWebGoToURL")));
    // The window cannot be made smaller than it could with everything built.
    const QSize least = w.minimumSize();
    // The entries hold the settings already.
    QVERIFY(Ctl<QAction>(w, "mnuShowStatusbar")->isChecked());
    QVERIFY(!Ctl<QAction>(w, "mnuCheckSystems")->isChecked());

    // The menu, as the Configuration button pops it up: its entries, states kept.
    QTest::mouseClick(Ctl<QPushButton>(w, "bbtInformations"), Qt::LeftButton);
    auto* menu = w.findChild<QMenu*>(QStringLiteral("pmInformations"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(menu->actions().contains(Ctl<QAction>(w, "mnuShowStatusbar")));
    QVERIFY(Ctl<QAction>(w, "mnuShowStatusbar")->isChecked());
    menu->close();
    QCOMPARE(w.pmInformations(), menu);   // built once

    // The Web page, as its button opens it: the list filled and shown.
    QTest::mouseClick(Ctl<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(w.PageControl()->currentWidget(), Component<TWebLinksPage>(w));
    QTRY_VERIFY(Ctl<QListWidget>(w, "lbxWeb")->isVisible());
    QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->count(), Component<TWebLinksPage>(w)->Links().size());
    QVERIFY(Ctl<QPushButton>(w, "bbtWebGoToURL")->isVisible());
    w.HideTabSheet(Component<TWebLinksPage>(w), true);

    // The Hints page shown for the first time has its controls with it.
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("rchHints")));
    w.ShowTabSheet(Component<THintsPage>(w));
    QTRY_VERIFY(Ctl<QWidget>(w, "rchHints")->isVisible());
    QVERIFY(Ctl<QPushButton>(w, "bbtCloseHints")->isVisible());
    w.HideTabSheet(Component<THintsPage>(w), true);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);   // the built pages laid out
    QCOMPARE(w.minimumSize(), least);

    // The boxes come with the first system picked; a profile's first pick shows that system's box.
    if (lastProfile) {
        QTest::mouseClick(Ctl<QToolButton>(w, "sbtSID002"), Qt::LeftButton);
        QVERIFY(Component<TToolBoxes>(w)->IsBuilt());
        QVERIFY(Ctl<QGroupBox>(w, "gbxPI71")->isVisible());
        QCOMPARE(Ctl<QGroupBox>(w, "gbxPI71")->pos(), QPoint((Ctl<QWidget>(w, "tshMain")->width() - 672) / 2, 130));
        QVERIFY(!Ctl<QGroupBox>(w, "gbxPO74")->isVisible());
    } else {
        QVERIFY(!Component<TToolBoxes>(w)->IsBuilt());
    }
}

// Parts built after the window are reached with Tab where they would be had they been built with
// it: the tool labels after the system buttons, each page's controls before the bottom bar.
void TestMainWindow::tabOrderOfLateParts()
{
    TTestEnv env;
    SaveLandscape(env);
    {
        TfrmMain first(nullptr, env.exeDir);
        WriteSettings(first, QStringLiteral("LastProfil"), QStringLiteral("Landscape"));
        WriteSettings(first, QStringLiteral("CheckSystems"), QStringLiteral("FALSE"));
    }
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(TabGroups(w), (QStringList{"tabs", "systems", "bottom bar"}));
    QTest::mouseClick(Ctl<QToolButton>(w, "sbtSID002"), Qt::LeftButton);
    QCOMPARE(TabGroups(w), (QStringList{"tabs", "systems", "tools", "bottom bar"}));

    QTest::mouseClick(Ctl<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(TabGroups(w), (QStringList{"tabs", "bbtCloseWeb", "lbxWeb", "bbtWebAdd", "bottom bar"}));
    w.HideTabSheet(Component<TWebLinksPage>(w), true);
    w.ShowTabSheet(Component<THintsPage>(w));
    QCOMPARE(TabGroups(w), (QStringList{"tabs", "bbtCloseHints", "rchHints", "bottom bar"}));
}

void TestMainWindow::menuEntries()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QStringList captions;
    const auto actions = w.pmInformations()->actions();
    for (const QAction* a : actions)
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(captions, (QStringList{QStringLiteral("Show status bar button"), QStringLiteral("Show source code button"),
                                    QStringLiteral("Show Forms analysis button"), QStringLiteral("Check systems"),
                                    QStringLiteral("Production safeguard"),
                                    QStringLiteral("Ask again before production tools of this profile start"),
                                    QStringLiteral("Sign out of all systems of this profile"),
                                    QStringLiteral("Keep web sign-ins when Torvalk closes"),
                                    QStringLiteral("Import a client certificate (PKCS#12)…"),
                                    QStringLiteral("Forget saved passwords of this profile"), QStringLiteral("-"),
                                    QStringLiteral("Open common directory"), QStringLiteral("Open user directory"),
                                    QStringLiteral("Publish profile to the shared folder…"),
                                    QStringLiteral("Update Java Web Start list"),
                                    QStringLiteral("Check descriptors on every launch"),
                                    QStringLiteral("Reopen the web tabs of the profile's last session"),
                                    QStringLiteral("NWDS Configuration"),
                                    QStringLiteral("-"), QStringLiteral("About ...")}));

    Ctl<QAction>(w, "mnuOpenDirectoryCommon")->trigger();
    Ctl<QAction>(w, "mnuOpenDirectoryUser")->trigger();
    QCOMPARE(env.opened.size(), 2);
    QCOMPARE(QDir(env.opened[0].toLocalFile()), QDir(env.commonDir));
    QCOMPARE(QDir(env.opened[1].toLocalFile()), QDir(env.userDir));

    // Answering No to the search question leaves the list untouched.
    QFile list(w.Folders().jws_list_file);
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("/usr/bin/javaws\r\n");
    list.close();
    Dlg::PushAnswer(QMessageBox::No);
    Ctl<QAction>(w, "mnuUpdateJavaWebStartlist")->trigger();
    const QList<Dlg::Shown> shown = Dlg::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, Dlg::Kind::Confirmation);
    QCOMPARE(shown[0].text, QStringLiteral("Search again all instances of \"javaws.exe\" on your computer ?"));
    QCOMPARE(ReadBytes(w.Folders().jws_list_file), QByteArray("/usr/bin/javaws\r\n"));
}

void TestMainWindow::manageProfilesRefreshesList()
{
    TTestEnv env;
    SaveProfile(env, QStringLiteral("Alpha"), QStringLiteral("AAA"));
    TfrmMain w(nullptr, env.exeDir);
    WriteSettings(w, QStringLiteral("LastProfil"), QStringLiteral("Alpha"));
    w.show();
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentText(), QStringLiteral("Alpha"));
    SaveProfile(env, QStringLiteral("Beta"), QStringLiteral("BBB"));

    // The dialog is closed as soon as it runs.
    bool closed = false;
    WhenModal<QDialog>([&closed](QDialog* dialog) {
        dialog->close();
        closed = true;
    });
    QTest::mouseClick(Ctl<QPushButton>(w, "bbtManageProfiles"), Qt::LeftButton);
    QVERIFY(closed);
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->count(), 2);
    QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentIndex(), -1);
    QCOMPARE(w.Session()->Profile().Systems[1].SID, QStringLiteral("AAA"));
}

void TestMainWindow::resizeKeepsMainPageCentred()
{
    TTestEnv env;
    SaveProfile(env, QStringLiteral("Alpha"), QStringLiteral("AAA"));
    TfrmMain w(nullptr, env.exeDir);
    WriteSettings(w, QStringLiteral("LastProfil"), QStringLiteral("Alpha"));
    w.show();
    QVERIFY(Component<TSystemSelector>(w));
    QVERIFY(Component<TToolBoxes>(w)->Box(u"gbxTOOLS"));   // built, hidden until a system is picked
    for (int width : {900, 1301}) {
        w.resize(width, 700);
        const int W = Ctl<QWidget>(w, "tshMain")->width();
        QTRY_COMPARE(Component<TSystemSelector>(w)->x(), (W - Component<TSystemSelector>(w)->width()) / 2);
        for (const QGroupBox* box : {Ctl<QGroupBox>(w, "gbxPO74"), Ctl<QGroupBox>(w, "gbxPI71"), Ctl<QGroupBox>(w, "gbxPI70"), Ctl<QGroupBox>(w, "gbxSLD")}) {
            QVERIFY(box);
            QCOMPARE(box->pos(), QPoint((W - box->width()) / 2, 130));
        }
        QCOMPARE(Ctl<QGroupBox>(w, "gbxTOOLS")->pos(), QPoint((W - Ctl<QGroupBox>(w, "gbxTOOLS")->width()) / 2, 330));
    }
}

void TestMainWindow::ctrlNIsSwallowed()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    // Two application shortcuts: Ctrl+N must never fire, Ctrl+M shows that shortcuts do.
    QMap<QString, int> fired;
    for (const QString& keys : {QStringLiteral("Ctrl+N"), QStringLiteral("Ctrl+M")}) {
        auto* action = new QAction(&w);
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::ApplicationShortcut);
        w.addAction(action);
        connect(action, &QAction::triggered, &w, [&fired, keys] { ++fired[keys]; });
    }
    w.show();

    // Any window of the program, not only the main one.
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&edit));

    QTest::keyClick(&edit, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_N);
    QTest::keyClick(&edit, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("N"));
    QCOMPARE(edit.text(), QStringLiteral("nN"));
    QCOMPARE(fired.value(QStringLiteral("Ctrl+N")), 0);
    QCOMPARE(fired.value(QStringLiteral("Ctrl+M")), 1);
}

// The configuration menu's sign-out acts on the profile shown: with no web session alive, its
// browser data goes, and the status line says so.
void TestMainWindow::signOutEntryActs()
{
    TTestEnv env;
    SaveProfile(env, QStringLiteral("Alpha"), QStringLiteral("ALP"));
    {
        TfrmMain first(nullptr, env.exeDir);
        WriteSettings(first, QStringLiteral("LastProfil"), QStringLiteral("Alpha"));
    }
    TfrmMain shown(nullptr, env.exeDir);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QCOMPARE(shown.Session()->Profile().ProfilName, QStringLiteral("Alpha"));
    const QString folder = BrowserDataFolder(env.userDir, QStringLiteral("Alpha"), false);
    QVERIFY(QDir().mkpath(folder));
    QFile cookies(folder + QStringLiteral("Cookies"));
    QVERIFY(cookies.open(QIODevice::WriteOnly));
    cookies.close();
    Ctl<QAction>(shown, "mnuSignOutProfile")->trigger();
    QTRY_VERIFY(!QFileInfo::exists(folder + QStringLiteral("Cookies")));
    QCOMPARE(Ctl<QLabel>(shown, "lblStatus")->toolTip(), QStringLiteral("Signed out of all systems of Alpha."));
    QVERIFY(Dlg::TakeShown().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

// While a descriptor is on its way the tool boxes show the busy cursor and the status line names
// the tool; a second click says the tool starts when the descriptor is there; the end of the
// last fetch clears both.
void TestMainWindow::descriptorFetchShowsBusy()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    auto* status = Ctl<QLabel>(w, "lblStatus");
    auto* box = Component<TToolBoxes>(w)->Box(u"gbxPO74");
    auto* tool = Ctl<QLabel>(*box, "lblPO74_IntegrationBuilder");
    QCOMPARE(tool->cursor().shape(), Qt::PointingHandCursor);

    emit w.Launcher()->Jnlp()->FetchStarted(QStringLiteral("DEV: Integration Builder"));
    // The whole line is the tooltip; the label shows as much of it as fits.
    QCOMPARE(status->toolTip(), QStringLiteral("Fetching the descriptor of DEV: Integration Builder…"));
    QVERIFY(status->text().startsWith(QStringLiteral("Fetching the descriptor of")));
    QCOMPARE(box->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(tool->cursor().shape(), Qt::BusyCursor);
    emit w.Launcher()->Jnlp()->AlreadyFetching(QStringLiteral("DEV: Integration Builder"));
    QCOMPARE(status->toolTip(), QStringLiteral("DEV: Integration Builder starts as soon as its descriptor has arrived."));

    emit w.Launcher()->Jnlp()->FetchFinished(QStringLiteral("DEV: Integration Builder"), true);
    QCOMPARE(status->text(), QString());
    QCOMPARE(tool->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!box->testAttribute(Qt::WA_SetCursor));

    // A fetch that starts before the boxes are first built (a tool opened from outside): they
    // are built with the busy cursor.
    TfrmMain fresh(nullptr, env.exeDir);
    emit fresh.Launcher()->Jnlp()->FetchStarted(QStringLiteral("DEV: Runtime Workbench"));
    QVERIFY(!Component<TToolBoxes>(fresh)->IsBuilt());
    QGroupBox* built = Component<TToolBoxes>(fresh)->Box(u"gbxPI71");
    QCOMPARE(built->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(Ctl<QLabel>(*built, "lblPI71_RuntimeWorkbench")->cursor().shape(), Qt::BusyCursor);
}

// "Check descriptors on every launch": off at first, kept in the settings file when changed,
// read back by the next window, and handed to the launcher.
void TestMainWindow::checkDescriptorsSetting()
{
    TTestEnv env;
    {
        TfrmMain w(nullptr, env.exeDir);
        auto* entry = Ctl<QAction>(w, "mnuCheckDescriptors");
        QVERIFY(entry->isCheckable());
        QVERIFY(!entry->isChecked());
        QVERIFY(!w.Launcher()->Jnlp()->CheckDescriptors());
        QVERIFY(!SettingsOf(w).CheckDescriptors());
        entry->trigger();
        QVERIFY(entry->isChecked());
        QVERIFY(w.Launcher()->Jnlp()->CheckDescriptors());
        QCOMPARE(TIniFile(SettingsOf(w).FileName()).ReadString(QStringLiteral("Common"), QStringLiteral("CheckDescriptors")),
                 QStringLiteral("TRUE"));
    }
    {
        TfrmMain w(nullptr, env.exeDir);
        auto* entry = Ctl<QAction>(w, "mnuCheckDescriptors");
        QVERIFY(entry->isChecked());
        QVERIFY(w.Launcher()->Jnlp()->CheckDescriptors());
        entry->trigger();
        QVERIFY(!w.Launcher()->Jnlp()->CheckDescriptors());
        QVERIFY(!SettingsOf(w).CheckDescriptors());
    }
    QVERIFY(Dlg::TakeShown().isEmpty());
}

// A javaws that failed at once is shown with its text and the offer to fetch the descriptor
// again; taking it fetches although a descriptor is stored, closing the box does nothing more.
void TestMainWindow::javawsFailureOffersRetry_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("fetches");
    QTest::newRow("fetch again and retry") << 0 << 1;
    QTest::newRow("close") << 1 << 0;
    QTest::newRow("box closed") << -1 << 0;
}
void TestMainWindow::javawsFailureOffersRetry()
{
    QFETCH(int, choice);
    QFETCH(int, fetches);
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    QTcpServer closed;   // a port nobody answers on once closed: the fetch fails at once
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/rep/repository.jnlp").arg(closed.serverPort());
    closed.close();
    tyJnlpPaths paths;
    QVERIFY(JnlpPaths(env.userDir, QStringLiteral("Customer"), QStringLiteral("DEV"), url, &paths));
    QDir().mkpath(paths.Folder);
    QVERIFY(WriteDescriptor(paths.File, "<jnlp/>"));
    QSignalSpy started(w.Launcher()->Jnlp(), &TJnlpLauncher::FetchStarted);
    Dlg::TakeShown();

    Dlg::PushChoice(choice);
    const tyJnlpLaunch launch{url, QStringLiteral("DEV"), QStringLiteral("Customer"), QStringLiteral("/bin/true"),
                              env.userDir, QStringLiteral("DEV: Integration Builder")};
    emit w.Launcher()->Jnlp()->JavawsFailed(launch, QStringLiteral("DEV: Integration Builder: javaws ended with exit code 1."));
    QCOMPARE(started.size(), fetches);
    const QList<Dlg::Shown> shown = Dlg::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, Dlg::Kind::Error);
    QCOMPARE(shown[0].text, QStringLiteral("DEV: Integration Builder: javaws ended with exit code 1."));
    if (fetches) {
        QTRY_COMPARE_WITH_TIMEOUT(w.Launcher()->Jnlp()->FetchesUnderWay(), 0, 10000);
        const QList<Dlg::Shown> refused = AwaitShown();
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused[0].text.contains(QStringLiteral("Connection refused")), qPrintable(refused[0].text));
    }
}

// The context menu of a Java Web Start tool offers to fetch its descriptor again, which fetches
// although one is stored; a web tool's menu has no such entry.
void TestMainWindow::toolMenuFetchesAgain()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    tyProfil profil;
    profil.ProfilName = QStringLiteral("Customer");
    profil.JavaWebStart = QStringLiteral("/bin/true");
    profil.LandscapeType.DEV = true;
    profil.Systems[0].SID = QStringLiteral("DEV");
    profil.Systems[0].ApplicationType = QStringLiteral("PO74");
    profil.Systems[0].HostName = QStringLiteral("127.0.0.1");
    profil.Systems[0].AppKind = 4;
    profil.Systems[0].Applications[0].Enabled = true;
    profil.Systems[0].Applications[0].GroupName = QStringLiteral("Java");
    profil.Systems[0].Applications[0].Tool[0] = {QStringLiteral("Builder"), QStringLiteral("http://<host>:1/rep/builder.jnlp")};
    profil.Systems[0].Applications[0].Tool[1] = {QStringLiteral("Portal"), QStringLiteral("http://<host>:1/portal")};
    w.Session()->ShowUnlisted(profil);
    Component<TSystemSelector>(w)->sbtSIDClick(Component<TSystemSelector>(w)->findChild<QToolButton*>(QStringLiteral("sbtSID001")));
    tyJnlpPaths paths;
    QVERIFY(JnlpPaths(env.userDir, QStringLiteral("Customer"), QStringLiteral("DEV"), QStringLiteral("http://127.0.0.1:1/rep/builder.jnlp"), &paths));
    QDir().mkpath(paths.Folder);
    QVERIFY(WriteDescriptor(paths.File, "<jnlp/>"));
    QSignalSpy started(w.Launcher()->Jnlp(), &TJnlpLauncher::FetchStarted);
    Dlg::TakeShown();

    auto menuFor = [&w](const char* name) { return ToolMenu(w, name); };
    const auto fetchEntry = [](QMenu* menu) { return menu ? menu->findChild<QAction*>(QStringLiteral("mnuFetchDescriptorAgain")) : nullptr; };
    QVERIFY(Ctl<QLabel>(w, "lblTOOLS_G1_Tool2")->isVisible());
    QMenu* webMenu = menuFor("lblTOOLS_G1_Tool2");
    QVERIFY(webMenu);
    QCOMPARE(fetchEntry(webMenu), nullptr);
    QVERIFY(webMenu->findChild<QAction*>(QStringLiteral("mnuOpenOnEverySystem")));
    webMenu->close();
    QTRY_VERIFY(!w.findChild<QMenu*>(QStringLiteral("pmTool")));
    QMenu* menu = menuFor("lblTOOLS_G1_Tool1");
    QVERIFY(menu);
    QVERIFY(!menu->findChild<QAction*>(QStringLiteral("mnuOpenOnEverySystem")));
    QAction* fetch = fetchEntry(menu);
    QVERIFY(fetch);
    QCOMPARE(fetch->text(), QStringLiteral("Fetch the descriptor again"));
    fetch->trigger();
    QCOMPARE(started.size(), 1);
    QCOMPARE(started[0].at(0).toString(), QStringLiteral("DEV: Builder"));
    menu->close();
    QTRY_COMPARE_WITH_TIMEOUT(w.Launcher()->Jnlp()->FetchesUnderWay(), 0, 10000);
    // The fetch was refused; the stored descriptor stays. The message comes once the fetch's
    // answer is gone, a turn of the event loop later.
    const QList<Dlg::Shown> refused = AwaitShown();
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused[0].text.contains(QStringLiteral("http://127.0.0.1:1/rep/builder.jnlp")), qPrintable(refused[0].text));
    QCOMPARE(ReadBytes(paths.File), QByteArray("<jnlp/>\r\n"));
}

// The launcher's word about a check without a usable answer goes to the status line.
void TestMainWindow::checkStatusShown()
{
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    emit w.Launcher()->Jnlp()->Status(QStringLiteral("DEV: Builder: the stored descriptor was used."));
    QCOMPARE(Ctl<QLabel>(w, "lblStatus")->toolTip(), QStringLiteral("DEV: Builder: the stored descriptor was used."));
}

namespace {

// A profile of a development system DEV and a production system PRD with one adapter engine
// PA1, each with a Java Web Start tool "Builder" whose descriptor nobody serves.
tyProfil ProductionProfile(const QString& name)
{
    tyProfil profil;
    profil.ProfilName = name;
    profil.JavaWebStart = QStringLiteral("/bin/true");
    profil.LandscapeType.DEV = profil.LandscapeType.PRD = true;
    auto identify = [](tyChildSystem& s, const char* type, const char* sid, int appKind) {
        s.SystemType = QLatin1String(type);
        s.SID = QLatin1String(sid);
        s.ApplicationType = QStringLiteral("PO74");
        s.HostName = QStringLiteral("127.0.0.1");
        s.AppKind = uint8_t(appKind);
    };
    identify(profil.Systems[0], "Development", "DEV", 4);
    identify(profil.Systems[1], "Production", "PRD", 1);
    profil.Systems[1].NbChild = 1;
    identify(profil.Systems[1].Child[0], "Production", "PA1", 1);
    tyToolGroup& g = profil.Systems[0].Applications[0];
    g.Enabled = true;
    g.GroupName = QStringLiteral("Java");
    g.Tool[0] = {QStringLiteral("Builder"), QStringLiteral("http://<host>:1/rep/builder.jnlp")};
    g.Tool[1] = {QStringLiteral("Portal"), QStringLiteral("http://<host>:1/portal")};
    return profil;
}

// Clicks "Builder" on the system of the button (sbtSID002 for PRD, sbtSID201 for PA1) with the
// answer queued for a question, if one comes. Returns whether the tool started (its descriptor
// fetch began); *questions gets the questions asked.
bool StartBuilder(TfrmMain& w, const char* systemButton, QList<Dlg::Shown>* questions)
{
    Component<TSystemSelector>(w)->sbtSIDClick(Ctl<QToolButton>(w, systemButton));
    Dlg::TakeShown();
    QSignalSpy started(w.Launcher()->Jnlp(), &TJnlpLauncher::FetchStarted);
    QTest::mouseClick(Ctl<QLabel>(w, "lblTOOLS_G1_Tool1"), Qt::LeftButton);
    *questions = Dlg::TakeShown();
    // The refused fetch ends with an error, which is not what is watched here; a fetch that
    // does not end counts as no start.
    const bool ended = QTest::qWaitFor([&w] { return w.Launcher()->Jnlp()->FetchesUnderWay() == 0; }, 10000);
    Dlg::TakeShown();
    return started.size() == 1 && ended;
}

}  // namespace

// Before a Java Web Start tool of the production system or one of its engines starts, the user
// is asked, naming the SID and the tool; only Yes starts it, and only Yes with the box ticked
// is remembered. Other systems, and everything while the safeguard is off, start unasked.
void TestMainWindow::productionConfirmation_data()
{
    QTest::addColumn<bool>("safeguard");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sid");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("production, Yes") << true << "sbtSID002" << "PRD" << true << false << true << true << false;
    QTest::newRow("production, No") << true << "sbtSID002" << "PRD" << false << false << true << false << false;
    QTest::newRow("production, Yes, don't ask again") << true << "sbtSID002" << "PRD" << true << true << true << true << true;
    QTest::newRow("production, No with the box ticked") << true << "sbtSID002" << "PRD" << false << true << true << false << false;
    QTest::newRow("adapter engine of production") << true << "sbtSID201" << "PA1" << true << false << true << true << false;
    QTest::newRow("development") << true << "sbtSID001" << "DEV" << false << false << false << true << false;
    QTest::newRow("safeguard off") << false << "sbtSID002" << "PRD" << false << false << false << true << false;
}

void TestMainWindow::productionConfirmation()
{
    QFETCH(bool, safeguard);
    QFETCH(QString, button);
    QFETCH(QString, sid);
    QFETCH(bool, yes);
    QFETCH(bool, ticked);
    QFETCH(bool, asked);
    QFETCH(bool, started);
    QFETCH(bool, remembered);
    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (!safeguard)
        Ctl<QAction>(w, "mnuProductionSafeguard")->trigger();
    w.Session()->ShowUnlisted(ProductionProfile(QStringLiteral("Customer")));

    Dlg::PushChecked(yes, ticked);
    QList<Dlg::Shown> questions;
    QCOMPARE(StartBuilder(w, qPrintable(button), &questions), started);
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(questions[0].kind, Dlg::Kind::Confirmation);
        QCOMPARE(questions[0].caption, QStringLiteral("Production"));
        QCOMPARE(questions[0].text, QStringLiteral("Start Builder on %1?\n\n%1 is a production system.").arg(sid));
        QCOMPARE(questions[0].checkText, QStringLiteral("Don't ask again for this profile"));
    }
    QCOMPARE(!SettingsOf(w).AskBeforeProduction(QStringLiteral("Customer")), remembered);
    QCOMPARE(Ctl<QAction>(w, "mnuAskAgainForProduction")->isEnabled(), remembered);
}

// "Don't ask again" holds for its profile only, also in the next window, and through the tool
// menu's fetch; the menu entry makes the profile ask again.
void TestMainWindow::productionMemoryPerProfile()
{
    TTestEnv env;
    QList<Dlg::Shown> questions;
    {
        TfrmMain w(nullptr, env.exeDir);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Session()->ShowUnlisted(ProductionProfile(QStringLiteral("Customer")));
        QVERIFY(!Ctl<QAction>(w, "mnuAskAgainForProduction")->isEnabled());
        Dlg::PushChecked(true, true);
        QVERIFY(StartBuilder(w, "sbtSID002", &questions));
        QCOMPARE(questions.size(), 1);
        QVERIFY(StartBuilder(w, "sbtSID002", &questions));
        QCOMPARE(questions.size(), 0);
        QCOMPARE(ReadSettings(w, QStringLiteral("ProductionNoConfirm")), QStringLiteral("Customer"));
    }
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Session()->ShowUnlisted(ProductionProfile(QStringLiteral("Customer")));
    QVERIFY(StartBuilder(w, "sbtSID201", &questions));
    QCOMPARE(questions.size(), 0);

    // Another profile with the same systems asks.
    w.Session()->ShowUnlisted(ProductionProfile(QStringLiteral("Other customer")));
    QVERIFY(!Ctl<QAction>(w, "mnuAskAgainForProduction")->isEnabled());
    Dlg::PushChecked(false, false);
    QVERIFY(!StartBuilder(w, "sbtSID002", &questions));
    QCOMPARE(questions.size(), 1);

    // The tool menu's fresh fetch starts the tool too, so it asks as a click does.
    Component<TSystemSelector>(w)->sbtSIDClick(Ctl<QToolButton>(w, "sbtSID002"));
    QMenu* menu = ToolMenu(w, "lblTOOLS_G1_Tool1");
    QVERIFY(menu);
    QSignalSpy started(w.Launcher()->Jnlp(), &TJnlpLauncher::FetchStarted);
    Dlg::TakeShown();
    Dlg::PushChecked(false, false);
    menu->findChild<QAction*>(QStringLiteral("mnuFetchDescriptorAgain"))->trigger();
    QCOMPARE(Dlg::TakeShown().size(), 1);
    QCOMPARE(started.size(), 0);
    menu->close();

    // Back to the first profile: unasked until the menu entry resets it.
    w.Session()->ShowUnlisted(ProductionProfile(QStringLiteral("Customer")));
    auto* askAgain = Ctl<QAction>(w, "mnuAskAgainForProduction");
    QVERIFY(askAgain->isEnabled());
    askAgain->trigger();
    QVERIFY(!askAgain->isEnabled());
    QVERIFY(SettingsOf(w).AskBeforeProduction(QStringLiteral("Customer")));
    Dlg::PushChecked(true, false);
    QVERIFY(StartBuilder(w, "sbtSID002", &questions));
    QCOMPARE(questions.size(), 1);
}

// A shared profile is known by its file, not by the name written inside it: a team file whose
// name says "Prod" neither takes on the own Prod's "don't ask again" nor gives it its own, and
// keeps its descriptors apart from Prod's.
void TestMainWindow::sharedProfileKeepsItsOwnAnswers()
{
    TTestEnv env;
    const QString shared = env.commonDir + QStringLiteral("Profiles/");
    QVERIFY(QDir().mkpath(shared));
    tyProfil team = ProductionProfile(QStringLiteral("Prod"));
    QString error;
    QVERIFY2(SaveProfil(team, shared, &error), qPrintable(error));
    QVERIFY(QFile::rename(shared + QStringLiteral("Prod.prf"), shared + QStringLiteral("Team-Test.prf")));

    TfrmMain w(nullptr, env.exeDir);
    QVERIFY(SettingsOf(w).SetAskBeforeProduction(QStringLiteral("Prod"), false));   // the own Prod's answer
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const tyProfileEntry entry{QStringLiteral("Team-Test"), tyProfileKind::Shared};
    QTRY_VERIFY(w.Session()->Entries().contains(entry));
    w.Session()->Pick(entry);
    QCOMPARE(w.Session()->Profile().ProfilName, QStringLiteral("Prod"));

    QList<Dlg::Shown> questions;
    Dlg::PushChecked(true, true);
    QVERIFY(StartBuilder(w, "sbtSID002", &questions));
    QCOMPARE(questions.size(), 1);
    QCOMPARE(ReadSettings(w, QStringLiteral("ProductionNoConfirm")), QStringLiteral("Prod"));
    QCOMPARE(ReadSettings(w, QStringLiteral("ProductionNoConfirmShared")), QStringLiteral("Team-Test"));
    QVERIFY(StartBuilder(w, "sbtSID002", &questions));
    QCOMPARE(questions.size(), 0);
    QVERIFY(QFileInfo(env.userDir + SharedDescriptorFolder + QStringLiteral("/Team-Test")).isDir());
    QVERIFY(!QFileInfo::exists(env.userDir + QStringLiteral("Prod")));
}

// The safeguard is on at first; switched off it is kept so, and a new window starts with it off.
void TestMainWindow::safeguardSetting()
{
    TTestEnv env;
    {
        TfrmMain w(nullptr, env.exeDir);
        auto* entry = Ctl<QAction>(w, "mnuProductionSafeguard");
        QVERIFY(entry->isCheckable());
        QVERIFY(entry->isChecked());
        QVERIFY(w.WebToolTabs()->ProductionBandsShown());
        entry->trigger();
        QVERIFY(!entry->isChecked());
        QVERIFY(!w.WebToolTabs()->ProductionBandsShown());
        QCOMPARE(ReadSettings(w, QStringLiteral("ProductionSafeguard")), QStringLiteral("FALSE"));
    }
    {
        TfrmMain w(nullptr, env.exeDir);
        QVERIFY(!Ctl<QAction>(w, "mnuProductionSafeguard")->isChecked());
        QVERIFY(!w.WebToolTabs()->ProductionBandsShown());
        Ctl<QAction>(w, "mnuProductionSafeguard")->trigger();
        QVERIFY(w.WebToolTabs()->ProductionBandsShown());
        QVERIFY(SettingsOf(w).ProductionSafeguard());
    }
    QVERIFY(Dlg::TakeShown().isEmpty());
}

// A link that starts a production Java Web Start tool asks what any link asks, and then, as a
// production start, the production question too; No to the first asks nothing more.
void TestMainWindow::linkToProductionAsksBoth()
{
    TTestEnv env;
    tyProfil profil = ProductionProfile(QStringLiteral("Customer"));
    QString error;
    QVERIFY2(SaveProfil(profil, env.userDir, &error), qPrintable(error));
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy started(w.Launcher()->Jnlp(), &TJnlpLauncher::FetchStarted);
    const tyOpenRequest request{QStringLiteral("Customer"), QStringLiteral("PRD"), QStringLiteral("Builder"), true};
    for (const bool linkYes : {false, true}) {
        Dlg::TakeShown();
        Dlg::PushAnswer(linkYes ? QMessageBox::Yes : QMessageBox::No);
        Dlg::PushChecked(false, false);
        QCOMPARE(OpenTool(w, request), QString());
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), linkYes ? 2 : 1);
        QVERIFY(shown[0].text.startsWith(QStringLiteral("A link asks to start Builder of PRD")));
        if (linkYes)
            QCOMPARE(shown[1].text, QStringLiteral("Start Builder on PRD?\n\nPRD is a production system."));
        QCOMPARE(started.size(), 0);
    }
}
