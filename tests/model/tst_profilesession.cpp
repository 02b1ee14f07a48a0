// SPDX-License-Identifier: GPL-3.0-or-later
// The profile session without a window: which entries are listed and what a name means, which
// profile start shows (the last one, also when it is a shared one listed later), how listings of
// the shared folder change the list and the profile shown, the folder's failures named once,
// and the rules of publishing. Listings are handed in as the lister would hand them.
#include "TestFiles.h"
#include "TestProfiles.h"
#include "model/ProfileFile.h"
#include "model/ProfileSession.h"
#include "model/ProfileStore.h"
#include "model/Settings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

tyProfil Landscape(const QString& name, const QString& sid) { return OneSystemProfile(name, sid); }

// A shared profile as a listing carries it; version stands for what differs between two states
// of its file.
tySharedProfile Shared(const QString& name, const QString& sid, const QByteArray& version = QByteArray("v1"))
{
    tySharedProfile s;
    s.Name = name;
    s.File = QStringLiteral("/team/") + name + QStringLiteral(".prf");
    s.Modified = QDateTime(QDate(2026, 1, 2), QTime(3, 4));
    // The bytes of a profile like Landscape(name, sid).
    s.Data = "[DODE]\r\nName=" + name.toUtf8() + "\r\nVersion=" + version
             + "\r\n[LandscapeType]\r\nDEV=1\r\n[System1]\r\nSystemType=Development\r\nSID=" + sid.toUtf8()
             + "\r\nHostName=127.0.0.1\r\n";
    return s;
}

tySharedListing Listing(const QList<tySharedProfile>& profiles)
{
    tySharedListing l;
    l.State = tySharedState::Listed;
    l.Folder = QStringLiteral("/team/");
    l.Profiles = profiles;
    return l;
}

tySharedListing Unreachable()
{
    tySharedListing l;
    l.State = tySharedState::Unreachable;
    l.Folder = QStringLiteral("/team/");
    l.Error = QStringLiteral("The shared profile folder is missing: /team/");
    return l;
}

QStringList Texts(const QList<tyProfileEntry>& entries)
{
    QStringList texts;
    for (const tyProfileEntry& e : entries)
        texts.append(ProfileEntryText(e));
    return texts;
}

// A user folder with own profiles, and a session over it.
struct TFixture {
    QTemporaryDir dir;
    QString user = dir.path() + QStringLiteral("/user/");
    TProfileStore store{user, dir.path() + QStringLiteral("/common/")};
    TSettings settings{user + QStringLiteral("torvalk.ini")};
    std::unique_ptr<TProfileSession> session;
    QStringList statuses;

    explicit TFixture(const QStringList& own)
    {
        QDir().mkpath(user);
        for (const QString& name : own) {
            tyProfil p = Landscape(name, QStringLiteral("OWN"));
            store.Save(p);
        }
        session = std::make_unique<TProfileSession>(store, settings);
        QObject::connect(session.get(), &TProfileSession::Status, [this](const QString& t) { statuses.append(t); });
        session->ListOwn();
    }
};

}  // namespace

class TestProfileSession : public QObject {
    Q_OBJECT

private slots:
    // Own profiles first, then the shared ones that no own one of the same file name hides; a
    // name means the own profile when there is one.
    void entriesAndNames_data()
    {
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("shared");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("nameIsShared");

        QTest::newRow("own only") << QStringList{"Alpha"} << QStringList{} << QStringList{"Alpha"} << "Alpha" << false;
        QTest::newRow("shared after own")
            << QStringList{"Alpha"} << QStringList{"Beta"} << QStringList{"Alpha", "Beta \u2014 shared"} << "Beta" << true;
        QTest::newRow("own hides shared of the same name")
            << QStringList{"Beta"} << QStringList{"Beta", "Gamma"} << QStringList{"Beta", "Gamma \u2014 shared"} << "Beta"
            << false;
        QTest::newRow("unknown name is an own one") << QStringList{} << QStringList{"Beta"}
                                                     << QStringList{"Beta \u2014 shared"} << "Delta" << false;
    }
    void entriesAndNames()
    {
        QFETCH(QStringList, own);
        QFETCH(QStringList, shared);
        QFETCH(QStringList, listed);
        QFETCH(QString, name);
        QFETCH(bool, nameIsShared);
        TFixture f(own);
        QList<tySharedProfile> profiles;
        for (const QString& s : shared)
            profiles.append(Shared(s, s.left(3).toUpper()));
        f.session->SharedListed(Listing(profiles));
        QCOMPARE(Texts(f.session->Entries()), listed);
        QCOMPARE(f.session->EntryNamed(name).IsShared(), nameIsShared);
        QCOMPARE(f.session->AllNames().size(), listed.size());
    }

    // Start shows the last profile (letter case aside) without its tools; one not listed yet
    // may be a shared one, picked when the listing brings it unless the user picked meanwhile.
    void start_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("userPicksFirst");
        QTest::addColumn<QString>("shownAtStart");
        QTest::addColumn<QString>("shownAfterListing");

        QTest::newRow("own, other case") << "alpha" << false << "Alpha" << "Alpha";
        QTest::newRow("none") << "" << false << "" << "";
        QTest::newRow("shared, listed later") << "beta" << false << "" << "Beta";
        QTest::newRow("shared, but the user picked first") << "Beta" << true << "Alpha" << "Alpha";
        QTest::newRow("gone everywhere") << "Gone" << false << "" << "";
    }
    void start()
    {
        QFETCH(QString, last);
        QFETCH(bool, userPicksFirst);
        QFETCH(QString, shownAtStart);
        QFETCH(QString, shownAfterListing);
        TFixture f({QStringLiteral("Alpha")});
        QSignalSpy shown(f.session.get(), &TProfileSession::ProfileShown);
        f.session->Start(last);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toBool(), false);   // no tools at start
        if (userPicksFirst)
            f.session->Pick({QStringLiteral("Alpha"), tyProfileKind::Own});
        QCOMPARE(f.session->ShownName(), shownAtStart);
        QCOMPARE(f.session->Selected().Name, shownAtStart);

        f.session->SharedListed(Listing({Shared(QStringLiteral("Beta"), QStringLiteral("BET"))}));
        QCOMPARE(f.session->ShownName(), shownAfterListing);
        QCOMPARE(f.session->Selected().Name, shownAfterListing);
        if (!shownAfterListing.isEmpty())
            QCOMPARE(f.session->Profile().Systems[0].SID,
                     shownAfterListing == QLatin1String("Beta") ? QStringLiteral("BET") : QStringLiteral("OWN"));
    }

    // A pick shows the entry with its tools and keeps it as the last profile; listing the own
    // profiles again selects nothing but leaves the profile shown.
    void pickKeepsLastProfile()
    {
        TFixture f({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        QSignalSpy shown(f.session.get(), &TProfileSession::ProfileShown);
        f.session->Pick({QStringLiteral("Beta"), tyProfileKind::Own});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toBool(), true);
        QCOMPARE(f.settings.LastProfil(), QStringLiteral("Beta"));
        QCOMPARE(f.session->Selected().Name, QStringLiteral("Beta"));
        f.session->ListOwn();
        QVERIFY(f.session->Selected().Name.isEmpty());
        QCOMPARE(f.session->ShownName(), QStringLiteral("Beta"));
        QVERIFY(f.session->CanPublish());

        f.session->ShowUnlisted(Landscape(QStringLiteral("Loose"), QStringLiteral("LOS")));
        QVERIFY(f.session->Entry().Name.isEmpty());
        QVERIFY(!f.session->CanPublish());
    }

    // A file that is no profile is listed marked as unreadable; picked, it shows nothing and the
    // status line says why.
    void unreadableEntries()
    {
        TFixture f({QStringLiteral("Alpha")});
        QVERIFY(WriteAll(f.user + QStringLiteral("Broken.prf"), QByteArray("\x01\x02\x00\xFF" "binary", 10)));
        f.session->ListOwn();
        tySharedProfile team = Shared(QStringLiteral("Team"), QStringLiteral("TEA"));
        team.Data = "[System1]\r\nSID=TEA\r\n";
        f.session->SharedListed(Listing({team, Shared(QStringLiteral("Good"), QStringLiteral("GOO"))}));
        QStringList texts;
        for (const tyProfileEntry& e : f.session->Entries())
            texts.append(f.session->EntryText(e));
        texts.sort();
        QCOMPARE(texts, (QStringList{"Alpha", "Broken \u2014 unreadable", "Good \u2014 shared", "Team \u2014 shared \u2014 unreadable"}));
        QVERIFY(f.session->EntryTip({QStringLiteral("Broken"), tyProfileKind::Own}).endsWith(QLatin1String(": it is not a text file")));

        f.session->Pick({QStringLiteral("Alpha"), tyProfileKind::Own});
        QCOMPARE(f.session->Profile().Systems[0].SID, QStringLiteral("OWN"));
        f.session->Pick({QStringLiteral("Broken"), tyProfileKind::Own});
        QVERIFY(f.session->Profile().Systems[0].SID.isEmpty());
        QCOMPARE(f.statuses.last(), QStringLiteral("Broken cannot be used as a profile: it is not a text file."));
        f.session->Pick({QStringLiteral("Team"), tyProfileKind::Shared});
        QCOMPARE(f.statuses.last(), QStringLiteral("Team cannot be used as a profile: it has no [DODE] section."));
        const qsizetype said = f.statuses.size();
        f.session->Pick({QStringLiteral("Good"), tyProfileKind::Shared});
        QCOMPARE(f.statuses.size(), said);

        // The last profile of the previous run, shown at start, says so too.
        f.session->Start(QStringLiteral("broken"));
        QVERIFY(f.session->Profile().Systems[0].SID.isEmpty());
        QCOMPARE(f.statuses.last(), QStringLiteral("Broken cannot be used as a profile: it is not a text file."));
    }

    // Listing glances at each file's head only; the file picked is looked at whole, so damage
    // past the head still keeps it from being shown. A [DODE] section far down is still found.
    void listingGlancesUsingLooksWhole()
    {
        TFixture f({QStringLiteral("Alpha")});
        const QByteArray head = "[DODE]\r\nName=Torn\r\n[System1]\r\nSID=TRN\r\n";
        QByteArray torn = head + QByteArray(int(TProfileStore::ListingGlanceBytes), ';') + "\r\n";
        torn += QByteArray(64, '\0');   // a tail of zeros, as a write cut short leaves
        QVERIFY(WriteAll(f.user + QStringLiteral("Torn.prf"), torn));
        QByteArray late = QByteArray(int(TProfileStore::ListingGlanceBytes) * 2, ';') + "\r\n" + head;
        QVERIFY(WriteAll(f.user + QStringLiteral("Late.prf"), late));
        f.session->ListOwn();
        QCOMPARE(f.session->EntryText({QStringLiteral("Torn"), tyProfileKind::Own}), QStringLiteral("Torn"));
        QCOMPARE(f.session->EntryText({QStringLiteral("Late"), tyProfileKind::Own}), QStringLiteral("Late"));

        f.session->Pick({QStringLiteral("Torn"), tyProfileKind::Own});
        QVERIFY(f.session->Profile().Systems[0].SID.isEmpty());
        QCOMPARE(f.statuses.last(), QStringLiteral("Torn cannot be used as a profile: it is not a text file."));
        QCOMPARE(f.session->EntryText({QStringLiteral("Torn"), tyProfileKind::Own}), QStringLiteral("Torn \u2014 unreadable"));
        f.session->Pick({QStringLiteral("Late"), tyProfileKind::Own});
        QCOMPARE(f.session->Profile().Systems[0].SID, QStringLiteral("TRN"));
    }

    // A profile is its file: the name it goes by (links, shortcuts, the profile shown) is the
    // file's base name, whatever path the file says it was written to.
    void identityIsTheFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("fullPath");
        QTest::newRow("written on Windows") << "Menu_Test" << QByteArray("C:\\Users\\me\\Menu Test.prf");
        QTest::newRow("copied from another profile") << "Copy" << QByteArray("/home/me/.torvalk/Alpha.prf");
        QTest::newRow("no path at all") << "Bare" << QByteArray();
    }
    void identityIsTheFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, fullPath);
        TFixture f({QStringLiteral("Alpha")});
        QVERIFY(WriteAll(f.user + file + QStringLiteral(".prf"),
                         "[DODE]\r\nName=Alpha\r\nFullPath=" + fullPath
                             + "\r\n[LandscapeType]\r\nDEV=1\r\n[System1]\r\nSystemType=Development\r\nSID=CPY\r\n"));
        f.session->ListOwn();
        f.session->Pick({file, tyProfileKind::Own});
        QCOMPARE(f.session->Profile().Systems[0].SID, QStringLiteral("CPY"));
        QCOMPARE(f.session->ListName(), file);
        QCOMPARE(QFileInfo(f.session->Profile().ProfilFile).completeBaseName(), file);
        QCOMPARE(f.store.Read(file).ProfilFile, f.user + file + QStringLiteral(".prf"));
    }

    // The shared profile shown follows its file: read again when it changed and no web tab is
    // open, otherwise named once and kept; its removal named once; a folder that cannot be read
    // says nothing about it.
    void shownSharedFollowsListings_data()
    {
        QTest::addColumn<bool>("tabsOpen");
        QTest::addColumn<QString>("change");   // changed, removed, unreachable, same
        QTest::addColumn<QString>("sidAfter");
        QTest::addColumn<QString>("status");   // what the status bar was told, once

        QTest::newRow("changed, no tab") << false << "changed" << "NEW" << "changed and was read again";
        QTest::newRow("changed, tabs open") << true << "changed" << "BET" << "read again when it is next picked";
        QTest::newRow("removed") << false << "removed" << "BET" << "was removed from the shared folder";
        QTest::newRow("folder unreachable") << false << "unreachable" << "BET" << "is missing";
        QTest::newRow("unchanged") << false << "same" << "BET" << "";
    }
    void shownSharedFollowsListings()
    {
        QFETCH(bool, tabsOpen);
        QFETCH(QString, change);
        QFETCH(QString, sidAfter);
        QFETCH(QString, status);
        TFixture f({});
        f.session->SharedListed(Listing({Shared(QStringLiteral("Beta"), QStringLiteral("BET"))}));
        f.session->Pick({QStringLiteral("Beta"), tyProfileKind::Shared});
        QCOMPARE(f.session->Profile().Systems[0].SID, QStringLiteral("BET"));
        f.session->SetTabsOpen(tabsOpen);
        f.statuses.clear();

        tySharedListing next = Listing({Shared(QStringLiteral("Beta"), QStringLiteral("BET"))});
        if (change == QLatin1String("changed"))
            next = Listing({Shared(QStringLiteral("Beta"), QStringLiteral("NEW"), "v2")});
        else if (change == QLatin1String("removed"))
            next = Listing({});
        else if (change == QLatin1String("unreachable"))
            next = Unreachable();
        // Twice: what is said is said once.
        f.session->SharedListed(next);
        f.session->SharedListed(next);
        QCOMPARE(f.session->Profile().Systems[0].SID, sidAfter);
        QCOMPARE(f.statuses.size(), status.isEmpty() ? 0 : 1);
        if (!status.isEmpty())
            QVERIFY2(f.statuses.first().contains(status), qPrintable(f.statuses.first()));
        // Whatever happened, the entry stays the one shown.
        QCOMPARE(f.session->Entry(), (tyProfileEntry{QStringLiteral("Beta"), tyProfileKind::Shared}));
    }

    // The folder's failure is named once until it has been read again; a folder that does not
    // answer is named once too.
    void failuresNamedOnce()
    {
        TFixture f({});
        f.session->SharedListed(Unreachable());
        f.session->SharedListed(Unreachable());
        f.session->SharedNotAnswering(QStringLiteral("/team/"));
        QCOMPARE(f.statuses.size(), 1);
        f.session->SharedListed(Listing({}));
        f.session->SharedNotAnswering(QStringLiteral("/team/"));
        QCOMPARE(f.statuses.size(), 2);
        QVERIFY(f.statuses.last().contains(QLatin1String("does not answer")));
    }

    // A request waits for the first listing when there is a folder to list; without one it runs
    // at once.
    void whenSharedListed()
    {
        TFixture f({});
        bool ran = false;
        f.session->WhenSharedListed([&ran] { ran = true; });
        QVERIFY(ran);   // no lister: nothing to wait for

        QTemporaryDir team;
        TSharedProfiles shared;
        TFixture g({});
        g.session->SetShared(&shared);
        shared.SetFolder(team.path(), false);
        bool later = false;
        QString seen;
        g.session->WhenSharedListed([&] {
            later = true;
            seen = g.session->Entries().isEmpty() ? QString() : g.session->Entries().first().Name;
        });
        QTRY_VERIFY(later);
        QVERIFY(g.session->HasSharedListing());
    }

    // Only an own profile picked from the list is published; without a shared folder the user is
    // told how to make one; a newer shared copy is replaced only when the user agrees.
    void publish()
    {
        QTemporaryDir root;
        const QString common = root.path() + QStringLiteral("/common/");
        const QString user = root.path() + QStringLiteral("/user/");
        QDir().mkpath(user);
        const TProfileStore store(user, common);   // the default folder, common/Profiles, is optional
        tyProfil p = Landscape(QStringLiteral("Alpha"), QStringLiteral("ALP"));
        QVERIFY(store.Save(p));
        TSharedProfiles shared;
        TProfileSession session(store, TSettings(user + QStringLiteral("torvalk.ini")));
        session.SetShared(&shared);
        QSignalSpy listed(&shared, &TSharedProfiles::Listed);
        shared.SetFolder(store.SharedPath(), store.SharedPathIsOptional());
        QVERIFY(listed.wait());
        session.ListOwn();
        session.Pick({QStringLiteral("Alpha"), tyProfileKind::Own});

        QSignalSpy failed(&session, &TProfileSession::Failed);
        session.Publish();
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains(QLatin1String("There is no shared profile folder")));

        // With the folder: published; then a shared copy changed later asks first.
        QVERIFY(QDir().mkpath(store.SharedPath()));
        shared.Refresh();   // as when the window is next activated
        QVERIFY(listed.wait());
        QSignalSpy published(&shared, &TSharedProfiles::Published);
        session.Publish();
        QVERIFY(published.wait());
        QVERIFY(QFileInfo::exists(store.SharedPath() + QStringLiteral("Alpha.prf")));
        QFile newer(store.SharedPath() + QStringLiteral("Alpha.prf"));
        QVERIFY(newer.open(QIODevice::ReadWrite));
        QVERIFY(newer.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
        newer.close();
        QSignalSpy asked(&session, &TProfileSession::ReplaceNewerAsked);
        session.Publish();
        QVERIFY(asked.wait());
        QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("Alpha"));
        session.ReplaceNewer(QStringLiteral("Alpha"));
        QVERIFY(published.wait());
        QCOMPARE(published.last().at(0).value<tyPublishResult>().Outcome, tyPublishResult::tyOutcome::Published);

        // A shared profile is never published from here.
        TProfileSession other(store, TSettings(user + QStringLiteral("torvalk.ini")));
        other.SharedListed(Listing({Shared(QStringLiteral("Beta"), QStringLiteral("BET"))}));
        other.Pick({QStringLiteral("Beta"), tyProfileKind::Shared});
        QVERIFY(!other.CanPublish());
    }
};

QTEST_GUILESS_MAIN(TestProfileSession)
#include "tst_profilesession.moc"
