// SPDX-License-Identifier: GPL-3.0-or-later
// The Java Web Start search: which mounts are walked, the walk over a temporary tree, the
// search window's progress estimate and the list file it writes.
#include "TestFiles.h"
#include "TestEnv.h"
#include "launch/JavawsSearch.h"
#include "setup/uSearchJavaws.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

// Makes the parent folders first, because QFile::open does not create them. The permissions are
// set after the file exists and replace the whole set, so the umask has no say: true gives 0750,
// false gives 0640.
void MakeFile(const QString& path, bool executable)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// The target comes first, as in QFile::link. It need not exist, which is how the dangling link is
// made, but the link's own folder must, so that is created here.
void MakeLink(const QString& target, const QString& link)
{
    QDir().mkpath(QFileInfo(link).path());
    QVERIFY(QFile::link(target, link));
}

}  // namespace

// Qt Test runs initTestCase once before the tests. The tree it builds in FTree is shared by walk
// and searchWritesList, which both compare with FExpected, so a findable program added to the tree
// must be added there too. The other tests that need files build their own temporary trees.
class TestJavawsSearch : public QObject {
    Q_OBJECT

    QTemporaryDir FTree;
    QString R;   // the tree's root, with a trailing "/"
    QStringList FExpected;

private slots:
    void initTestCase()
    {
        R = FTree.path() + QLatin1Char('/');
        MakeFile(R + QStringLiteral("javaws"), true);
        MakeFile(R + QStringLiteral("a/javaws"), true);                 // nested matches
        MakeFile(R + QStringLiteral("a/b/javaws"), true);
        MakeFile(R + QStringLiteral("a/b/c/readme"), false);
        MakeFile(R + QStringLiteral(".hidden/javaws"), true);           // hidden folder
        MakeFile(R + QStringLiteral(".javaws"), true);                  // hidden file, another name
        MakeFile(R + QStringLiteral("Javaws"), true);                   // names match exactly
        MakeFile(R + QStringLiteral("norun/javaws"), false);            // no run bit
        // This name does not match, so the program can be found only through the link below, and
        // the path expected is then the link's, not the target's.
        MakeFile(R + QStringLiteral("jre/bin/javaws-real"), true);
        MakeLink(R + QStringLiteral("jre/bin/javaws-real"), R + QStringLiteral("links/javaws"));   // link to a program
        MakeLink(R + QStringLiteral("norun/javaws"), R + QStringLiteral("links2/javaws"));        // link to a non-program
        MakeLink(R + QStringLiteral("nowhere"), R + QStringLiteral("links3/javaws"));             // dangling link
        // Followed, this link would lead back to the root without end, and the next one would
        // report a/javaws a second time as alias/javaws.
        MakeLink(R, R + QStringLiteral("a/b/loop"));                    // directory link loop
        MakeLink(R + QStringLiteral("a"), R + QStringLiteral("alias"));  // directory link
        // The folder carries the right name but must not count as a match itself; the walk has to
        // enter it and find the file inside.
        MakeFile(R + QStringLiteral("dir/javaws/javaws"), true);       // a folder named javaws
        FExpected = QStringList{R + QStringLiteral("javaws"), R + QStringLiteral("a/javaws"), R + QStringLiteral("a/b/javaws"),
                                R + QStringLiteral("links/javaws"), R + QStringLiteral("dir/javaws/javaws")};
    }

    void walk()
    {
        QStringList visited;
        // The second root does not exist: it must add nothing and must not stop the walk.
        const QStringList found = WalkForJavaws({FTree.path(), R + QStringLiteral("missing")},
                                                [&](const QString& d) { visited.append(d); });
        // Sets leave the order of siblings open. The size check that follows catches a path
        // reported twice, which a set would hide.
        QCOMPARE(QSet<QString>(found.begin(), found.end()), QSet<QString>(FExpected.begin(), FExpected.end()));
        QCOMPARE(found.size(), FExpected.size());
        // A folder's own match comes first, then its subfolders' depth first.
        QCOMPARE(found.first(), R + QStringLiteral("javaws"));
        // Nothing else in a/ can come between these two, so the nested match must follow directly.
        // Both are known to be present from the set comparison; indexOf would give -1 for a
        // missing one.
        QCOMPARE(found.indexOf(R + QStringLiteral("a/b/javaws")), found.indexOf(R + QStringLiteral("a/javaws")) + 1);

        // The root was passed without a trailing slash, yet the callback gets it with one, like
        // the other folders.
        QCOMPARE(visited.first(), R);
        for (const QString& d : std::as_const(visited))
            QVERIFY2(d.endsWith(QLatin1Char('/')) && !d.contains(QStringLiteral("/.hidden")) && !d.contains(QStringLiteral("loop"))
                         && !d.contains(QStringLiteral("alias")),
                     qPrintable(d));
        // The folder could also be reached through alias and through the loop, so a count of 1
        // shows that neither was followed.
        QCOMPARE(visited.count(R + QStringLiteral("a/b/")), 1);
    }

    // Links to one program count once, under the path a user knows: the one on the command
    // search path, else the shortest.
    void onePerProgram()
    {
        QTemporaryDir dir;
        const QString r = dir.path() + QLatin1Char('/');
        // Three paths lead to one program: usr/bin/javaws links to etc/alt/javaws, which links to
        // the file under usr/lib/jvm. The one in opt/other is a second program.
        MakeFile(r + QStringLiteral("usr/lib/jvm/jre/bin/javaws"), true);
        MakeLink(r + QStringLiteral("usr/lib/jvm/jre/bin/javaws"), r + QStringLiteral("etc/alt/javaws"));
        MakeLink(r + QStringLiteral("etc/alt/javaws"), r + QStringLiteral("usr/bin/javaws"));
        MakeFile(r + QStringLiteral("opt/other/javaws"), true);
        // The path on the search path is put last, so taking the first one found would fail. The
        // results still keep the order in which the programs first appear: the jvm one before
        // opt/other.
        const QStringList found{r + QStringLiteral("usr/lib/jvm/jre/bin/javaws"), r + QStringLiteral("etc/alt/javaws"),
                                r + QStringLiteral("opt/other/javaws"), r + QStringLiteral("usr/bin/javaws")};
        QCOMPARE(OnePerProgram(found, {r + QStringLiteral("usr/bin"), QStringLiteral("/bin")}),
                 (QStringList{r + QStringLiteral("usr/bin/javaws"), r + QStringLiteral("opt/other/javaws")}));
        // With no search path the length decides. etc/alt/javaws and usr/bin/javaws are equally
        // long, 14 characters below the root, and the one found earlier wins; the jvm path has 26.
        QCOMPARE(OnePerProgram(found, {}), (QStringList{r + QStringLiteral("etc/alt/javaws"), r + QStringLiteral("opt/other/javaws")}));
        QCOMPARE(OnePerProgram({}, {}), QStringList{});
    }

    void unreadableFolder()
    {
        if (geteuid() == 0)
            QSKIP("running as root: a folder without read permission can still be read");
        QTemporaryDir tree;
        MakeFile(tree.filePath(QStringLiteral("locked/javaws")), true);
        MakeFile(tree.filePath(QStringLiteral("open/javaws")), true);
        // Without the read bit the folder cannot be listed, so its runnable javaws stays unseen
        // while the walk goes on to the sibling folder.
        QFile::setPermissions(tree.filePath(QStringLiteral("locked")), QFile::WriteOwner);
        const QStringList found = WalkForJavaws({tree.path()});
        // The rights are given back before the comparison, because a failing QCOMPARE leaves the
        // function at once and the temporary tree could then not be deleted.
        QFile::setPermissions(tree.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(found, QStringList{tree.filePath(QStringLiteral("open/javaws"))});
    }

    void localDiskRoots()
    {
        // A fake sysfs: sda holds fixed partitions, sdb is a removable stick.
        QTemporaryDir sys;
        const QString s = sys.path();
        for (const QString& disk : {QStringLiteral("sda"), QStringLiteral("sdb")}) {
            const QString dir = s + QStringLiteral("/devices/") + disk;
            // A partition's folder lies inside its disk's folder, as in devices/sda/sda1, and the
            // removable flag sits one level up with the disk. A lookup that starts at the
            // partition therefore has to climb to its parent.
            QDir().mkpath(dir + QLatin1Char('/') + disk + QLatin1Char('1'));
            QFile part(dir + QLatin1Char('/') + disk + QStringLiteral("1/partition"));
            QVERIFY(part.open(QIODevice::WriteOnly));
            QFile removable(dir + QStringLiteral("/removable"));
            QVERIFY(removable.open(QIODevice::WriteOnly));
            removable.write(disk == QLatin1String("sdb") ? "1\n" : "0\n");
        }
        QDir().mkpath(s + QStringLiteral("/dev/block"));
        // The link names are the major:minor numbers found in the third field of the mount table,
        // so 8:1 leads to sda1 and 8:17 to sdb1.
        QFile::link(s + QStringLiteral("/devices/sda/sda1"), s + QStringLiteral("/dev/block/8:1"));
        QFile::link(s + QStringLiteral("/devices/sdb/sdb1"), s + QStringLiteral("/dev/block/8:17"));
        // The fifth field is the mount point, and the file system type follows the lone dash. \040
        // is the table's way to write a space in a path.
        const QString table = QStringLiteral(
            "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "22 21 0:5 / /proc rw - proc proc rw\n"
            "23 21 0:30 / /tmp rw - tmpfs tmpfs rw\n"
            "24 21 8:1 /home /home rw - ext4 /dev/sda1 rw\n"
            "25 21 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n"
            "26 21 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n"
            "27 21 0:40 / /mnt/share rw - nfs4 server:/export rw\n"
            "28 21 8:17 / /media/usb\\040disk rw - ext4 /dev/sdb1 rw\n"
            "29 21 0:41 / /var/lib/docker/x rw - overlay overlay rw\n");
        // proc, tmpfs and nfs4 drop out by type and both 8:17 mounts because sdb is removable,
        // whatever their file system. The overlay stays although 0:41 has no entry under
        // dev/block. Mounts that share 8:1 are each kept, and the result is in path order:
        // /boot/efi comes before /home, unlike in the table.
        QCOMPARE(LocalDiskRoots(ParseMountInfo(table), s),
                 (QStringList{QStringLiteral("/"), QStringLiteral("/boot/efi"), QStringLiteral("/home"),
                              QStringLiteral("/var/lib/docker/x")}));
    }

    // The path has 19 characters, and the widths 18, 13, 9 and 8 are the exact lengths of the
    // shortened forms, so a limit off by one would show. The last folder is never given up: at
    // width 3 the result still has 8 characters.
    void minimizePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");   // in characters
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits") << "/home/user/jdk/bin/" << 19 << "/home/user/jdk/bin/";
        QTest::newRow("one folder gives way") << "/home/user/jdk/bin/" << 18 << "/.../user/jdk/bin/";
        QTest::newRow("two folders") << "/home/user/jdk/bin/" << 13 << "/.../jdk/bin/";
        QTest::newRow("all but the last") << "/home/user/jdk/bin/" << 9 << "/.../bin/";
        QTest::newRow("root goes last") << "/home/user/jdk/bin/" << 8 << ".../bin/";
        QTest::newRow("nothing fits") << "/home/user/jdk/bin/" << 3 << ".../bin/";
    }
    void minimizePath()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(QString, shown);
        // The rule for what fits is passed in as a function. Counting characters here keeps the
        // result free of any font.
        QCOMPARE(MinimizePath(path, [width](const QString& t) { return t.size() <= width; }), shown);
    }

    // No stored duration: no bar. 50 seconds: 60 steps, one per second, then the bar stays full.
    void progress()
    {
        TfrmSearchJavaws none(nullptr, 0);
        // The dialogs in this test are never shown, so isVisible() would be false with or without
        // a bar; isHidden() tells the two apart.
        QVERIFY(none.ProgressBar->isHidden());
        QVERIFY(!none.Timer->isActive());

        TfrmSearchJavaws dlg(nullptr, 50);
        QVERIFY(!dlg.ProgressBar->isHidden());
        QCOMPARE(dlg.ProgressBar->maximum(), 60);
        QCOMPARE(dlg.ProgressBar->value(), 0);
        QVERIFY(dlg.Timer->isActive());
        QCOMPARE(dlg.Timer->interval(), 1000);
        // The handler is called directly, so the test does not wait. No event loop runs here, so
        // the active timer adds no ticks of its own. The 75 calls go 15 past the maximum: tick 61
        // must still leave the bar at 60.
        for (int tick = 1; tick <= 75; ++tick) {
            dlg.TimerTimer();
            QCOMPARE(dlg.ProgressBar->value(), qMin(tick, 60));
        }
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Searching \"Java Web Start\""));
        QVERIFY(!dlg.imgJavaWebStart->pixmap().isNull());
        QVERIFY(dlg.lblDirectory_->font().bold());
    }

    // The list replaces the old one (CR LF lines in the order found) and the four timing keys
    // are written; a tree without javaws gives an empty list.
    void searchWritesList()
    {
        TTestEnv env;
        const QString list = env.commonDir + QStringLiteral("Javaws.lst");
        const QString settings = env.userDir + QStringLiteral("torvalk.ini");
        {
            QFile f(settings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[DODE]\r\nJavaWebStart_DurationSec=50\r\n");
        }
        QFile::remove(list);
        {
            QFile old(list);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("/old/javaws\r\n");
        }
        // The window shows the folders walked; its bar starts from the stored duration.
        bool sawBar = false;
        // SearchJavaws returns only when the search is over, so the window has to be watched from
        // inside the call. A zero interval timer fires whenever events are processed, and sawBar
        // keeps the first sighting. A maximum of 60 proves that the stored 50 seconds were read.
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<TfrmSearchJavaws*>(top))
                    sawBar = sawBar || (dlg->isVisible() && dlg->ProgressBar->maximum() == 60);
        });
        probe.start(0);
        SearchJavaws(nullptr, list, settings, {FTree.path()});
        probe.stop();
        QVERIFY(sawBar);

        // One found path a line, each ended by CR LF (sibling order is the file system's).
        const QByteArray bytes = ReadAll(list);
        QVERIFY(bytes.endsWith("\r\n"));
        QStringList lines = QFile::decodeName(bytes).split(QStringLiteral("\r\n"));
        // Splitting leaves an empty piece after the last CR LF. The endsWith check has to come
        // first, or this could drop a real path.
        lines.removeLast();
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()), QSet<QString>(FExpected.begin(), FExpected.end()));
        QCOMPARE(lines.size(), FExpected.size());
        const TIniFile ini(settings);
        for (const char* key : {"JavaWebStart_Start", "JavaWebStart_Stop", "JavaWebStart_Duration"})
            QVERIFY2(!ini.ReadString(QStringLiteral("DODE"), QLatin1String(key)).isEmpty(), key);
        // The small tree is done in less than a second, so 0 whole seconds replace the stored 50.
        QCOMPARE(ini.ReadString(QStringLiteral("DODE"), QStringLiteral("JavaWebStart_DurationSec")), QStringLiteral("0"));
        // topLevelWidgets() lists hidden windows too, so the search window must be destroyed, not
        // just closed, when the call returns.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TfrmSearchJavaws*>(top));

        // The list must be emptied and kept rather than deleted, because a missing list would
        // start a new search at the next start-up.
        QTemporaryDir empty;
        SearchJavaws(nullptr, list, settings, {empty.path()});
        QVERIFY(QFileInfo::exists(list));
        QCOMPARE(QFileInfo(list).size(), 0);
    }

    // Start-up searches only when the list is missing; the menu asks first.
    void startupAndMenu()
    {
        TTestEnv env(false);
        QTemporaryDir tree;
        // Set before the first TfrmMain exists, because its constructor already runs the search;
        // this keeps the walk inside the temporary tree.
        SetJavawsSearchRoots({tree.path()});
        const QString list = env.commonDir + QStringLiteral("Javaws.lst");
        {
            TfrmMain w(nullptr, env.exeDir);
            QVERIFY(QFileInfo::exists(list));
            QCOMPARE(QFileInfo(list).size(), 0);
        }
        // From here on a search would find a program, so a list that stays empty proves that none
        // was run.
        MakeFile(tree.filePath(QStringLiteral("javaws")), true);
        TfrmMain w(nullptr, env.exeDir);
        QCOMPARE(QFileInfo(list).size(), 0);   // the list exists: no search at start-up

        // The answer has to be queued before the trigger, since the question comes up and is
        // answered inside that call.
        Dlg::PushAnswer(QMessageBox::No);
        Ctl<QAction>(w, "mnuUpdateJavaWebStartlist")->trigger();
        QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("Search again all instances of \"javaws.exe\" on your computer ?"));
        // After No the list is still empty, although the tree now holds a program.
        QCOMPARE(QFileInfo(list).size(), 0);

        Dlg::PushAnswer(QMessageBox::Yes);
        Ctl<QAction>(w, "mnuUpdateJavaWebStartlist")->trigger();
        QCOMPARE(ReadAll(list), QFile::encodeName(tree.filePath(QStringLiteral("javaws"))) + "\r\n");
        // The tree is deleted when this function ends, so its path must not stay set as a search
        // root.
        SetJavawsSearchRoots({});
    }
};

// Supplies main() with a QApplication, which the windows built in these tests need.
QTEST_MAIN(TestJavawsSearch)
#include "tst_javawssearch.moc"
