// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


namespace {

// Tests TIniFile mostly through a table: rules_data lists file bytes, one operation and the
// expected value or resulting bytes, and rules carries out each row. A row with bytes runs on two
// objects, one reading the file and one given the bytes, which must agree. Writes are checked byte
// for byte, because lines that are not changed have to keep their spelling, line ends and
// encoding. The last test covers a save that the disk refuses. This helper builds the
// little-endian UTF-16 content for the table.
QByteArray Utf16(const QString& s, bool bom = true)
{
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : s) {
        // Low byte first: é, U+00E9, becomes E9 00. A character beyond 16 bits is already two
        // QChars and needs no special care.
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

} // namespace

class TstIniFile : public QObject {
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void failedUpdateKeepsOldFile();
};

// initial: the file's bytes (null: no file). op: read | int | bool | write | writeint | writebool.
// expected: what a read gives ("?" is the default of a string read, -7 of an integer read);
// after: the file's bytes after a write and UpdateFile (null: no file).
void TstIniFile::rules_data()
{
    // The columns must have the types that rules() fetches, and both lambdas below must fill them
    // in this order.
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("after");

    const QString none;
    // Null, which stands for "no file". QByteArray("") is empty but not null and makes an empty
    // file instead.
    const QByteArray noBytes;
    // A read row leaves value and after null. A plain literal passed as initial ends at its first
    // zero byte, so rows with zero bytes build a QByteArray with an explicit length.
    auto read = [&](const char* name, const QByteArray& initial, const char* section, const char* key,
                    const QString& expected, const char* op = "read") {
        QTest::newRow(name) << initial << QString::fromLatin1(op) << QString::fromUtf8(section)
                            << QString::fromUtf8(key) << none << expected << noBytes;
    };
    // A write row leaves expected null; rules() compares the bytes in after instead.
    auto write = [&](const char* name, const QByteArray& initial, const char* section, const char* key,
                     const QString& value, const QByteArray& after, const char* op = "write") {
        QTest::newRow(name) << initial << QString::fromLatin1(op) << QString::fromUtf8(section)
                            << QString::fromUtf8(key) << value << none << after;
    };

    // Names and values
    read("case-insensitive names", "[Sect]\r\nKey=v\r\n", "sECT", "kEY", QStringLiteral("v"));
    // Blanks go from the ends of names and values, but those within "v w" stay.
    read("blanks and tabs trimmed", "  [ \tSect ]\r\n \tKey \t=  v w \t\r\n", "Sect", "Key", QStringLiteral("v w"));
    // The section is "a", and the rest of the header line is ignored: its "k=1" does not count as
    // a key.
    read("header ends at first ]", "[a]b] k=1\r\nk=v\r\n", "a", "k", QStringLiteral("v"));
    // Trimming comes before the removal of quotes, so the blank after the closing quote does no
    // harm. Blanks inside the quotes survive, as the next row shows.
    read("outer double quotes removed", "[S]\r\nA= \"x y\" \r\n", "S", "A", QStringLiteral("x y"));
    read("outer single quotes removed", "[S]\r\nA=' x '\r\n", "S", "A", QStringLiteral(" x "));
    read("only one pair of quotes removed", "[S]\r\nA=\"\"x\"\"\r\n", "S", "A", QStringLiteral("\"x\""));
    read("mismatched quotes stay", "[S]\r\nA=\"x'\r\n", "S", "A", QStringLiteral("\"x'"));
    read("value holding =", "[S]\r\nA=b=c\r\n", "S", "A", QStringLiteral("b=c"));
    // The key exists, so its empty value is returned and not the default "?".
    read("empty value", "[S]\r\nA=\r\n", "S", "A", QString(""));
    read("semicolon line is a comment", "[S]\r\n ;A=1\r\n", "S", ";A", QStringLiteral("?"));
    read("hash is not special", "[S]\r\n#A=1\r\n", "S", "#A", QStringLiteral("1"));
    read("line before any section unreadable", "A=1\r\n[S]\r\n", "S", "A", QStringLiteral("?"));
    // The search ends with the first section of that name. B stands in the second one, so the
    // default is returned although the key is in the file.
    read("first duplicate section searched", "[S]\r\nA=1\r\n[s]\r\nA=2\r\nB=3\r\n", "S", "B", QStringLiteral("?"));
    read("first duplicate key wins", "[S]\r\nA=1\r\na=2\r\n", "S", "A", QStringLiteral("1"));
    // A section of many keys finds them through the hash table rather than line by line.
    QByteArray many = "[S]\r\n";
    // Gives K0=0 to K39=39. The rows below repeat the small-section rules on it: names ignore case
    // and the first duplicate wins.
    for (int i = 0; i < 40; ++i)
        many += "K" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    read("many keys: the last one", many + "k39=dup\r\n", "S", "K39", QStringLiteral("39"));
    read("many keys: the first duplicate wins", many + "k7=dup\r\n", "s", "k7", QStringLiteral("7"));
    // The new line goes directly after K39, before the comment that ends the section.
    write("many keys: one added goes after the last key", many + "; end\r\n", "S", "New", QStringLiteral("v"),
          many + "New=v\r\n; end\r\n");
    write("many keys: one rewritten in place", many, "S", "k3", QStringLiteral("x"),
          QByteArray(many).replace("K3=3\r\n", "K3=x\r\n"));
    read("missing file", noBytes, "S", "A", QStringLiteral("?"));
    read("empty file", QByteArray(""), "S", "A", QStringLiteral("?"));
    // The length 21 is given because the bytes include zeros. A bracket that is not the first
    // character of its line does not open a section, and unreadable lines do not hide the key
    // after them.
    read("binary junk around a key", QByteArray("\x00\x01\xFF[\r\n[S]\r\n\x00\x02\r\nA=1\r\n\xFE", 21), "S", "A",
         QStringLiteral("1"));

    // Line ends and encodings
    read("CR-only lines", "[S]\rA=1\rB=2\r", "S", "B", QStringLiteral("2"));
    read("LF-only lines, no final break", "[S]\nA=1\nB=2", "S", "B", QStringLiteral("2"));
    read("UTF-8 without BOM", "[S]\r\nA=Z\xC3\xBCrich\r\n", "S", "A", QStringLiteral("Zürich"));
    read("UTF-8 with BOM", "\xEF\xBB\xBF[S]\r\nA=\xC3\xA9t\xC3\xA9\r\n", "S", "A", QStringLiteral("été"));
    // The accented bytes are not valid UTF-8 here, which makes the line read as Windows-1252. The
    // letter e is written as \x65 because a plain e after \xE9 would be taken as another
    // hexadecimal digit.
    read("Windows-1252 accents", "[S]\r\nA=Cr\xE8me br\xFBl\xE9\x65 \x80 \x9C\r\n", "S", "A",
         QStringLiteral("Crème brûlée € œ"));
    read("UTF-16LE with BOM", Utf16(QStringLiteral("[S]\r\nA=Crème\r\n")), "S", "A", QStringLiteral("Crème"));
    // The single byte at the end is half of a 16-bit unit and is ignored; the value before it
    // stays intact.
    read("UTF-16LE odd byte count", Utf16(QStringLiteral("[S]\r\nA=1\r\nB=2")) + 'x', "S", "B", QStringLiteral("2"));

    // Integers and Booleans
    read("int decimal", "[S]\r\nA=-42\r\n", "S", "A", QStringLiteral("-42"), "int");
    read("int plus sign", "[S]\r\nA=+7\r\n", "S", "A", QStringLiteral("7"), "int");
    read("int 0x", "[S]\r\nA=0x1F\r\n", "S", "A", QStringLiteral("31"), "int");
    read("int 0X", "[S]\r\nA=0X1f\r\n", "S", "A", QStringLiteral("31"), "int");
    read("int dollar", "[S]\r\nA=$10\r\n", "S", "A", QStringLiteral("16"), "int");
    // Hexadecimal digits fill the 32 bits as they are, so FFFFFFFF is read as -1 and not as an
    // overflow.
    read("int hex all bits", "[S]\r\nA=$FFFFFFFF\r\n", "S", "A", QStringLiteral("-1"), "int");
    read("int trimmed and quoted", "[S]\r\nA= \"12\" \r\n", "S", "A", QStringLiteral("12"), "int");
    read("int lowest", "[S]\r\nA=-2147483648\r\n", "S", "A", QStringLiteral("-2147483648"), "int");
    // One more than the highest 32-bit number, 2147483647, so the default -7 is returned. The
    // lowest number in the row above still fits.
    read("int overflow", "[S]\r\nA=2147483648\r\n", "S", "A", QStringLiteral("-7"), "int");
    read("int trailing letters", "[S]\r\nA=12abc\r\n", "S", "A", QStringLiteral("-7"), "int");
    read("int fraction", "[S]\r\nA=1.5\r\n", "S", "A", QStringLiteral("-7"), "int");
    read("int empty", "[S]\r\nA=\r\n", "S", "A", QStringLiteral("-7"), "int");
    read("int word", "[S]\r\nA=true\r\n", "S", "A", QStringLiteral("-7"), "int");
    // A prefix without digits is no number and gives the default, not 0.
    read("int bare prefix", "[S]\r\nA=0x\r\n", "S", "A", QStringLiteral("-7"), "int");
    // Booleans are read as integers: anything but 0 is true. A word is no integer and falls back
    // to the default, which rules() sets to false.
    read("bool non-zero", "[S]\r\nA=2\r\n", "S", "A", QStringLiteral("1"), "bool");
    read("bool zero", "[S]\r\nA=0\r\n", "S", "A", QStringLiteral("0"), "bool");
    read("bool word is the default", "[S]\r\nA=TRUE\r\n", "S", "A", QStringLiteral("0"), "bool");

    // Writing
    write("new file is UTF-8 without BOM", noBytes, "Sé", "A", QStringLiteral("é"),
          "[S\xC3\xA9]\r\nA=\xC3\xA9\r\n");
    // The changed line is built anew: the indent and the blanks round the equals sign go, while
    // the key keeps the file's spelling "KeY". The comment after it is untouched.
    write("in place, keeps the file's key spelling", "[s]\r\n  KeY = old \r\n;c\r\n", "S", "key",
          QStringLiteral("new"), "[s]\r\nKeY=new\r\n;c\r\n");
    // The place is after the last key of the section, not at its end, so the empty line and the
    // comment stay below the new key.
    write("new key after the last entry", "[S]\r\nA=1\r\n\r\n;end\r\n[T]\r\nB=2\r\n", "s", "C",
          QStringLiteral("3"), "[S]\r\nA=1\r\nC=3\r\n\r\n;end\r\n[T]\r\nB=2\r\n");
    // With no key to follow, the new line goes directly under the header.
    write("new key in a section without entries", "[S]\r\n;c\r\n", "S", "A", QStringLiteral("1"),
          "[S]\r\nA=1\r\n;c\r\n");
    write("new section at the end", "[S]\r\nA=1\r\n", "T", "B", QStringLiteral("2"), "[S]\r\nA=1\r\n[T]\r\nB=2\r\n");
    // The last line has no line break. One is added first, or the new header would be glued to
    // "A=1".
    write("line break added before a new section", "[S]\r\nA=1", "T", "B", QStringLiteral("2"),
          "[S]\r\nA=1\r\n[T]\r\nB=2\r\n");
    write("missing final break kept when nothing follows", "[S]\r\nA=1\r\n;x", "T", "B", QStringLiteral("2"),
          "[S]\r\nA=1\r\n;x\r\n[T]\r\nB=2\r\n");
    // Just the changed line gets CR LF; the others keep their LF, and lines that mean nothing to
    // the reader are copied as they are.
    write("unreadable lines kept byte for byte", "junk\n[S]\nno equals\n;c=1\nA=1\n\x01\x02 \t\n", "S", "A",
          QStringLiteral("2"), "junk\n[S]\nno equals\n;c=1\nA=2\r\n\x01\x02 \t\n");
    write("first duplicate key changed", "[S]\r\nA=1\r\nA=2\r\n", "S", "A", QStringLiteral("9"),
          "[S]\r\nA=9\r\nA=2\r\n");
    write("first duplicate section changed", "[S]\r\nA=1\r\n[S]\r\nB=2\r\n", "S", "B", QStringLiteral("3"),
          "[S]\r\nA=1\r\nB=3\r\n[S]\r\nB=2\r\n");
    // The value is compared after trimming, so writing 1 over " 1 " changes nothing, not even the
    // blanks or the LF.
    write("same value leaves the line alone", "[S]\n A = 1 \n", "S", "A", QStringLiteral("1"), "[S]\n A = 1 \n");
    write("CR-only file", "[S]\rA=1\r", "S", "B", QStringLiteral("2"), "[S]\rA=1\rB=2\r\n");
    // No quotes are added to protect the blanks. Read back, this value would be q, without blanks
    // and quotes.
    write("value written as given", "[S]\r\n", "S", "A", QStringLiteral(" 'q' "), "[S]\r\nA= 'q' \r\n");
    // CR and LF each become a blank, hence the two blanks between a and b. Left in, the break
    // would start a new line in the file.
    write("line breaks never split a value", "[S]\r\n", "S", "A", QStringLiteral("a\r\nb"), "[S]\r\nA=a  b\r\n");
    write("integer", "[S]\r\n", "S", "A", QStringLiteral("-5"), "[S]\r\nA=-5\r\n", "writeint");
    write("Boolean as 1", "[S]\r\nA=0\r\n", "S", "A", QStringLiteral("1"), "[S]\r\nA=1\r\n", "writebool");
    write("UTF-8 BOM kept", "\xEF\xBB\xBF[S]\r\n", "S", "A", QStringLiteral("ü"), "\xEF\xBB\xBF[S]\r\nA=\xC3\xBC\r\n");
    write("UTF-16LE kept", Utf16(QStringLiteral("[S]\r\nA=1\r\n")), "S", "B", QStringLiteral("Crème"),
          Utf16(QStringLiteral("[S]\r\nA=1\r\nB=Crème\r\n")));
    // The odd byte is not written back; kept, it would stand between the old text and anything
    // added after it.
    write("UTF-16LE dangling byte dropped", Utf16(QStringLiteral("[S]\r\nA=1\r\n")) + 'x', "S", "A",
          QStringLiteral("2"), Utf16(QStringLiteral("[S]\r\nA=2\r\n")));
    write("Windows-1252 kept", "[S]\r\nA=Caf\xE9\r\n", "S", "B", QStringLiteral("Crème brûlée €"),
          "[S]\r\nA=Caf\xE9\r\nB=Cr\xE8me br\xFBl\xE9\x65 \x80\r\n");
    // Windows-1252 has no Ł or ź, so this one line goes out as UTF-8 while the line above keeps
    // its single byte E9.
    write("Windows-1252 line beyond its letters goes out as UTF-8", "[S]\r\nA=Caf\xE9\r\n", "S", "B",
          QStringLiteral("Łódź"), "[S]\r\nA=Caf\xE9\r\nB=\xC5\x81\xC3\xB3\x64\xC5\xBA\r\n");
    // In a Windows-1252 file a line reads as UTF-8 whenever its bytes are valid UTF-8, so a line
    // whose Windows-1252 bytes happen to be valid UTF-8 must go out as UTF-8 to read back.
    write("Windows-1252 bytes that are UTF-8 go out as UTF-8", "[S]\r\nA=Caf\xE9\r\n", "S", "B",
          QStringLiteral("CAFÉ”"), "[S]\r\nA=Caf\xE9\r\nB=CAF\xC3\x89\xE2\x80\x9D\r\n");
    // In Windows-1252 the value would be C3 A9 74 C3 A9, which is also valid UTF-8 and would read
    // back as "été". Written as UTF-8, Ã becomes C3 83 and © becomes C2 A9, and the value
    // survives.
    write("Windows-1252 text that looks like UTF-8 read as Windows-1252", "[S]\r\nA=Caf\xE9\r\n", "S", "B",
          QStringLiteral("Ã©tÃ©"), "[S]\r\nA=Caf\xE9\r\nB=\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9\r\n");
    // The same rule for a key: "Ã©" in Windows-1252 is C3 A9, valid UTF-8. The section name is
    // empty, and the last line, which has no line break, gets one before the new key. The explicit
    // lengths keep the zero byte.
    write("Windows-1252 key that is UTF-8 goes out as UTF-8", QByteArray("[]\r\xC3\xAC=\xFF\x00", 8), "", "Ã©",
          QStringLiteral("x"), QByteArray("[]\r\xC3\xAC=\xFF\x00\r\n\xC3\x83\xC2\xA9=x\r\n", 18));
    // The operation "none" matches no branch of the write lambda in rules(), so UpdateFile runs
    // with nothing changed and must not create a file.
    write("nothing written creates no file", noBytes, "S", "A", QString(), noBytes, "none");
}

void TstIniFile::rules()
{
    QFETCH(QByteArray, initial);
    QFETCH(QString, op);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    // A null array means that no file is made, which is how the rows for a missing file work.
    if (!initial.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(initial);
    }
    TIniFile ini(path);
    // The same bytes handed over instead of read from the disk behave alike.
    TIniFile fromBytes(path, initial);
    // With no file there are no bytes to hand over, so such rows are checked on ini alone.
    const bool sameBytes = !initial.isNull();
    if (op == QLatin1String("read")) {
        QCOMPARE(ini.ReadString(section, key, QStringLiteral("?")), expected);
        if (sameBytes)
            QCOMPARE(fromBytes.ReadString(section, key, QStringLiteral("?")), expected);
        return;
    }
    if (op == QLatin1String("int")) {
        QCOMPARE(QString::number(ini.ReadInteger(section, key, -7)), expected);
        if (sameBytes)
            QCOMPARE(QString::number(fromBytes.ReadInteger(section, key, -7)), expected);
        return;
    }
    if (op == QLatin1String("bool")) {
        QCOMPARE(QString::number(ini.ReadBool(section, key, false)), expected);
        if (sameBytes)
            QCOMPARE(QString::number(fromBytes.ReadBool(section, key, false)), expected);
        return;
    }
    // Makes the same change on either object, so that a row states its operation once.
    const auto write = [&](TIniFile& file) {
        if (op == QLatin1String("write"))
            file.WriteString(section, key, value);
        else if (op == QLatin1String("writeint"))
            file.WriteInteger(section, key, value.toInt());
        else if (op == QLatin1String("writebool"))
            file.WriteBool(section, key, value == QLatin1String("1"));
    };
    write(ini);
    if (sameBytes) {
        write(fromBytes);
        // Contents() must already give the bytes that UpdateFile saves for the other object below.
        QCOMPARE(fromBytes.Contents(), after);
        QCOMPARE(ReadAll(path), initial);   // nothing reaches the disk before UpdateFile
    }
    QString error;
    QVERIFY2(ini.UpdateFile(&error), qPrintable(error));
    // A null after demands that no file exists, which comparing the contents alone would not tell
    // from an empty file.
    QCOMPARE(QFile::exists(path), !after.isNull());
    QCOMPARE(ReadAll(path), after);
    // What was written reads back (values that trimming or quote removal change aside).
    if (op == QLatin1String("write") && value == value.trimmed() && !value.contains(QLatin1Char('\'')) && !value.contains(QLatin1Char('\n')))
        QCOMPARE(TIniFile(path).ReadString(section, key), value);
}

// A save that cannot complete (here: the disk refuses more bytes) reports the path and leaves
// the previous file as it was, with no temporary file beside it.
void TstIniFile::failedUpdateKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    const QByteArray old = "[S]\r\nA=1\r\n";
    QVERIFY(WriteAll(path, old));
    TIniFile ini(path);
    // Far more than the 4096 bytes allowed below, so the save is sure to hit the limit.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("A"), QString(100000, QLatin1Char('x')));

    QString error;
    bool limited = false;
    const bool ok = WithFileSizeLimit(4096, [&] { return ini.UpdateFile(&error); }, &limited);
    // Checked before the result, because without the limit in force a failure would have some
    // other cause.
    QVERIFY(limited);

    QVERIFY(!ok);
    QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(path));
    QCOMPARE(ReadAll(path), old);
    // Hidden files are listed too, since a temporary file left behind would start with a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("t.ini")});
}

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
