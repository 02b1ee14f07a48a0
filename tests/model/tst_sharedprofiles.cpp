// SPDX-License-Identifier: GPL-3.0-or-later
// The team's shared profile folder beside the user's own: which folder it is, what the lists
// show and which file a name means, the folder's failures, copies to the own folder,
// publication over older and newer shared files, and the listing off the caller's thread with
// a file whose read hangs; pipes in the folder.
#include "TestProfiles.h"
#include "EventLoop.h"
#include "TestFiles.h"
#include "BlockingSharedFile.h"
#include "model/ProfileFile.h"
#include "model/ProfileStore.h"
#include "model/SharedProfiles.h"
#include "launch/OpenRequest.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <condition_variable>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

tyProfil Landscape(const QString& name, const QString& sid)
{
    tyProfil p = OneSystemProfile(name, sid);
    p.JavaWebStart = QStringLiteral("/usr/bin/javaws");
    return p;
}

// Saves a profile named name (its file: name with "_" for blanks) into folder.
QString Store(const QString& folder, const QString& name, const QString& sid)
{
    tyProfil p = Landscape(name, sid);
    QString error;
    if (!SaveProfil(p, folder, &error))
        qWarning("%s", qPrintable(error));
    return p.ProfilFile;
}

bool SetModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

QDateTime Modified(const QString& path) { return QFileInfo(path).lastModified(); }

QString Key(const QByteArray& data, const char* key)
{
    return TIniFile(QStringLiteral("x.prf"), data).ReadString(QStringLiteral("DODE"), QLatin1String(key));
}


// A named pipe: whoever opens it to read without O_NONBLOCK waits for a writer for good.
bool MakeFifo(const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }

}  // namespace

class TstSharedProfiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FRoot;
    QString FUser, FCommon, FShared;   // each with a trailing "/"; FShared is FCommon + "Profiles/"

private slots:
    void init()
    {
        FRoot = std::make_unique<QTemporaryDir>();
        FUser = FRoot->filePath(QStringLiteral("user/"));
        FCommon = FRoot->filePath(QStringLiteral("common/"));
        FShared = FCommon + QStringLiteral("Profiles/");
        QVERIFY(QDir().mkpath(FUser));
        QVERIFY(QDir().mkpath(FShared));
    }

    // A listing after an earlier one reads again only what changed since (size or modification
    // time); files added are read, files gone are left out, and the listing holds each file's
    // bytes, from which its profile is read.
    void listingReadsOnlyWhatChanged()
    {
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            Store(FShared, QLatin1String(name), QStringLiteral("OLD"));
        QStringList reads;
        SetSharedReadHook([&reads](const QString& file) { reads.append(QFileInfo(file).completeBaseName()); });
        const auto unhook = qScopeGuard([] { SetSharedReadHook({}); });
        const tySharedListing first = ScanSharedProfiles(FShared, false);
        QCOMPARE(reads.size(), 3);

        reads.clear();
        tySharedListing again = ScanSharedProfiles(FShared, false, &first);
        QVERIFY(reads.isEmpty());
        QCOMPARE(again.Names().size(), 3);
        QCOMPARE(again.Find(QStringLiteral("Beta"))->Profil().Systems[0].SID, QStringLiteral("OLD"));

        Store(FShared, QStringLiteral("Beta"), QStringLiteral("NEW"));   // the same size, written anew
        QVERIFY(SetModified(FShared + QStringLiteral("Beta.prf"), QDateTime::currentDateTime().addSecs(5)));
        Store(FShared, QStringLiteral("Delta"), QStringLiteral("ADD"));
        QVERIFY(QFile::remove(FShared + QStringLiteral("Gamma.prf")));
        again = ScanSharedProfiles(FShared, false, &again);
        reads.sort();
        QCOMPARE(reads, (QStringList{"Beta", "Delta"}));
        QStringList names = again.Names();
        names.sort();
        QCOMPARE(names, (QStringList{"Alpha", "Beta", "Delta"}));
        QCOMPARE(again.Find(QStringLiteral("Beta"))->Profil().Systems[0].SID, QStringLiteral("NEW"));

        // Another folder's listing is no help.
        reads.clear();
        const QString other = FCommon + QStringLiteral("Other/");
        QVERIFY(QDir().mkpath(other));
        Store(other, QStringLiteral("Alpha"), QStringLiteral("OTH"));
        QCOMPARE(ScanSharedProfiles(other, false, &again).Find(QStringLiteral("Alpha"))->Profil().Systems[0].SID,
                 QStringLiteral("OTH"));
        QCOMPARE(reads, QStringList{"Alpha"});
    }

    void sharedPath_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("path");       // below the temporary root; "/..." stays as it is
        QTest::addColumn<bool>("optional");
        QTest::newRow("empty: Profiles in the shared folder") << "" << "common/Profiles/" << true;
        QTest::newRow("blanks only") << "  " << "common/Profiles/" << true;
        QTest::newRow("absolute") << "/srv/team/landscapes" << "/srv/team/landscapes/" << false;
        QTest::newRow("absolute, with separator") << "/srv/team/" << "/srv/team/" << false;
        QTest::newRow("relative: below the user folder") << "team" << "user/team/" << false;
    }
    void sharedPath()
    {
        QFETCH(QString, setting);
        QFETCH(QString, path);
        QFETCH(bool, optional);
        const TProfileStore store(FUser, FCommon, setting);
        QCOMPARE(store.SharedPath(), path.startsWith(QLatin1Char('/')) ? path : FRoot->filePath(path));
        QCOMPARE(store.SharedPathIsOptional(), optional);
    }

    void ownAndShared_data()
    {
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("shared");
        QTest::addColumn<QStringList>("listed");   // "name" own, "name*" shared
        QTest::newRow("different names") << QStringList{"Alpha"} << QStringList{"Beta"} << QStringList{"Alpha", "Beta*"};
        QTest::newRow("same name: own hides shared") << QStringList{"Alpha"} << QStringList{"Alpha", "Beta"}
                                                     << QStringList{"Alpha", "Beta*"};
        QTest::newRow("letter case differs: both") << QStringList{"Alpha"} << QStringList{"ALPHA"}
                                                   << QStringList{"Alpha", "ALPHA*"};
        QTest::newRow("shared only") << QStringList{} << QStringList{"Beta"} << QStringList{"Beta*"};
        QTest::newRow("own only") << QStringList{"Alpha"} << QStringList{} << QStringList{"Alpha"};
    }
    void ownAndShared()
    {
        QFETCH(QStringList, own);
        QFETCH(QStringList, shared);
        QFETCH(QStringList, listed);
        for (const QString& name : own)
            Store(FUser, name, QStringLiteral("OWN"));
        for (const QString& name : shared)
            Store(FShared, name, QStringLiteral("SHR"));
        const TProfileStore store(FUser, FCommon);

        QStringList got;
        for (const tyProfileEntry& e : store.ListAll())
            got.append(e.Name + (e.IsShared() ? QStringLiteral("*") : QString()));
        std::sort(got.begin(), got.end());
        std::sort(listed.begin(), listed.end());
        QCOMPARE(got, listed);

        // The same from a listing of the shared folder, as the windows build their lists.
        const tySharedListing listing = ScanSharedProfiles(FShared, true);
        QCOMPARE(listing.State, tySharedState::Listed);
        QStringList merged;
        for (const tyProfileEntry& e : MergeProfileEntries(store.List(), listing.Names()))
            merged.append(e.Name + (e.IsShared() ? QStringLiteral("*") : QString()));
        std::sort(merged.begin(), merged.end());
        QCOMPARE(merged, listed);

        // Each name means the file the list shows it for, and reads that one.
        for (const QString& entry : listed) {
            const bool isShared = entry.endsWith(QLatin1Char('*'));
            const QString name = isShared ? entry.chopped(1) : entry;
            const tyProfileEntry found = store.Find(name);
            QCOMPARE(found.Name, name);
            QCOMPARE(found.IsShared(), isShared);
            const tyProfil p = store.Read(found);
            QCOMPARE(p.ProfilName, name);
            QCOMPARE(p.Systems[0].SID, isShared ? QStringLiteral("SHR") : QStringLiteral("OWN"));
            QCOMPARE(p.ProfilFile, (isShared ? FShared : FUser) + name + QStringLiteral(".prf"));
            if (isShared)
                QCOMPARE(listing.Find(name)->Profil(), p);
        }
        QCOMPARE(store.Find(QStringLiteral("Nowhere")).Name, QString());
        QCOMPARE(ProfileEntryText({QStringLiteral("Customer_1"), tyProfileKind::Shared}), QStringLiteral("Customer_1 — shared"));
        QCOMPARE(ProfileEntryText({QStringLiteral("Customer_1"), tyProfileKind::Own}), QStringLiteral("Customer_1"));
    }

    void folderFailures_data()
    {
        QTest::addColumn<QString>("setting");   // empty: the default folder
        QTest::addColumn<QString>("make");      // "missing", "file", "unreadable", "folder"
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("error");     // %1: the folder
        const int none = int(tySharedState::None), listed = int(tySharedState::Listed),
                  unreachable = int(tySharedState::Unreachable);
        QTest::newRow("default, missing: no shared profiles") << "" << "missing" << none << "";
        QTest::newRow("default, a file") << "" << "file" << unreachable << "The shared profile folder is not a folder: %1";
        QTest::newRow("default, there") << "" << "folder" << listed << "";
        QTest::newRow("set, missing") << "team" << "missing" << unreachable << "The shared profile folder does not exist: %1";
        QTest::newRow("set, a file") << "team" << "file" << unreachable << "The shared profile folder is not a folder: %1";
        QTest::newRow("set, unreadable") << "team" << "unreadable" << unreachable << "The shared profile folder cannot be read: %1";
        QTest::newRow("set, there") << "team" << "folder" << listed << "";
    }
    void folderFailures()
    {
        QFETCH(QString, setting);
        QFETCH(QString, make);
        QFETCH(int, state);
        QFETCH(QString, error);
        const TProfileStore store(FUser, FCommon, setting);
        const QString folder = store.SharedPath();
        QVERIFY(QDir(folder).removeRecursively());
        if (make == QLatin1String("file"))
            QVERIFY(WriteAll(folder.chopped(1), "[DODE]\r\n"));
        if (make != QLatin1String("missing") && make != QLatin1String("file")) {
            QVERIFY(QDir().mkpath(folder));
            Store(folder, QStringLiteral("Team"), QStringLiteral("TEA"));
        }
        if (make == QLatin1String("unreadable"))
            QVERIFY(QFile::setPermissions(folder, QFile::WriteOwner));
        Store(FUser, QStringLiteral("Mine"), QStringLiteral("MIN"));
        tySharedListing listing;
        QList<tyProfileEntry> all;
        {
            TPermissionsBind bind;
            listing = ScanSharedProfiles(folder, store.SharedPathIsOptional());
            all = store.ListAll();
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(int(listing.State), state);
        QCOMPARE(listing.Error, error.isEmpty() ? QString() : error.arg(folder));
        QCOMPARE(listing.Folder, folder);
        QCOMPARE(listing.Names(), state == int(tySharedState::Listed) ? QStringList{"Team"} : QStringList());
        // The synchronous list says nothing of the failure, and lists the own profiles.
        QCOMPARE(all.size(), state == int(tySharedState::Listed) ? 2 : 1);
        QCOMPARE(all.first(), (tyProfileEntry{QStringLiteral("Mine"), tyProfileKind::Own}));
    }

    void listingSkipsWhatIsNoProfile()
    {
        Store(FShared, QStringLiteral("Good"), QStringLiteral("GOO"));
        QVERIFY(QDir().mkpath(FShared + QStringLiteral("folder.prf")));
        QVERIFY(WriteAll(FShared + QStringLiteral("Huge.prf"), QByteArray(MaxSharedProfileBytes + 1, 'x')));
        QVERIFY(WriteAll(FShared + QStringLiteral("notes.txt"), "not a profile"));
        QVERIFY(QFile::link(FShared + QStringLiteral("gone"), FShared + QStringLiteral("Dangling.prf")));
        const tySharedListing listing = ScanSharedProfiles(FShared, false);
        QCOMPARE(listing.State, tySharedState::Listed);
        QCOMPARE(listing.Names(), QStringList{"Good"});
        QCOMPARE(listing.Find(QStringLiteral("Good"))->Data, ReadAll(FShared + QStringLiteral("Good.prf")));
        QCOMPARE(listing.Find(QStringLiteral("Good"))->Modified, Modified(FShared + QStringLiteral("Good.prf")));
    }

    // A pipe, or a link to one, is no profile: neither a listing nor the store (the command
    // line's way in) opens it, and a name that means it finds nothing. Each look runs bounded,
    // so that a regression fails here rather than hangs.
    void pipesAreSkipped()
    {
        Store(FShared, QStringLiteral("Good"), QStringLiteral("GOO"));
        QVERIFY(MakeFifo(FShared + QStringLiteral("pipe.prf")));
        QVERIFY(MakeFifo(FCommon + QStringLiteral("elsewhere")));
        QVERIFY(QFile::link(FCommon + QStringLiteral("elsewhere"), FShared + QStringLiteral("pipelink.prf")));
        Store(FUser, QStringLiteral("Mine"), QStringLiteral("MIN"));
        const TProfileStore store(FUser, FCommon);

        tySharedListing listing;
        QVERIFY(RunWithin(5000, [&listing, folder = FShared] { listing = ScanSharedProfiles(folder, false); }));
        QCOMPARE(listing.State, tySharedState::Listed);
        QCOMPARE(listing.Names(), QStringList{"Good"});

        QList<tyProfileEntry> all;
        QElapsedTimer clock;
        clock.start();
        all = store.ListAll();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[1], (tyProfileEntry{QStringLiteral("Good"), tyProfileKind::Shared}));
        for (const char* name : {"pipe", "pipelink"}) {
            QCOMPARE(store.Find(QLatin1String(name)).Name, QString());
            QString error;
            QCOMPARE(store.Read({QLatin1String(name), tyProfileKind::Shared}, &error), tyProfil());
            QCOMPARE(error, QStringLiteral("The shared profile %1 is no regular file.").arg(FShared + QLatin1String(name) + QStringLiteral(".prf")));
        }
        // As "torvalk list pipe" and "torvalk open pipe ..." ask, a prefix included.
        QString text, error;
        QVERIFY(!ListText({QStringLiteral("pipe")}, store, &text, &error));
        QVERIFY2(error.startsWith(QStringLiteral("No profile")), qPrintable(error));
        tyOpenTarget target;
        QVERIFY(!ResolveOpenRequest(tyOpenRequest{QStringLiteral("pip"), QStringLiteral("GOO"), QStringLiteral("1")}, store, &target, &error));
        QVERIFY2(error.startsWith(QStringLiteral("No profile")), qPrintable(error));
        QVERIFY(ListText({QStringLiteral("Good")}, store, &text, &error));
        QVERIFY2(text.startsWith(QStringLiteral("GOO\t")), qPrintable(text));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // Still nothing left waiting in the pipe: the store's looks all answered.
        QCOMPARE(store.ListAll().size(), 2);

        // The listing thread is not held up either: it lists, and lists again.
        TSharedProfiles shared;
        QSignalSpy listed(&shared, &TSharedProfiles::Listed);
        QSignalSpy notAnswering(&shared, &TSharedProfiles::NotAnswering);
        shared.SetAnswerTime(1000);
        shared.SetFolder(FShared, false);
        QTRY_COMPARE(listed.count(), 1);
        QCOMPARE(shared.Listing().Names(), QStringList{"Good"});
        shared.Refresh();
        QTRY_COMPARE(listed.count(), 2);
        QCOMPARE(notAnswering.count(), 0);
    }

    // A shared folder that hangs holds the store up for its wait at most, and only once.
    void storeGivesUpOnAHungFolder()
    {
        Store(FShared, QStringLiteral("Hanging"), QStringLiteral("HAN"));
        Store(FUser, QStringLiteral("Mine"), QStringLiteral("MIN"));
        TProfileStore store(FUser, FCommon);
        store.SetSharedWaitMs(300);
        QCOMPARE(store.ListAll().size(), 2);
        TBlockingFile stuck(FShared + QStringLiteral("Hanging.prf"));
        QVERIFY(stuck.Ok);

        QElapsedTimer clock;
        clock.start();
        QString error;
        QCOMPARE(store.Read({QStringLiteral("Hanging"), tyProfileKind::Shared}, &error), tyProfil());
        QCOMPARE(error, QStringLiteral("The shared profile folder is not answering: %1").arg(FShared));
        QVERIFY(clock.elapsed() >= 250);
        // From now on the shared folder is left out without waiting; the own profiles remain.
        const TProfileStore copy = store;
        QCOMPARE(copy.ListAll(), (QList<tyProfileEntry>{{QStringLiteral("Mine"), tyProfileKind::Own}}));
        QCOMPARE(store.Find(QStringLiteral("Hanging")).Name, QString());
        QCOMPARE(store.Read(QStringLiteral("Mine")).Systems[0].SID, QStringLiteral("MIN"));
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(stuck.Release(QByteArray()));
    }

    void copyToOwn()
    {
        const QString shared = Store(FShared, QStringLiteral("Customer 1"), QStringLiteral("C01"));
        const TProfileStore store(FUser, FCommon);
        const tySharedListing listing = ScanSharedProfiles(FShared, true);
        const tySharedProfile* source = listing.Find(QStringLiteral("Customer_1"));
        QVERIFY(source);

        QString error;
        QVERIFY2(store.CopyToOwn(source->Name, source->Data, &error), qPrintable(error));
        const QString own = FUser + QStringLiteral("Customer_1.prf");
        QCOMPARE(Key(ReadAll(own), "FullPath"), own);
        QCOMPARE(Key(ReadAll(shared), "FullPath"), shared);   // the shared file is untouched
        QCOMPARE(store.Read(QStringLiteral("Customer_1")).Systems[0].SID, QStringLiteral("C01"));
        QCOMPARE(store.Find(QStringLiteral("Customer_1")).Kind, tyProfileKind::Own);   // it hides the shared one now

        // A second copy would overwrite the user's own profile: refused.
        Store(FUser, QStringLiteral("Customer 1"), QStringLiteral("MIN"));
        QVERIFY(!store.CopyToOwn(source->Name, source->Data, &error));
        QCOMPARE(error, QStringLiteral("You have a profile \"Customer_1\" already."));
        QCOMPARE(store.Read(QStringLiteral("Customer_1")).Systems[0].SID, QStringLiteral("MIN"));
    }

    void publish_data()
    {
        QTest::addColumn<int>("sharedAge");     // seconds the shared file is older than the own one; none: no shared file
        QTest::addColumn<bool>("replaceNewer");
        QTest::addColumn<bool>("written");
        QTest::newRow("no shared file yet") << INT_MIN << false << true;
        QTest::newRow("over an older shared file") << 3600 << false << true;
        QTest::newRow("over one as old (coarse file times)") << -1 << false << true;
        QTest::newRow("over a newer shared file: refused") << -3600 << false << false;
        QTest::newRow("over a newer shared file, replacing it") << -3600 << true << true;
    }
    void publish()
    {
        QFETCH(int, sharedAge);
        QFETCH(bool, replaceNewer);
        QFETCH(bool, written);
        const QString own = Store(FUser, QStringLiteral("Customer 1"), QStringLiteral("NEW"));
        const QDateTime ownTime = QDateTime::currentDateTime().addDays(-1);
        QVERIFY(SetModified(own, ownTime));
        const QString target = FShared + QStringLiteral("Customer_1.prf");
        if (sharedAge != INT_MIN) {
            Store(FShared, QStringLiteral("Customer 1"), QStringLiteral("OLD"));
            QVERIFY(SetModified(target, ownTime.addSecs(-sharedAge)));
        }
        const QByteArray before = ReadAll(target);
        const QDateTime sharedTime = Modified(target);

        const tyPublishResult r = PublishProfile(FShared, QStringLiteral("Customer_1"), ReadAll(own), Modified(own), replaceNewer);
        QCOMPARE(r.Name, QStringLiteral("Customer_1"));
        QCOMPARE(r.File, target);
        QCOMPARE(r.Error, QString());
        if (!written) {
            QCOMPARE(r.Outcome, tyPublishResult::tyOutcome::SharedIsNewer);
            QCOMPARE(r.SharedModified, sharedTime);
            QCOMPARE(ReadAll(target), before);
            QCOMPARE(Modified(target), sharedTime);
            return;
        }
        QCOMPARE(r.Outcome, tyPublishResult::tyOutcome::Published);
        tyProfil read;
        ParseProfil(read, target, ReadAll(target));
        QCOMPARE(read.Systems[0].SID, QStringLiteral("NEW"));
        QCOMPARE(Key(ReadAll(target), "FullPath"), target);
        // Everything but the path is the own file, byte for byte.
        QCOMPARE(RelocatedProfilData(own, ReadAll(target)), ReadAll(own));
        QCOMPARE(Modified(target), Modified(own));
        // Published again unchanged, it is not newer than its source.
        QCOMPARE(PublishProfile(FShared, QStringLiteral("Customer_1"), ReadAll(own), Modified(own), false).Outcome,
                 tyPublishResult::tyOutcome::Published);
    }

    void publishFailures()
    {
        const QString own = Store(FUser, QStringLiteral("Alpha"), QStringLiteral("ALP"));
        tyPublishResult r = PublishProfile(FCommon + QStringLiteral("nowhere/"), QStringLiteral("Alpha"), ReadAll(own), Modified(own), false);
        QCOMPARE(r.Outcome, tyPublishResult::tyOutcome::Failed);
        QCOMPARE(r.Error, QStringLiteral("The shared profile folder does not exist: %1").arg(FCommon + QStringLiteral("nowhere/")));
        QVERIFY(QDir().mkpath(FShared + QStringLiteral("Alpha.prf")));   // nothing can take a folder's place
        r = PublishProfile(FShared, QStringLiteral("Alpha"), ReadAll(own), Modified(own), true);
        QCOMPARE(r.Outcome, tyPublishResult::tyOutcome::Failed);
        QCOMPARE(r.Error, QStringLiteral("Unable to write to ") + FShared + QStringLiteral("Alpha.prf"));
        r = PublishProfile(FShared, QStringLiteral(".."), ReadAll(own), Modified(own), true);
        QCOMPARE(r.Outcome, tyPublishResult::tyOutcome::Failed);
        QVERIFY(!QFileInfo::exists(FCommon + QStringLiteral(".prf")));
    }

    // Listing a folder with a file whose open blocks: the caller's event loop keeps turning,
    // the listing is reported as not answering, and its entries come once the read returns.
    void listingOffThread()
    {
        Store(FShared, QStringLiteral("Fine"), QStringLiteral("FIN"));
        TBlockingFile stuck(FShared + QStringLiteral("Stuck.prf"));
        QVERIFY(stuck.Ok);
        TSharedProfiles shared;
        shared.SetAnswerTime(300);
        QSignalSpy listed(&shared, &TSharedProfiles::Listed);
        QSignalSpy notAnswering(&shared, &TSharedProfiles::NotAnswering);
        QElapsedTimer clock;
        clock.start();
        shared.SetFolder(FShared, false);
        QVERIFY(clock.elapsed() < 100);
        QVERIFY(shared.Busy());

        const qint64 stall = LongestStall(800);
        qInfo("longest event-loop stall while the listing blocked: %lld ms", stall);
        QVERIFY2(stall < 100, qPrintable(QString::number(stall)));
        QCOMPARE(listed.count(), 0);
        QCOMPARE(notAnswering.count(), 1);   // once, however long it hangs
        QVERIFY(!shared.HasListing());
        shared.Refresh();                     // waits for the one under way
        QVERIFY(shared.Busy());

        QList<tySharedListing> listings;
        connect(&shared, &TSharedProfiles::Listed, this, [&] { listings.append(shared.Listing()); });
        QVERIFY(stuck.Release(ReadAll(FShared + QStringLiteral("Fine.prf"))));
        // The refresh asked for meanwhile runs next, and finds the pipe gone.
        QTRY_COMPARE(listings.size(), 2);
        QStringList names = listings[0].Names();
        names.sort();
        QCOMPARE(names, (QStringList{"Fine", "Stuck"}));
        QCOMPARE(listings[0].Find(QStringLiteral("Stuck"))->Profil().Systems[0].SID, QStringLiteral("FIN"));
        QCOMPARE(listings[1].Names(), QStringList{"Fine"});
        QVERIFY(!shared.Busy());
        QCOMPARE(listed.count(), 2);
    }

    // Files added, written in place, replaced and removed are listed anew without being asked.
    void changesAreWatched()
    {
        Store(FShared, QStringLiteral("Alpha"), QStringLiteral("AL1"));
        TSharedProfiles shared;
        QSignalSpy listed(&shared, &TSharedProfiles::Listed);
        shared.SetFolder(FShared, true);
        QTRY_COMPARE(listed.count(), 1);
        QCOMPARE(shared.Listing().Names(), QStringList{"Alpha"});
        auto sid = [&shared](const char* name) {
            const tySharedProfile* p = shared.Listing().Find(QLatin1String(name));
            return p ? p->Profil().Systems[0].SID : QString();
        };

        Store(FShared, QStringLiteral("Beta"), QStringLiteral("BE1"));
        QTRY_COMPARE(sid("Beta"), QStringLiteral("BE1"));

        // Written in place, as an editor may do.
        QByteArray data = ReadAll(FShared + QStringLiteral("Alpha.prf"));
        data.replace("SID=AL1", "SID=AL2");
        QVERIFY(WriteAll(FShared + QStringLiteral("Alpha.prf"), data));
        QTRY_COMPARE(sid("Alpha"), QStringLiteral("AL2"));

        QVERIFY(QFile::remove(FShared + QStringLiteral("Beta.prf")));
        QTRY_COMPARE(shared.Listing().Names(), QStringList{"Alpha"});

        // The folder goes away.
        QVERIFY(QDir(FShared).removeRecursively());
        QTRY_COMPARE(shared.Listing().Names(), QStringList());
    }

    // A listing for a folder given up meanwhile is not taken for the new folder's.
    void folderChangedWhileListing()
    {
        const QString other = FCommon + QStringLiteral("Other/");
        QVERIFY(QDir().mkpath(other));
        Store(other, QStringLiteral("Other"), QStringLiteral("OTH"));
        TBlockingFile stuck(FShared + QStringLiteral("Stuck.prf"));
        QVERIFY(stuck.Ok);
        TSharedProfiles shared;
        QSignalSpy listed(&shared, &TSharedProfiles::Listed);
        shared.SetFolder(FShared, false);
        QTRY_VERIFY(shared.Busy());
        shared.SetFolder(other, false);
        QCOMPARE(shared.Listing().Folder, other);
        QVERIFY(stuck.Release(QByteArray()));
        QTRY_COMPARE(listed.count(), 1);
        QCOMPARE(shared.Listing().Folder, other);
        QCOMPARE(shared.Listing().Names(), QStringList{"Other"});
    }
};

QTEST_GUILESS_MAIN(TstSharedProfiles)
#include "tst_sharedprofiles.moc"
