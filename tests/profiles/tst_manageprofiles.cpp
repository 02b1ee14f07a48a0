// SPDX-License-Identifier: GPL-3.0-or-later
// The manage-profiles dialog over a profile store in a temporary folder, and through the main
// window's button: the main window keeps its profile, and a profile made through the wizard is
// then picked there.
#include "model/ProfileSession.h"
#include "FrameParts.h"
#include "ProfilesTest.h"
#include "TestEnv.h"
#include "main/uMain.h"
#include "model/ProfileFile.h"
#include "model/ProfileStore.h"
#include "model/SharedProfiles.h"
#include "model/WizardRules.h"
#include "profiles/uManageProfiles.h"
#include "profiles/uWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// init() writes this as the only entry of Javaws.lst, and stored() puts it into its profiles, so
// the first choice in the wizard is this one.
const QString jre = QStringLiteral("/usr/bin/javaws");

// The profile file without its save date, which every save refreshes.
QByteArray withoutDate(QByteArray data)
{
    // Searching with the line break in front finds the key only at the start of a line. The
    // removal runs through the break that ends the line: in "A\nDate=x\nB" the match is at 1,
    // seven bytes go from position 2, and "A\nB" is left.
    const int at = data.indexOf("\nDate=");
    if (at >= 0)
        data.remove(at + 1, data.indexOf('\n', at + 1) - at);
    return data;
}

// The dialog's list and buttons, for the dialog itself or a pointer to it.
template <typename Dialog>
QListWidget* profiles(const Dialog& d)
{
    // &* turns a plain pointer and a unique_ptr alike into the plain pointer that Child() takes.
    return Child<QListWidget>(&*d, "lbxProfile");
}
template <typename Dialog>
QPushButton* button(const Dialog& d, const char* name)
{
    return Child<QPushButton>(&*d, name);
}

// Types as a user does, because setText() would not emit textEdited. With everything selected, the
// first key replaces the old text; an empty text types nothing and leaves the old one.
void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
}  // namespace

// Each test works on a fresh temporary environment: stored() puts profile files into the user's or
// the shared folder, dialog() opens the dialog over them, and the checks compare the list, the
// files and the message boxes afterwards. Modal windows block the click that opens them, so what
// is to happen inside the wizard, and the answers to message boxes, are set up before that click.
class TestManageProfiles : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestEnv> env;
    // Works on the folders of env, so it is made after env and released before it.
    std::unique_ptr<TProfileStore> store;
    QString jws;

    // Saves a profile with one identified Development system, through the store into the user
    // folder or directly into the given one. The file name comes from the profile name with spaces
    // replaced: "Test 1" becomes Test_1.prf. Tests give different SIDs to tell later which file a
    // profile was read from. A failed save only warns, as the checks of QtTest cannot return a
    // value from here.
    tyProfil stored(const QString& name, const QString& sid = QStringLiteral("DEV"), const QString& folder = QString())
    {
        tyProfil p;
        p.ProfilName = name;
        p.JavaWebStart = jre;
        p.LandscapeType.DEV = true;
        AssignSlots(p);
        Identify(p.Systems[0], sid);
        QString error;
        if (!(folder.isEmpty() ? store->Save(p, &error) : SaveProfil(p, folder, &error)))
            qWarning("%s", qPrintable(error));
        return p;
    }
    // The shared profile folder (Profiles in the shared folder) and a listing of it.
    QString sharedDir() const { return env->commonDir + QStringLiteral("Profiles/"); }
    // Returns once the shared folder has been listed, so that a dialog made with the result shows
    // the shared profiles from the start. The dialog is handed a plain pointer; callers keep the
    // listing in a variable declared before the dialog, which makes it outlive the dialog.
    std::unique_ptr<TSharedProfiles> listing()
    {
        auto shared = std::make_unique<TSharedProfiles>();
        // Set up before SetFolder(), so that no signal is missed.
        QSignalSpy listed(shared.get(), &TSharedProfiles::Listed);
        shared->SetFolder(sharedDir(), true);
        if (!listed.wait())
            qWarning("the shared folder was not listed");
        return shared;
    }
    std::unique_ptr<TfrmManageProfiles> dialog(const TSharedProfiles* shared = nullptr)
    {
        auto d = std::make_unique<TfrmManageProfiles>(nullptr, *store, jws, shared);
        d->RefreshProfileList();
        return d;
    }
    // Call this before the click that opens the wizard: that click does not return until the
    // wizard is closed.
    static void cancelWizard()
    {
        WhenModal<TfrmWizard>([](TfrmWizard* z) { QTest::mouseClick(z->bbtCancel, Qt::LeftButton); });
    }
    static void renameInWizard(const QString& name)
    {
        WhenModal<TfrmWizard>([name](TfrmWizard* z) {
            // With an existing profile the wizard offers OK on the page it opens with, so a rename
            // needs no walk through the pages.
            QVERIFY(!z->bbtOk->isHidden());
            retype(z->ledtProfilName, name);
            QTest::mouseClick(z->bbtOk, Qt::LeftButton);
        });
    }

    // Makes "Landscape A" in the next wizard: Development and Production, Production with one
    // non-central adapter engine.
    static void createInWizard()
    {
        WhenModal<TfrmWizard>([](TfrmWizard* z) {
            // click() rather than setChecked(), so that the wizard's handlers for a user's click
            // run too.
            auto tick = [z](const char* name) { z->findChild<QCheckBox*>(QLatin1String(name))->click(); };
            tick("chkDEV");
            tick("chkPRD");
            tick("chkNonCentralAAE");
            z->cbxJWS->setCurrentIndex(0);
            QTest::mouseClick(z->bbtNext, Qt::LeftButton);
            const QStringList sids{"DEV", "PRD"};
            const QStringList types{"Development", "Production"};
            for (int i = 0; i < 2; ++i) {
                // The edit fields below belong to the current row, so the row has to be chosen
                // before anything is typed. With two types ticked, row 0 is Development and row 1
                // Production.
                z->lbxSystems->setCurrentRow(i);
                QCOMPARE(z->lbxSystems->currentItem()->text(), types[i]);
                pickAppType(Child<QComboBox>(z, "cbxAppType"), QStringLiteral("PO74"));
                // Typed in lower case on purpose: the main window is later expected to show "DEV"
                // and "PRD", so the case has to be raised on the way.
                retype(Child<QLineEdit>(z, "ledtSID"), sids[i].toLower());
                retype(Child<QLineEdit>(z, "ledtHostName"), sids[i].toLower() + QStringLiteral(".host"));
                retype(Child<QLineEdit>(z, "ledtSystemNumber"), QStringLiteral("1"));
            }
            // The loop has left Production as the current row, so the number goes to that system
            // and Development keeps no engine.
            retype(z->ledtNbAAE, QStringLiteral("1"));   // Production gets one adapter engine
            QTest::mouseClick(z->bbtNext, Qt::LeftButton);
            QCOMPARE(z->PageControl->currentIndex(), int(wpNonCentralAAE));
            // What is typed for this row ends up as the first child of the second system, which
            // createThroughWizardAndPickInMainWindow() reads back as Systems[1].Child[0].
            z->lbxNonCentralAAE->setCurrentRow(2);
            pickAppType(Child<QComboBox>(z, "cbxNonCentAppType"), QStringLiteral("PO74"));
            retype(Child<QLineEdit>(z, "ledtNonCentSID"), QStringLiteral("AE1"));
            retype(Child<QLineEdit>(z, "ledtNonCentHostName"), QStringLiteral("ae1.host"));
            QTest::mouseClick(z->bbtNext, Qt::LeftButton);
            // The page between the engines and the name needs no input for this landscape.
            QTest::mouseClick(z->bbtNext, Qt::LeftButton);
            QCOMPARE(z->PageControl->currentIndex(), int(wpName));
            // The name page is the last one, so only OK leads on from here.
            QVERIFY(!z->bbtNext->isEnabled());
            QTest::keyClicks(z->ledtProfilName, QStringLiteral("Landscape A"));
            QTest::mouseClick(z->bbtOk, Qt::LeftButton);
        });
    }

    // A main window showing a profile of its own.
    std::unique_ptr<TfrmMain> mainWindow()
    {
        auto w = std::make_unique<TfrmMain>(nullptr, env->exeDir);
        w->show();   // its first show loads the last used profile: none
        tyProfil shown;
        shown.ProfilName = QStringLiteral("Shown in main");
        // No file belongs to this profile, so a main window that still shows it after the dialog
        // has closed cannot have reloaded it from the list. It is shown after show(), as the first
        // show picks a profile by itself and would take its place.
        w->Session()->ShowUnlisted(shown);
        return w;
    }
    // Runs act on the dialog that the main window's button opens, then closes the dialog.
    static void throughMainWindow(TfrmMain* w, std::function<void(TfrmManageProfiles*)> act)
    {
        WhenModal<TfrmManageProfiles>([act](TfrmManageProfiles* d) {
            act(d);
            QTest::mouseClick(button(d, "bbtClose"), Qt::LeftButton);
        });
        // The click returns only after the dialog has closed. The handler therefore has to be in
        // place before it, and callers can check the main window, or what act collected by
        // reference, right afterwards.
        QTest::mouseClick(Child<QPushButton>(w, "bbtManageProfiles"), Qt::LeftButton);
    }

private slots:
    // QtTest runs this before each test and each data row, so no row sees the files of another.
    void init()
    {
        env = std::make_unique<TTestEnv>();
        jws = env->commonDir + QStringLiteral("Javaws.lst");
        WriteLines(jws, {jre});
        store = std::make_unique<TProfileStore>(env->userDir, env->commonDir);
        QVERIFY(QDir().mkpath(sharedDir()));
    }
    // Runs after a failed test as well. The store goes first, while the folders it was made for
    // still exist.
    void cleanup()
    {
        store.reset();
        env.reset();
    }

    void listAndSelection()
    {
        auto d = dialog();
        QCOMPARE(profiles(d)->count(), 0);
        QVERIFY(!button(d, "bbtEdit")->isEnabled());
        QVERIFY(!button(d, "bbtDelete")->isEnabled());
        stored(QStringLiteral("Dev and test"));
        // A folder whose name ends like a profile file must not be listed as a profile.
        QVERIFY(QDir().mkpath(env->userDir + QStringLiteral("folder.prf")));
        d->RefreshProfileList();
        QCOMPARE(texts(profiles(d)), QStringList{"Dev_and_test"});
        profiles(d)->setFocus();
        QTest::keyClick(profiles(d), Qt::Key_Down);   // the list keys select as a click does
        QVERIFY(button(d, "bbtEdit")->isEnabled());
        QVERIFY(button(d, "bbtDelete")->isEnabled());
        // Refilling the list by hand drops the selection, and with it the right to edit. A shared
        // listing that arrives by itself keeps it, see sharedProfilesListedReadOnly().
        d->RefreshProfileList();
        QVERIFY(!button(d, "bbtEdit")->isEnabled());
    }

    // Enter on an entry edits it, and only that: the dialog's default button (New) stays put.
    void enterEditsOnce()
    {
        stored(QStringLiteral("Old"));
        auto d = dialog();
        d->show();
        profiles(d)->setFocus();
        QTest::keyClick(profiles(d), Qt::Key_Down);
        // Counts the wizards opened while it lives. If Enter also reached the default button, New
        // would open a second one, and Opened would be 2 instead of 1.
        TModalWatch<TfrmWizard> wizards([](TfrmWizard* z) {
            QCOMPARE(z->ledtProfilName->text(), QStringLiteral("Old"));
            QTest::mouseClick(z->bbtCancel, Qt::LeftButton);
        });
        QTest::keyClick(profiles(d), Qt::Key_Return);
        QCOMPARE(wizards.Opened, 1);
        QCOMPARE(QDir(env->userDir).entryList({"*.prf"}), QStringList{"Old.prf"});
    }

    void newThenCancelWritesNoFile()
    {
        auto d = dialog();
        cancelWizard();
        QTest::mouseClick(button(d, "bbtNew"), Qt::LeftButton);
        // Cancelling a new profile must leave no trace on disk, not even an empty file.
        QCOMPARE(QDir(env->userDir).entryList({"*.prf"}), QStringList());
    }

    void editThenCancelRewritesSameContent()
    {
        stored(QStringLiteral("Test 1"));
        const QString file = env->userDir + QStringLiteral("Test_1.prf");
        const QByteArray before = ReadAll(file);
        QVERIFY(before.contains("SID=DEV"));
        auto d = dialog();
        pick(profiles(d), QStringLiteral("Test_1"));
        cancelWizard();
        QTest::mouseClick(button(d, "bbtEdit"), Qt::LeftButton);
        // A save renews the date even when nothing else has changed, so only the rest of the file
        // has to be the same.
        QCOMPARE(withoutDate(ReadAll(file)), withoutDate(before));
        // The list is filled again once the wizard has closed, so nothing is selected any more.
        QVERIFY(!button(d, "bbtEdit")->isEnabled());
    }

    void editWithChangedNameLeavesTwoFiles()
    {
        stored(QStringLiteral("Old"));
        auto d = dialog();
        pick(profiles(d), QStringLiteral("Old"));
        renameInWizard(QStringLiteral("New name"));
        QTest::mouseClick(button(d, "bbtEdit"), Qt::LeftButton);
        QStringList names = texts(profiles(d));
        // The list follows the order of the folder, which the test must not depend on.
        names.sort();
        QCOMPARE(names, (QStringList{"New_name", "Old"}));
        tyProfil renamed;
        ReadProfil(renamed, env->userDir, QStringLiteral("New_name"));
        QCOMPARE(renamed.ProfilName, QStringLiteral("New name"));
        // The SID shows that the new file holds the edited profile and not an empty one. Old.prf
        // stays because the file name follows the profile name: saving under another name writes
        // another file.
        QCOMPARE(renamed.Systems[0].SID, QStringLiteral("DEV"));
    }

    void deleteRemovesFileAndFolder()
    {
        stored(QStringLiteral("Test 1"));
        const QString user = env->userDir;
        QVERIFY(QDir().mkpath(user + QStringLiteral("Test_1/DEV")));
        WriteLines(user + QStringLiteral("Test_1/DEV/repository.jnlp"), {"<jnlp/>"});
        // Differs from the profile's own folder Test_1 only in the space. Deletion has to go by
        // the file name, so this folder and its content must survive.
        QVERIFY(QDir().mkpath(user + QStringLiteral("Test 1")));
        WriteLines(user + QStringLiteral("Test 1/keep.txt"), {"keep"});
        auto d = dialog();
        pick(profiles(d), QStringLiteral("Test_1"));

        // No comes first to show that the question really decides: the file has to be there still.
        Dlg::PushAnswer(QMessageBox::No);
        QTest::mouseClick(button(d, "bbtDelete"), Qt::LeftButton);
        QVERIFY(QFile::exists(user + QStringLiteral("Test_1.prf")));
        const QList<Dlg::Shown> asked = Dlg::TakeShown();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, Dlg::Kind::Confirmation);
        QCOMPARE(asked.first().text, QStringLiteral("Delete profile \"Test_1\" ?"));

        Dlg::PushAnswer(QMessageBox::Yes);
        QTest::mouseClick(button(d, "bbtDelete"), Qt::LeftButton);
        QVERIFY(!QFile::exists(user + QStringLiteral("Test_1.prf")));
        QVERIFY(!QFileInfo::exists(user + QStringLiteral("Test_1")));
        QVERIFY(QFile::exists(user + QStringLiteral("Test 1/keep.txt")));
        QCOMPARE(profiles(d)->count(), 0);
    }

    void deleteNeverReachesTheUserFolder()
    {
        // "...prf" lists as "..": its folder would be the user folder's parent
        WriteLines(env->userDir + QStringLiteral("...prf"), {"[DODE]"});
        // Had the folder named ".." been deleted with its content, the user folder would have gone
        // with it. This second profile would then be missing below, while the odd file itself may
        // be deleted.
        stored(QStringLiteral("Keep"));
        auto d = dialog();
        pick(profiles(d), QStringLiteral(".."));
        Dlg::PushAnswer(QMessageBox::Yes);
        QTest::mouseClick(button(d, "bbtDelete"), Qt::LeftButton);
        QVERIFY(!QFile::exists(env->userDir + QStringLiteral("...prf")));
        QVERIFY(QFile::exists(env->userDir + QStringLiteral("Keep.prf")));
    }

    void deleteFailureIsShown()
    {
        stored(QStringLiteral("Gone"));
        auto d = dialog();
        pick(profiles(d), QStringLiteral("Gone"));
        // behind the dialog's back the file has become a folder, which cannot be deleted as a file
        QVERIFY(QFile::remove(env->userDir + QStringLiteral("Gone.prf")));
        QVERIFY(QDir().mkpath(env->userDir + QStringLiteral("Gone.prf")));
        Dlg::PushAnswer(QMessageBox::Yes);
        QTest::mouseClick(button(d, "bbtDelete"), Qt::LeftButton);
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        // First the question, then the error.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().kind, Dlg::Kind::Error);
        QCOMPARE(shown.last().text, QStringLiteral("Unable to delete ") + env->userDir + QStringLiteral("Gone.prf"));
        // The list is filled again even after a failed deletion, and a folder named Gone.prf does
        // not count as a profile.
        QCOMPARE(profiles(d)->count(), 0);
    }

    void saveFailureIsShown()
    {
        stored(QStringLiteral("Old"));
        QVERIFY(QDir().mkpath(env->userDir + QStringLiteral("New_name.prf")));   // no file can take its place
        auto d = dialog();
        pick(profiles(d), QStringLiteral("Old"));
        renameInWizard(QStringLiteral("New name"));
        QTest::mouseClick(button(d, "bbtEdit"), Qt::LeftButton);
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, Dlg::Kind::Error);
        QCOMPARE(shown.first().text, QStringLiteral("Unable to write to ") + env->userDir + QStringLiteral("New_name.prf"));
        // The failed save adds nothing: the folder in the way is not listed, and the old profile
        // is still there under its old name.
        QCOMPARE(texts(profiles(d)), QStringList{"Old"});
    }

    void mainWindowKeepsItsProfile_data()
    {
        QTest::addColumn<bool>("edit");           // else New
        QTest::addColumn<QString>("newName");     // empty: the wizard is cancelled
        QTest::addColumn<QStringList>("listed");  // the main window's profiles afterwards
        QTest::newRow("new, cancelled") << false << "" << QStringList{"Old"};
        QTest::newRow("edit, cancelled") << true << "" << QStringList{"Old"};
        // The expected names are in sorted order, as the test sorts what it reads from the main
        // window.
        QTest::newRow("edit under a new name") << true << "New name" << QStringList{"New_name", "Old"};
    }
    void mainWindowKeepsItsProfile()
    {
        QFETCH(bool, edit);
        QFETCH(QString, newName);
        QFETCH(QStringList, listed);
        stored(QStringLiteral("Old"));
        auto w = mainWindow();
        throughMainWindow(w.get(), [edit, newName](TfrmManageProfiles* d) {
            // Prepared before the click on New or Edit, which blocks until the wizard is closed.
            // Here two modal windows are nested: the wizard opens above the dialog, which in turn
            // was opened by the main window.
            if (newName.isEmpty())
                cancelWizard();
            else
                renameInWizard(newName);
            if (edit)
                pick(profiles(d), QStringLiteral("Old"));
            QTest::mouseClick(edit ? button(d, "bbtEdit") : button(d, "bbtNew"), Qt::LeftButton);
        });
        // Whatever happened in the dialog, the main window stays on its profile; only its list of
        // names is brought up to date.
        QCOMPARE(w->Session()->Profile().ProfilName, QStringLiteral("Shown in main"));
        QStringList names = texts(Child<QComboBox>(w.get(), "cbxProfil"));
        names.sort();
        QCOMPARE(names, listed);
    }

    void createThroughWizardAndPickInMainWindow()
    {
        auto w = mainWindow();
        throughMainWindow(w.get(), [](TfrmManageProfiles* d) {
            createInWizard();
            QTest::mouseClick(button(d, "bbtNew"), Qt::LeftButton);
            QCOMPARE(texts(profiles(d)), QStringList{"Landscape_A"});
        });
        QCOMPARE(w->Session()->Profile().ProfilName, QStringLiteral("Shown in main"));

        // the main window's list was refreshed when the dialog closed
        auto* cbxProfil = Child<QComboBox>(w.get(), "cbxProfil");
        const int index = cbxProfil->findText(QStringLiteral("Landscape_A"));
        QVERIFY(index >= 0);
        cbxProfil->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand to make the main window load the profile.
        emit cbxProfil->activated(index);
        QCOMPARE(w->Session()->Profile().ProfilName, QStringLiteral("Landscape A"));
        QCOMPARE(w->Session()->Profile().JavaWebStart, jre);
        QCOMPARE(w->Session()->Profile().Systems[1].Child[0].SID, QStringLiteral("AE1"));

        // Unlike Child(), this returns null for a missing button instead of ending the run. That
        // is needed for the last check, as the button of an engine that was never shown may not
        // exist.
        auto button = [&w](const char* name) { return w->findChild<QToolButton*>(QLatin1String(name)); };
        QVERIFY(button("sbtSID001"));
        QVERIFY(button("sbtSID001")->isVisible());
        QCOMPARE(button("sbtSID001")->text(), QStringLiteral("DEV"));
        QVERIFY(button("sbtSID002")->isVisible());
        QCOMPARE(button("sbtSID002")->text(), QStringLiteral("PRD"));
        // The first digit is the system an engine belongs to: 201 is the first engine of system 2,
        // Production, while 001 and 002 are the systems themselves. 101 would be an engine of
        // Development, which has none.
        QVERIFY(button("sbtSID201")->isVisible());
        QCOMPARE(button("sbtSID201")->text(), QStringLiteral("AE1"));
        QVERIFY(!button("sbtSID003")->isVisible());
        QVERIFY(!button("sbtSID101") || !button("sbtSID101")->isVisible());   // an engine's button is made when shown
    }

    // Shared profiles follow the own ones, marked; the one an own profile of the same file name
    // hides is not listed. They can be edited (as copies) but not deleted.
    void sharedProfilesListedReadOnly()
    {
        stored(QStringLiteral("Old"));
        // Has the same file name as the own profile above, so it has to stay hidden: "Old" may
        // appear once, without the mark.
        stored(QStringLiteral("Old"), QStringLiteral("SHR"), sharedDir());
        stored(QStringLiteral("Team"), QStringLiteral("TEA"), sharedDir());
        auto shared = listing();
        auto d = dialog(shared.get());
        auto sortedTexts = [&d] {   // own first, then shared; each part in folder order
            QStringList all = texts(profiles(d));
            // There is one own profile, at index 0. Sorting starts after it, so an own profile
            // that did not come first would still fail the comparison.
            std::sort(all.begin() + 1, all.end());
            return all;
        };
        QCOMPARE(sortedTexts(), (QStringList{"Old", "Team — shared"}));
        pick(profiles(d), QStringLiteral("Team — shared"));
        QVERIFY(button(d, "bbtEdit")->isEnabled());
        QVERIFY(!button(d, "bbtDelete")->isEnabled());
        pick(profiles(d), QStringLiteral("Old"));
        QVERIFY(button(d, "bbtEdit")->isEnabled());
        QVERIFY(button(d, "bbtDelete")->isEnabled());

        // A listing that arrives while the dialog is open keeps the selection.
        stored(QStringLiteral("Zulu"), QStringLiteral("ZUL"), sharedDir());
        // Nothing here asks for a refresh: the listing has to notice the new file and the open
        // dialog has to follow it, hence the repeated comparison.
        QTRY_COMPARE(sortedTexts(), (QStringList{"Old", "Team — shared", "Zulu — shared"}));
        QCOMPARE(profiles(d)->currentItem()->text(), QStringLiteral("Old"));
        QVERIFY(button(d, "bbtDelete")->isEnabled());

        // Without a listing, as before: own profiles only.
        auto own = dialog();
        QCOMPARE(texts(profiles(own)), QStringList{"Old"});
    }

    void editSharedCopiesIt_data()
    {
        QTest::addColumn<int>("choice");       // to "Copy to my profiles" (0) or Cancel (1)
        QTest::addColumn<QString>("newName");  // in the wizard; empty: cancelled
        QTest::addColumn<QStringList>("own");  // own profile files afterwards
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("declined") << 1 << "" << QStringList{} << QStringList{"Team — shared"};
        // The copy is saved before the wizard opens, so cancelling the wizard leaves it in place.
        // It then hides the shared profile of the same file name, and the list shows "Team"
        // without the mark.
        QTest::newRow("copied, wizard cancelled") << 0 << "" << QStringList{"Team.prf"} << QStringList{"Team"};
        // Renaming in the wizard works as for an own profile: the first copy stays and a second
        // file appears under the new name.
        QTest::newRow("copied, renamed in the wizard")
            << 0 << "Team mine" << QStringList{"Team.prf", "Team_mine.prf"} << QStringList{"Team", "Team_mine"};
    }
    void editSharedCopiesIt()
    {
        QFETCH(int, choice);
        QFETCH(QString, newName);
        QFETCH(QStringList, own);
        QFETCH(QStringList, listed);
        stored(QStringLiteral("Team"), QStringLiteral("TEA"), sharedDir());
        const QString sharedFile = sharedDir() + QStringLiteral("Team.prf");
        const QByteArray before = ReadAll(sharedFile);
        auto shared = listing();
        auto d = dialog(shared.get());
        pick(profiles(d), QStringLiteral("Team — shared"));

        Dlg::PushChoice(choice);
        // Watches while this test runs, so that it also sees a wizard that should not open.
        TModalWatch<TfrmWizard> wizard([newName](TfrmWizard* z) {
            // The wizard gets the name of the profile, without the mark that the list adds.
            QCOMPARE(z->ledtProfilName->text(), QStringLiteral("Team"));
            if (newName.isEmpty()) {
                QTest::mouseClick(z->bbtCancel, Qt::LeftButton);
                return;
            }
            retype(z->ledtProfilName, newName);
            QTest::mouseClick(z->bbtOk, Qt::LeftButton);
        });
        QTest::mouseClick(button(d, "bbtEdit"), Qt::LeftButton);
        const QList<Dlg::Shown> asked = Dlg::TakeShown();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Dlg::Kind::Confirmation);
        QCOMPARE(asked[0].text, QStringLiteral("Team is a shared profile and cannot be changed here. Copy it to your "
                                               "profiles and edit the copy?"));
        // Choice 1 declines, and then no wizard may open at all.
        QCOMPARE(wizard.Opened, choice == 0 ? 1 : 0);

        QStringList files = QDir(env->userDir).entryList({"*.prf"});
        QCOMPARE(files, own);
        for (const QString& file : files) {
            tyProfil copy;
            // Takes off ".prf": "Team_mine.prf" is read as "Team_mine".
            ReadProfil(copy, env->userDir, file.chopped(4));
            QCOMPARE(copy.Systems[0].SID, QStringLiteral("TEA"));
            // The copy must know its own file in the user folder. If it still pointed to the
            // shared one, a later save could go there.
            QCOMPARE(copy.ProfilFile, env->userDir + file);
        }
        QCOMPARE(ReadAll(sharedFile), before);   // the shared file is never written
        QStringList shown = texts(profiles(d));
        shown.sort();
        QCOMPARE(shown, listed);
    }

    // An own profile of the name appeared since the list was filled: the copy would overwrite it.
    void copyRefusedOverOwnProfile()
    {
        stored(QStringLiteral("Team"), QStringLiteral("TEA"), sharedDir());
        auto shared = listing();
        auto d = dialog(shared.get());
        // Saved after the dialog has filled its list, which therefore still offers the shared
        // "Team". The check for an own profile has to be made at the moment of copying, not taken
        // from the list.
        stored(QStringLiteral("Team"), QStringLiteral("MIN"));
        pick(profiles(d), QStringLiteral("Team — shared"));
        Dlg::PushChoice(0);
        QTest::mouseClick(button(d, "bbtEdit"), Qt::LeftButton);
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        // The question is asked first, and the refusal follows once copying was chosen.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, Dlg::Kind::Error);
        QCOMPARE(shown[1].text, QStringLiteral("You have a profile \"Team\" already."));
        // MIN, not TEA: the own profile was not overwritten.
        QCOMPARE(store->Read(QStringLiteral("Team")).Systems[0].SID, QStringLiteral("MIN"));
        // The list has caught up, and the own profile now hides the shared one.
        QCOMPARE(texts(profiles(d)), QStringList{"Team"});
    }

    void mainWindowListsSharedProfiles()
    {
        stored(QStringLiteral("Team"), QStringLiteral("TEA"), sharedDir());
        auto w = mainWindow();
        // The shared folder is listed in the background after the window is shown, so opening the
        // dialog at once could find no shared profiles yet.
        QTRY_VERIFY(w->Session()->Shared()->HasListing());
        QStringList seen;
        throughMainWindow(w.get(), [&seen](TfrmManageProfiles* d) { seen = texts(profiles(d)); });
        QCOMPARE(seen, QStringList{"Team — shared"});
        QCOMPARE(texts(Child<QComboBox>(w.get(), "cbxProfil")), QStringList{"Team — shared"});
    }

    // First start: no profile. The Main page says so and offers the wizard; the profile made
    // there is saved and picked at once, and the offer goes.
    void createFromTheEmptyMainPage()
    {
        TfrmMain w(nullptr, env->exeDir);
        w.show();
        QWidget* panel = Child<QWidget>(&w, "pnlNoProfile");
        QVERIFY(panel->isVisible());
        QVERIFY(Ctl<QWidget>(w, "tshMain")->isAncestorOf(panel));
        // Laid out when shown: the whole wrapped text, and under it the button, inside the panel.
        auto* text = Child<QLabel>(&w, "lblNoProfile");
        auto* create = Child<QPushButton>(&w, "bbtCreateProfile");
        // A wrapped label needs more height the narrower it is, so its height is compared with
        // what the text takes at the label's actual width.
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
        QVERIFY(text->height() > text->fontMetrics().height());   // two lines at the panel's width
        QVERIFY(create->y() > text->geometry().bottom());
        // True only if the button is at least as large as its size hint both ways: at 90 x 30 with
        // a hint of 100 x 20, expandedTo() gives 100 x 30, which differs from the size.
        QVERIFY(create->size().expandedTo(create->sizeHint()) == create->size());
        QVERIFY(panel->rect().contains(text->geometry()) && panel->rect().contains(create->geometry()));

        cancelWizard();
        QTest::mouseClick(Child<QPushButton>(&w, "bbtCreateProfile"), Qt::LeftButton);
        QCOMPARE(QDir(env->userDir).entryList({"*.prf"}), QStringList());
        // A cancelled wizard leaves the user without a profile, so the offer has to stay.
        QVERIFY(panel->isVisible());

        createInWizard();
        QTest::mouseClick(Child<QPushButton>(&w, "bbtCreateProfile"), Qt::LeftButton);
        QCOMPARE(QDir(env->userDir).entryList({"*.prf"}), QStringList{"Landscape_A.prf"});
        QVERIFY(!panel->isVisible());
        QCOMPARE(Ctl<QComboBox>(w, "cbxProfil")->currentText(), QStringLiteral("Landscape_A"));
        QCOMPARE(w.Session()->Profile().ProfilName, QStringLiteral("Landscape A"));
        // The settings keep the name as listed, which is that of the file, while the profile
        // itself keeps "Landscape A" with the space.
        QCOMPARE(SettingsOf(w).LastProfil(), QStringLiteral("Landscape_A"));
        QVERIFY(Child<QToolButton>(&w, "sbtSID001")->isVisible());
    }
};

// These tests show widgets, so they need a full QApplication, which the variant without a GUI does
// not create.
QTEST_MAIN(TestManageProfiles)
#include "tst_manageprofiles.moc"
