// SPDX-License-Identifier: GPL-3.0-or-later
// Where the folders go (portable or installed, overrides) and the plain block copy.
#include "TestFiles.h"
#include "model/Folders.h"
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stops the whole run when the fixture cannot be opened. QVERIFY is no choice here, since it
// expands to a bare return and this function returns a value.
QString Fixture(const QString& name)
{
    QFile f(QStringLiteral(TORVALK_FIXTURES "/mountinfo/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}

// Creates the parent folders first, so callers may name a path in a tree that does not exist yet.
// A failed QVERIFY marks the test as failed but returns only from this helper, and the caller goes
// on. The bytes are flushed when f is destroyed at the end.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives a marker text instead of an empty array when the file cannot be opened, so that an absent
// file and an empty one compare differently. The zero-byte copy and the interrupted copy both rely
// on this.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A sysfs tree of the disks that the mount fixtures name: the removable flag sits on the whole
// disk, partitions are folders inside it, and dev/block and class/block hold links to both.
void MakeSysfs(const QString& root)
{
    struct Disk { const char* name; const char* majMin; const char* removable; };
    struct Part { const char* disk; const char* name; const char* majMin; };
    const Disk disks[] = {{"sda", "8:0", "0"}, {"sdb", "8:16", "1"}, {"sdc", "8:32", "0"},
                          {"mmcblk0", "179:0", "1"}};
    // The card's partition has major number 259 while its disk has 179, so the disk cannot be
    // worked out from the numbers. The way from a partition to its disk is the folder it lies in.
    const Part parts[] = {{"sda", "sda2", "8:2"}, {"sdb", "sdb1", "8:17"}, {"sdb", "sdb2", "8:18"},
                          {"sdc", "sdc1", "8:33"}, {"mmcblk0", "mmcblk0p1", "259:1"}};
    QDir().mkpath(root + QStringLiteral("/dev/block"));
    QDir().mkpath(root + QStringLiteral("/class/block"));
    // Links one device folder under its number and under its name, so a lookup by either ends at
    // the same place. For sdb1, dev/block/8:17 and class/block/sdb1 both lead to devices/sdb/sdb1,
    // whose parent holds the removable flag.
    auto link = [&root](const QString& target, const char* majMin, const char* name) {
        QFile::link(root + QStringLiteral("/devices/") + target, root + QStringLiteral("/dev/block/") + QLatin1String(majMin));
        QFile::link(root + QStringLiteral("/devices/") + target, root + QStringLiteral("/class/block/") + QLatin1String(name));
    };
    for (const Disk& d : disks) {
        WriteFile(root + QStringLiteral("/devices/") + QLatin1String(d.name) + QStringLiteral("/removable"), d.removable);
        link(QLatin1String(d.name), d.majMin, d.name);
    }
    for (const Part& p : parts) {
        const QString dir = QLatin1String(p.disk) + QLatin1Char('/') + QLatin1String(p.name);
        WriteFile(root + QStringLiteral("/devices/") + dir + QStringLiteral("/partition"), "1");
        link(dir, p.majMin, p.name);
    }
}

// Keeps the process environment of one test from leaking into the next.
struct TEnvGuard {
    // The three lists run in parallel: index i means the same variable in each, and the
    // constructor fills the other two in this order. A test that changes another variable must add
    // it here, or the change outlives the test.
    QList<QByteArray> names{"TORVALK_USER_DIR", "TORVALK_COMMON_DIR", "XDG_DATA_HOME", "HOME"};
    QList<QByteArray> values;
    // Kept beside the value because qgetenv gives an empty array both for an unset variable and
    // for one set to nothing.
    QList<bool> had;
    TEnvGuard()
    {
        for (const QByteArray& n : names) {
            had.append(qEnvironmentVariableIsSet(n.constData()));
            values.append(qgetenv(n.constData()));
        }
    }
    // Runs on each way out of a test, also when a failed QCOMPARE returns early, so a failure does
    // not change the environment of the tests after it.
    ~TEnvGuard()
    {
        for (int i = 0; i < names.size(); ++i) {
            if (had[i])
                qputenv(names[i].constData(), values[i]);
            else
                qunsetenv(names[i].constData());
        }
    }
};

}  // namespace

// Checks folder resolution from the bottom up: the portable rule on mount tables, the parser
// beneath it, then InitFolderPaths, which turns the rule, the overrides and the install layout
// into paths. The copy tests stand apart. Machine facts are passed in as mount text, a sysfs root
// and base folders, so results do not hang on the disks of the computer running them. Tests that
// change the environment hold a TEnvGuard.
class TestFolders : public QObject {
    Q_OBJECT

private slots:
    void portableRule_data();
    void portableRule();
    void mountInfoParsing();
    void folderModes_data();
    void folderModes();
    void environmentOverrides();
    void programFiles_data();
    void programFiles();
    void installedLayout_data();
    void installedLayout();
    void specialFolders();
    void copyIsByteExact_data();
    void copyIsByteExact();
    void copyIntoFolderAndOverExisting();
    void copyFailures();
    void interruptedCopyLeavesNoPartialFile_data();
    void interruptedCopyLeavesNoPartialFile();
};

void TestFolders::portableRule_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("portable");

    QTest::newRow("fixed root disk") << "fixed.txt" << "/opt/torvalk" << false;
    QTest::newRow("fixed home partition") << "fixed.txt" << "/home/ann/bin" << false;
    QTest::newRow("fixed efi partition") << "fixed.txt" << "/boot/efi/tools" << false;
    QTest::newRow("local fuse portal") << "fixed.txt" << "/home/ann/.cache/doc/x" << false;
    QTest::newRow("tmpfs") << "fixed.txt" << "/tmp/torvalk" << false;

    QTest::newRow("stick partition") << "removable.txt" << "/media/ann/STICK/Torvalk" << true;
    QTest::newRow("stick mount point itself") << "removable.txt" << "/media/ann/STICK" << true;
    // STICKER begins with STICK, so a plain text comparison would take this path for the stick. A
    // mount point matches only up to a separator or the end of the path.
    QTest::newRow("name sharing a prefix") << "removable.txt" << "/media/ann/STICKER/Torvalk" << false;
    QTest::newRow("btrfs found by source") << "removable.txt" << "/media/ann/BACKUP/bin" << true;
    // The disk's removable flag decides, not the way it is plugged in.
    QTest::newRow("usb hard disk, not removable") << "removable.txt" << "/media/ann/USB DISK/bin" << false;
    QTest::newRow("memory card") << "removable.txt" << "/media/ann/CARD/bin" << true;

    QTest::newRow("nfs4") << "network.txt" << "/mnt/nas/Torvalk" << true;
    QTest::newRow("cifs with a blank") << "network.txt" << "/mnt/My Share/tools" << true;
    QTest::newRow("sshfs") << "network.txt" << "/home/ann/remote/bin" << true;
    QTest::newRow("gvfs") << "network.txt" << "/run/user/1000/gvfs/smb-share:server=files/x" << true;
    // Two mounts share this mount point, and the one on top decides. Taking the hidden local one
    // would give false.
    QTest::newRow("smb3 over a hidden local mount") << "network.txt" << "/mnt/data/bin" << true;
    QTest::newRow("local ntfs through fuse") << "network.txt" << "/mnt/windows/bin" << false;
    // The same prefix trap as with the stick: /mnt/nasty is not below /mnt/nas and so belongs to
    // the root file system.
    QTest::newRow("root beside network mounts") << "network.txt" << "/mnt/nasty/bin" << false;
}

void TestFolders::portableRule()
{
    QFETCH(QString, fixture);
    QFETCH(QString, path);
    QFETCH(bool, portable);
    QTemporaryDir sys;
    MakeSysfs(sys.path());
    // The third argument replaces the machine's own sysfs with the tree just built, which holds a
    // removable flag for the whole disks alone. A partition's answer therefore has to come from
    // its parent disk.
    QCOMPARE(IsPortableLocation(path, Fixture(fixture), sys.path()), portable);
}

void TestFolders::mountInfoParsing()
{
    // Three kinds of bad line follow the fixture: one without the fields, an empty one, and one
    // that looks right up to the dash but has no type or source after it.
    const QList<tyMountEntry> mounts = ParseMountInfo(
        Fixture(QStringLiteral("network.txt")) + QStringLiteral("garbage line\n\n12 1 8:1 / /short - \n"));
    QCOMPARE(mounts.size(), 9);   // the malformed lines are skipped
    // The mount table writes a blank in a path as \040, so this match works only when the parser
    // has turned it back. The two folders below the mount point show that the search climbs to the
    // nearest mount.
    const tyMountEntry* share = FindMount(mounts, QStringLiteral("/mnt/My Share/a/b"));
    QVERIFY(share);
    QCOMPARE(share->MountPoint, QStringLiteral("/mnt/My Share"));
    QCOMPARE(share->FsType, QStringLiteral("cifs"));
    QCOMPARE(share->Source, QStringLiteral("//files/share"));
    QCOMPARE(FindMount(mounts, QStringLiteral("/mnt/data"))->FsType, QStringLiteral("smb3"));
    QCOMPARE(FindMount(mounts, QStringLiteral("/etc"))->MountPoint, QStringLiteral("/"));
    // With an empty table there is not even a root entry to fall back on, and the result is null.
    // Callers have to allow for that.
    QVERIFY(!FindMount(ParseMountInfo(QString()), QStringLiteral("/etc")));
}

void TestFolders::folderModes_data()
{
    QTest::addColumn<QString>("fsType");
    QTest::addColumn<bool>("commonWritable");
    QTest::addColumn<bool>("portable");
    QTest::newRow("network share") << "nfs4" << true << true;
    QTest::newRow("fixed disk") << "ext4" << true << false;
    // The refused shared folder is tried on a fixed disk alone, as portable mode puts its common
    // folder beside the executable and does not use the system's.
    QTest::newRow("fixed disk, shared folder refused") << "ext4" << false << false;
}

void TestFolders::folderModes()
{
    QFETCH(QString, fsType);
    QFETCH(bool, commonWritable);
    QFETCH(bool, portable);
    // Must come before the two calls below, as the guard records the values it finds when it is
    // created.
    TEnvGuard guard;
    qunsetenv("TORVALK_USER_DIR");
    qunsetenv("TORVALK_COMMON_DIR");

    QTemporaryDir tmp;
    const QString exe = tmp.filePath(QStringLiteral("app/bin"));
    QDir().mkpath(exe);
    // The temporary folder may be reached through a symbolic link, while a mount table lists
    // resolved paths. The made-up mount point therefore uses the canonical form; the expected
    // results further down use the absolute form, with links kept.
    const QString canonicalExe = QFileInfo(exe).canonicalFilePath();
    // A folder cannot be created below a regular file, not even by root, whereas removed write
    // permission would not stop root. This makes the refusal certain under any account.
    WriteFile(tmp.filePath(QStringLiteral("blocker")), "a file where a folder would have to be");

    tySystemView view;
    // The root is ext4 in each row, and a second mount lies exactly on the executable's folder
    // with the row's type. With nfs4 the folder is portable although the root is not, so the
    // nearest mount has to win. Blanks are escaped as the kernel does it.
    view.MountInfo = QStringLiteral("28 1 8:2 / / rw - ext4 /dev/sda2 rw\n90 28 0:70 / ")
                   + QString(canonicalExe).replace(QLatin1Char(' '), QStringLiteral("\\040"))
                   + QStringLiteral(" rw - ") + fsType + QStringLiteral(" server:/x rw\n");
    // This folder does not exist, so no removable flag can be read and the file system type alone
    // decides.
    view.SysRoot = tmp.filePath(QStringLiteral("nosys"));
    view.LocalAppData = tmp.filePath(QStringLiteral("home/.local/share"));
    view.CommonAppData = commonWritable ? tmp.filePath(QStringLiteral("var/lib")) : tmp.filePath(QStringLiteral("blocker/lib"));

    const tyFolders f = InitFolderPaths(exe, view);
    const QString e = QFileInfo(exe).absoluteFilePath() + QLatin1Char('/');
    QCOMPARE(f.Portable, portable);
    QCOMPARE(f.ExePath, e);
    QCOMPARE(f.DataPath, e);
    QCOMPARE(f.ModulePath, e);
    QCOMPARE(f.Hints_file, e + QStringLiteral("Hints.rtf"));
    QCOMPARE(f.Web_common_file, e + QStringLiteral("URL.ini"));
    if (portable) {
        QCOMPARE(f.UserPath, e + QStringLiteral("UserData/"));
        QCOMPARE(f.CommonPath, e + QStringLiteral("Common/"));
    } else {
        QCOMPARE(f.UserPath, view.LocalAppData + QStringLiteral("/Quenmark/Torvane/"));
        // When the shared folder cannot be made, the common path falls back to the user's folder,
        // and both names then point to one place.
        QCOMPARE(f.CommonPath, commonWritable ? view.CommonAppData + QStringLiteral("/Quenmark/Torvane/") : f.UserPath);
        // A fixed location must stay as it was: the portable folders may not be created on trial
        // and left behind.
        QVERIFY(!QFileInfo::exists(e + QStringLiteral("UserData")));
        QVERIFY(!QFileInfo::exists(e + QStringLiteral("Common")));
    }
    QVERIFY(QFileInfo(f.UserPath).isDir());
    QVERIFY(QFileInfo(f.CommonPath).isDir());
    // The link list follows the user's folder and the Java list the common one, so the two part
    // company except in the fallback case.
    QCOMPARE(f.Web_user_file, f.UserPath + QStringLiteral("URL.ini"));
    QCOMPARE(f.jws_list_file, f.CommonPath + QStringLiteral("Javaws.lst"));
}

void TestFolders::environmentOverrides()
{
    TEnvGuard guard;
    QTemporaryDir tmp;
    const QString exe = tmp.filePath(QStringLiteral("exe"));
    QDir().mkpath(exe);
    // Overrides win even over portable mode; a missing trailing separator is added.
    qputenv("TORVALK_USER_DIR", tmp.filePath(QStringLiteral("u/deep")).toLocal8Bit());
    qputenv("TORVALK_COMMON_DIR", tmp.filePath(QStringLiteral("c")).toLocal8Bit());
    tySystemView view;
    // The root itself is a network mount here, which makes the location portable. The overrides
    // replace the folders but not the mode, so Portable stays true below.
    view.MountInfo = QStringLiteral("28 1 8:2 / / rw - nfs server:/ rw\n");
    view.LocalAppData = tmp.filePath(QStringLiteral("local"));
    view.CommonAppData = tmp.filePath(QStringLiteral("common"));

    const tyFolders f = InitFolderPaths(exe, view);
    QVERIFY(f.Portable);
    QCOMPARE(f.UserPath, tmp.filePath(QStringLiteral("u/deep/")));
    QCOMPARE(f.CommonPath, tmp.filePath(QStringLiteral("c/")));
    QVERIFY(QFileInfo(f.UserPath).isDir());
    QVERIFY(QFileInfo(f.CommonPath).isDir());
    // Folders that lost to an override are not created either, neither the portable one nor those
    // of the system.
    QVERIFY(!QFileInfo::exists(exe + QStringLiteral("/UserData")));
    QVERIFY(!QFileInfo::exists(view.LocalAppData));
    QVERIFY(!QFileInfo::exists(view.CommonAppData));
}

// The paths are invented and nothing is made on disk: the existing column is the whole file system
// that the search can see. Data and module are looked up separately, so one can be found in the
// install tree while the other falls back to the executable's folder.
void TestFolders::programFiles_data()
{
    QTest::addColumn<QString>("exe");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("dataPath");
    QTest::addColumn<QString>("modulePath");

    const QString module = QStringLiteral("/usr/lib/x86_64-linux-gnu/torvalk/libtorvalk_web.so");
    QTest::newRow("build tree") << "/home/ann/torvalk/build/Release/src/" << false
                                << QStringList{QStringLiteral("/home/ann/torvalk/build/Release/src/libtorvalk_web.so")}
                                << "/home/ann/torvalk/build/Release/src/" << "/home/ann/torvalk/build/Release/src/";
    QTest::newRow("installed") << "/usr/bin/" << false << QStringList{QStringLiteral("/usr/share/torvalk"), module}
                               << "/usr/share/torvalk/" << "/usr/lib/x86_64-linux-gnu/torvalk/";
    QTest::newRow("installed, no trailing separator")
        << "/usr/bin" << false << QStringList{QStringLiteral("/usr/share/torvalk"), module} << "/usr/share/torvalk/"
        << "/usr/lib/x86_64-linux-gnu/torvalk/";
    QTest::newRow("installed under another prefix")
        << "/opt/tv/bin/" << false
        << QStringList{QStringLiteral("/opt/tv/share/torvalk"), QStringLiteral("/opt/tv/lib/x86_64-linux-gnu/torvalk/libtorvalk_web.so")}
        << "/opt/tv/share/torvalk/" << "/opt/tv/lib/x86_64-linux-gnu/torvalk/";
    // The data folder marks an installation; the module is looked for where it should be.
    QTest::newRow("installed data, module missing") << "/usr/bin/" << false << QStringList{QStringLiteral("/usr/share/torvalk")}
                                                    << "/usr/share/torvalk/" << "/usr/bin/";
    // The folder alone is not enough: the module counts as found only when its file is there, and
    // otherwise the path falls back.
    QTest::newRow("module folder without the module")
        << "/usr/bin/" << false << QStringList{QStringLiteral("/usr/share/torvalk"), QStringLiteral("/usr/lib/x86_64-linux-gnu/torvalk")}
        << "/usr/share/torvalk/" << "/usr/bin/";
    QTest::newRow("module installed, no data folder") << "/usr/bin/" << false << QStringList{module} << "/usr/bin/"
                                                      << "/usr/lib/x86_64-linux-gnu/torvalk/";
    // A portable folder reads its data beside the executable, even a copy of an install tree.
    QTest::newRow("portable copy of an install tree")
        << "/media/ann/STICK/bin/" << true
        << QStringList{QStringLiteral("/media/ann/STICK/share/torvalk"),
                       QStringLiteral("/media/ann/STICK/lib/x86_64-linux-gnu/torvalk/libtorvalk_web.so")}
        << "/media/ann/STICK/bin/" << "/media/ann/STICK/lib/x86_64-linux-gnu/torvalk/";
    QTest::newRow("portable folder") << "/media/ann/STICK/Torvalk/" << true
                                     << QStringList{QStringLiteral("/media/ann/STICK/Torvalk/libtorvalk_web.so")}
                                     << "/media/ann/STICK/Torvalk/" << "/media/ann/STICK/Torvalk/";
    // With no match both paths are the executable's own folder, never empty.
    QTest::newRow("nothing anywhere") << "/srv/x/" << false << QStringList() << "/srv/x/" << "/srv/x/";
}

void TestFolders::programFiles()
{
    QFETCH(QString, exe);
    QFETCH(bool, portable);
    QFETCH(QStringList, existing);
    QFETCH(QString, dataPath);
    QFETCH(QString, modulePath);
    // Both folders are relative to the executable's folder: from /usr/bin/, ../share/torvalk
    // becomes /usr/share/torvalk.
    const tyInstallLayout layout{QStringLiteral("../share/torvalk"), QStringLiteral("../lib/x86_64-linux-gnu/torvalk"),
                                 QStringLiteral("libtorvalk_web.so")};
    QStringList asked;
    // Stands in for the disk. It notes each question for the check at the end, then drops trailing
    // separators so that a folder is found whichever way it is asked for. The size test keeps a
    // lone "/" from becoming empty.
    const tyProgramFiles files = FindProgramFiles(exe, portable, layout, [&](const QString& path) {
        asked.append(path);
        QString p = path;
        while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
            p.chop(1);
        return existing.contains(p);
    });
    QCOMPARE(files.DataPath, dataPath);
    QCOMPARE(files.ModulePath, modulePath);
    // The search must resolve ".." and double separators before it asks. A raw
    // /usr/bin/../share/torvalk would work on a real disk but fails here.
    for (const QString& path : std::as_const(asked))
        QVERIFY2(!path.contains(QStringLiteral("/../")) && !path.contains(QStringLiteral("//")), qPrintable(path));
}

void TestFolders::installedLayout_data()
{
    QTest::addColumn<bool>("portable");
    QTest::newRow("installed") << false;
    QTest::newRow("portable") << true;
}

// The folders this build installs to, made for real beside an executable's folder, are found by
// InitFolderPaths, except for the data when portable.
void TestFolders::installedLayout()
{
    QFETCH(bool, portable);
    TEnvGuard guard;
    QTemporaryDir tmp;
    const tyInstallLayout layout = tyInstallLayout::Built();
    // An empty entry would resolve to the executable's folder itself, and the comparisons could
    // then no longer tell an install tree from the fallback.
    QVERIFY(!layout.DataFromExe.isEmpty() && !layout.ModuleFromExe.isEmpty() && !layout.ModuleName.isEmpty());
    const QString exe = QFileInfo(tmp.filePath(QStringLiteral("prefix/bin"))).absoluteFilePath();
    // cleanPath folds the ".." parts but also drops a trailing separator, so the separator is
    // added afterwards to match the form of the result.
    const QString data = QDir::cleanPath(exe + QLatin1Char('/') + layout.DataFromExe) + QLatin1Char('/');
    const QString moduleDir = QDir::cleanPath(exe + QLatin1Char('/') + layout.ModuleFromExe) + QLatin1Char('/');
    // Checked before the first write: a layout with too many ".." steps would lead out of the
    // temporary folder, and the files would land elsewhere on the machine.
    QVERIFY(data.startsWith(tmp.path()) && moduleDir.startsWith(tmp.path()));
    QDir().mkpath(exe);
    WriteFile(data + QStringLiteral("Hints.rtf"), "{\\rtf1 hints}");
    WriteFile(moduleDir + layout.ModuleName, "module");
    // The view below leaves its two base folders unset, so the overrides keep the user and common
    // folders inside the temporary one.
    qputenv("TORVALK_USER_DIR", tmp.filePath(QStringLiteral("user")).toLocal8Bit());
    qputenv("TORVALK_COMMON_DIR", tmp.filePath(QStringLiteral("common")).toLocal8Bit());

    tySystemView view;
    view.MountInfo = QStringLiteral("28 1 8:2 / / rw - ") + (portable ? QStringLiteral("nfs server:/") : QStringLiteral("ext4 /dev/sda2"))
                   + QStringLiteral(" rw\n");
    view.SysRoot = tmp.filePath(QStringLiteral("nosys"));
    const tyFolders f = InitFolderPaths(exe, view);
    QCOMPARE(f.Portable, portable);
    // In portable mode the installed Hints.rtf exists and is still passed over, and the resulting
    // path names a file that was not made. The module is taken from the install tree in both
    // modes.
    const QString dataPath = portable ? exe + QLatin1Char('/') : data;
    QCOMPARE(f.DataPath, dataPath);
    QCOMPARE(f.Hints_file, dataPath + QStringLiteral("Hints.rtf"));
    QCOMPARE(f.Web_common_file, dataPath + QStringLiteral("URL.ini"));
    QCOMPARE(f.ModulePath, moduleDir);
}

// The steps run from the strongest source to the weakest: an absolute XDG_DATA_HOME wins, a
// relative or unset one gives way to HOME, and without HOME the result is empty rather than a
// guess. The common folder is asked for last, with both variables unset, to show that it needs
// neither.
void TestFolders::specialFolders()
{
    TEnvGuard guard;
    qputenv("HOME", "/home/someone");
    qputenv("XDG_DATA_HOME", "/data/someone");
    QCOMPARE(GetSpecialFolder(tySpecialFolder::LocalAppData), QStringLiteral("/data/someone"));
    qputenv("XDG_DATA_HOME", "relative/is/ignored");
    QCOMPARE(GetSpecialFolder(tySpecialFolder::LocalAppData), QStringLiteral("/home/someone/.local/share"));
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(GetSpecialFolder(tySpecialFolder::LocalAppData), QStringLiteral("/home/someone/.local/share"));
    qunsetenv("HOME");
    QCOMPARE(GetSpecialFolder(tySpecialFolder::LocalAppData), QString());
    QCOMPARE(GetSpecialFolder(tySpecialFolder::CommonAppData), QStringLiteral("/var/lib"));
}

void TestFolders::copyIsByteExact_data()
{
    QTest::addColumn<int>("size");
    // The sizes sit on and beside multiples of 8192, where a block loop goes wrong: nothing at
    // all, one byte short, exact, one byte over, and 24583 bytes, which is three blocks and a rest
    // of 7.
    for (int size : {0, 1, 8191, 8192, 8193, 16384, 3 * 8192 + 7})
        QTest::addRow("%d bytes", size) << size;
}

void TestFolders::copyIsByteExact()
{
    QFETCH(int, size);
    QTemporaryDir tmp;
    QByteArray bytes(size, Qt::Uninitialized);
    // Random values from 0 to 255 bring in zero bytes and line ends, so a copy that stopped at a
    // zero or converted line ends would show.
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    const QString source = tmp.filePath(QStringLiteral("URL.ini"));
    const QString target = tmp.filePath(QStringLiteral("copy.ini"));
    WriteFile(source, bytes);
    QString error;
    QVERIFY2(CopyFileBlocks(source, target, &error), qPrintable(error));
    QCOMPARE(ReadFile(target), bytes);
}

void TestFolders::copyIntoFolderAndOverExisting()
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("URL.ini"));
    WriteFile(source, "[Web]\r\nNb=0\r\n");
    const QString folder = tmp.filePath(QStringLiteral("user"));
    QDir().mkpath(folder);
    // A folder as destination receives the file under its own name.
    QVERIFY(CopyFileBlocks(source, folder));
    QCOMPARE(ReadFile(folder + QStringLiteral("/URL.ini")), QByteArray("[Web]\r\nNb=0\r\n"));
    // A longer file in the way is emptied first, not overwritten in part.
    WriteFile(folder + QStringLiteral("/URL.ini"), QByteArray(20000, 'x'));
    QVERIFY(CopyFileBlocks(source, folder + QStringLiteral("/")));
    // The source has 13 bytes. Without the emptying, 19987 of the old x would still follow them.
    QCOMPARE(ReadFile(folder + QStringLiteral("/URL.ini")), QByteArray("[Web]\r\nNb=0\r\n"));
}

void TestFolders::copyFailures()
{
    QTemporaryDir tmp;
    const QString missing = tmp.filePath(QStringLiteral("none.ini"));
    QString error;
    QVERIFY(!CopyFileBlocks(missing, tmp.filePath(QStringLiteral("out.ini")), &error));
    QCOMPARE(error, QStringLiteral("Cannot open file ") + missing);
    // A source that cannot be opened must not leave an empty destination behind.
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("out.ini"))));

    const QString source = tmp.filePath(QStringLiteral("URL.ini"));
    WriteFile(source, "x");
    const QString target = tmp.filePath(QStringLiteral("no/such/folder/URL.ini"));
    QVERIFY(!CopyFileBlocks(source, target, &error));
    // The copy does not create missing parent folders. The same error variable is used again, so
    // this also shows that the earlier message is replaced.
    QCOMPARE(error, QStringLiteral("Cannot create file ") + target);
}

// The first start copies the shared link list to the user's folder only when the user has none,
// so a partial copy would stay the user's list for good: a copy that cannot finish (here the disk
// refuses more bytes) leaves the destination as it was, and no temporary file beside it.
void TestFolders::interruptedCopyLeavesNoPartialFile_data()
{
    QTest::addColumn<QByteArray>("before");   // the destination's bytes; null: none
    QTest::newRow("no destination yet") << QByteArray();
    QTest::newRow("older destination") << QByteArray("[Web]\r\nNb=0\r\n");
}

void TestFolders::interruptedCopyLeavesNoPartialFile()
{
    QFETCH(QByteArray, before);
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("common/URL.ini"));
    // 65536 bytes against a limit of 24576 set below: the copy can start and write, but cannot
    // finish.
    WriteFile(source, QByteArray(64 * 1024, 'x'));
    const QString folder = tmp.filePath(QStringLiteral("user"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/URL.ini");
    // Tests for null, not for empty, because null stands for no file at all while an empty array
    // would mean an existing file of zero bytes.
    if (!before.isNull())
        WriteFile(target, before);

    QString error;
    bool limited = false;
    // The limit holds only for the call inside the lambda. The limited flag is checked first,
    // since without the limit in force the results below would say nothing about an interrupted
    // copy.
    const bool ok = WithFileSizeLimit(3 * 8192, [&] { return CopyFileBlocks(source, target, &error); }, &limited);
    QVERIFY(limited);
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadFile(target), before.isNull() ? QByteArray("<missing>") : before);
    // Hidden files are listed too, so that a leftover temporary file with a leading dot would be
    // seen.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             before.isNull() ? QStringList() : QStringList{QStringLiteral("URL.ini")});

    // The next start copies again, in full.
    QVERIFY2(CopyFileBlocks(source, target, &error), qPrintable(error));
    QCOMPARE(ReadFile(target), QByteArray(64 * 1024, 'x'));
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
