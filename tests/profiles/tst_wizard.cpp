// SPDX-License-Identifier: GPL-3.0-or-later
// The profile wizard and the tool chooser, driven through their controls.
#include "ProfilesTest.h"
#include "TestEnv.h"
#include "gui/uColors.h"
#include "launch/JnlpStore.h"
#include "model/ProfileFile.h"
#include "model/ProfileStore.h"
#include "model/WizardRules.h"
#include "profiles/uColorBox.h"
#include "profiles/uGetURL.h"
#include "profiles/UpDown.h"
#include "profiles/uWizard.h"
#include "setup/uSearchJavaws.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// init() writes these two paths to the javaws list in this order, so jre1 is index 0 and jre2
// index 1 in cbxJWS. The tests compare them as text and create no file at either path.
const QString jre1 = QStringLiteral("/opt/jre/bin/javaws");
const QString jre2 = QStringLiteral("/usr/bin/javaws");

// Returns true only when the file opens and the whole array is taken. An empty array counts as
// success (0 == 0) and leaves an existing, empty file, which the tests use as a javaws list
// without entries. Unlike WriteLines it adds no line ends.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Replaces the edit's text the way a user does: select all, then type (or erase).
void retype(QLineEdit* edit, const QString& text)
{
    // selectAll makes the first key replace the old text; without it the keys would be added to
    // what the field already holds.
    edit->setFocus();
    edit->selectAll();
    // keyClicks sends nothing for an empty string, so the old text would stay. Backspace on the
    // selection erases it and goes through the same key handling as a user's edit.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Development and Production, all identified; Production has one identified child.
tyProfil twoSystemsOneChild()
{
    tyProfil p;
    p.ProfilName = QStringLiteral("Two");
    p.JavaWebStart = jre2;
    // The flags have to be set before AssignSlots, which hands out the slots from them. Here
    // Development gets Systems[0] and Production Systems[1], and the tests rely on those indices.
    p.LandscapeType.DEV = p.LandscapeType.PRD = p.LandscapeType.WithDecentralized = true;
    AssignSlots(p);
    Identify(p.Systems[0], QStringLiteral("DEV"));
    Identify(p.Systems[1], QStringLiteral("PRD"));
    SetChildCount(p.Systems[1], 1);
    Identify(p.Systems[1].Child[0], QStringLiteral("C1"));
    return p;
}
}  // namespace

// Each test builds a real wizard on a fresh TTestEnv, works its controls with clicks and keys,
// then checks both what the controls show and what has reached FProfil. QtTest runs a function
// that has a _data partner once for each row of it, with init() before and cleanup() after each
// run. The shared members are just the environment and the path of the javaws list.
class TestWizard : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestEnv> env;
    // Path of the javaws list inside the shared folder. It depends on env, so init() sets it again
    // for each run.
    QString jws;

    // Opens the wizard on a profile; the default argument stands for a new one. The list at jws
    // must have its final content before this call, so tests that need an empty list write it
    // first. The wizard is shown because several checks use isVisible().
    std::unique_ptr<TfrmWizard> wizard(const tyProfil& p = tyProfil())
    {
        auto w = std::make_unique<TfrmWizard>(nullptr, TProfileStore(env->userDir, env->commonDir));
        w->LoadProfile(p, jws);
        w->show();
        return w;
    }
    // A click on a disabled button has no effect, so a page check after clickNext also shows that
    // Next was enabled.
    static void clickNext(TfrmWizard* w) { QTest::mouseClick(w->bbtNext, Qt::LeftButton); }
    static void clickPrev(TfrmWizard* w) { QTest::mouseClick(w->bbtPrev, Qt::LeftButton); }
    // Finds a check box by its object name. An unknown name gives a null pointer, and the callers
    // use the result at once.
    static QCheckBox* chk(TfrmWizard* w, const char* name) { return w->findChild<QCheckBox*>(QLatin1String(name)); }
    // Fills the identification fields of one system. The system has to be picked first, since the
    // fields write to the selected one. skip names one field to leave alone ("app", "sid", "host"
    // or "number"); its empty default fills all four. The host name comes from the SID: "DEV"
    // gives "dev.host".
    static void identifyThroughFields(TfrmWizard* w, const QString& type, const QString& sid, const QString& skip = QString())
    {
        pick(w->lbxSystems, type);
        if (skip != QLatin1String("app"))
            pickAppType(Child<QComboBox>(w, "cbxAppType"), QStringLiteral("PI71"));
        if (skip != QLatin1String("sid"))
            retype(Child<QLineEdit>(w, "ledtSID"), sid);
        if (skip != QLatin1String("host"))
            retype(Child<QLineEdit>(w, "ledtHostName"), sid.toLower() + QStringLiteral(".host"));
        if (skip != QLatin1String("number"))
            retype(Child<QLineEdit>(w, "ledtSystemNumber"), QStringLiteral("1"));
    }

private slots:
    // Runs before each test and each data row, so a list, picture or profile written by one run is
    // not seen by the next.
    void init()
    {
        env = std::make_unique<TTestEnv>();
        jws = env->commonDir + QStringLiteral("Javaws.lst");
        // The order matters: landscapeNext and javawsPreselected count on jre1 being the first
        // entry.
        WriteLines(jws, {jre1, jre2});
    }
    // QtTest calls this after a failed run too. The wizards are locals of the tests, so they are
    // gone before their folders are dropped.
    void cleanup() { env.reset(); }

    // With javaws entries in the list, Next needs two things: a system other than the central SLD,
    // and a chosen javaws. The rows take away one at a time. An index of -1 means nothing is
    // chosen.
    void landscapeNext_data()
    {
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<int>("jwsIndex");
        QTest::addColumn<bool>("next");
        QTest::newRow("nothing ticked") << QStringList{} << 0 << false;
        QTest::newRow("central SLD alone") << QStringList{"chkSLD"} << 0 << false;
        QTest::newRow("no javaws entry") << QStringList{"chkDEV"} << -1 << false;
        QTest::newRow("development and javaws") << QStringList{"chkDEV"} << 1 << true;
        QTest::newRow("central SLD and production") << QStringList{"chkSLD", "chkPRD"} << 0 << true;
    }
    void landscapeNext()
    {
        QFETCH(QStringList, ticks);
        QFETCH(int, jwsIndex);
        QFETCH(bool, next);
        auto w = wizard();
        for (const QString& t : ticks)
            w->findChild<QCheckBox*>(t)->click();
        // The wizard opens with the first javaws already chosen, so the row with -1 has to clear
        // it, while the rows with 0 change nothing.
        w->cbxJWS->setCurrentIndex(jwsIndex);
        QCOMPARE(w->bbtNext->isEnabled(), next);
        // Clearing the choice must empty the path in the profile as well, not leave the
        // preselected one there.
        QCOMPARE(w->FProfil.JavaWebStart, jwsIndex < 0 ? QString() : w->cbxJWS->itemText(jwsIndex));
        clickPrev(w.get());   // Prev does nothing on the first page
        QCOMPARE(w->PageControl->currentIndex(), int(wpLandscape));
    }

    // The skip values are the ones identifyThroughFields compares with. Development is filled
    // completely in each row, so the one field left out of Production decides the result.
    void identificationNext_data()
    {
        QTest::addColumn<QString>("skip");
        QTest::addColumn<bool>("next");
        QTest::newRow("all given") << "" << true;
        QTest::newRow("blank application type") << "app" << false;
        QTest::newRow("blank SID") << "sid" << false;
        QTest::newRow("blank host name") << "host" << false;
        QTest::newRow("system number not required") << "number" << true;
    }
    void identificationNext()
    {
        QFETCH(QString, skip);
        QFETCH(bool, next);
        auto w = wizard();
        chk(w.get(), "chkDEV")->click();
        chk(w.get(), "chkPRD")->click();
        w->cbxJWS->setCurrentIndex(0);
        clickNext(w.get());
        QCOMPARE(w->PageControl->currentIndex(), int(wpIdentification));
        // Both systems are still blank here. This shows that Next is enabled later by the typing
        // and was not enabled all along.
        QVERIFY(!w->bbtNext->isEnabled());
        identifyThroughFields(w.get(), QStringLiteral("Development"), QStringLiteral("DEV"));
        identifyThroughFields(w.get(), QStringLiteral("Production"), QStringLiteral("PRD"), skip);
        QCOMPARE(w->bbtNext->isEnabled(), next);
    }

    // A click on a tab must not get past a page whose data is incomplete. The test empties a host
    // name, tries to jump ahead, fills the name in again and repeats the jump.
    void tabClickGuard()
    {
        auto w = wizard(twoSystemsOneChild());
        // Three steps reach the applications page because this profile has a child: landscape,
        // identification, non-central systems, applications.
        clickNext(w.get());
        clickNext(w.get());
        clickNext(w.get());
        QCOMPARE(w->PageControl->currentIndex(), int(wpApplications));
        w->PageControl->setCurrentIndex(wpIdentification);   // the user clicks a shown tab
        pick(w->lbxSystems, QStringLiteral("Production"));
        retype(Child<QLineEdit>(w.get(), "ledtHostName"), QString());
        w->PageControl->setCurrentIndex(wpApplications);
        // The wizard has to go back to the page that lacks data by itself, although the tab widget
        // was already told to change.
        QCOMPARE(w->PageControl->currentIndex(), int(wpIdentification));
        QVERIFY(!w->bbtNext->isEnabled());
        retype(Child<QLineEdit>(w.get(), "ledtHostName"), QStringLiteral("back"));
        w->PageControl->setCurrentIndex(wpApplications);
        QCOMPARE(w->PageControl->currentIndex(), int(wpApplications));
    }

    // Data belongs to the slot, not to the system type. Before the click slot 0 is Development
    // with DVX and slot 1 Quality Insurance with QAX. Ticking Sandbox puts a type in front, so
    // slot 0 becomes Sandbox with DVX, slot 1 Development with QAX, and slot 2 Quality Insurance
    // without a SID.
    void slotReassignmentKeepsData()
    {
        tyProfil p;
        p.JavaWebStart = jre2;
        p.LandscapeType.DEV = p.LandscapeType.QAS = true;
        AssignSlots(p);
        Identify(p.Systems[0], QStringLiteral("DVX"));
        Identify(p.Systems[1], QStringLiteral("QAX"));
        auto w = wizard(p);
        chk(w.get(), "chkSBX")->click();
        clickNext(w.get());
        QCOMPARE(texts(w->lbxSystems), (QStringList{"Sandbox", "Development", "Quality Insurance"}));
        const QStringList sids{"DVX", "QAX", ""};
        const QStringList types{"Sandbox", "Development", "Quality Insurance"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(w->FProfil.Systems[i].SystemType, types[i]);
            QCOMPARE(w->FProfil.Systems[i].SID, sids[i]);
        }
        QVERIFY(!w->bbtNext->isEnabled());   // slot 3 now takes part and lacks its data
        pick(w->lbxSystems, QStringLiteral("Sandbox"));
        // The field must show what slot 0 holds after the shift, so the page and the profile
        // agree.
        QCOMPARE(Child<QLineEdit>(w.get(), "ledtSID")->text(), QStringLiteral("DVX"));
    }

    // The page for the non-central systems takes part only when the box is ticked and at least one
    // child is counted. A ticked box with a count of 0 skips the page.
    void nonCentralRouting_data()
    {
        QTest::addColumn<bool>("useAAE");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("afterNext");
        QTest::newRow("not ticked") << false << "" << int(wpApplications);
        QTest::newRow("ticked, no child") << true << "0" << int(wpApplications);
        QTest::newRow("ticked, one child") << true << "1" << int(wpNonCentralAAE);
    }
    void nonCentralRouting()
    {
        QFETCH(bool, useAAE);
        QFETCH(QString, count);
        QFETCH(int, afterNext);
        tyProfil p = twoSystemsOneChild();
        p.LandscapeType.WithDecentralized = false;
        SetChildCount(p.Systems[1], 0);
        // Lowering the count keeps the data of the children that are cut off, so the record is
        // cleared as well. Otherwise raising the count to 1 would bring back an identified C1, and
        // the check that Next is disabled would fail.
        p.Systems[1].Child[0] = tyChildSystem();
        auto w = wizard(p);
        if (useAAE)
            chk(w.get(), "chkNonCentralAAE")->click();
        clickNext(w.get());
        // The count field follows the tick box on the first page, so it can be filled in only for
        // the ticked rows.
        QCOMPARE(w->ledtNbAAE->isHidden(), !useAAE);
        if (useAAE) {
            pick(w->lbxSystems, QStringLiteral("Production"));
            retype(w->ledtNbAAE, count);
        }
        clickNext(w.get());
        QCOMPARE(w->PageControl->currentIndex(), afterNext);
        if (afterNext == wpNonCentralAAE) {
            QVERIFY(!w->bbtNext->isEnabled());   // the counted child is not identified yet
            // Children are listed with five leading spaces in front of their name, and the text
            // has to match in full.
            pick(w->lbxNonCentralAAE, QStringLiteral("     Non-Central AAE 1"));
            pickAppType(Child<QComboBox>(w.get(), "cbxNonCentAppType"), QStringLiteral("PO74"));
            retype(Child<QLineEdit>(w.get(), "ledtNonCentSID"), QStringLiteral("c1"));
            // Application type and SID are not enough for a child either; the host name is the
            // last thing needed.
            QVERIFY(!w->bbtNext->isEnabled());
            retype(Child<QLineEdit>(w.get(), "ledtNonCentHostName"), QStringLiteral("c1.host"));
            QVERIFY(w->bbtNext->isEnabled());
            // The SID was typed as "c1" and must arrive in the profile in capitals.
            QCOMPARE(w->FProfil.Systems[1].Child[0].SID, QStringLiteral("C1"));
            clickNext(w.get());
        }
        QCOMPARE(w->PageControl->currentIndex(), int(wpApplications));
        clickPrev(w.get());
        // Prev has to take the same route as Next: it stops at the page of the children when Next
        // showed it and passes over it when Next did.
        QCOMPARE(w->PageControl->currentIndex(), afterNext == wpNonCentralAAE ? int(wpNonCentralAAE) : int(wpIdentification));
    }

    // Lowering the number of children clears the SystemType of those cut off but keeps the rest of
    // their data, so raising it again brings them back. The count goes 1, 3, 1, 3, 0, by typing,
    // by the Down key and by the up-down control.
    void childCountLoweredAndRaised()
    {
        auto w = wizard(twoSystemsOneChild());
        clickNext(w.get());
        pick(w->lbxSystems, QStringLiteral("Production"));
        QCOMPARE(w->ledtNbAAE->text(), QStringLiteral("1"));
        retype(w->ledtNbAAE, QStringLiteral("3"));
        // A reference into the wizard's own profile, so the checks below see each edit as soon as
        // it is made.
        tyMainSytem& prd = w->FProfil.Systems[1];
        QCOMPARE(prd.NbChild, 3);
        QCOMPARE(prd.Child[2].SystemType, QStringLiteral("Production"));
        // Written straight into the profile to give the third child something that could get lost.
        prd.Child[2].SID = QStringLiteral("C3");
        // Each Down key takes one off, so two of them go from 3 to 1 and cut off Child[1] and
        // Child[2].
        QTest::keyClick(w->ledtNbAAE, Qt::Key_Down);
        QTest::keyClick(w->ledtNbAAE, Qt::Key_Down);
        QCOMPARE(prd.NbChild, 1);
        QVERIFY(prd.Child[2].SystemType.isEmpty());
        QCOMPARE(prd.Child[2].SID, QStringLiteral("C3"));
        // One step of +2 goes from 1 to 3 and must give the same result as typing the 3.
        w->udNbAAE->Step(2);
        QCOMPARE(prd.NbChild, 3);
        QCOMPARE(prd.Child[2].SystemType, QStringLiteral("Production"));
        QCOMPARE(prd.Child[2].SID, QStringLiteral("C3"));
        retype(w->ledtNbAAE, QString());   // an emptied count is no children
        QCOMPARE(prd.NbChild, 0);
        // the development system gets a count; the central SLD can get none
        pick(w->lbxSystems, QStringLiteral("Development"));
        QVERIFY(w->ledtNbAAE->isEnabled());
        clickPrev(w.get());
        chk(w.get(), "chkSLD")->click();
        clickNext(w.get());
        pick(w->lbxSystems, QStringLiteral("Central SLD"));
        QVERIFY(!w->ledtNbAAE->isEnabled());
        QVERIFY(!w->udNbAAE->isEnabled());
    }

    // Ten children test the two-digit numbers in the section names and in the list. The sections
    // count from 1 and the arrays from 0: [System1] is Systems[0] and [System1.Sub10] is Child[9].
    void tenChildrenFromHandMadeFile()
    {
        // WithDecentralized=1 together with NbChild=10 makes the second Next stop at the page of
        // the children.
        QStringList lines{"[DODE]", "Name=Ten", "JavaWebStart=" + jre1, "[LandscapeType]", "PRD=1",
                          "WithDecentralized=1", "[System1]", "SystemType=Production", "ApplicationType=PO74",
                          "SID=PRD", "HostName=prd", "NbChild=10"};
        for (int c = 1; c <= 10; ++c)
            lines << QStringLiteral("[System1.Sub%1]").arg(c) << QStringLiteral("SystemType=Production")
                  << QStringLiteral("ApplicationType=PO74") << QStringLiteral("SID=C%1").arg(c)
                  << QStringLiteral("HostName=c%1").arg(c);
        WriteLines(env->userDir + QStringLiteral("Ten.prf"), lines);
        tyProfil p;
        ReadProfil(p, env->userDir, QStringLiteral("Ten"));
        QCOMPARE(p.Systems[0].NbChild, 10);
        auto w = wizard(p);
        clickNext(w.get());
        clickNext(w.get());
        QCOMPARE(w->PageControl->currentIndex(), int(wpNonCentralAAE));
        // Eleven rows are one for the main system and ten for its children, so row n is child n
        // and row 0 the main system.
        QCOMPARE(w->lbxNonCentralAAE->count(), 11);
        QCOMPARE(w->lbxNonCentralAAE->item(10)->text(), QStringLiteral("     Non-Central AAE 10"));
        auto* sid = Child<QLineEdit>(w.get(), "ledtNonCentSID");
        w->lbxNonCentralAAE->setCurrentRow(10);
        // Both numbers count from 1, unlike the arrays: 1 and 10 stand for Systems[0].Child[9].
        QCOMPARE(w->FNoSystem, 1);
        QCOMPARE(w->FNoSubSystem, 10);
        QCOMPARE(sid->text(), QStringLiteral("C10"));
        QVERIFY(w->bbtNext->isEnabled());
        // a main entry shows its values for reading only
        w->lbxNonCentralAAE->setCurrentRow(0);
        QVERIFY(!sid->isEnabled());
        QCOMPARE(sid->text(), QStringLiteral("PRD"));
        // setText changes the field even while it is disabled. The change must reach neither the
        // main system nor Child[9], which was selected just before.
        sid->setText(QStringLiteral("XXX"));
        QCOMPARE(w->FProfil.Systems[0].SID, QStringLiteral("PRD"));
        QCOMPARE(w->FProfil.Systems[0].Child[9].SID, QStringLiteral("C10"));
    }

    // Follows what the identification fields do with typed, unknown and redisplayed values, all on
    // the Development system, and then how the colour box writes its choice to the profile.
    void identificationFields()
    {
        tyProfil p = twoSystemsOneChild();
        p.Systems[0].ApplicationType = QStringLiteral("XI99");   // not in the catalogue
        auto w = wizard(p);
        auto* appType = Child<QComboBox>(w.get(), "cbxAppType");
        auto* sid = Child<QLineEdit>(w.get(), "ledtSID");
        auto* number = Child<QLineEdit>(w.get(), "ledtSystemNumber");
        clickNext(w.get());
        QVERIFY(!sid->isEnabled());   // nothing selected yet
        pick(w->lbxSystems, QStringLiteral("Development"));
        // The box falls back to its first entry for a type it does not list. The profile keeps
        // XI99, so the system still counts as identified and Next stays enabled.
        QCOMPARE(appType->currentIndex(), 0);
        tyMainSytem& dev = w->FProfil.Systems[0];
        QCOMPARE(dev.ApplicationType, QStringLiteral("XI99"));
        QVERIFY(w->bbtNext->isEnabled());
        // Four characters are typed: they are turned into capitals and the fourth is refused, so
        // "ab1x" gives "AB1".
        retype(sid, QStringLiteral("ab1x"));
        QCOMPARE(sid->text(), QStringLiteral("AB1"));
        QCOMPARE(dev.SID, QStringLiteral("AB1"));
        retype(number, QStringLiteral("05"));
        // A letter is refused in the system number. The text keeps its leading zero while it is
        // being edited, although the profile holds the number 5.
        QTest::keyClicks(number, QStringLiteral("x"));
        QCOMPARE(number->text(), QStringLiteral("05"));
        QCOMPARE(dev.SystemNr, 5);
        retype(number, QString());
        // An emptied field means 0; the 5 typed before must not stay behind.
        QCOMPARE(dev.SystemNr, 0);
        // Selecting the system again fills the field from the stored number, so the typed "07"
        // comes back as "7".
        retype(number, QStringLiteral("07"));
        pick(w->lbxSystems, QStringLiteral("Production"));
        pick(w->lbxSystems, QStringLiteral("Development"));
        QCOMPARE(number->text(), QStringLiteral("7"));
        QCOMPARE(dev.ApplicationType, QStringLiteral("XI99"));   // still kept after being shown again
        pickAppType(appType, QStringLiteral("PI73"));
        QCOMPARE(dev.ApplicationType, QStringLiteral("PI73"));

        // colours: a named one, a custom one, a cancelled custom one
        TColorBox* box = Child<TColorBox>(w.get(), "cbTabColor");
        box->setCurrentIndex(box->findText(QStringLiteral("Red")));
        // Colours are stored with red in the lowest byte, then green, then blue. Red is 0x0000FF,
        // QColor(1, 2, 3) becomes 0x030201 and navy, blue 0x80 alone, 0x800000.
        QCOMPARE(dev.Color, int32_t(0x0000FF));
        // Queues one answer for the colour dialog. The first use of the custom entry takes it, so
        // the second finds none.
        TColorBox::PushCustomColor(QColor(1, 2, 3));
        box->setCurrentIndex(box->CustomIndex());
        // setCurrentIndex does not send activated(), which Qt keeps for a choice made by the user,
        // so the test sends it itself to open the custom colour choice.
        emit box->activated(box->CustomIndex());
        QCOMPARE(dev.Color, int32_t(0x030201));
        box->setCurrentIndex(box->findText(QStringLiteral("Navy")));
        box->setCurrentIndex(box->CustomIndex());
        emit box->activated(box->CustomIndex());   // no colour queued: the dialog is cancelled
        // After a cancelled dialog the box must go back to the entry chosen before the custom one,
        // and the profile must keep that entry's colour.
        QCOMPARE(box->currentText(), QStringLiteral("Navy"));
        QCOMPARE(dev.Color, int32_t(0x800000));
        QVERIFY(box->findText(SystemColors().first().Name) >= 0);
    }

    // Says which tool choices each kind of system offers. Development gets neither of the two
    // "same" choices, another main system only that of the development system, and a child both.
    // The SID list starts with a blank entry and leaves out the system's own SID.
    void choiceEnabling_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("sameDev");
        QTest::addColumn<bool>("sameParent");
        QTest::addColumn<QStringList>("otherSIDs");
        QTest::newRow("development system") << "DEV" << false << false << QStringList{"", "PRD", "C1"};
        QTest::newRow("another main system") << "PRD" << true << false << QStringList{"", "DEV", "C1"};
        QTest::newRow("child") << "     C1" << true << true << QStringList{"", "DEV", "PRD"};
    }
    void choiceEnabling()
    {
        QFETCH(QString, entry);
        QFETCH(bool, sameDev);
        QFETCH(bool, sameParent);
        QFETCH(QStringList, otherSIDs);
        tyProfil p = twoSystemsOneChild();
        p.Systems[1].Child[0].AppKind = 3;
        // In small letters on purpose: the box must still find and show "DEV".
        p.Systems[1].Child[0].AppRefSID = QStringLiteral("dev");
        auto w = wizard(p);
        for (int i = 0; i < 3; ++i)
            clickNext(w.get());
        QCOMPARE(w->PageControl->currentIndex(), int(wpApplications));
        pick(w->lbxAppSystem, entry);
        QCOMPARE(w->findChild<QRadioButton*>(QStringLiteral("rbSameDev"))->isEnabled(), sameDev);
        QCOMPARE(w->findChild<QRadioButton*>(QStringLiteral("rbSameParent"))->isEnabled(), sameParent);
        QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("rbNoTools"))->isEnabled());
        QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("rbSameSID"))->isEnabled());
        QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("rbCusto"))->isEnabled());
        QCOMPARE(texts(w->cbxAppSID), otherSIDs);
        // The leading blank marks a child in the list. Only the child has AppKind 3 in this
        // profile, so only its row may have the SID box enabled, with the referred SID chosen.
        const bool child = entry.startsWith(QLatin1Char(' '));
        QCOMPARE(w->cbxAppSID->isEnabled(), child);
        QCOMPARE(w->cbxAppSID->currentText(), child ? QStringLiteral("DEV") : QString());
    }

    // One long pass through the custom tool groups of a system: choosing them, typing a tool,
    // taking one from the chooser, renaming the group and changing its picture. Each part builds
    // on the state the last one left, so their order matters.
    void customToolGroups()
    {
        auto w = wizard(twoSystemsOneChild());
        for (int i = 0; i < 3; ++i)
            clickNext(w.get());
        pick(w->lbxAppSystem, QStringLiteral("DEV"));
        w->findChild<QRadioButton*>(QStringLiteral("rbCusto"))->click();
        tyChildSystem& dev = w->FProfil.Systems[0];
        QCOMPARE(dev.AppKind, uint8_t(4));
        // The custom choice makes the group tabs visible and brings tab 1 to the front.
        QVERIFY(w->pcTools->isTabVisible(4));
        QCOMPARE(w->pcTools->currentIndex(), 1);
        QCOMPARE(w->FNoGroup, 0);   // showing "Group 1" is no group click
        w->pcTools->setCurrentIndex(2);
        // Tab 2 is group 2, which the profile holds in Applications[1]. The control names
        // (lblG2...) count from 1 in the same way.
        QCOMPARE(w->FNoGroup, 2);

        auto* tool1 = w->findChild<QLabel*>(QStringLiteral("lblG2Tool1"));
        auto* help = w->findChild<QPushButton*>(QStringLiteral("bbtG2Help"));
        QVERIFY(!help->isEnabled());
        // Clicking the label selects the tool that the title and URL fields edit. Until then there
        // is nothing for Help to fill in, so the button is disabled.
        QTest::mouseClick(tool1, Qt::LeftButton);
        QVERIFY(help->isEnabled());
        QCOMPARE(w->FNoTool, 1);
        retype(w->findChild<QLineEdit*>(QStringLiteral("ledtG2Title")), QStringLiteral("Mine"));
        QCOMPARE(tool1->text(), QStringLiteral("Mine"));
        QVERIFY(!dev.Applications[1].Enabled);   // a name without a URL
        retype(w->findChild<QLineEdit*>(QStringLiteral("ledtG2URL")), QStringLiteral("http://<host>:5<sys#>00/mine"));
        // The group becomes enabled once its tool has both a name and a URL. The placeholders in
        // the URL are ordinary text to this check.
        QVERIFY(dev.Applications[1].Enabled);

        // the Help button takes the tool from the chooser, whose list is written on first use
        const QString list = env->commonDir + QStringLiteral("URLtools.txt");
        QVERIFY(!QFile::exists(list));
        // This has to be set up before the click, because the click returns only after the modal
        // dialog has closed.
        WhenModal<TfrmGetURL>([](TfrmGetURL* d) {
            d->ListBox->setCurrentItem(d->ListBox->findItems(QStringLiteral("System Landscape Directory"), Qt::MatchExactly).first());
            QTest::mouseClick(d->btOK, Qt::LeftButton);
        });
        QTest::mouseClick(help, Qt::LeftButton);
        // One line end for each of the 57 built-in tools. The file did not exist before the click,
        // as checked above.
        QCOMPARE(ReadAll(list).count("\r\n"), 57);
        // The chosen tool replaces both typed values, and the fields beside it must follow.
        QCOMPARE(dev.Applications[1].Tool[0], tbTools()[2]);
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("ledtG2URL"))->text(), tbTools()[2].URL);
        QCOMPARE(tool1->text(), tbTools()[2].Name);

        // the title input box; cancelling keeps the title
        TfrmWizard::PushInputAnswer(QStringLiteral("Monitoring"));
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("lblG2Title")), Qt::LeftButton);
        QCOMPARE(dev.Applications[1].GroupName, QStringLiteral("Monitoring"));
        // Clicking the group title ends the selection of the tool, so Help has nothing to work on
        // again.
        QVERIFY(!help->isEnabled());
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("lblG2Title")), Qt::LeftButton);
        QCOMPARE(dev.Applications[1].GroupName, QStringLiteral("Monitoring"));

        // pictures: copied into the shared folder; an unreadable one shows the default picture
        auto* image = w->findChild<QToolButton*>(QStringLiteral("sbtG2Image"));
        auto* picture = w->findChild<QLabel*>(QStringLiteral("imgG2Picture"));
        const QImage defaultPicture = QPixmap(QStringLiteral(":/profiles/tool.png")).toImage();
        QCOMPARE(defaultPicture.size(), QSize(48, 48));
        QCOMPARE(picture->pixmap().toImage(), defaultPicture);
        QImage red(32, 32, QImage::Format_RGB32);
        red.fill(Qt::red);
        // Lies in the temporary root and not in the shared folder, so choosing it has to make a
        // copy.
        const QString outside = env->root.filePath(QStringLiteral("red.png"));
        QVERIFY(red.save(outside));
        Dlg::PushFileName(outside);
        QTest::mouseClick(image, Qt::LeftButton);
        // The profile stores just the file name, not the path it was picked from. The picture is
        // looked up in the shared folder.
        QCOMPARE(dev.Applications[1].PictureFile, QStringLiteral("red.png"));
        QCOMPARE(ReadAll(env->commonDir + QStringLiteral("red.png")), ReadAll(outside));
        QCOMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
        WriteLines(env->commonDir + QStringLiteral("bad.png"), {"not a picture"});
        Dlg::PushFileName(env->commonDir + QStringLiteral("bad.png"));   // inside: used in place
        QTest::mouseClick(image, Qt::LeftButton);
        QCOMPARE(dev.Applications[1].PictureFile, QStringLiteral("bad.png"));
        // The line end comes from WriteLines. The same bytes must still be there, since a file
        // already in the shared folder is not copied onto itself.
        QCOMPARE(ReadAll(env->commonDir + QStringLiteral("bad.png")), QByteArray("not a picture\r\n"));
        QCOMPARE(picture->pixmap().toImage(), defaultPicture);

        // another system, then back: the group controls show this system's groups again
        pick(w->lbxAppSystem, QStringLiteral("PRD"));
        // Production has no custom tools, so its group tabs are hidden. This shows that the tabs
        // seen afterwards come from selecting DEV again.
        QVERIFY(!w->pcTools->isTabVisible(1));
        pick(w->lbxAppSystem, QStringLiteral("DEV"));
        QVERIFY(w->pcTools->isTabVisible(1));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblG2Title"))->text(), QStringLiteral("Monitoring"));
    }

    // Each row makes the copy fail in a different place: a folder has the name of the target, the
    // parent of the shared folder is a plain file, or the source does not exist.
    void groupPictureCopyFailure_data()
    {
        QTest::addColumn<bool>("sharedFolderIsAFile");
        QTest::addColumn<QString>("chosen");   // below the temporary folder
        QTest::addColumn<QString>("message");  // <tmp>: the temporary folder, <shared>: the shared one
        QTest::newRow("a folder where the copy goes") << false << "blue.png" << "Unable to write to <shared>blue.png";
        QTest::newRow("shared folder is a file") << true << "blue.png" << "Unable to write to <shared>blue.png";
        QTest::newRow("chosen picture cannot be read") << false << "missing.png" << "Cannot open file <tmp>/missing.png";
    }
    // When the copy fails, one error names the path concerned, and both the picture name in the
    // profile and the picture on the page stay as they were.
    void groupPictureCopyFailure()
    {
        QFETCH(bool, sharedFolderIsAFile);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QString common = env->commonDir;
        if (sharedFolderIsAFile) {
            WriteLines(env->root.filePath(QStringLiteral("plainfile")), {"x"});
            // The final slash is needed because file names are appended to this path directly. No
            // folder can exist below a plain file, so nothing can be written there.
            common = env->root.filePath(QStringLiteral("plainfile/common/"));
        }
        QImage red(32, 32, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(env->commonDir + QStringLiteral("red.png")));
        QVERIFY(red.save(env->root.filePath(QStringLiteral("blue.png"))));
        QVERIFY(QDir().mkpath(env->commonDir + QStringLiteral("blue.png")));   // a picture cannot be written there

        tyProfil p = twoSystemsOneChild();
        p.Systems[0].AppKind = 4;
        p.Systems[0].Applications[1].PictureFile = QStringLiteral("red.png");
        // Built by hand because wizard() always passes env->commonDir, while one row needs a
        // different shared folder.
        TfrmWizard w(nullptr, TProfileStore(env->userDir, common));
        w.LoadProfile(p, jws);
        w.show();
        for (int i = 0; i < 3; ++i)
            clickNext(&w);
        pick(w.lbxAppSystem, QStringLiteral("DEV"));
        auto* picture = Child<QLabel>(&w, "imgG2Picture");
        const QImage before = picture->pixmap().toImage();
        // In the row whose shared folder is a file, red.png cannot be found there, so the picture
        // is not red before the click.
        if (!sharedFolderIsAFile)
            QCOMPARE(before.pixelColor(0, 0), QColor(Qt::red));
        // Drops whatever was shown while loading, so the count below covers just the click.
        Dlg::TakeShown();

        Dlg::PushFileName(env->root.filePath(chosen));
        QTest::mouseClick(Child<QToolButton>(&w, "sbtG2Image"), Qt::LeftButton);
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, Dlg::Kind::Error);
        // common ends with a slash and the temporary path does not. This is why the rows write
        // "<shared>blue.png" but "<tmp>/missing.png".
        QCOMPARE(shown.first().text, message.replace(QLatin1String("<tmp>"), env->root.path()).replace(QLatin1String("<shared>"), common));
        QCOMPARE(w.FProfil.Systems[0].Applications[1].PictureFile, QStringLiteral("red.png"));
        QCOMPARE(picture->pixmap().toImage(), before);
    }

    // Reads a tool list with an entry out of order, a repeated name and a line without a tab. Name
    // and URL are separated by a tab; a line without one is a URL without a name, with the blanks
    // around it removed.
    void toolChooserList()
    {
        const QString list = env->commonDir + QStringLiteral("URLtools.txt");
        WriteLines(list, {"Zeta\thttp://z", "Alpha\thttp://a/first", "Alpha\thttp://a/second", "  only a URL  "});
        TfrmGetURL d;
        QVERIFY(d.ReadToolList(list));
        d.FillToolList();
        // Sorted by name, with the nameless entry first. A repeated name is listed as often as it
        // appears in the file.
        QCOMPARE(texts(d.ListBox), (QStringList{"", "Alpha", "Alpha", "Zeta"}));
        // Both rows read "Alpha". The second one also gives the URL that comes first in the file
        // under that name.
        d.ListBox->setCurrentRow(2);
        QCOMPARE(d.FURL.URL, QStringLiteral("http://a/first"));
        QCOMPARE(d.pnlURL->text(), QStringLiteral("http://a/first"));
        d.ListBox->setCurrentRow(0);
        QCOMPARE(d.FURL, (tyCustomTool{"", "only a URL"}));

        // OK without picking anything, for a name not in the list, empties the tool
        WhenModal<TfrmGetURL>([](TfrmGetURL* g) { QTest::mouseClick(g->btOK, Qt::LeftButton); });
        QCOMPARE(SelectTool(nullptr, {"Unknown", "http://u"}, env->commonDir), tyCustomTool());
        // a known name is preselected; Cancel gives the tool back unchanged
        WhenModal<TfrmGetURL>([](TfrmGetURL* g) {
            QCOMPARE(g->ListBox->currentItem()->text(), QStringLiteral("Zeta"));
            QTest::keyClick(g, Qt::Key_Escape);
        });
        // "zeta" finds "Zeta", so the search ignores case. The result must still have the caller's
        // own spelling and URL, not those of the list.
        QCOMPARE(SelectTool(nullptr, {"zeta", "mine"}, env->commonDir), (tyCustomTool{"zeta", "mine"}));
        QVERIFY(Dlg::TakeShown().isEmpty());
    }

    // The chooser must still offer its 57 built-in tools when the list can be neither read nor
    // written, and say so once, naming the file.
    void toolChooserWithoutItsFile_data()
    {
        QTest::addColumn<bool>("unwritable");
        QTest::newRow("cannot be read") << false;
        QTest::newRow("cannot be written") << true;
    }
    void toolChooserWithoutItsFile()
    {
        QFETCH(bool, unwritable);
        QString common = env->commonDir;
        if (unwritable) {
            WriteLines(env->root.filePath(QStringLiteral("plainfile")), {"x"});
            common = env->root.filePath(QStringLiteral("plainfile/common/"));
        } else {
            // A folder with the name of the list exists but cannot be opened as a file, so reading
            // fails.
            QVERIFY(QDir().mkpath(common + QStringLiteral("URLtools.txt")));   // a folder in its place
        }
        // Filled in from inside the dialog. The reference stays valid because SelectTool does not
        // return before the dialog has closed.
        int offered = 0;
        WhenModal<TfrmGetURL>([&offered](TfrmGetURL* g) {
            offered = g->ListBox->count();
            g->ListBox->setCurrentRow(0);
            g->accept();
        });
        const tyCustomTool picked = SelectTool(nullptr, {}, common);
        QCOMPARE(offered, 57);
        QVERIFY(!picked.URL.isEmpty());
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().text.contains(QStringLiteral("URLtools.txt")));
    }

    // A new profile gets the first javaws of the list; one that names its own keeps it.
    void javawsPreselected()
    {
        auto w = wizard();
        QCOMPARE(w->cbxJWS->currentText(), jre1);
        tyProfil p;
        p.JavaWebStart = jre2;
        // jre2 is the second entry, so a wizard that always took the first one would fail here.
        auto edited = wizard(p);
        QCOMPARE(edited->cbxJWS->currentText(), jre2);
    }

    // Reached with Tab, the system list selects its current row, so what is typed into the
    // fields beside it goes to that system.
    void keyboardReachesTheFields()
    {
        auto w = wizard();
        chk(w.get(), "chkDEV")->click();
        w->cbxJWS->setCurrentIndex(0);
        clickNext(w.get());
        QCOMPARE(w->PageControl->currentIndex(), int(wpIdentification));
        // The page opens with no system selected, so the fields have no system to write to yet.
        QVERIFY(w->lbxSystems->selectedItems().isEmpty());
        w->activateWindow();
        // Focus events reach a widget only in the active window, so the test waits for that before
        // it moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->lbxSystems->setFocus(Qt::TabFocusReason);
        QCOMPARE(texts(w->lbxSystems).value(w->lbxSystems->currentRow()), QStringLiteral("Development"));
        QCOMPARE(w->lbxSystems->selectedItems().size(), 1);
        auto* sid = Child<QLineEdit>(w.get(), "ledtSID");
        QVERIFY(sid->isEnabled());
        sid->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sid, QStringLiteral("DEV"));
        QCOMPARE(w->FProfil.Systems[0].SID, QStringLiteral("DEV"));
        pickAppType(Child<QComboBox>(w.get(), "cbxAppType"), QStringLiteral("PI71"));
        QCOMPARE(w->FProfil.Systems[0].ApplicationType, QStringLiteral("PI71"));
    }

    // Goes through the whole wizard with Return alone. The name is cleared first, so OK has to
    // appear by itself once a name is typed.
    void keyboard()
    {
        tyProfil p = twoSystemsOneChild();
        p.ProfilName.clear();
        auto w = wizard(p);
        QVERIFY(w->bbtNext->isEnabled());
        w->cbxJWS->setFocus();
        QTest::keyClick(w->cbxJWS, Qt::Key_Return);
        QCOMPARE(w->PageControl->currentIndex(), int(wpIdentification));
        // Each list belongs to the page shown at that moment: identification, children,
        // applications. The third Return arrives at the name page.
        QTest::keyClick(w->lbxSystems, Qt::Key_Return);
        QTest::keyClick(w->lbxNonCentralAAE, Qt::Key_Return);
        QTest::keyClick(w->lbxAppSystem, Qt::Key_Return);
        QCOMPARE(w->PageControl->currentIndex(), int(wpName));
        QTest::keyClick(w->ledtProfilName, Qt::Key_Return);   // no name: nothing to finish
        QVERIFY(w->isVisible());
        QTest::keyClicks(w->ledtProfilName, QStringLiteral("A name too long to keep"));
        // The name is cut after 15 characters: "A name too long" fits and " to keep" is refused.
        QCOMPARE(w->FProfil.ProfilName, QStringLiteral("A name too long"));
        QVERIFY(!w->bbtOk->isHidden());
        QTest::keyClick(w->ledtProfilName, Qt::Key_Return);
        QCOMPARE(w->result(), int(QDialog::Accepted));

        auto w2 = wizard(p);
        // Nothing was changed in this wizard, so Escape closes it without a question.
        QTest::keyClick(w2->cbxJWS, Qt::Key_Escape);
        QCOMPARE(w2->result(), int(QDialog::Rejected));
        QVERIFY(w2->isHidden());
    }

    // No javaws on the computer: the first page says what the Java tools need, and a profile
    // for the web tools alone can still be made. Nothing is said in a box.
    void noJavawsOnComputer()
    {
        // Overwrites the two entries of init() with an empty file. This has to happen before
        // wizard() reads the list.
        QVERIFY(writeBytes(jws, {}));
        auto w = wizard();
        auto* notice = Child<QFrame>(w.get(), "pnlNoJavaWebStart");
        QVERIFY(notice->isVisible());
        QCOMPARE(Child<QLabel>(w.get(), "lblNoJavaWebStart")->text(), NoJavaWebStartMessage());
        QVERIFY(NoJavaWebStartMessage().contains(QStringLiteral("icedtea-netx")));
        QCOMPARE(Child<QPushButton>(w.get(), "bbtSearchJavaws")->text(), QStringLiteral("Search again"));
        QCOMPARE(Child<QPushButton>(w.get(), "bbtBrowseJavaws")->text(), QStringLiteral("Browse..."));
        QVERIFY(!w->bbtNext->isEnabled());   // a landscape is still needed
        chk(w.get(), "chkDEV")->click();
        // With no javaws to choose from, the landscape alone is enough for Next, unlike the row
        // with -1 in landscapeNext, where the list had entries.
        QVERIFY(w->bbtNext->isEnabled());
        clickNext(w.get());
        QCOMPARE(w->PageControl->currentIndex(), int(wpIdentification));
        identifyThroughFields(w.get(), QStringLiteral("Development"), QStringLiteral("DEV"));
        // Two steps lead from identification over the applications to the name, since no
        // non-central systems take part.
        clickNext(w.get());
        clickNext(w.get());
        QCOMPARE(w->PageControl->currentIndex(), int(wpName));
        QTest::keyClicks(w->ledtProfilName, QStringLiteral("Web only"));
        QTest::mouseClick(w->bbtOk, Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(w->FProfil.JavaWebStart, QString());
        QCOMPARE(w->FProfil.Systems[0].SID, QStringLiteral("DEV"));
        QVERIFY(Dlg::TakeShown().isEmpty());
    }

    // Browse adds the program picked to the list and chooses it; the profile keeps it when it
    // is edited again, though no search lists it.
    void browseForJavaws_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::newRow("picked") << true;
        QTest::newRow("cancelled") << false;
    }
    void browseForJavaws()
    {
        QFETCH(bool, picked);
        QVERIFY(writeBytes(jws, {}));
        // Nothing is created at this path. The wizard takes it as it was picked.
        const QString program = env->root.filePath(QStringLiteral("opt/jre/bin/javaws"));
        auto w = wizard();
        chk(w.get(), "chkDEV")->click();
        // An empty file name stands for a cancelled file dialog.
        Dlg::PushFileName(picked ? program : QString());
        QTest::mouseClick(Child<QPushButton>(w.get(), "bbtBrowseJavaws"), Qt::LeftButton);
        QCOMPARE(texts(w->cbxJWS), picked ? QStringList{program} : QStringList{});
        QCOMPARE(w->FProfil.JavaWebStart, picked ? program : QString());
        QCOMPARE(Child<QFrame>(w.get(), "pnlNoJavaWebStart")->isVisible(), !picked);
        // Next is enabled in both rows: either a javaws was picked, or the list is empty and none
        // is asked for.
        QVERIFY(w->bbtNext->isEnabled());
        if (!picked)
            return;
        tyProfil again = w->FProfil;
        auto w2 = wizard(again);
        QCOMPARE(texts(w2->cbxJWS), QStringList{program});
        QCOMPARE(w2->cbxJWS->currentIndex(), 0);
        QCOMPARE(w2->FProfil.JavaWebStart, program);
        QVERIFY(!Child<QFrame>(w2.get(), "pnlNoJavaWebStart")->isVisible());
    }

    // Search again walks the disks (here a test folder), rewrites the list and fills it in.
    void searchJavawsAgain_data()
    {
        QTest::addColumn<bool>("found");
        QTest::newRow("a javaws installed meanwhile") << true;
        QTest::newRow("still none") << false;
    }
    // Both rows start with an empty list. They differ in whether the folder that stands for the
    // disk holds an executable javaws.
    void searchJavawsAgain()
    {
        QFETCH(bool, found);
        QVERIFY(writeBytes(jws, {}));
        QTemporaryDir disk;
        const QString program = disk.filePath(QStringLiteral("usr/bin/javaws"));
        if (found) {
            QVERIFY(QDir().mkpath(QFileInfo(program).path()));
            QVERIFY(writeBytes(program, "#!/bin/sh\n"));
            // The file is given the right to execute, as an installed program has.
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        SetJavawsSearchRoots({disk.path()});
        auto w = wizard();
        chk(w.get(), "chkDEV")->click();
        QTest::mouseClick(Child<QPushButton>(w.get(), "bbtSearchJavaws"), Qt::LeftButton);
        // Reset before the first check. A failed QCOMPARE leaves the function at once, and the
        // test folder would stay set for the tests that follow.
        SetJavawsSearchRoots({});
        QCOMPARE(texts(w->cbxJWS), found ? QStringList{program} : QStringList{});
        QCOMPARE(w->FProfil.JavaWebStart, found ? program : QString());
        // The list holds the path in the file system's own encoding with one line end. When
        // nothing is found it stays empty.
        QCOMPARE(ReadAll(jws), found ? QFile::encodeName(program) + "\r\n" : QByteArray());
        QCOMPARE(Child<QFrame>(w.get(), "pnlNoJavaWebStart")->isVisible(), !found);
        QVERIFY(w->bbtNext->isEnabled());
    }

    // Next stopping at a page to fill in leaves the focus in that page, and Enter never means
    // Cancel, not even on the Cancel button.
    void enterNeverCancels()
    {
        auto w = wizard();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        chk(w.get(), "chkDEV")->click();
        w->cbxJWS->setCurrentIndex(0);
        w->bbtNext->setFocus();
        // Space presses the button that has the focus, so Next itself has the focus while the page
        // changes.
        QTest::keyClick(w->bbtNext, Qt::Key_Space);
        QCOMPARE(w->PageControl->currentIndex(), int(wpIdentification));
        QVERIFY(!w->bbtNext->isEnabled());
        // Next is disabled on the new page and cannot keep the focus. The focus must go to a
        // control of that page and not to another button such as Cancel, where the next key would
        // act.
        QWidget* focus = w->focusWidget();
        QVERIFY(focus);
        // The class name of the widget is printed on failure, to tell where the focus went.
        QVERIFY2(w->PageControl->currentWidget()->isAncestorOf(focus), focus->metaObject()->className());
        QTest::keyClick(focus, Qt::Key_Return);
        w->bbtCancel->setFocus();
        QTest::keyClick(w->bbtCancel, Qt::Key_Return);
        QTest::keyClick(w->bbtCancel, Qt::Key_Enter);
        QVERIFY(w->isVisible());
        QCOMPARE(w->PageControl->currentIndex(), int(wpIdentification));
        QVERIFY(Dlg::TakeShown().isEmpty());   // not even the question of Cancel
    }

    // Cancel, Escape and closing the window ask before changes are dropped, and only then.
    void cancelAsksBeforeDropping_data()
    {
        // The unchanged rows must close without a question, so their answer plays no part. The
        // changed rows try both answers.
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("how");   // "button", "escape" or "close"
        QTest::addColumn<bool>("yes");      // the answer, when asked
        QTest::newRow("unchanged, Cancel") << false << "button" << false;
        QTest::newRow("unchanged, Escape") << false << "escape" << false;
        QTest::newRow("changed, Cancel, kept") << true << "button" << false;
        QTest::newRow("changed, Cancel, dropped") << true << "button" << true;
        QTest::newRow("changed, Escape, kept") << true << "escape" << false;
        QTest::newRow("changed, window closed, kept") << true << "close" << false;
        QTest::newRow("changed, window closed, dropped") << true << "close" << true;
    }
    void cancelAsksBeforeDropping()
    {
        QFETCH(bool, changed);
        QFETCH(QString, how);
        QFETCH(bool, yes);
        auto w = wizard(twoSystemsOneChild());
        if (changed) {
            clickNext(w.get());
            pick(w->lbxSystems, QStringLiteral("Production"));
            retype(Child<QLineEdit>(w.get(), "ledtHostName"), QStringLiteral("typed.host"));
        }
        // Drops earlier messages so that the count below covers just the attempt to close. The
        // answer is queued before it, because the question comes up while the click, key or
        // close() is still running.
        Dlg::TakeShown();
        Dlg::PushAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
        if (how == QLatin1String("button"))
            QTest::mouseClick(w->bbtCancel, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(w.get(), Qt::Key_Escape);
        else
            w->close();
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), changed ? 1 : 0);
        if (changed) {
            QCOMPARE(shown.first().kind, Dlg::Kind::Confirmation);
            QCOMPARE(shown.first().text, QStringLiteral("Close the wizard and discard the changes made to this profile?"));
        }
        // The wizard stays open in one case only: something was changed and the answer was No.
        const bool closes = !changed || yes;
        QCOMPARE(w->isVisible(), !closes);
        if (closes)
            QCOMPARE(w->result(), int(QDialog::Rejected));
        else
            QCOMPARE(w->FProfil.Systems[1].HostName.toLower(), QStringLiteral("typed.host"));   // still there
    }

    // EditProfile must change the caller's profile on OK and leave it alone on Cancel. Both
    // dialogs are driven from inside WhenModal, which is set up first because EditProfile blocks
    // until the dialog has closed.
    void editProfileOkAndCancel()
    {
        tyProfil fresh;
        WhenModal<TfrmWizard>([](TfrmWizard* w) {
            QVERIFY(w->bbtOk->isHidden());
            w->findChild<QCheckBox*>(QStringLiteral("chkDEV"))->click();
            QTest::mouseClick(w->bbtCancel, Qt::LeftButton);
        });
        QVERIFY(!EditProfile(nullptr, fresh, jws, TProfileStore(env->userDir, env->commonDir)));
        // A box was ticked before Cancel, so this shows that the wizard works on a copy of its
        // own.
        QCOMPARE(fresh, tyProfil());

        tyProfil named = twoSystemsOneChild();
        named.JavaWebStart = QStringLiteral("/not/in/the/list");
        WhenModal<TfrmWizard>([](TfrmWizard* w) {
            QVERIFY(!w->bbtOk->isHidden());   // a named profile can finish from the first page
            // The profile's own path is not in the list file, yet index 0 is still jre1, the first
            // entry of that file.
            w->cbxJWS->setCurrentIndex(0);
            QTest::mouseClick(w->bbtOk, Qt::LeftButton);
        });
        QVERIFY(EditProfile(nullptr, named, jws, TProfileStore(env->userDir, env->commonDir)));
        QCOMPARE(named.JavaWebStart, jre1);
        // OK hands back the whole profile, so the children on pages that were never opened must
        // still be there.
        QCOMPARE(named.Systems[1].Child[0].SID, QStringLiteral("C1"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots. The
// class is declared in a source file, so its moc output has to be included below it.
QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
