// SPDX-License-Identifier: GPL-3.0-or-later
// The manage-profiles dialog over a real main window, and a profile made through the wizard
// and then picked in the main window.
#include "ProfilesTest.h"
#include "TestEnv.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/ProfileFile.h"
#include "model/ProfileStore.h"
#include "model/WizardRules.h"
#include "profiles/uManageProfiles.h"
#include "profiles/uWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
const QString jre = QStringLiteral("/usr/bin/javaws");

// The profile file without its save date, which every save refreshes.
QByteArray withoutDate(QByteArray data)
{
    const int at = data.indexOf("\nDate=");
    if (at >= 0)
        data.remove(at + 1, data.indexOf('\n', at + 1) - at);
    return data;
}

void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
}  // namespace

class TestManageProfiles : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestEnv> env;
    std::unique_ptr<TfrmMain> w;
    std::unique_ptr<TProfileStore> store;

    tyProfil stored(const QString& name)
    {
        tyProfil p;
        p.ProfilName = name;
        p.JavaWebStart = jre;
        p.LandscapeType.DEV = true;
        AssignSlots(p);
        Identify(p.Systems[0], QStringLiteral("DEV"));
        QString error;
        if (!SaveProfil(p, env->userDir, &error))
            qWarning("%s", qPrintable(error));
        return p;
    }
    // The main window shows a profile of that name, which managing profiles must leave alone.
    void ShowInMain(const QString& name)
    {
        tyProfil shown = w->Profil();
        shown.ProfilName = name;
        w->ShowProfil(shown);
    }
    std::unique_ptr<TfrmManageProfiles> dialog()
    {
        auto d = std::make_unique<TfrmManageProfiles>(w.get(), *store, w->Folders().jws_list_file);
        d->RefreshProfileList();
        return d;
    }
    static void cancelWizard()
    {
        WhenModal<TfrmWizard>([](TfrmWizard* z) { QTest::mouseClick(z->bbtCancel, Qt::LeftButton); });
    }

private slots:
    void init()
    {
        env = std::make_unique<TTestEnv>();
        WriteLines(env->commonDir + QStringLiteral("Javaws.lst"), {jre});
        w = std::make_unique<TfrmMain>(nullptr, env->exeDir);
        store = std::make_unique<TProfileStore>(env->userDir, env->commonDir);
        ShowInMain(QStringLiteral("Shown in main"));
    }
    void cleanup()
    {
        w.reset();
        env.reset();
    }

    void listAndSelection()
    {
        auto d = dialog();
        QCOMPARE(d->lbxProfile->count(), 0);
        QVERIFY(!d->bbtEdit->isEnabled());
        QVERIFY(!d->bbtDelete->isEnabled());
        stored(QStringLiteral("Dev and test"));
        QVERIFY(QDir().mkpath(env->userDir + QStringLiteral("folder.prf")));
        d->RefreshProfileList();
        QCOMPARE(texts(d->lbxProfile), QStringList{"Dev_and_test"});
        d->lbxProfile->setFocus();
        QTest::keyClick(d->lbxProfile, Qt::Key_Down);   // the list keys select as a click does
        QVERIFY(d->bbtEdit->isEnabled());
        QVERIFY(d->bbtDelete->isEnabled());
        d->RefreshProfileList();
        QVERIFY(!d->bbtEdit->isEnabled());
    }

    void newThenCancelWritesNoFile()
    {
        auto d = dialog();
        cancelWizard();
        QTest::mouseClick(d->bbtNew, Qt::LeftButton);
        QCOMPARE(QDir(env->userDir).entryList({"*.prf"}), QStringList());
        QCOMPARE(w->Profil().ProfilName, QStringLiteral("Shown in main"));
    }

    void editThenCancelRewritesSameContent()
    {
        stored(QStringLiteral("Test 1"));
        const QString file = env->userDir + QStringLiteral("Test_1.prf");
        const QByteArray before = ReadAll(file);
        QVERIFY(before.contains("SID=DEV"));
        auto d = dialog();
        pick(d->lbxProfile, QStringLiteral("Test_1"));
        cancelWizard();
        QTest::mouseClick(d->bbtEdit, Qt::LeftButton);
        QCOMPARE(withoutDate(ReadAll(file)), withoutDate(before));
        QCOMPARE(w->Profil().ProfilName, QStringLiteral("Shown in main"));
        QVERIFY(!d->bbtEdit->isEnabled());
    }

    void editWithChangedNameLeavesTwoFiles()
    {
        stored(QStringLiteral("Old"));
        auto d = dialog();
        pick(d->lbxProfile, QStringLiteral("Old"));
        WhenModal<TfrmWizard>([](TfrmWizard* z) {
            QVERIFY(!z->bbtOk->isHidden());
            retype(z->ledtProfilName, QStringLiteral("New name"));
            QTest::mouseClick(z->bbtOk, Qt::LeftButton);
        });
        QTest::mouseClick(d->bbtEdit, Qt::LeftButton);
        QStringList names = texts(d->lbxProfile);
        names.sort();
        QCOMPARE(names, (QStringList{"New_name", "Old"}));
        tyProfil renamed;
        ReadProfil(renamed, env->userDir, QStringLiteral("New_name"));
        QCOMPARE(renamed.ProfilName, QStringLiteral("New name"));
        QCOMPARE(renamed.Systems[0].SID, QStringLiteral("DEV"));
        QCOMPARE(w->Profil().ProfilName, QStringLiteral("Shown in main"));
    }

    void deleteRemovesFileAndFolder()
    {
        stored(QStringLiteral("Test 1"));
        const QString user = env->userDir;
        QVERIFY(QDir().mkpath(user + QStringLiteral("Test_1/DEV")));
        WriteLines(user + QStringLiteral("Test_1/DEV/repository.jnlp"), {"<jnlp/>"});
        QVERIFY(QDir().mkpath(user + QStringLiteral("Test 1")));
        WriteLines(user + QStringLiteral("Test 1/keep.txt"), {"keep"});
        auto d = dialog();
        pick(d->lbxProfile, QStringLiteral("Test_1"));

        Dlg::PushAnswer(QMessageBox::No);
        QTest::mouseClick(d->bbtDelete, Qt::LeftButton);
        QVERIFY(QFile::exists(user + QStringLiteral("Test_1.prf")));
        const QList<Dlg::Shown> asked = Dlg::TakeShown();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, Dlg::Kind::Confirmation);
        QCOMPARE(asked.first().text, QStringLiteral("Delete profile \"Test_1\" ?"));

        Dlg::PushAnswer(QMessageBox::Yes);
        QTest::mouseClick(d->bbtDelete, Qt::LeftButton);
        QVERIFY(!QFile::exists(user + QStringLiteral("Test_1.prf")));
        QVERIFY(!QFileInfo::exists(user + QStringLiteral("Test_1")));
        QVERIFY(QFile::exists(user + QStringLiteral("Test 1/keep.txt")));
        QCOMPARE(d->lbxProfile->count(), 0);
    }

    void deleteNeverReachesTheUserFolder()
    {
        // "...prf" lists as "..": its folder would be the user folder's parent
        WriteLines(env->userDir + QStringLiteral("...prf"), {"[DODE]"});
        stored(QStringLiteral("Keep"));
        auto d = dialog();
        pick(d->lbxProfile, QStringLiteral(".."));
        Dlg::PushAnswer(QMessageBox::Yes);
        QTest::mouseClick(d->bbtDelete, Qt::LeftButton);
        QVERIFY(!QFile::exists(env->userDir + QStringLiteral("...prf")));
        QVERIFY(QFile::exists(env->userDir + QStringLiteral("Keep.prf")));
    }

    void createThroughWizardAndPickInMainWindow()
    {
        w->show();   // its first show loads the last used profile: none
        ShowInMain(QStringLiteral("Shown in main"));
        auto d = dialog();
        WhenModal<TfrmWizard>([](TfrmWizard* z) {
            auto tick = [z](const char* name) { z->findChild<QCheckBox*>(QLatin1String(name))->click(); };
            tick("chkDEV");
            tick("chkPRD");
            tick("chkNonCentralAAE");
            z->cbxJWS->setCurrentIndex(0);
            QTest::mouseClick(z->bbtNext, Qt::LeftButton);
            const QStringList sids{"DEV", "PRD"};
            const QStringList types{"Development", "Production"};
            for (int i = 0; i < 2; ++i) {
                z->lbxSystems->setCurrentRow(i);
                QCOMPARE(z->lbxSystems->currentItem()->text(), types[i]);
                pickAppType(z->cbxAppType, QStringLiteral("PO74"));
                retype(z->ledtSID, sids[i].toLower());
                retype(z->ledtHostName, sids[i].toLower() + QStringLiteral(".host"));
                retype(z->ledtSystemNumber, QStringLiteral("1"));
            }
            retype(z->ledtNbAAE, QStringLiteral("1"));   // Production gets one adapter engine
            QTest::mouseClick(z->bbtNext, Qt::LeftButton);
            QCOMPARE(z->PageControl->currentIndex(), int(wpNonCentralAAE));
            z->lbxNonCentralAAE->setCurrentRow(2);
            pickAppType(z->cbxNonCentAppType, QStringLiteral("PO74"));
            retype(z->ledtNonCentSID, QStringLiteral("AE1"));
            retype(z->ledtNonCentHostName, QStringLiteral("ae1.host"));
            QTest::mouseClick(z->bbtNext, Qt::LeftButton);
            QTest::mouseClick(z->bbtNext, Qt::LeftButton);
            QCOMPARE(z->PageControl->currentIndex(), int(wpName));
            QVERIFY(!z->bbtNext->isEnabled());
            QTest::keyClicks(z->ledtProfilName, QStringLiteral("Landscape A"));
            QTest::mouseClick(z->bbtOk, Qt::LeftButton);
        });
        QTest::mouseClick(d->bbtNew, Qt::LeftButton);
        QCOMPARE(texts(d->lbxProfile), QStringList{"Landscape_A"});
        QCOMPARE(w->Profil().ProfilName, QStringLiteral("Shown in main"));
        d.reset();

        w->FillProfilList();
        const int index = w->cbxProfil()->findText(QStringLiteral("Landscape_A"));
        QVERIFY(index >= 0);
        w->cbxProfil()->setCurrentIndex(index);
        emit w->cbxProfil()->activated(index);
        QCOMPARE(w->Profil().ProfilName, QStringLiteral("Landscape A"));
        QCOMPARE(w->Profil().JavaWebStart, jre);
        QCOMPARE(w->Profil().Systems[1].Child[0].SID, QStringLiteral("AE1"));

        auto button = [this](const char* name) { return w->findChild<QToolButton*>(QLatin1String(name)); };
        QVERIFY(button("sbtSID001"));
        QVERIFY(button("sbtSID001")->isVisible());
        QCOMPARE(button("sbtSID001")->text(), QStringLiteral("DEV"));
        QVERIFY(button("sbtSID002")->isVisible());
        QCOMPARE(button("sbtSID002")->text(), QStringLiteral("PRD"));
        QVERIFY(button("sbtSID201")->isVisible());
        QCOMPARE(button("sbtSID201")->text(), QStringLiteral("AE1"));
        QVERIFY(!button("sbtSID003")->isVisible());
        QVERIFY(!button("sbtSID101")->isVisible());
    }
};

QTEST_MAIN(TestManageProfiles)
#include "tst_manageprofiles.moc"
