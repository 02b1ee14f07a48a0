// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file replacement and the clearing of temporary files that killed writers left behind.
#include "TestFiles.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Tests replacing a file through a temporary one beside it, both step by step with TAtomicFile
// (Open, Write, Commit) and in one call with WriteFileAtomically. Each test works in its own
// temporary folder and ends by listing it, hidden files included, because the temporary names
// start with a dot and would otherwise be missed. The name test fixes which files count as the
// program's own, and the clean-up of stale files depends on that rule.
class TstAtomicFile : public QObject {
    Q_OBJECT

private slots:
    void temporaryNames_data();
    void temporaryNames();
    void replacesWholeAndKeepsPermissions();
    void writesThroughSymbolicLink();
    void failedCommitKeepsTarget();
    void staleTemporaryFilesRemoved();
};

void TstAtomicFile::temporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ours");
    // The accepted form is a dot, the target's name, a dot, eight letters or digits and
    // ".torvalk-tmp". The rows that expect false each break this form, so that foreign files are
    // not taken for leftovers.
    QTest::newRow("ours") << QStringLiteral(".URL.ini.Ab3dEf9Z.torvalk-tmp") << true;
    QTest::newRow("ours, target name with dots") << QStringLiteral(".My.Profile.prf.00000000.torvalk-tmp") << true;
    QTest::newRow("QSaveFile's") << QStringLiteral("URL.ini.Ab3dEf") << false;
    QTest::newRow("not hidden") << QStringLiteral("URL.ini.Ab3dEf9Z.torvalk-tmp") << false;
    QTest::newRow("seven random letters") << QStringLiteral(".URL.ini.Ab3dEf9.torvalk-tmp") << false;
    QTest::newRow("no dot before the random letters") << QStringLiteral(".URL.iniXAb3dEf9Z.torvalk-tmp") << false;
    QTest::newRow("not a letter among them") << QStringLiteral(".URL.ini.Ab3d-f9Z.torvalk-tmp") << false;
    // Between the first dot and the one before the random part there is nothing, so the target's
    // name is empty.
    QTest::newRow("no target name") << QStringLiteral("..Ab3dEf9Z.torvalk-tmp") << false;
    QTest::newRow("other suffix") << QStringLiteral(".URL.ini.Ab3dEf9Z.tmp") << false;
}

void TstAtomicFile::temporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, ours);
    QCOMPARE(IsAtomicTemporaryName(name), ours);
}

void TstAtomicFile::replacesWholeAndKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // The old content is much longer than the new one, so a file overwritten in place without
    // being cut would show leftover bytes.
    QVERIFY(WriteAll(path, QByteArray(5000, 'o')));
    // Owner-only rights, so that a replacement created with wider default rights would be noticed
    // after the commit.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    TAtomicFile file(path);
    QVERIFY(file.Open());
    const QString temporary = file.TemporaryFileName();
    // The temporary file must lie in the target's folder, since a rename replaces a file in one
    // step just within one file system.
    QCOMPARE(QFileInfo(temporary).path(), dir.path());
    QVERIFY(IsAtomicTemporaryName(QFileInfo(temporary).fileName()));
    QVERIFY(file.Write("new"));
    // Until the commit the target is the old file.
    QCOMPARE(ReadAll(path), QByteArray(5000, 'o'));
    QVERIFY2(file.Commit(), qPrintable(file.ErrorString()));
    QCOMPARE(ReadAll(path), QByteArray("new"));
    // Qt reports the rights of the current user beside those of the owner. The test owns the file,
    // so both pairs are expected.
    QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
}

// As with QSaveFile, a link to the file stays a link and the file it names is replaced.
void TstAtomicFile::writesThroughSymbolicLink()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
    const QString real = dir.filePath(QStringLiteral("real/URL.ini"));
    const QString link = dir.filePath(QStringLiteral("URL.ini"));
    QVERIFY(WriteAll(real, "old"));
    QVERIFY(QFile::link(real, link));
    QString error;
    QVERIFY2(WriteFileAtomically(link, "new", &error), qPrintable(error));
    // A rename onto the link itself would leave a plain file here and "old" in the real file.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(real), QByteArray("new"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("URL.ini")});
}

void TstAtomicFile::failedCommitKeepsTarget()
{
    QTemporaryDir dir;
    // A folder under the target's name: the rename must fail.
    const QString path = dir.filePath(QStringLiteral("busy"));
    // The folder is not empty, so it can be neither replaced by a file nor removed as an empty
    // folder.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    QString error;
    QVERIFY(!WriteFileAtomically(path, "bytes", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A write the disk refuses leaves nothing either.
    const QString file = dir.filePath(QStringLiteral("big.ini"));
    QVERIFY(WriteAll(file, "old"));
    bool limited = false;
    // 100000 bytes cannot fit under the limit of 4096, so the write breaks off partway. The check
    // of limited makes sure that the limit was in force, without which the failure would prove
    // nothing about a refused write.
    QVERIFY(!WithFileSizeLimit(4096, [&] { return WriteFileAtomically(file, QByteArray(100000, 'x'), &error); }, &limited));
    QVERIFY(limited);
    QCOMPARE(ReadAll(file), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.ini")});
}

// A temporary file nobody holds is stale and goes with the next write in its folder; one that a
// writer holds (here one of ours, still open) stays, and so do files of other names.
void TstAtomicFile::staleTemporaryFilesRemoved()
{
    QTemporaryDir dir;
    const QString stale = dir.filePath(QStringLiteral(".URL.ini.Ab3dEf9Z.torvalk-tmp"));
    const QString foreign = dir.filePath(QStringLiteral("URL.ini.Ab3dEf"));
    const QString lookalike = dir.filePath(QStringLiteral("notes.torvalk-tmp"));
    for (const QString& p : {stale, foreign, lookalike})
        QVERIFY(WriteAll(p, "left over"));

    TAtomicFile busy(dir.filePath(QStringLiteral("profile.prf")));
    QVERIFY(busy.Open());
    QVERIFY(busy.Write("half"));
    // The stale file is gone while busy is still uncommitted, so the clearing does not wait for
    // the commit.
    QVERIFY(!QFileInfo::exists(stale));

    QString error;
    // A second write in the same folder clears it again while busy is open, and must spare busy's
    // temporary file although its name has the form of a leftover.
    QVERIFY2(WriteFileAtomically(dir.filePath(QStringLiteral("other.ini")), "x", &error), qPrintable(error));
    QVERIFY(QFileInfo::exists(busy.TemporaryFileName()));
    QVERIFY(QFileInfo::exists(foreign));
    QVERIFY(QFileInfo::exists(lookalike));

    // Writing goes on after the other file was saved, and the committed file holds both parts in
    // order.
    QVERIFY(busy.Write(" and whole"));
    QVERIFY2(busy.Commit(), qPrintable(busy.ErrorString()));
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("profile.prf"))), QByteArray("half and whole"));
    // A result of 0 means nothing was removed: the commits left no temporary file, and the two
    // files with other names do not count.
    QCOMPARE(RemoveStaleTemporaryFiles(dir.path()), 0);
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Plain sorting puts capitals before small letters, hence "URL.ini.Ab3dEf" comes first in the
    // expected list.
    names.sort();
    // The parentheses round the list keep the macro from taking its commas as separators between
    // arguments.
    QCOMPARE(names, (QStringList{QStringLiteral("URL.ini.Ab3dEf"), QStringLiteral("notes.torvalk-tmp"),
                                 QStringLiteral("other.ini"), QStringLiteral("profile.prf")}));
}

QTEST_GUILESS_MAIN(TstAtomicFile)
#include "tst_atomicfile.moc"
