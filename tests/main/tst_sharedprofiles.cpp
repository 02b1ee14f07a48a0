// SPDX-License-Identifier: GPL-3.0-or-later
// The team's shared profiles in the main window: listed after the user's own and marked, picked
// like them, followed when their file changes or goes, the folder's failures in the status line
// and never as a message, a folder whose reads hang that leaves the window responsive, the last
// profile of a run when it is a shared one, and the publication of an own profile.
#include "TestProfiles.h"
#include "model/ProfileSession.h"
#include "FrameParts.h"
#include "ModalDialog.h"
#include "TestEnv.h"
#include "EventLoop.h"
#include "TestFiles.h"
#include "BlockingSharedFile.h"

#include "main/TQuickOpenPalette.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/ProfileFile.h"
#include "model/Settings.h"
#include "model/SharedProfiles.h"
#include "launch/OpenRequest.h"
#include "web/WebTest.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Saves a profile named name with one development system sid into folder; returns its file.
QString Save(const QString& folder, const QString& name, const QString& sid)
{
    return SaveTestProfile(OneSystemProfile(name, sid), folder);
}

QStringList Lines(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

// The whole text of the status line (the label shows it shortened to its width).
QString Status(const TfrmMain& w) { return Ctl<QLabel>(w, "lblStatus")->toolTip(); }

// Picks the line showing text in cbxProfil, as the user does.
void Pick(TfrmMain& w, const QString& text)
{
    const int index = Ctl<QComboBox>(w, "cbxProfil")->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    Ctl<QComboBox>(w, "cbxProfil")->setCurrentIndex(index);
    emit Ctl<QComboBox>(w, "cbxProfil")->activated(index);
}

bool SetModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

bool AnyToolBoxVisible(const TfrmMain& w)
{
    // The boxes are built when a system's tools are first shown: one not built is not shown.
    for (const char* name : {"gbxPO74", "gbxPI71", "gbxPI70", "gbxSLD", "gbxTOOLS"})
        if (const auto* box = w.findChild<QGroupBox*>(QLatin1String(name)); box && box->isVisible())
            return true;
    return false;
}

// The messages shown from now until one is, or a few seconds have passed.
QList<Dlg::Shown> WaitShown()
{
    QList<Dlg::Shown> shown;
    const bool any = QTest::qWaitFor([&shown] {
        shown += Dlg::TakeShown();
        return !shown.isEmpty();
    });
    Q_UNUSED(any);   // the caller checks what came
    return shown;
}

}  // namespace

class TstSharedProfilesWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestEnv> env;
    QString shared;   // the default shared profile folder, Profiles in the shared folder

    std::unique_ptr<TfrmMain> Window()
    {
        auto w = std::make_unique<TfrmMain>(nullptr, env->exeDir);
        w->show();
        return w;
    }
    // A window whose first listing of the shared folder has arrived.
    std::unique_ptr<TfrmMain> ListedWindow()
    {
        auto w = Window();
        if (!QTest::qWaitFor([&w] { return w->Session()->Shared()->HasListing(); }))
            qWarning("the shared folder was not listed");
        return w;
    }
    TSettings Settings() const { return TSettings(SettingsFileName(env->userDir)); }

private slots:
    void init()
    {
        env = std::make_unique<TTestEnv>();
        shared = env->commonDir + QStringLiteral("Profiles/");
        QVERIFY(QDir().mkpath(shared));
    }
    void cleanup() { env.reset(); }

    void ownThenSharedInTheList()
    {
        Save(env->userDir, QStringLiteral("Alpha"), QStringLiteral("ALP"));
        Save(env->userDir, QStringLiteral("Customer 1"), QStringLiteral("OWN"));
        Save(shared, QStringLiteral("Customer 1"), QStringLiteral("SHR"));
        Save(shared, QStringLiteral("Beta"), QStringLiteral("BET"));
        auto w = ListedWindow();
        QStringList lines = Lines(Ctl<QComboBox>(*w, "cbxProfil"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last(), QStringLiteral("Beta — shared"));
        lines.removeLast();
        lines.sort();
        QCOMPARE(lines, (QStringList{"Alpha", "Customer_1"}));   // the own one hides the shared one
        QCOMPARE(Ctl<QComboBox>(*w, "cbxProfil")->currentIndex(), -1);
        QVERIFY(!Ctl<QWidget>(*w, "pnlNoProfile")->isVisible());
        QVERIFY(Dlg::TakeShown().isEmpty());

        Pick(*w, QStringLiteral("Customer_1"));
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("OWN"));
        QCOMPARE(w->Session()->Entry(), (tyProfileEntry{QStringLiteral("Customer_1"), tyProfileKind::Own}));
        QVERIFY(Ctl<QAction>(*w, "mnuPublishProfile")->isEnabled());

        // The list the other parts of the program get is the same.
        QList<tyProfileEntry> entries = w->Session()->Entries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.last(), (tyProfileEntry{QStringLiteral("Beta"), tyProfileKind::Shared}));
    }

    void sharedOnlyNeedsNoFirstProfile()
    {
        Save(shared, QStringLiteral("Beta"), QStringLiteral("BET"));
        auto w = Window();
        QTRY_COMPARE(Lines(Ctl<QComboBox>(*w, "cbxProfil")), QStringList{"Beta — shared"});
        QVERIFY(!Ctl<QWidget>(*w, "pnlNoProfile")->isVisible());
    }

    // A shared profile picked is shown like an own one; a change of its file is shown at once
    // while no web tab is open; its removal leaves it shown.
    void pickedSharedFollowsItsFile()
    {
        const QString file = Save(shared, QStringLiteral("Beta"), QStringLiteral("BE1"));
        auto w = ListedWindow();
        Pick(*w, QStringLiteral("Beta — shared"));
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("BE1"));
        QCOMPARE(w->Session()->Profile().ProfilFile, file);
        QCOMPARE(w->Session()->Entry(), (tyProfileEntry{QStringLiteral("Beta"), tyProfileKind::Shared}));
        QCOMPARE(Settings().LastProfil(), QStringLiteral("Beta"));
        QCOMPARE(Ctl<QComboBox>(*w, "cbxProfil")->toolTip(), QStringLiteral("Beta — shared, read-only: ") + file);
        QVERIFY(Ctl<QToolButton>(*w, "sbtSID001")->isVisible());
        QVERIFY(!Ctl<QAction>(*w, "mnuPublishProfile")->isEnabled());   // only own profiles are published
        QVERIFY(Dlg::TakeShown().isEmpty());

        Save(shared, QStringLiteral("Beta"), QStringLiteral("BE2"));
        QTRY_COMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("BE2"));
        QCOMPARE(Status(*w), QStringLiteral("The shared profile Beta changed and was read again."));
        QCOMPARE(Ctl<QComboBox>(*w, "cbxProfil")->currentText(), QStringLiteral("Beta — shared"));

        QVERIFY(QFile::remove(file));
        QTRY_COMPARE(Lines(Ctl<QComboBox>(*w, "cbxProfil")), QStringList());
        QCOMPARE(Ctl<QComboBox>(*w, "cbxProfil")->currentIndex(), -1);
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("BE2"));
        QCOMPARE(Status(*w), QStringLiteral("The shared profile Beta was removed from the shared folder; it stays shown "
                                            "until another profile is picked."));
        QVERIFY(Dlg::TakeShown().isEmpty());

        // Next run: the last profile is gone, nothing is shown.
        w.reset();
        auto again = ListedWindow();
        QCOMPARE(Ctl<QComboBox>(*again, "cbxProfil")->currentIndex(), -1);
        QCOMPARE(again->Session()->Profile(), tyProfil());
    }

    // While a web tab is open the profile under it stays; the change is read at the next pick.
    void changeWhileWebTabOpen()
    {
        TPageServer server;
        server.SetPage("/page", "<html><body>tool</body></html>");
        Save(shared, QStringLiteral("Beta"), QStringLiteral("BE1"));
        auto w = ListedWindow();
        Pick(*w, QStringLiteral("Beta — shared"));
        tyWebTool tool;
        tool.ID = 1012;
        tool.Tool.Name = QStringLiteral("BE1: Tool");
        tool.Tool.URL = server.Url(QStringLiteral("/page"));
        w->WebToolTabs()->OpenToolWeb(tool);
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);
        QVERIFY(!Ctl<QComboBox>(*w, "cbxProfil")->isEnabled());

        Save(shared, QStringLiteral("Beta"), QStringLiteral("BE2"));
        QTRY_COMPARE(Status(*w), QStringLiteral("The shared profile Beta changed; it is read again when it is next picked."));
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("BE1"));

        w->WebToolTabs()->CloseToolWeb(w->WebToolTabs()->NbWebBrowser());
        QTRY_VERIFY(Ctl<QComboBox>(*w, "cbxProfil")->isEnabled());
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("BE1"));
        Pick(*w, QStringLiteral("Beta — shared"));
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("BE2"));
        QVERIFY(Dlg::TakeShown().isEmpty());
    }

    // "LastProfil" naming a shared profile: picked once the folder has been read, in any letter
    // case, with no tool box shown, as for an own one.
    void lastProfileIsShared()
    {
        Save(shared, QStringLiteral("Beta"), QStringLiteral("BET"));
        Save(env->userDir, QStringLiteral("Alpha"), QStringLiteral("ALP"));
        QVERIFY(Settings().SetLastProfil(QStringLiteral("BETA")));
        auto w = Window();
        QTRY_COMPARE(Ctl<QComboBox>(*w, "cbxProfil")->currentText(), QStringLiteral("Beta — shared"));
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("BET"));
        QVERIFY(Ctl<QToolButton>(*w, "sbtSID001")->isVisible());
        QVERIFY(!AnyToolBoxVisible(*w));
        QCOMPARE(Settings().LastProfil(), QStringLiteral("BETA"));
    }

    void folderFailures_data()
    {
        QTest::addColumn<QString>("setting");   // empty: the default folder
        QTest::addColumn<QString>("fault");     // "missing", "file", "unreadable"
        QTest::addColumn<QString>("text");      // %1: the folder
        QTest::newRow("set, missing") << "team" << "missing" << "The shared profile folder does not exist: %1";
        QTest::newRow("set, replaced by a file") << "team" << "file" << "The shared profile folder is not a folder: %1";
        QTest::newRow("default, replaced by a file") << "" << "file" << "The shared profile folder is not a folder: %1";
        QTest::newRow("set, unreadable") << "team" << "unreadable" << "The shared profile folder cannot be read: %1";
    }
    // Named once in the status line, never in a message box; the own profiles stay usable; named
    // again only after the folder was read once more.
    void folderFailures()
    {
        QFETCH(QString, setting);
        QFETCH(QString, fault);
        QFETCH(QString, text);
        QVERIFY(Settings().SetSharedProfiles(setting));
        const QString folder = setting.isEmpty() ? shared : env->userDir + setting + QLatin1Char('/');
        auto breakFolder = [&] {
            QVERIFY(QDir(folder).removeRecursively());
            if (fault == QLatin1String("file"))
                QVERIFY(WriteAll(folder.chopped(1), "[DODE]\r\n"));
            if (fault == QLatin1String("unreadable")) {
                QVERIFY(QDir().mkpath(folder));
                Save(folder, QStringLiteral("Team"), QStringLiteral("TEA"));
                QVERIFY(QFile::setPermissions(folder, QFile::WriteOwner));
            }
        };
        auto repair = [&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::remove(folder.chopped(1));
            QVERIFY(QDir().mkpath(folder));
            Save(folder, QStringLiteral("Team"), QStringLiteral("TEA"));
        };
        breakFolder();
        Save(env->userDir, QStringLiteral("Alpha"), QStringLiteral("ALP"));

        std::unique_ptr<TfrmMain> w;
        {
            // The window's reading thread starts here and keeps the permissions that bind.
            TPermissionsBind bind;
            w = Window();
        }
        QCOMPARE(w->Session()->Shared()->Folder(), folder);
        QTRY_COMPARE(Status(*w), text.arg(folder));
        QVERIFY(Dlg::TakeShown().isEmpty());
        QCOMPARE(Lines(Ctl<QComboBox>(*w, "cbxProfil")), QStringList{"Alpha"});
        Pick(*w, QStringLiteral("Alpha"));
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("ALP"));

        QSignalSpy listed(w->Session()->Shared(), &TSharedProfiles::Listed);
        w->ShowStatus(QStringLiteral("something else"));
        w->Session()->Shared()->Refresh();
        QVERIFY(listed.wait());
        QCOMPARE(Status(*w), QStringLiteral("something else"));

        repair();
        w->Session()->Shared()->Refresh();
        QTRY_COMPARE(Lines(Ctl<QComboBox>(*w, "cbxProfil")), (QStringList{"Alpha", "Team — shared"}));
        breakFolder();
        w->Session()->Shared()->Refresh();
        QTRY_COMPARE(Status(*w), text.arg(folder));
        QCOMPARE(Lines(Ctl<QComboBox>(*w, "cbxProfil")), QStringList{"Alpha"});
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("ALP"));
        QVERIFY(Dlg::TakeShown().isEmpty());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A shared file whose read hangs (as on a hung network mount): the window keeps turning,
    // says so once, lets own profiles be picked, and adds the shared ones when the read returns.
    void slowFolderKeepsWindowResponsive()
    {
        Save(env->userDir, QStringLiteral("Alpha"), QStringLiteral("ALP"));
        const QString fine = Save(shared, QStringLiteral("Fine"), QStringLiteral("FIN"));
        TBlockingFile stuck(shared + QStringLiteral("Stuck.prf"));
        QVERIFY(stuck.Ok);

        QElapsedTimer clock;
        clock.start();
        auto w = std::make_unique<TfrmMain>(nullptr, env->exeDir);
        w->Session()->Shared()->SetAnswerTime(300);
        w->show();
        qInfo("window created and shown in %lld ms", clock.elapsed());

        const qint64 stall = LongestStall(800);
        qInfo("longest event-loop stall while the shared folder hung: %lld ms", stall);
        // Waiting for the folder on the window's thread would stall it for the answer time (300 ms) or
        // for as long as the read hangs; on a loaded machine it has stalled past 100 ms without such a wait.
        QVERIFY2(stall < 250, qPrintable(QString::number(stall)));
        QVERIFY(w->Session()->Shared()->Busy());
        QCOMPARE(Status(*w), QStringLiteral("The shared profile folder does not answer; its profiles are added when it "
                                            "does: %1")
                                 .arg(shared));
        QVERIFY(Dlg::TakeShown().isEmpty());
        QCOMPARE(Lines(Ctl<QComboBox>(*w, "cbxProfil")), QStringList{"Alpha"});
        Pick(*w, QStringLiteral("Alpha"));
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("ALP"));

        // The file is taken away while its reader is let go with a profile's bytes.
        QVERIFY(stuck.Release(ReadAll(fine)));
        QTRY_VERIFY(Lines(Ctl<QComboBox>(*w, "cbxProfil")).contains(QStringLiteral("Fine — shared")));
        QCOMPARE(Ctl<QComboBox>(*w, "cbxProfil")->currentText(), QStringLiteral("Alpha"));
    }

    // Coming back to the window reads the folder again: network file systems may not report
    // changes to the watcher.
    void activationReadsAgain()
    {
        auto w = ListedWindow();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QSignalSpy listed(w->Session()->Shared(), &TSharedProfiles::Listed);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(listed.wait());
    }

    // A request by name (command line, link) finds a shared profile and picks it; made at start,
    // it waits until the shared folder has been read.
    void openByNameFindsSharedProfile()
    {
        Save(shared, QStringLiteral("Beta"), QStringLiteral("BET"));
        auto w = Window();
        bool ran = false;
        w->Session()->WhenSharedListed([&ran, &w] {
            ran = true;
            QVERIFY(w->Session()->Shared()->HasListing());
        });
        QVERIFY(!ran);
        QTRY_VERIFY(ran);

        tyOpenTarget target;
        QCOMPARE(w->Launcher()->Resolve({QStringLiteral("beta"), QStringLiteral("BET"), QStringLiteral("sld")}, &target), QString());
        QCOMPARE(target.ProfileName, QStringLiteral("Beta"));
        QCOMPARE(target.Profil.Systems[0].SID, QStringLiteral("BET"));
        w->Launcher()->Open(target, tyOpenFrom::Request);
        QCOMPARE(Ctl<QComboBox>(*w, "cbxProfil")->currentText(), QStringLiteral("Beta — shared"));
        QCOMPARE(w->Session()->Entry(), (tyProfileEntry{QStringLiteral("Beta"), tyProfileKind::Shared}));
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("BET"));
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);
        QVERIFY(Dlg::TakeShown().isEmpty());

        // Once it is listed, nothing is waited for.
        bool now = false;
        w->Session()->WhenSharedListed([&now] { now = true; });
        QVERIFY(now);
    }

    // A later start's request (a link, a shortcut) made before the shared folder has been read
    // waits for it, as the request of the window's own start does, and is answered once the
    // tab is open.
    void handOverWaitsForSharedListing()
    {
        Save(shared, QStringLiteral("Beta"), QStringLiteral("BET"));
        auto w = Window();
        QVERIFY(!w->Session()->HasSharedListing());
        QString error = QStringLiteral("no answer");
        bool answered = false;
        w->Launcher()->Request({QStringLiteral("beta"), QStringLiteral("BET"), QStringLiteral("sld"), true},
                               [&](const QString& e) {
                                   answered = true;
                                   error = e;
                                   // Answered only once the web tab is there.
                                   QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);
                               });
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
        QCOMPARE(error, QString());
        QCOMPARE(w->Session()->Entry(), (tyProfileEntry{QStringLiteral("Beta"), tyProfileKind::Shared}));
    }

    // The quick-open palette offers the tools of shared profiles as well, and opens them.
    void quickOpenOffersSharedProfiles()
    {
        Save(env->userDir, QStringLiteral("Alpha"), QStringLiteral("ALP"));
        Save(shared, QStringLiteral("Beta"), QStringLiteral("BET"));
        auto w = ListedWindow();
        w->ShowQuickOpen();
        TQuickOpenPalette* palette = w->findChild<TQuickOpenPalette*>();
        QTest::keyClicks(palette->Field(), QStringLiteral("bet sld"));
        QCOMPARE(palette->Shown().size(), 1);
        QCOMPARE(palette->Current()->Text(), QStringLiteral("Beta \u203A BET \u203A System Landscape Directory"));
        QTest::keyClick(palette->Field(), Qt::Key_Return);
        QCOMPARE(Ctl<QComboBox>(*w, "cbxProfil")->currentText(), QStringLiteral("Beta — shared"));
        QCOMPARE(w->Session()->Profile().Systems[0].SID, QStringLiteral("BET"));
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);

        // The shared file changes: the palette shows it as the folder's listing has it now.
        Save(shared, QStringLiteral("Beta"), QStringLiteral("BE2"));
        QTRY_COMPARE(w->Session()->Shared()->Listing().Find(QStringLiteral("Beta"))->Profil().Systems[0].SID,
                     QStringLiteral("BE2"));
        w->ShowQuickOpen();
        QTest::keyClicks(palette->Field(), QStringLiteral("be2 sld"));
        QCOMPARE(palette->Shown().size(), 1);
        QCOMPARE(palette->Current()->Text(), QStringLiteral("Beta \u203A BE2 \u203A System Landscape Directory"));
        palette->Close();
    }

    void publish_data()
    {
        QTest::addColumn<int>("sharedAge");   // seconds the shared file is older than the own one; INT_MIN: none
        QTest::addColumn<int>("answer");      // to the question about a newer shared file; -1: not asked
        QTest::addColumn<QString>("sid");     // in the shared file afterwards
        QTest::newRow("no shared file") << INT_MIN << -1 << "NEW";
        QTest::newRow("over an older one") << 3600 << -1 << "NEW";
        QTest::newRow("over a newer one, kept") << -3600 << 1 << "OLD";
        QTest::newRow("over a newer one, replaced") << -3600 << 0 << "NEW";
    }
    void publish()
    {
        QFETCH(int, sharedAge);
        QFETCH(int, answer);
        QFETCH(QString, sid);
        const QString own = Save(env->userDir, QStringLiteral("Customer 1"), QStringLiteral("NEW"));
        const QDateTime ownTime = QDateTime::currentDateTime().addDays(-1);
        QVERIFY(SetModified(own, ownTime));
        const QString target = shared + QStringLiteral("Customer_1.prf");
        if (sharedAge != INT_MIN) {
            Save(shared, QStringLiteral("Customer 1"), QStringLiteral("OLD"));
            QVERIFY(SetModified(target, ownTime.addSecs(-sharedAge)));
        }
        auto w = ListedWindow();
        Pick(*w, QStringLiteral("Customer_1"));
        QAction* publish = Ctl<QAction>(*w, "mnuPublishProfile");
        QVERIFY(publish->isEnabled());
        if (answer >= 0)
            Dlg::PushChoice(answer);
        publish->trigger();

        if (answer >= 0) {
            const QList<Dlg::Shown> shown = WaitShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].kind, Dlg::Kind::Warning);
            QVERIFY2(shown[0].text.startsWith(QStringLiteral("The shared profile Customer_1 was changed on ")),
                     qPrintable(shown[0].text));
            QVERIFY(shown[0].text.endsWith(QStringLiteral("Replace it with yours?")));
        }
        if (sid == QLatin1String("NEW")) {
            QTRY_COMPARE(Status(*w), QStringLiteral("Customer_1 is published in the shared folder."));
            QCOMPARE(QFileInfo(target).lastModified(), QFileInfo(own).lastModified());
        } else {
            // Answered: nothing more is under way.
            QCOMPARE(Status(*w), QString());
        }
        tyProfil read;
        ReadProfil(read, shared, QStringLiteral("Customer_1"));
        QCOMPARE(read.Systems[0].SID, sid);
        QVERIFY(Dlg::TakeShown().isEmpty());
        // The list does not change: the own profile hides the shared one of its name.
        QTRY_VERIFY(w->Session()->Shared()->Listing().Find(QStringLiteral("Customer_1")));
        QCOMPARE(Lines(Ctl<QComboBox>(*w, "cbxProfil")), QStringList{"Customer_1"});
    }

    void publishWithoutSharedFolder()
    {
        QVERIFY(QDir(shared).removeRecursively());
        Save(env->userDir, QStringLiteral("Alpha"), QStringLiteral("ALP"));
        auto w = ListedWindow();
        QAction* publish = Ctl<QAction>(*w, "mnuPublishProfile");
        QVERIFY(!publish->isEnabled());   // no profile shown yet
        Pick(*w, QStringLiteral("Alpha"));
        publish->trigger();
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Dlg::Kind::Error);
        QCOMPARE(shown[0].text, QStringLiteral("There is no shared profile folder. Create the folder %1, or name one as "
                                               "\"SharedProfiles\" in the [Common] section of %2.")
                                    .arg(shared, SettingsFileName(env->userDir)));
        QVERIFY(!QFileInfo::exists(shared));
    }
};

WEB_TEST_MAIN(TstSharedProfilesWindow)
#include "tst_sharedprofiles.moc"
