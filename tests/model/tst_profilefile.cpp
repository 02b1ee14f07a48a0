// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "model/ProfileFile.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QLocale>
#include <QtTest>


namespace {

// Every field holds a value of its own, so a field read into the wrong place shows.
tyProfil FullProfile()
{
    // ProfilFile stays unset here; SaveProfil fills it in, so tests save a copy of their own and
    // compare against that.
    tyProfil p;
    p.ProfilName = QStringLiteral("Full landscape é");
    p.JavaWebStart = QStringLiteral("/usr/bin/javaws");
    p.LandscapeType = {true, true, true, false, true, true, true};
    // All values derive from tag and n. Even n gives a positive Color and odd n a negative one, so
    // both signs pass through the file: 10 gives 16744448 + 10 = 16744458, 11 gives -16777201 - 11
    // = -16777212. AppKind only cycles through 0 to 4.
    auto fill = [](tyChildSystem& s, const QString& tag, int n) {
        s.SystemType = QStringLiteral("Type ") + tag;
        s.ApplicationType = QStringLiteral("PO74");
        s.SID = QStringLiteral("S") + QString::number(n % 100);
        s.HostName = tag.toLower() + QStringLiteral(".example.test");
        s.SystemNr = n % 100;
        s.Color = n % 2 ? -16777201 - n : 0x00FF8000 + n;
        s.AppKind = uint8_t(n % 5);
        s.AppRefSID = QStringLiteral("R") + QString::number(n);
        for (int j = 0; j < 4; ++j) {
            tyToolGroup& g = s.Applications[size_t(j)];
            // Neighbouring groups alternate, so a flag read from the group before or after shows
            // up as a mismatch.
            g.Enabled = (n + j) % 2 == 0;
            g.GroupName = QStringLiteral("Group %1 of %2").arg(j + 1).arg(tag);
            g.PictureFile = QStringLiteral("pic%1_%2.png").arg(n).arg(j);
            for (int k = 0; k < 2; ++k) {
                g.Tool[size_t(k)].Name = QStringLiteral("Tool %1.%2 %3").arg(j + 1).arg(k + 1).arg(tag);
                // The <host> and <sys#> placeholders are stored as plain text and must come back
                // unexpanded.
                g.Tool[size_t(k)].URL = QStringLiteral("http://<host>:5<sys#>00/t%1/%2?a=%3").arg(n).arg(j).arg(k);
            }
        }
    };
    for (int i = 0; i < MaxSystem; ++i) {
        tyMainSytem& m = p.Systems[size_t(i)];
        // The tens of n are the system and the units the child: system 1 is 10 and its third child
        // 13, while system 6 with its ninth child reaches 69. No two records share a number.
        fill(m, QStringLiteral("M%1").arg(i + 1), 10 * (i + 1));
        m.NbChild = MaxShownChild;
        for (int c = 0; c < MaxShownChild; ++c)
            fill(m.Child[size_t(c)], QStringLiteral("M%1C%2").arg(i + 1).arg(c + 1), 10 * (i + 1) + c + 1);
    }
    return p;
}

// Returns the section names in file order, duplicates included, so comparing the list also catches
// sections that are repeated or misplaced.
QStringList Headers(const QByteArray& bytes)
{
    QStringList out;
    // The pattern asks for \r before the line end, so a header closed by a bare line feed is not
    // found and the list comparison checks the line endings too.
    static const QRegularExpression re(QStringLiteral("^\\[(.*)\\]\r$"), QRegularExpression::MultilineOption);
    auto it = re.globalMatch(QString::fromUtf8(bytes));
    while (it.hasNext())
        out.append(it.next().captured(1));
    return out;
}

// Little-endian with a byte order mark: each 16-bit unit goes out low byte first, so é (U+00E9)
// becomes E9 00. A character beyond the basic plane is two units and needs no special case.
QByteArray Utf16(const QByteArray& utf8)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : QString::fromUtf8(utf8)) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

} // namespace

// QtTest runs each private slot as a test, apart from init and the _data slots, which supply rows
// for the test of the same name. FRoot lives as long as the object and removes its folder at the
// end.
class TstProfileFile : public QObject {
    Q_OBJECT

    QTemporaryDir FRoot;
    QString FUserPath;   // ends with "/"

private slots:
    void init();
    void roundTripOfFullProfile();
    void nameWithBlanks();
    void loweredNbChildKeepsOldSections();
    void oddStoredValues();
    void emptyOrMissingProfile_data();
    void emptyOrMissingProfile();
    void namesStayInsideUserFolder_data();
    void namesStayInsideUserFolder();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void badInput_data();
    void badInput();
    void windows1252TextReadsBack_data();
    void windows1252TextReadsBack();
    void profileList();
};

// Runs before each test and again before each data row, so no row sees files left by another. The
// user folder sits one level down, which gives tests a parent folder of their own to write to and
// inspect.
void TstProfileFile::init()
{
    // The tag is null for a test without rows, which leaves nothing after the underscore:
    // "nameWithBlanks_". A row gives a name such as "emptyOrMissingProfile_no_such_file".
    const QString dir = FRoot.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('_')
                                       + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/user")));
    FUserPath = dir + QStringLiteral("/user/");
}

// Checks the written bytes as well as the values read back, since a reader and a writer with the
// same mistake would still agree with each other.
void TstProfileFile::roundTripOfFullProfile()
{
    const tyProfil full = FullProfile();
    tyProfil p = full;
    int steps = 0;
    QString error;
    QVERIFY2(SaveProfil(p, FUserPath, &error, [&] { ++steps; }), qPrintable(error));
    // Blanks become underscores in the file name only, while é is kept. The Name entry inside the
    // file keeps its blanks.
    const QString path = FUserPath + QStringLiteral("Full_landscape_é.prf");
    QCOMPARE(p.ProfilFile, path);
    QVERIFY(steps > 0);

    // Sections in the documented order; all four groups of every system, children 1..NbChild.
    QStringList expected{QStringLiteral("DODE"), QStringLiteral("LandscapeType")};
    // Adds 12 headers for one owner: four groups, each followed by its two tools. With 6 systems
    // of 10 owners each, and 13 headers per owner, the whole list has 780 + 2 = 782 entries.
    auto groups = [&](const QString& owner) {
        for (int j = 1; j <= 4; ++j) {
            expected << owner + QStringLiteral(".App%1").arg(j);
            for (int k = 1; k <= 2; ++k)
                expected << owner + QStringLiteral(".App%1.Tool%2").arg(j).arg(k);
        }
    };
    for (int i = 1; i <= 6; ++i) {
        expected << QStringLiteral("System%1").arg(i);
        groups(QStringLiteral("System%1").arg(i));
        for (int c = 1; c <= 9; ++c) {
            expected << QStringLiteral("System%1.Sub%2").arg(i).arg(c);
            groups(QStringLiteral("System%1.Sub%2").arg(i).arg(c));
        }
    }
    const QByteArray bytes = ReadAll(path);
    QCOMPARE(Headers(bytes), expected);
    // The comparison stops at "FullPath=", so what follows it is left unchecked here.
    QVERIFY(bytes.startsWith("[DODE]\r\nName=Full landscape \xC3\xA9\r\nJavaWebStart=/usr/bin/javaws\r\nFullPath="));
    QVERIFY(bytes.contains("[LandscapeType]\r\nSBX=1\r\nDEV=1\r\nQAS=1\r\nPPR=0\r\nPRD=1\r\nSLD=1\r\nWithDecentralized=1\r\n"
                           "[System1]\r\nSystemType=Type M1\r\nApplicationType=PO74\r\nSID=S10\r\nHostName=m1.example.test\r\n"
                           "SystemNr=10\r\nColor=16744458\r\nAppKind=0\r\nAppRefSID=R10\r\nNbChild=9\r\n"
                           "[System1.App1]\r\nEnabled=1\r\nGroupName=Group 1 of M1\r\nPictureFile=pic10_0.png\r\n"
                           "[System1.App1.Tool1]\r\nName=Tool 1.1 M1\r\nURL=http://<host>:5<sys#>00/t10/0?a=0\r\n"));
    // A child section has no NbChild line; its first group follows AppRefSID directly. The numbers
    // come from n = 11, so AppKind is 11 % 5 = 1.
    QVERIFY(bytes.contains("[System1.Sub1]\r\nSystemType=Type M1C1\r\nApplicationType=PO74\r\nSID=S11\r\n"
                           "HostName=m1c1.example.test\r\nSystemNr=11\r\nColor=-16777212\r\nAppKind=1\r\nAppRefSID=R11\r\n"
                           "[System1.Sub1.App1]\r\n"));

    tyProfil back;
    ReadProfil(back, FUserPath, QStringLiteral("Full_landscape_é"));
    QCOMPARE(back, p);

    // A second save over the file changes nothing but the date.
    QVERIFY(SaveProfil(p, FUserPath));
    // Equal header lists show that the second save updated the sections in place rather than
    // appending them again.
    QCOMPARE(Headers(ReadAll(path)), expected);
    ReadProfil(back, FUserPath, QStringLiteral("Full_landscape_é"));
    QCOMPARE(back, p);
}

// Outer blanks are trimmed from the record itself during the save, and inner ones turn into
// underscores in the file name. ListProfiles returns that base name, which is what ReadProfil
// takes.
void TstProfileFile::nameWithBlanks()
{
    tyProfil p = FullProfile();
    p.ProfilName = QStringLiteral("  Dev and test ");
    QVERIFY(SaveProfil(p, FUserPath));
    QCOMPARE(p.ProfilName, QStringLiteral("Dev and test"));
    QCOMPARE(p.ProfilFile, FUserPath + QStringLiteral("Dev_and_test.prf"));
    QCOMPARE(ListProfiles(FUserPath), QStringList{QStringLiteral("Dev_and_test")});
    tyProfil back;
    ReadProfil(back, FUserPath, QStringLiteral("Dev_and_test"));
    QCOMPARE(back.ProfilName, QStringLiteral("Dev and test"));
    QCOMPARE(back, p);

    // The save date is the short date and the clock time, with no time-zone name after it.
    const QString date = TIniFile(p.ProfilFile).ReadString(QStringLiteral("DODE"), QStringLiteral("Date"));
    const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
    // An empty abbreviation fails the check, because the absence of a zone name would then prove
    // nothing.
    QVERIFY2(!zone.isEmpty() && !date.contains(zone), qPrintable(date));
    // The blank at the end makes sure the whole short date was matched and that something follows
    // it.
    QVERIFY2(date.startsWith(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + QLatin1Char(' ')), qPrintable(date));
}

// Lowering NbChild hides children without deleting them: their sections stay in the file, but a
// later read ignores them.
void TstProfileFile::loweredNbChildKeepsOldSections()
{
    tyProfil p = FullProfile();
    p.Systems[0].NbChild = 5;
    QVERIFY(SaveProfil(p, FUserPath));
    p.Systems[0].NbChild = 2;
    QVERIFY(SaveProfil(p, FUserPath));

    const QStringList headers = Headers(ReadAll(p.ProfilFile));
    for (int c = 3; c <= 5; ++c)
        QVERIFY(headers.contains(QStringLiteral("System1.Sub%1").arg(c)));
    // Child 6 is filled in the record too, yet it was beyond NbChild in both saves and so never
    // reached the file.
    QVERIFY(!headers.contains(QStringLiteral("System1.Sub6")));
    QCOMPARE(TIniFile(p.ProfilFile).ReadString(QStringLiteral("System1.Sub3"), QStringLiteral("SID")), QStringLiteral("S13"));

    tyProfil back;
    ReadProfil(back, FUserPath, ProfileBaseName(p.ProfilName));
    QCOMPARE(back.Systems[0].NbChild, 2);
    QCOMPARE(back.Systems[0].Child[1], p.Systems[0].Child[1]);
    // Sub3 is still in the file with SID S13, but index 2 is past NbChild = 2, so the record holds
    // a default child there.
    QCOMPARE(back.Systems[0].Child[2], tyChildSystem());
    QCOMPARE(back.Systems[1], p.Systems[1]);
}

// Values the program never writes itself but a file may hold.
void TstProfileFile::oddStoredValues()
{
    QVERIFY(WriteAll(FUserPath + QStringLiteral("odd.prf"),
             "[DODE]\r\nName=odd\r\n"
             "[System1]\r\nSID=AAA\r\nAppKind=260\r\nColor=-16777201\r\nSystemNr=0x10\r\nNbChild=15\r\n"
             "[System1.Sub10]\r\nSID=C10\r\n[System1.Sub11]\r\nSID=C11\r\n"
             "[System2]\r\nSID=BBB\r\nNbChild=-3\r\nAppKind=-1\r\n[System2.Sub1]\r\nSID=X\r\n"));
    tyProfil p;
    ReadProfil(p, FUserPath, QStringLiteral("odd"));
    QCOMPARE(p.ProfilName, QStringLiteral("odd"));
    QCOMPARE(p.LandscapeType, tyLandscape());   // no "LandscapeType" section: all false
    // Only the low eight bits survive: 260 - 256 = 4. In the same way -1 in System2 becomes 255.
    QCOMPARE(int(p.Systems[0].AppKind), 4);
    QCOMPARE(p.Systems[0].Color, -16777201);
    // The file holds 0x10, so hexadecimal text is accepted as an integer.
    QCOMPARE(p.Systems[0].SystemNr, 16);
    // NbChild is clamped to the range 0 to MaxChild, which keeps it usable as a bound for the
    // Child array: 15 becomes 10 and -3 becomes 0.
    QCOMPARE(p.Systems[0].NbChild, MaxChild);
    QCOMPARE(p.Systems[0].Child[9].SID, QStringLiteral("C10"));
    QCOMPARE(p.Systems[1].NbChild, 0);
    QCOMPARE(p.Systems[1].Child[0], tyChildSystem());
    QCOMPARE(int(p.Systems[1].AppKind), 255);

    // Saving writes only what the record holds: ten children, never an eleventh.
    QVERIFY(SaveProfil(p, FUserPath));
    const TIniFile ini(p.ProfilFile);
    QCOMPARE(ini.ReadInteger(QStringLiteral("System1"), QStringLiteral("NbChild")), MaxChild);
    QCOMPARE(ini.ReadInteger(QStringLiteral("System1"), QStringLiteral("Color")), -16777201);
    QCOMPARE(ini.ReadString(QStringLiteral("System1.Sub11"), QStringLiteral("SID")), QStringLiteral("C11"));
    // Each child that is saved gets its App sections, so their absence shows that Sub11 is just
    // the old text left in place.
    QVERIFY(!ini.SectionExists(QStringLiteral("System1.Sub11.App1")));
}

void TstProfileFile::emptyOrMissingProfile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty name") << QString();
    QTest::newRow("no such file") << QStringLiteral("Nope");
    QTest::newRow("name of a folder") << QStringLiteral("folder");
    QTest::newRow("name leading outside") << QStringLiteral("../outside");
    QTest::newRow("dot-dot") << QStringLiteral("..");
}

// Whatever the reason for finding no profile, ReadProfil must leave a default record. Starting
// from a full one shows that old values are cleared and not merely left alone.
void TstProfileFile::emptyOrMissingProfile()
{
    QFETCH(QString, name);
    // These decoys make the rows meaningful: a folder that carries the profile extension, a real
    // profile one level up, and "...prf", which is what ".." plus ".prf" would open.
    QVERIFY(QDir().mkpath(FUserPath + QStringLiteral("folder.prf")));
    QVERIFY(WriteAll(FUserPath + QStringLiteral("../outside.prf"), "[DODE]\r\nName=outside\r\n"));
    QVERIFY(WriteAll(FUserPath + QStringLiteral("...prf"), "[DODE]\r\nName=dots\r\n"));
    tyProfil p = FullProfile();
    ReadProfil(p, FUserPath, name);
    QCOMPARE(p, tyProfil());
}

void TstProfileFile::namesStayInsideUserFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("base");
    QTest::newRow("slash") << QStringLiteral("PI/PO prod") << QStringLiteral("PI_PO_prod");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a_b");
    // Only the separators are replaced. Without them the dots are ordinary characters, so they
    // stay.
    QTest::newRow("parent path") << QStringLiteral("../../evil") << QStringLiteral(".._.._evil");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("_");
    // Trimming comes first, leaving "..", and a name that is nothing but one or two dots has each
    // dot replaced.
    QTest::newRow("dot-dot") << QStringLiteral(" .. ") << QStringLiteral("__");
    QTest::newRow("dots inside") << QStringLiteral("v1..2") << QStringLiteral("v1..2");
}

void TstProfileFile::namesStayInsideUserFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, base);
    QCOMPARE(ProfileBaseName(name), base);
    QDir parent(FUserPath + QStringLiteral(".."));
    // Hidden entries are listed as well, so a file written to the parent under a name starting
    // with a dot would change the list.
    const QStringList before = parent.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    tyProfil p = FullProfile();
    p.ProfilName = name;
    QVERIFY(SaveProfil(p, FUserPath));
    QCOMPARE(p.ProfilFile, FUserPath + base + QStringLiteral(".prf"));
    QCOMPARE(ListProfiles(FUserPath), QStringList{base});
    QCOMPARE(parent.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);

    tyProfil back;
    ReadProfil(back, FUserPath, base);
    QCOMPARE(back, p);

    // The browser data of the same landscape: one folder below the user's, a shared profile's
    // apart from an own one of the same name.
    QCOMPARE(BrowserDataFolder(FUserPath, name, false), FUserPath + QStringLiteral("Browser/") + base + QLatin1Char('/'));
    QCOMPARE(BrowserDataFolder(FUserPath, name, true),
             FUserPath + QStringLiteral("Browser/Shared profiles/") + base + QLatin1Char('/'));
}

void TstProfileFile::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("disk refuses the bytes") << false;
}

// Both rows start from a good save, then change one host name so that a rewritten file would
// differ from the old bytes. The save must report failure, name the target path in its message and
// leave no extra file behind.
void TstProfileFile::failedSaveKeepsOldFile()
{
    QFETCH(bool, readOnlyFolder);
    tyProfil p = FullProfile();
    QVERIFY(SaveProfil(p, FUserPath));
    const QByteArray old = ReadAll(p.ProfilFile);
    p.Systems[2].HostName = QStringLiteral("changed.example.test");

    QString error;
    bool ok = false;
    if (readOnlyFolder) {
        // Without write permission on the folder no new file can be created in it, though the
        // existing profile can still be read.
        QFile::setPermissions(FUserPath, QFile::ReadOwner | QFile::ExeOwner);
        bool bypassed;
        {
            TPermissionsBind bind;
            // Some users, such as root, are not held back by permissions. The probe finds that out
            // first; if it opens, it is removed and the save is not tried.
            QFile probe(FUserPath + QStringLiteral("probe"));
            bypassed = probe.open(QIODevice::WriteOnly);
            if (bypassed)
                probe.remove();
            else
                ok = SaveProfil(p, FUserPath, &error);
        }
        // Must come before the skip and the checks below, since those can leave the function and
        // the folder could then not be emptied.
        QFile::setPermissions(FUserPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (bypassed)
            QSKIP("file permissions do not bind this user");
    } else {
        bool limited = false;
        // A full profile has 782 sections and is far larger than 4096 bytes, so writing runs into
        // the limit partway. The flag must be set, or the failure would not show what it is meant
        // to.
        ok = WithFileSizeLimit(4096, [&] { return SaveProfil(p, FUserPath, &error); }, &limited);
        QVERIFY(limited);
    }
    QVERIFY(!ok);
    QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(p.ProfilFile));
    QCOMPARE(ReadAll(p.ProfilFile), old);
    QCOMPARE(QDir(FUserPath).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Full_landscape_é.prf")});
}

// Damaged files load as far as they make sense; a save over them gives a file that reads back whole.
void TstProfileFile::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expectedName");   // what ReadProfil finds before the save

    // QtTest calls this before init, so FUserPath does not yet belong to this test; a temporary
    // folder of its own holds the sample.
    tyProfil p = FullProfile();
    QTemporaryDir tmp;
    QVERIFY(SaveProfil(p, tmp.path() + QLatin1Char('/')));
    const QByteArray good = ReadAll(p.ProfilFile);

    QByteArray binary(64 * 1024, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator rng(42);
    for (char& c : binary)
        c = char(rng.bounded(256));
    QByteArray manySections;
    for (int i = 0; i < 10000; ++i)
        manySections += "[Junk" + QByteArray::number(i) + "]\r\nA=" + QByteArray::number(i) + "\r\n";
    // The lower-case section and key, placed after all the junk, must still be found as DODE and
    // Name.
    manySections += "[dode]\r\nname=many\r\n";

    QTest::newRow("empty") << QByteArray("") << QString();
    // System 1 takes up roughly a sixth of the file, so half of it still holds the name and that
    // system in full.
    QTest::newRow("truncated") << good.left(good.size() / 2) << p.ProfilName;
    QTest::newRow("binary") << binary << QString();
    QTest::newRow("UTF-16 odd byte count") << Utf16(good) + 'x' << p.ProfilName;
    QTest::newRow("line of a megabyte")
        << QByteArray("[DODE]\r\nJunk=") + QByteArray(1024 * 1024, 'x') + "\r\nName=big\r\n" << QStringLiteral("big");
    QTest::newRow("ten thousand sections") << manySections << QStringLiteral("many");
}

void TstProfileFile::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expectedName);
    const QString path = FUserPath + QStringLiteral("bad.prf");
    QVERIFY(WriteAll(path, bytes));

    tyProfil p;
    ReadProfil(p, FUserPath, QStringLiteral("bad"));
    QCOMPARE(p.ProfilName, expectedName);
    // Comparing with a QByteArray compares the text; two plain char pointers would be compared by
    // address.
    if (QTest::currentDataTag() == QByteArray("truncated"))
        QCOMPARE(p.Systems[0], FullProfile().Systems[0]);

    // The name "bad" maps to bad.prf, so this save goes over the damaged file and not beside it.
    tyProfil full = FullProfile();
    full.ProfilName = QStringLiteral("bad");
    QString error;
    QVERIFY2(SaveProfil(full, FUserPath, &error), qPrintable(error));
    ReadProfil(p, FUserPath, QStringLiteral("bad"));
    QCOMPARE(p, full);
}

// A profile from the Windows program is in Windows-1252; text saved into it reads back as it
// was given, and the lines the save does not write keep their bytes.
void TstProfileFile::windows1252TextReadsBack_data()
{
    QTest::addColumn<QString>("groupName");
    // É and ” are the bytes C9 94 in Windows-1252, which together are also one valid UTF-8
    // character, so the encoding cannot be told from them alone.
    QTest::newRow("Windows-1252 bytes that are UTF-8") << QStringLiteral("CAFÉ”");
    // In Windows-1252 this text has the same bytes as "été" in UTF-8.
    QTest::newRow("text that looks like UTF-8 read as Windows-1252") << QStringLiteral("Ã©tÃ©");
    QTest::newRow("Windows-1252 bytes that are not UTF-8") << QStringLiteral("Café");
    // Ł and ź have no Windows-1252 code at all.
    QTest::newRow("beyond Windows-1252") << QStringLiteral("Łódź");
}

void TstProfileFile::windows1252TextReadsBack()
{
    QFETCH(QString, groupName);
    const QString path = FUserPath + QStringLiteral("old.prf");
    // The last e is written as \x65 because a plain e after \xE9 would be read as another hex
    // digit of the escape.
    const QByteArray comment = ";Cr\xE8me br\xFBl\xE9\x65\r\n";
    QVERIFY(WriteAll(path, "[DODE]\r\nName=old\r\n" + comment + "[System1.App1]\r\nGroupName=Caf\xE9\r\n"));
    tyProfil p;
    ReadProfil(p, FUserPath, QStringLiteral("old"));
    QCOMPARE(p.Systems[0].Applications[0].GroupName, QStringLiteral("Café"));

    p.Systems[0].Applications[0].GroupName = groupName;
    // One value replaces a line already in the file, the other goes into a section the file does
    // not have yet. NbChild must be 1 for that child to be saved and read.
    p.Systems[0].Child[0].HostName = groupName;
    p.Systems[0].NbChild = 1;
    QString error;
    QVERIFY2(SaveProfil(p, FUserPath, &error), qPrintable(error));
    // The comment must keep its bytes and its place: on a line of its own, directly before the
    // next header, even though the save adds lines to the sections around it.
    const QByteArray kept = QByteArray("\r\n") + comment + QByteArray("[System1.App1]\r\n");
    QVERIFY(ReadAll(path).contains(kept));

    tyProfil back;
    ReadProfil(back, FUserPath, QStringLiteral("old"));
    QCOMPARE(back.Systems[0].Applications[0].GroupName, groupName);
    QCOMPARE(back.Systems[0].Child[0].HostName, groupName);
    QCOMPARE(back, p);
}

// The extension has to be exactly ".prf", in lower case and at the end, and the entry must be a
// file. A leading dot does not exclude it.
void TstProfileFile::profileList()
{
    for (const char* f : {"b.prf", ".hidden.prf", "a.prf", "notes.txt", "c.prf.bak", "UPPER.PRF"})
        QVERIFY(WriteAll(FUserPath + QString::fromLatin1(f), "[DODE]\r\n"));
    QVERIFY(QDir().mkpath(FUserPath + QStringLiteral("folder.prf")));
    QStringList names = ListProfiles(FUserPath);
    // Sorted here so that the test does not depend on the order in which ListProfiles returns the
    // names.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral(".hidden"), QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(ListProfiles(FUserPath + QStringLiteral("missing/")), QStringList());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstProfileFile)
#include "tst_profilefile.moc"
