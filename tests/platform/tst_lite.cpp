// SPDX-License-Identifier: GPL-3.0-or-later
// The small start's plain rules (platform/lite) against the Qt code that carries out the same
// command lines: on the same inputs, whatever the small start is sure of must come out byte for
// byte as the Qt code has it, and the ordinary cases must be ones it is sure of.
#include "launch/OpenRequest.h"
#include "TestProfiles.h"
#include "model/Folders.h"
#include "model/ProfileFile.h"
#include "model/ProfileStore.h"
#include "model/Settings.h"
#include "platform/Drives.h"
#include "platform/IniFile.h"
#include "platform/SingleInstance.h"
#include "platform/lite/LiteCommand.h"
#include "platform/lite/LiteFolders.h"
#include "platform/lite/LiteInstance.h"
#include "platform/lite/LiteJson.h"
#include "platform/lite/LiteProfile.h"
#include "platform/lite/LiteSha256.h"
#include "platform/lite/LiteText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the same input through two implementations, one working on std::string bytes and one on Qt
// types, and compares what they return. As a rule a data function lists raw inputs with a flag
// telling whether the byte version must take the input itself. The test checks that flag first and
// stops at inputs the byte version declines; for the others it calls the Qt code and takes its
// result as the expected one, so few rows spell out an expected output. The helpers here convert
// between the two string worlds as UTF-8, and tests that need files build them below a temporary
// folder that goes away with the test.
std::string Bytes(const QByteArray& b) { return std::string(b.constData(), size_t(b.size())); }
std::string Bytes(const QString& s) { return Bytes(s.toUtf8()); }
// The size is passed on rather than found from a closing null, so null bytes inside a text survive
// the conversion.
QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }
// Decodes as UTF-8 whatever the locale is. Bytes that are not UTF-8 become replacement characters,
// so a comparison that has to be exact goes through Bytes instead.
QString Text(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Fills the Qt request by position, so the order here has to follow the order of the fields in
// tyOpenRequest. With both requests in one type, a single QCOMPARE covers the three names and the
// link flag.
tyOpenRequest AsQt(const tyLiteRequest& r) { return {Text(r.Profile), Text(r.System), Text(r.Tool), r.FromLink}; }

// Sets an environment variable for the life of the object.
struct TEnvironment {
    QByteArray Name, Old;
    // Kept beside Old because qgetenv gives an empty array both for a variable that is unset and
    // for one set to nothing. Without it the destructor could not tell which of the two to bring
    // back.
    bool Had;
    // The old value and its presence are read in the initializer list, before the body changes the
    // variable. Swapping the two would save the new value as the old one.
    TEnvironment(const char* name, const QByteArray& value) : Name(name), Old(qgetenv(name)), Had(qEnvironmentVariableIsSet(name))
    {
        // A null array means "unset", while an empty but non-null one sets the variable to an
        // empty text. Callers pass QByteArray() to make sure that a variable of the user's own
        // session does not leak into the test.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~TEnvironment()
    {
        // Also runs when a failed check or a skip returns early from a test, so later tests see
        // the environment as it was. Several objects in one scope are undone in reverse order.
        if (Had)
            qputenv(Name.constData(), Old);
        else
            qunsetenv(Name.constData());
    }
};

// Creates or replaces a file with exactly these bytes, with no text conversion, so line ends and
// broken encodings in the rows reach the disk unchanged. Returns false if the file cannot be
// opened or takes fewer bytes than given.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    // Missing parent folders are made first, since opening a file does not create them. A failure
    // here needs no check of its own: the open below then fails as well.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // The file object closes as the function returns, which flushes it, so a caller may read the
    // file right after.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Names that profiles, systems and tools may have, the awkward ones included.
const QStringList AwkwardNames{QStringLiteral("Customer 1"),
                               QStringLiteral("M\u00fcller & S\u00f6hne"),
                               QStringLiteral("a=b&c=d"),
                               QStringLiteral("100% sure?"),
                               QStringLiteral("plus+minus-"),
                               QStringLiteral("#hash/slash\\back"),
                               QStringLiteral("\u65e5\u672c\u8a9e"),
                               QStringLiteral("emoji \U0001F600"),
                               QStringLiteral("non\uFDD0char\uFFFF"),
                               QStringLiteral("\uFEFFbom"),
                               QStringLiteral(" padded "),
                               QStringLiteral("quote\"apostrophe'"),
                               QStringLiteral("tab\there")};

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it is called before the slot of the same name and sets up the rows that
// slot then runs once for each. The class stands in a .cpp file, so the moc output has to be
// included at the end for Q_OBJECT to link.
class TestLite : public QObject {
    Q_OBJECT

private slots:
    void helpIsTheParsersHelp();
    void commandLines_data();
    void commandLines();
    void madeLinksAreRead();
    void links_data();
    void links();
    void requestLines();
    void answers_data();
    void answers();
    void sha256_data();
    void sha256();
    void socketPath();
    void iniValue_data();
    void iniValue();
    void mountTable_data();
    void mountTable();
    void folders();
    void profileList_data();
    void profileList();
    void systemsText_data();
    void systemsText();
    void savedProfiles();
    void nameMatch_data();
    void nameMatch();
    void profileSystems_data();
    void profileSystems();
};

void TestLite::helpIsTheParsersHelp()
{
    // The help text exists twice, once as a plain text and once as built by the command line
    // parser. Changing an option in one without the other fails here.
    QCOMPARE(CommandLineHelp(), CommandLineParserHelp());
    // Keeps the comparison above from passing on two texts that are equal but empty or otherwise
    // not a usage text.
    QVERIFY(CommandLineHelp().startsWith(QLatin1String("Usage: torvalk ")));
    // TORVALK_VERSION is joined to the neighbouring literals, so it has to be defined as a string
    // literal. The line end belongs to the text.
    QCOMPARE(Text(std::string(VersionText())), QStringLiteral("torvalk " TORVALK_VERSION "\n"));
}

// Arguments are raw bytes, as a process receives them, so rows can hold sequences that no QString
// could carry. A row with sure set to false only demands that the small start declines; it says
// nothing about whether the Qt code accepts the line.
void TestLite::commandLines_data()
{
    QTest::addColumn<QByteArrayList>("args");   // after the program
    QTest::addColumn<bool>("sure");             // the small start must take it itself
    const auto row = [](const char* name, QByteArrayList args, bool sure) { QTest::newRow(name) << args << sure; };
    row("start", {}, true);
    row("help", {"--help"}, true);
    row("help, short", {"-h"}, true);
    row("version", {"--version"}, true);
    row("version, short", {"-v"}, true);
    row("list", {"list"}, true);
    row("open", {"open", "Customer 1", "DEV", "rwb"}, true);
    // The escapes are the UTF-8 bytes of the names, as a terminal with a UTF-8 locale would pass
    // them.
    row("open, umlauts", {"open", "M\xc3\xbcller", "Q\xc3\x84S", "\xc3\xa9t\xc3\xa9"}, true);
    row("open, padded", {"open", " P ", "\tS", "T "}, true);
    row("open, no ASCII", {"open", "\xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x98\x80", "\xc3\xa9"}, true);
    row("a link", {"torvalk://open?profile=P&sid=S&tool=T"}, true);
    row("list a profile", {"list", "P"}, true);
    row("list a profile, padded, umlauts", {"list", " M\xc3\xbcller 1 "}, true);
    // A profile alone is listed by the small start, a profile with a system is not. The pair of
    // rows marks where its share of the list command ends.
    row("list a profile and a system", {"list", "P", "S"}, false);
    row("list, an option", {"list", "-p"}, false);
    row("list, a blank name", {"list", " \t"}, false);
    row("list, bytes that are no UTF-8", {"list", "M\xfcller"}, false);
    row("list, too much", {"list", "P", "S", "T"}, false);
    row("open, too few", {"open", "P", "S"}, false);
    row("open, blank tool", {"open", "P", "S", "  "}, false);
    row("open, empty tool", {"open", "P", "S", ""}, false);
    row("open, by options", {"open", "-p", "P", "-s", "S", "-t", "T"}, false);
    row("open, an option as a name", {"open", "P", "S", "--tool"}, false);
    row("open, bytes that are no UTF-8", {"open", "M\xfcller", "S", "T"}, false);
    // The bytes C0 AF are a two-byte spelling of the slash, which UTF-8 forbids since one byte is
    // enough. A decoder that only counts continuation bytes would let them through.
    row("open, an overlong form", {"open", "\xc0\xafP", "S", "T"}, false);
    // ED A0 80 would decode to U+D800, half of a surrogate pair. It has the shape of a three-byte
    // sequence but is not valid UTF-8, so it takes a check of its own.
    row("open, an unpaired surrogate", {"open", "\xed\xa0\x80P", "S", "T"}, false);
    // U+00A0 and U+3000 count as blanks in Unicode but not in ASCII. A check that knows only ASCII
    // blanks would take this tool for a real name, so the small start must not be sure of it.
    row("open, a non-breaking space only", {"open", "P", "S", "\xc2\xa0\xe3\x80\x80"}, false);
    row("unknown command", {"frobnicate"}, false);
    row("toolkit option", {"-platform", "offscreen"}, false);
    row("help and more", {"--help", "list"}, false);
    row("empty argument", {""}, false);
    row("a link and more", {"torvalk://open?profile=P&sid=S&tool=T", "x"}, false);
    row("a link without a tool", {"torvalk://open?profile=P&sid=S"}, false);
}

void TestLite::commandLines()
{
    QFETCH(QByteArrayList, args);
    QFETCH(bool, sure);
    // The program name goes first, as in a real argv, because both readers are handed the whole
    // vector including it.
    QByteArrayList all{QByteArray("torvalk")};
    all += args;
    // The pointers lead into the arrays held by "all", so that list must stay alive and unchanged
    // until ReadLiteCommand has returned.
    std::vector<const char*> argv;
    QStringList qtArgs;
    for (const QByteArray& a : all) {
        argv.push_back(a.constData());
        // Qt decodes by the locale, whereas AsQt and Text read the small start's result as UTF-8.
        // The rows beyond ASCII therefore agree when the locale's encoding is UTF-8.
        qtArgs.append(QString::fromLocal8Bit(a));
    }
    // This argv has no closing null pointer, unlike the one main gets, so reading has to be
    // bounded by the count.
    const tyLiteCommand lite = ReadLiteCommand(int(argv.size()), argv.data());
    // Other is the small start's way of saying that it leaves the line to the Qt code. Both
    // directions are checked: taking a line it should leave fails just as leaving one it should
    // take.
    QCOMPARE(lite.Kind != tyLiteCommandKind::Other, sure);
    if (lite.Kind == tyLiteCommandKind::Other)
        return;
    const tyCommand qt = ParseCommandLine(qtArgs);
    // The kinds are not matched one to one: List and ListSystems are two kinds in the small start
    // and one in the Qt code, told apart there by ListArgs. The enums are compared as int so that
    // a failure prints numbers.
    switch (lite.Kind) {
    case tyLiteCommandKind::Start: QCOMPARE(int(qt.Kind), int(tyCommandKind::Start)); break;
    case tyLiteCommandKind::Help: QCOMPARE(int(qt.Kind), int(tyCommandKind::Help)); break;
    case tyLiteCommandKind::Version: QCOMPARE(int(qt.Kind), int(tyCommandKind::Version)); break;
    case tyLiteCommandKind::List:
        QCOMPARE(int(qt.Kind), int(tyCommandKind::List));
        QCOMPARE(qt.ListArgs, QStringList());
        break;
    case tyLiteCommandKind::ListSystems:
        QCOMPARE(int(qt.Kind), int(tyCommandKind::List));
        QCOMPARE(qt.ListArgs, QStringList{Text(lite.Profile)});
        break;
    case tyLiteCommandKind::Open:
        QCOMPARE(int(qt.Kind), int(tyCommandKind::Open));
        QCOMPARE(AsQt(lite.Open), qt.Open);
        break;
    case tyLiteCommandKind::Other: break;
    }
}

// Every link the program makes is one the small start reads, as the Qt code reads it.
void TestLite::madeLinksAreRead()
{
    // Each awkward name is tried with a plain tool and with one that holds a blank and an umlaut.
    // The system DEV/1 adds a slash inside a value, so the link maker has to encode something in
    // all three fields across the loop.
    for (const QString& profile : AwkwardNames)
        for (const QString& tool : {QStringLiteral("rwb"), QStringLiteral("Runtime Workbench \u00e4")}) {
            const QString link = MakeOpenLink(profile, QStringLiteral("DEV/1"), tool);
            tyOpenRequest qt;
            QString error;
            // Reading the link back with the Qt code comes first, so that a link the maker got
            // wrong is reported as such and not as a difference in the small start.
            QVERIFY2(ParseOpenLink(link, &qt, &error), qPrintable(link + QLatin1Char(' ') + error));
            tyLiteRequest lite;
            QVERIFY2(ReadLiteLink(Bytes(link), &lite), qPrintable(link));
            QCOMPARE(AsQt(lite), qt);
        }
}

void TestLite::links_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<bool>("sure");
    // The link serves as its own row name, so a failure shows the input directly. That also means
    // each link may appear only once if the names are to stay distinct.
    const auto row = [](const char* link, bool sure) { QTest::newRow(link) << QByteArray(link) << sure; };
    row("torvalk://open?profile=P&sid=S&tool=T", true);
    row("torvalk:open?profile=P&sid=S&tool=T", true);
    // Scheme and host in capitals, a slash after the host and the fields in reverse order: none of
    // these may change how the link is read.
    row("TORVALK://OPEN/?tool=T&sid=S&profile=P", true);
    // Decodes to the profile "Müller & Söhne", the system "S/1" and the tool "a=b". The fields
    // have to be split at & and = before the percent signs are decoded; otherwise the %26 and %3D
    // would break them apart.
    row("torvalk://open?profile=M%C3%BCller%20%26%20S%C3%B6hne&sid=S%2F1&tool=a%3Db", true);
    // Lower-case hex digits, and four bytes that make one character beyond the basic plane,
    // U+1F600.
    row("torvalk://open?profile=%f0%9f%98%80&sid=S&tool=T", true);
    row("torvalk://open?profile=%20P%20&sid=S&tool=T", true);
    row("torvalk://open?profile=P&sid=S", false);
    row("torvalk://open?profile=P&sid=S&tool=T&tool=U", false);
    row("torvalk://open?profile=P&sid=S&tool=T&x=1", false);
    row("torvalk://open?Profile=P&sid=S&tool=T", false);
    row("torvalk://open?profile=%20&sid=S&tool=T", false);
    // The value is U+3000 followed by U+00A0, so it is blank by Unicode's rules although it holds
    // no ASCII blank.
    row("torvalk://open?profile=%E3%80%80%C2%A0&sid=S&tool=T", false);
    row("torvalk://open?profile=%zz&sid=S&tool=T", false);
    // C3 opens a two-byte sequence and nothing follows, so the escapes are well formed while the
    // decoded bytes are not UTF-8. Validation has to happen after decoding.
    row("torvalk://open?profile=%C3&sid=S&tool=T", false);
    row("torvalk://open?profile=%ED%A0%80&sid=S&tool=T", false);
    row("torvalk://open?profile=a%00b&sid=S&tool=T", false);
    // A line feed and a tab inside a value are taken, unlike the null byte in the row above. What
    // this row checks is that they come through exactly as the Qt code reads them.
    row("torvalk://open?profile=a%0Ab%09&sid=S&tool=T", true);
    // In a query a plus sign may mean itself or a blank, depending on who wrote the link, so the
    // small start does not decide. The encoded form %2B leaves no such doubt.
    row("torvalk://open?profile=a+b&sid=S&tool=T", false);
    row("torvalk://open?profile=a b&sid=S&tool=T", false);
    row("torvalk://open?profile=P&sid=S&tool=T#part", false);
    row("torvalk://open?profile=P&&sid=S&tool=T", false);
    row("torvalk://open?profile&sid=S&tool=T", false);
    row("torvalk://user@open?profile=P&sid=S&tool=T", false);
    row("torvalk://open:80?profile=P&sid=S&tool=T", false);
    row("torvalk:///open?profile=P&sid=S&tool=T", false);
    row("torvalk://close?profile=P&sid=S&tool=T", false);
    row("torvalk://open", false);
    row("torvalkx://open?profile=P&sid=S&tool=T", false);
    row("http://open?profile=P&sid=S&tool=T", false);
    row("torvalk://open?profile=\xc3\xbc&sid=S&tool=T", false);
}

void TestLite::links()
{
    QFETCH(QByteArray, link);
    QFETCH(bool, sure);
    tyLiteRequest lite;
    // For a declined link the content of lite is not looked at, so nothing here promises what it
    // holds after a false result.
    QCOMPARE(ReadLiteLink(Bytes(link), &lite), sure);
    if (!sure)
        return;
    tyOpenRequest qt;
    QString error;
    QVERIFY2(ParseOpenLink(QString::fromUtf8(link), &qt, &error), qPrintable(error));
    QCOMPARE(AsQt(lite), qt);
}

// The request lines are those the Qt code writes, and read back as the request.
void TestLite::requestLines()
{
    // A null request stands for a hand-over without anything to open and still has a line. The
    // final line feed is not part of the JSON text and has to be added to Qt's compact form before
    // comparing.
    QCOMPARE(Bytes(HandOverLine(nullptr)), QJsonDocument(EncodeHandOver(nullptr)).toJson(QJsonDocument::Compact) + '\n');
    QStringList names = AwkwardNames;
    // Adds what JSON has to escape (control characters, the quote, the backslash) and some that it
    // may leave as they are, such as the slash, U+007F and U+2028. The lines are compared byte for
    // byte, so the small start must make the same choice as Qt's writer for each of them.
    names << QStringLiteral("ctl\x01\x1f\b\f\n\r") << QStringLiteral("back\\slash \"q\"") << QStringLiteral("/ \u007f \u0080 \u2028");
    for (const QString& name : names)
        for (const bool fromLink : {false, true}) {
            // The name is put at the start, at the end and on its own across the three fields, so
            // a mix-up of fields shows, and so does an error that depends on where the special
            // character stands.
            const tyOpenRequest qt{name, QStringLiteral("S ") + name, name + QStringLiteral(" T"), fromLink};
            const tyLiteRequest lite{Bytes(qt.Profile), Bytes(qt.System), Bytes(qt.Tool), fromLink};
            const QByteArray line = Bytes(HandOverLine(&lite));
            QCOMPARE(line, QJsonDocument(EncodeHandOver(&qt)).toJson(QJsonDocument::Compact) + '\n');
            QJsonParseError parseError;
            // Trimming takes off the closing line feed. Line feeds within a name are escaped, so
            // the one at the end is the only raw one in the line.
            const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed(), &parseError);
            QVERIFY2(doc.isObject(), qPrintable(parseError.errorString()));
            tyOpenRequest back;
            QVERIFY(DecodeHandOver(doc.object(), &back));
            // The JSON reader drops a byte-order mark at the start of a text, as it does from the
            // Qt code's own lines.
            if (!name.startsWith(QChar(0xFEFF)))
                QCOMPARE(back, qt);
        }
}

void TestLite::answers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("sure");
    // These answers are written by the Qt code itself, one of them with an empty error text, so
    // the small start is tested on real output before the hand-written rows follow. All of them
    // have to be read.
    for (const QString& error : AwkwardNames + QStringList{QString(), QStringLiteral("No profile \"x\"; nearest: a, b")})
        QTest::newRow(qPrintable(QStringLiteral("written: ") + error))
            << QJsonDocument(EncodeHandOverAnswer(error)).toJson(QJsonDocument::Compact) << true;
    const auto row = [](const char* text, bool sure) { QTest::newRow(text) << QByteArray(text) << sure; };
    row("{\"ok\":true}", true);
    row("  { \"ok\" : false , \"error\" : \"a\\u00e4\\ud83d\\ude00\\n\\/\" }  ", true);
    // An unknown member with nested values must be skipped correctly for the rest to be read, and
    // "error" stands before "ok", so the order of the members may not matter.
    row("{\"error\":\"x\",\"ok\":false,\"more\":[1,{\"a\":null},-2.5e3]}", true);
    // The types are not those the protocol uses, yet the text is a valid object. The small start
    // has to take it and treat the number as the Qt code treats it, not decline it.
    row("{\"ok\":1,\"error\":5}", true);
    row("{\"ok\":\"true\"}", true);
    // A repeated key is well-formed JSON. The two values contradict each other, so the row fails
    // if the small start picks another one than Qt's parser does.
    row("{\"ok\":false,\"ok\":true}", true);
    row("{\"ok\":false,\"error\":\"first\",\"error\":\"last\"}", true);
    row("{}", true);
    row("{\"ok\":false,\"error\":\"raw \xc3\xa4\"}", true);
    row("[true]", false);
    row("{\"ok\":true", false);
    row("{\"ok\":tru}", false);
    row("{\"ok\":true}x", false);
    // An escape for the first half of a surrogate pair without its second half has no UTF-8 form,
    // so there is no text the small start could return with certainty.
    row("{\"error\":\"\\ud800\"}", false);
    row("{\"error\":\"\xc3\"}", false);
    row("", false);
}

void TestLite::answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, sure);
    bool ok = false;
    std::string error;
    QCOMPARE(ReadHandOverAnswer(Bytes(answer), &ok, &error), sure);
    if (!sure)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(answer.trimmed());
    QVERIFY(doc.isObject());
    QString qtError;
    QCOMPARE(ok, HandOverAnswerOk(doc.object(), &qtError));
    // When the answer is positive the small start's error has to be empty, whatever the answer's
    // own "error" member says. Only for a refusal is the text compared with Qt's.
    QCOMPARE(Text(error), ok ? QString() : qtError);
}

void TestLite::sha256_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The sizes sit at the edges of the padding. SHA-256 works on blocks of 64 bytes and adds at
    // least nine, one marker byte and an eight-byte length. So 55 bytes fill one block exactly (55
    // + 9 = 64) and 56 need a second; 119 fill two and 120 need a third. The fill letter changes
    // with the size: 55 % 26 is 3, which gives "d".
    for (int size : {0, 1, 3, 55, 56, 63, 64, 65, 119, 120, 128, 1000})
        QTest::newRow(qPrintable(QString::number(size))) << QByteArray(size, 'a' + char(size % 26));
    QTest::newRow("a folder") << QStringLiteral("/home/m\u00fcller/.local/share/Quenmark/Torvane").toUtf8();
}

void TestLite::sha256()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(Bytes(Sha256Hex(Bytes(bytes))), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The socket the small start knocks at is the one the window listens at.
void TestLite::socketPath()
{
    QTemporaryDir root;
    const QString run = root.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(run));
    // Access for the owner alone is what a runtime folder normally has. The second half of the
    // test opens up the same folder and expects the opposite answer.
    QVERIFY(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString user = root.filePath(QStringLiteral("M\u00fcller data/user")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(user));
    // The variable is tried with and without a slash at its end. Both spellings have to lead to
    // the path the Qt code computes in the same environment, or the two programs would miss each
    // other.
    for (const QString& xdg : QStringList{run, run + QLatin1Char('/')}) {
        const TEnvironment env("XDG_RUNTIME_DIR", QFile::encodeName(xdg));
        std::string folder;
        QVERIFY(LiteRuntimeFolder(&folder));
        // InstanceSocketName takes the path as given, so the caller has to resolve it first;
        // InstanceSocketPath gets the folder as written, with its closing slash. Names derived
        // from different spellings of one folder would not match.
        const std::string canonical = Bytes(QFileInfo(user).canonicalFilePath());
        QCOMPARE(Text(folder + "/" + InstanceSocketName(canonical)), InstanceSocketPath(user));
    }
    // A folder others may write to is not used.
    QVERIFY(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther | QFile::ExeOther));
    ::chmod(QFile::encodeName(run).constData(), 0777);
    // The object of the loop above is gone by now, so the variable is set anew. The path is the
    // same as before; only the permissions differ, so they alone explain the refusal.
    const TEnvironment env("XDG_RUNTIME_DIR", QFile::encodeName(run));
    std::string folder;
    QVERIFY(!LiteRuntimeFolder(&folder));
}

// The rows hold no expected value. Where sure is true, the value is whatever TIniFile reads from
// the same bytes, including nothing for a missing key.
void TestLite::iniValue_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("sure");
    const auto row = [](const char* name, const QByteArray& ini, bool sure) { QTest::newRow(name) << ini << sure; };
    row("plain", "[Common]\r\nSharedProfiles=/team/profiles\r\n", true);
    row("missing", "[Common]\r\nLastProfil=x\r\n", true);
    row("empty file", "", true);
    row("lines end in LF", "[Common]\nSharedProfiles=team\n", true);
    row("lines end in CR", "[Common]\rSharedProfiles=team\r", true);
    // Blanks stand around the section, the key and the value, but also inside the value, where
    // they belong to the text. The names are in lower case while the test asks for "Common" and
    // "SharedProfiles".
    row("blanks and tabs", "  [ common ]  \n \tsharedprofiles \t=  \t team folder \t\n", true);
    row("quoted", "[Common]\nSharedProfiles=\" team \"\n", true);
    row("single-quoted", "[Common]\nSharedProfiles='team'\n", true);
    row("mismatched quotes", "[Common]\nSharedProfiles=\"team'\n", true);
    // A single quote character is both the first and the last character of the value. Code that
    // strips a pair of quotes by looking at both ends needs a length check to get this one right.
    row("one quote", "[Common]\nSharedProfiles=\"\n", true);
    row("first key wins", "[Common]\nSharedProfiles=a\nSharedProfiles=b\n", true);
    // The key stands in another section and in a second [Common], not in the first one. A reader
    // that merges sections of the same name and one that stops after the first give different
    // results here.
    row("first section only", "[Common]\nx=1\n[Other]\nSharedProfiles=b\n[Common]\nSharedProfiles=c\n", true);
    row("other section", "[Other]\nSharedProfiles=b\n", true);
    row("before any section", "SharedProfiles=b\n[Common]\n", true);
    row("comment", "[Common]\n;SharedProfiles=a\n  ; SharedProfiles=b\nSharedProfiles=c\n", true);
    row("hash is no comment", "[Common]\n#SharedProfiles=a\nSharedProfiles=c\n", true);
    row("text after the header", "[Common] trailing\nSharedProfiles=c\n", true);
    row("header without a close", "[Common\nSharedProfiles=c\n", true);
    row("no equals sign", "[Common]\nSharedProfiles\nSharedProfiles=d\n", true);
    row("equals sign in the value", "[Common]\nSharedProfiles=a=b\n", true);
    // Compare with the row where the umlaut ends the value: in the middle of a value the small
    // start takes bytes beyond ASCII, at its end it declines.
    row("umlaut inside the value", "[Common]\nSharedProfiles=/m\xc3\xbcller/x\n", true);
    row("umlaut elsewhere", "[Common]\nLastProfil=M\xc3\xbcller\nSharedProfiles=x\n", true);
    row("no line break at the end", "[Common]\nSharedProfiles=x", true);
    row("byte-order mark", "\xef\xbb\xbf[Common]\nSharedProfiles=x\n", false);
    row("UTF-16", QByteArray("\xff\xfe[\0C\0", 6), false);
    // The byte FC on its own is not UTF-8. Its meaning depends on a code page, and working that
    // out is left to the Qt code.
    row("Windows-1252", "[Common]\nSharedProfiles=M\xfcller\n", false);
    row("umlaut at the end of the value", "[Common]\nSharedProfiles=m\xc3\xbc\n", false);
    row("non-ASCII key", "[Common]\nSh\xc3\xa4redProfiles=x\nSharedProfiles=y\n", false);
    row("non-ASCII section", "[Comm\xc3\xb6n]\nSharedProfiles=y\n", false);
}

void TestLite::iniValue()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, sure);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("torvalk.ini"));
    // Both readers get the same bytes, one from memory and one from this file, so the Qt side also
    // includes its way of opening and decoding a file.
    QVERIFY(WriteFile(file, ini));
    std::string value;
    QCOMPARE(LiteIniValue(Bytes(ini), "Common", "SharedProfiles", &value), sure);
    if (sure)
        QCOMPARE(Text(value), TIniFile(file).ReadString(QStringLiteral("Common"), QStringLiteral("SharedProfiles")));
}

void TestLite::mountTable_data()
{
    QTest::addColumn<QString>("table");   // %1: the folder looked at; %2 and %3: its parent and grandparent
    QTest::addColumn<QString>("device");  // the sysfs device folder below <sys>/devices that is removable, or empty
    QTest::addColumn<bool>("sure");
    // Each table starts with a local root mount. A folder whose own mount line is missing,
    // malformed or does not apply therefore still falls below some mount.
    const QString root = QStringLiteral("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n");
    QTest::newRow("local disk") << root + QStringLiteral("2 1 8:2 / %1 rw - ext4 /dev/sda2 rw\n") << QString() << true;
    // The field shared:1 is optional and may be absent or repeated, as the other rows show by
    // leaving it out. The file system type has to be looked up after the lone dash, not at a fixed
    // position.
    QTest::newRow("nfs") << root + QStringLiteral("2 1 0:50 / %1 rw shared:1 - nfs4 server:/x rw\n") << QString() << true;
    QTest::newRow("nfs, parent") << root + QStringLiteral("2 1 0:50 / %2 rw - nfs server:/x rw\n") << QString() << true;
    QTest::newRow("sshfs") << root + QStringLiteral("2 1 0:51 / %1/ rw - fuse.sshfs me@host:/ rw\n") << QString() << true;
    QTest::newRow("old sshfs") << root + QStringLiteral("2 1 0:51 / %1 rw - fuse sshfs#me@host:/ rw\n") << QString() << true;
    QTest::newRow("other fuse") << root + QStringLiteral("2 1 0:52 / %1 rw - fuse.gocryptfs x rw\n") << QString() << true;
    QTest::newRow("upper case type") << root + QStringLiteral("2 1 0:50 / %1 rw - NFS server:/x rw\n") << QString() << true;
    // Two mounts share one mount point, first nfs and then ext4. The later line is the one in
    // effect, so taking the first match would give the wrong file system.
    QTest::newRow("later mount hides an earlier one")
        << root + QStringLiteral("2 1 0:50 / %1 rw - nfs s:/x rw\n3 1 8:3 / %1 rw - ext4 /dev/sda3 rw\n") << QString() << true;
    QTest::newRow("mount point beside, not above")
        << root + QStringLiteral("2 1 0:50 / %1x rw - nfs s:/x rw\n") << QString() << true;
    QTest::newRow("removable disk") << root + QStringLiteral("2 1 8:17 / %1 rw - vfat /dev/sdb1 rw\n") << QStringLiteral("sdb") << true;
    QTest::newRow("fixed disk") << root + QStringLiteral("2 1 8:33 / %1 rw - vfat /dev/sdc1 rw\n") << QStringLiteral("sdb") << true;
    // The device number 0:99 has no entry in the test's sysfs. The disk can only be found by the
    // source /dev/sdb1, through the class/block link.
    QTest::newRow("anonymous device, named by its source")
        << root + QStringLiteral("2 1 0:99 / %1 rw - btrfs /dev/sdb1 rw\n") << QStringLiteral("sdb") << true;
    // The mount table writes a blank as \040, the octal number for 32. The path must be unescaped
    // before it is compared with the folder, and the test's folder has a blank in its name for
    // this reason.
    QTest::newRow("escaped blank") << root + QStringLiteral("2 1 0:50 / %3/with\\040blank/sub rw - nfs s:/x rw\n") << QString() << true;
    QTest::newRow("malformed lines") << root + QStringLiteral("garbage\n2 1 0:50 / %1 rw nfs\n\n") << QString() << true;
    // The broken escape makes the whole table unsure, although its mount point has nothing to do
    // with the folder. A line that merely lacks fields, as in the row above, is no such reason.
    QTest::newRow("escape that is no octal number")
        << root + QStringLiteral("2 1 0:50 / /x\\+12y rw - nfs s:/x rw\n") << QString() << false;
    QTest::newRow("non-ASCII type") << root + QStringLiteral("2 1 0:50 / %1 rw - nf\u00df s:/x rw\n") << QString() << false;
}

// The portable rule, on the folder "with blank/sub" of a temporary folder, with a sysfs of the
// test's own: <sys>/dev/block/8:17 and <sys>/class/block/sdb1 lead to the partition sdb1 of the
// disk sdb, and 8:33 to sdc1 of sdc, which is not removable.
void TestLite::mountTable()
{
    QFETCH(QString, table);
    QFETCH(QString, device);
    QFETCH(bool, sure);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("with blank/sub"));
    QVERIFY(QDir().mkpath(folder));
    const QString sys = dir.filePath(QStringLiteral("sys"));
    for (const char* disk : {"sdb", "sdc"}) {
        const QString d = sys + QStringLiteral("/devices/") + QLatin1String(disk);
        QVERIFY(QDir().mkpath(d + QLatin1Char('/') + QLatin1String(disk) + QLatin1Char('1')));
        // In sysfs a partition's folder has a file named "partition", and the "removable" flag
        // belongs to the disk above it. The test copies that layout, so a lookup that starts at
        // sdb1 has to climb to sdb for the flag.
        QVERIFY(WriteFile(d + QLatin1Char('/') + QLatin1String(disk) + QStringLiteral("1/partition"), "1\n"));
        // At most one of the two disks is removable. With an empty device both files hold 0, so
        // the network and fuse rows cannot get their answer from the disks.
        QVERIFY(WriteFile(d + QStringLiteral("/removable"), device == QLatin1String(disk) ? "1\n" : "0\n"));
    }
    // The folders for the links come first, because making a link does not create its parent
    // folders.
    QVERIFY(QDir().mkpath(sys + QStringLiteral("/dev/block")) && QDir().mkpath(sys + QStringLiteral("/class/block")));
    QVERIFY(QFile::link(sys + QStringLiteral("/devices/sdb/sdb1"), sys + QStringLiteral("/dev/block/8:17")));
    QVERIFY(QFile::link(sys + QStringLiteral("/devices/sdb/sdb1"), sys + QStringLiteral("/class/block/sdb1")));
    QVERIFY(QFile::link(sys + QStringLiteral("/devices/sdc/sdc1"), sys + QStringLiteral("/dev/block/8:33")));
    // A mount table names resolved paths, and the temporary folder may itself lie behind a link.
    // The two functions still get the path as it was made, so resolving it is their part.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString escaped = QString(canonical).replace(QLatin1Char(' '), QStringLiteral("\\040"));
    const QString parent = QFileInfo(canonical).path();
    // Fills in the table. If the temporary folder is /tmp/t, then %1 becomes
    // /tmp/t/with\040blank/sub, %2 becomes /tmp/t/with\040blank and %3 becomes /tmp/t.
    const QString text = QString(table)
                             .replace(QStringLiteral("%1"), escaped)
                             .replace(QStringLiteral("%2"), QString(parent).replace(QLatin1Char(' '), QStringLiteral("\\040")))
                             .replace(QStringLiteral("%3"), QFileInfo(parent).path());
    bool portable = false;
    QCOMPARE(LitePortable(Bytes(folder), Bytes(text), Bytes(sys), &portable), sure);
    if (sure)
        QCOMPARE(portable, IsPortableLocation(folder, text, sys));
}

// With the folders given by the environment, or the user's below XDG_DATA_HOME.
void TestLite::folders()
{
    QTemporaryDir dir;
    // Needs the application object that the test's main creates. The path is a real one, so the
    // folder rules work on the place where the test program lies.
    const QString exe = QCoreApplication::applicationDirPath();
    // One folder is given without a closing slash and the other with one, and one has an accent in
    // its name. The results are compared as text, so both sides have to bring them into the same
    // form.
    const QString user = dir.filePath(QStringLiteral("us\u00e9r")), common = dir.filePath(QStringLiteral("common/"));
    const QString data = dir.filePath(QStringLiteral("data"));
    struct tyCase {
        QByteArray User, Common, DataHome;
    };
    // The first case names both folders. The other two leave the user folder unset, so it has to
    // come from XDG_DATA_HOME, once an absolute path and once a relative one, which the XDG rules
    // say to ignore.
    for (const tyCase& c : {tyCase{QFile::encodeName(user), QFile::encodeName(common), QByteArray()},
                            tyCase{QByteArray(), QFile::encodeName(common), QFile::encodeName(data)},
                            tyCase{QByteArray(), QFile::encodeName(common), QByteArray("relative/ignored")}}) {
        const TEnvironment u("TORVALK_USER_DIR", c.User), k("TORVALK_COMMON_DIR", c.Common), x("XDG_DATA_HOME", c.DataHome);
        // HOME points into the temporary folder as well, so a fallback to the home folder does not
        // touch the real one.
        const TEnvironment h("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        tyLiteFolders lite;
        bool portable = false;
        // The check uses the machine's own mount table and sysfs. If the answer there is unsure or
        // "portable", the comparison below does not apply; the skip then ends the whole test, not
        // just this round.
        if (!LitePortable(Bytes(exe), Bytes(ReadMountInfo()), "/sys", &portable) || portable)
            QSKIP("the test runs from a folder whose mount the small start leaves to the Qt code");
        QVERIFY(LiteFolderPaths(Bytes(exe), &lite));
        const tyFolders qt = InitFolderPaths(exe);
        QCOMPARE(Text(lite.User), qt.UserPath);
        QCOMPARE(Text(lite.Common), qt.CommonPath);
        // The test only names these folders and does not make them. The user folder exists at this
        // point because one of the two calls above created it.
        QVERIFY(QFileInfo(Text(lite.User)).isDir());
    }
    // Bytes that are no UTF-8 are left to the Qt code.
    const TEnvironment u("TORVALK_USER_DIR", "/tmp/M\xfcller"), k("TORVALK_COMMON_DIR", QFile::encodeName(common));
    tyLiteFolders lite;
    QVERIFY(!LiteFolderPaths(Bytes(exe), &lite));
}

void TestLite::profileList_data()
{
    // Files below the user folder ("u/") and the shared one ("s/", or where the setting says);
    // "->x": a link to x; "/": a folder; "|": a pipe.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("settings");   // the settings file, null for none
    QTest::addColumn<bool>("sure");
    const QByteArray none;
    // u/ and common/ both lie directly in the temporary folder, so ../team leads from either of
    // them to its folder "team", where the rows put their files.
    const QByteArray relative = "[Common]\r\nSharedProfiles=../team\r\n";
    QTest::newRow("none") << QStringList() << none << true;
    QTest::newRow("own and shared")
        << QStringList{QStringLiteral("u/Customer 1.prf"), QStringLiteral("u/M\u00fcller.prf"), QStringLiteral("common/Profiles/Team.prf"),
                       QStringLiteral("common/Profiles/Customer 1.prf"), QStringLiteral("common/Profiles/\u65e5\u672c.prf")}
        << none << true;
    // Names at the edge of the pattern: nothing before the extension, an extension in capitals,
    // more text after it, a line break inside, and two that differ by a leading byte-order mark.
    // The list must keep or drop each one, and sort it, as the Qt code does.
    QTest::newRow("odd names") << QStringList{QStringLiteral("u/.hidden.prf"), QStringLiteral("u/.prf"), QStringLiteral("u/upper.PRF"),
                                              QStringLiteral("u/x.prf.bak"), QStringLiteral("u/\uFEFFbom.prf"),
                                              QStringLiteral("u/bom.prf"), QStringLiteral("u/non\uFDD0char.prf"),
                                              QStringLiteral("u/new\nline.prf"), QStringLiteral("u/ padded .prf")}
                               << none << true;
    QTest::newRow("links, folders, pipes")
        << QStringList{QStringLiteral("u/file.prf"), QStringLiteral("u/link.prf->file.prf"), QStringLiteral("u/broken.prf->gone"),
                       QStringLiteral("u/folder.prf/"), QStringLiteral("u/pipe.prf|"), QStringLiteral("u/dirlink.prf->folder.prf"),
                       QStringLiteral("common/Profiles/a.prf"), QStringLiteral("common/Profiles/pipe.prf|"),
                       QStringLiteral("common/Profiles/broken.prf->gone"), QStringLiteral("common/Profiles/link.prf->a.prf"),
                       QStringLiteral("common/Profiles/sub.prf/")}
        << none << true;
    QTest::newRow("a link to a pipe") << QStringList{QStringLiteral("u/pipe|"), QStringLiteral("u/p.prf->pipe")} << none << false;
    QTest::newRow("shared folder from the settings, relative")
        << QStringList{QStringLiteral("u/own.prf"), QStringLiteral("team/t1.prf"), QStringLiteral("common/Profiles/not.prf")} << relative
        << true;
    QTest::newRow("shared folder from the settings, quoted and padded")
        << QStringList{QStringLiteral("team x/t1.prf")} << QByteArray("[common]\nsharedprofiles = \" ../team x \"\n") << true;
    QTest::newRow("shared folder missing") << QStringList{QStringLiteral("u/own.prf")}
                                           << QByteArray("[Common]\nSharedProfiles=../nowhere\n") << true;
    // "team" is made as an ordinary file, so the setting names something that exists but cannot be
    // listed. That still has to give a sure answer with the user's own profiles.
    QTest::newRow("shared folder is a file") << QStringList{QStringLiteral("u/own.prf"), QStringLiteral("team")} << relative << true;
    // The profiles are simple; the byte-order mark in the settings is what makes the case unsure.
    // Without the settings the shared folder is unknown, and so the whole list is.
    QTest::newRow("settings the small start does not read")
        << QStringList{QStringLiteral("u/own.prf")} << QByteArray("\xef\xbb\xbf[Common]\nSharedProfiles=../team\n") << false;
}

// "torvalk list" as the small start prints it and as the Qt code prints it.
void TestLite::profileList()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, settings);
    QFETCH(bool, sure);
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("u/")), common = dir.filePath(QStringLiteral("common/"));
    QVERIFY(QDir().mkpath(user) && QDir().mkpath(common));
    for (const QString& f : files) {
        // Takes the part before "->" as the path; an entry without an arrow is used whole. The
        // marks "/" and "|" are still at its end here and are dealt with below.
        const QString path = dir.filePath(f.section(QStringLiteral("->"), 0, 0));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // The target is stored as written, so a relative one counts from the folder the link lies
        // in, and it need not exist. That is how the rows get broken links and links made before
        // their target.
        if (f.contains(QStringLiteral("->")))
            QVERIFY(QFile::link(f.section(QStringLiteral("->"), 1), path));
        else if (f.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else if (f.endsWith(QLatin1Char('|')))
            QCOMPARE(::mkfifo(QFile::encodeName(path.chopped(1)).constData(), 0600), 0);
        else
            QVERIFY(WriteFile(path, "[DODE]\r\n"));
    }
    // Only the path is handed on, to find the settings file; the test puts no program there.
    const QString exe = dir.filePath(QStringLiteral("bin/torvalk"));
    // Null means that there is no settings file at all, which is a different case from an empty
    // one.
    if (!settings.isNull())
        QVERIFY(WriteFile(SettingsFileName(user, exe), settings));

    std::string lite;
    QCOMPARE(LiteProfileList({Bytes(user), Bytes(common)}, Bytes(exe), 3000, &lite), sure);
    if (!sure)
        return;
    // The shared folder is read from the same settings file through TSettings, so the small
    // start's own reading of that file is part of what is compared.
    const TProfileStore store(user, common, TSettings(SettingsFileName(user, exe)).SharedProfiles());
    QString qt, error;
    QVERIFY2(ListText({}, store, &qt, &error), qPrintable(error));
    QCOMPARE(Bytes(lite), qt.toLocal8Bit());
}

namespace {

// The systems of a profile file as the Qt code lists them; none when it finds the file no
// profile.
std::optional<QString> QtSystemsText(const QByteArray& bytes)
{
    // A problem found here stands for the Qt code refusing the file. It is checked before parsing,
    // and the empty optional keeps a refusal apart from a profile that has no systems.
    if (!ProfileDataProblem(bytes).isEmpty())
        return std::nullopt;
    tyProfil profil;
    ParseProfil(profil, QStringLiteral("test.prf"), bytes);
    return SystemsListText(profil);
}

// A profile of two systems with engines, lines ending in CRLF, with extra lines put in where the
// body has "%1".
QByteArray TwoSystems(const QByteArray& extra = QByteArray())
{
    // The base for many rows: numbered system sections, one of them with an engine and NbChild=2
    // although only Sub1 exists. The engine numbers are set so that both a section and a gap are
    // covered.
    QByteArray b = "[DODE]\r\nName=Two\r\n%1"
                   "[System1]\r\nSystemType=Development\r\nApplicationType=PI73\r\nSID=DEV\r\nHostName=dev.example\r\n"
                   "SystemNr=5\r\nNbChild=2\r\n"
                   "[System1.Sub1]\r\nSID=DE1\r\nApplicationType=PO74\r\nHostName=e1\r\nSystemNr=12\r\n"
                   "[System2]\r\nSystemType=Production\r\nApplicationType=SOL\r\nSID=PRD\r\nHostName=prd\r\nSystemNr=0\r\n";
    // With no extra text the mark is simply removed. A row's extra lines land in the [DODE]
    // section, before the first system.
    return b.replace("%1", extra);
}

}  // namespace

// The two flags are separate because "not sure" has two kinds of reason. Some files the Qt code
// refuses as no profile; others it reads well while the small start leaves them to it. No row is
// both sure and a problem.
void TestLite::systemsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sure");        // the small start must take it itself
    QTest::addColumn<bool>("qtProblem");   // the Qt code finds it no profile
    const auto row = [](const char* name, const QByteArray& bytes, bool sure, bool problem = false) {
        QTest::newRow(name) << bytes << sure << problem;
    };
    row("two systems, engines", TwoSystems(), true);
    row("line feeds only", TwoSystems().replace("\r\n", "\n"), true);
    // The [DODE] line ends in a line feed and all others in a lone carriage return. Together with
    // the next row it shows that only the end of that first line decides whether the file is taken
    // as a profile.
    row("old Mac line ends after the [DODE] line", TwoSystems().replace("\r\n", "\r").replace("[DODE]\r", "[DODE]\n"), true);
    row("old Mac line ends throughout", TwoSystems().replace("\r\n", "\r"), false, true);
    row("a byte-order mark", "\xef\xbb\xbf" + TwoSystems(), true);
    row("no systems", "[DODE]\r\nName=Empty\r\n", true);
    row("empty SID slots",
        "[DODE]\n[System1]\nSystemType=Sandbox\nSID=\n[System2]\nSystemType=Development\nSID=\"\"\n"
        "[System4]\nSystemType=Pre-Production\nSID=PPR\nNbChild=1\n[System4.Sub1]\nSID=\n[System6]\nSID=SLD\n",
        true);
    // NbChild says 12, and the file has sections for engines 9 and 10. The row covers a count and
    // sections beyond what is shown, where both sides have to stop at the same engine.
    row("engines past the shown ones",
        "[DODE]\n[System1]\nSystemType=Production\nSID=PRD\nNbChild=12\n[System1.Sub9]\nSID=E9\n[System1.Sub10]\nSID=E10\n", true);
    row("engines: a negative count", "[DODE]\n[System1]\nSID=P\nNbChild=-4\n[System1.Sub1]\nSID=E1\n", true);
    // A dollar sign marks a hexadecimal number here, so this count is 3. The rows around it cover
    // a negative count and one with a stray letter.
    row("engines: a count in hexadecimal", "[DODE]\n[System1]\nSID=P\nNbChild=$3\n", true);
    row("engines: a count that is no number", "[DODE]\n[System1]\nSID=P\nNbChild=3x\n", true);
    row("engines without a role", "[DODE]\n[System1]\nSID=P\nNbChild=1\n", true);
    row("engine sections before their system", "[DODE]\n[System1.Sub1]\nSID=E1\n[System1]\nSID=P\nNbChild=1\n", true);
    row("roles with blanks", "[DODE]\n[System1]\nSystemType=  Quality Insurance\t\nSID=QAS\nNbChild=1\n"
                             "[System2]\nSystemType=\" Pre-Production \"\nSID=PPR\n[System3]\nSystemType='\t'\nSID=X\nNbChild=1\n",
        true);
    row("quoted values", "[DODE]\n[System1]\nSID=\"Q S\"\nHostName='h'\nApplicationType=\"PI71\"\nSystemNr=\"7\"\n", true);
    // Numbers at the edges of 32 bits: -2147483648 is the smallest that fits and 2147483648 is one
    // more than the largest. The others try the two hexadecimal spellings and a plus sign, and
    // both sides have to agree on each.
    row("numbers", "[DODE]\n[System1]\nSID=A\nSystemNr=0x1F\n[System2]\nSID=B\nSystemNr=-2147483648\n"
                   "[System3]\nSID=C\nSystemNr=2147483648\n[System4]\nSID=D\nSystemNr=$FFFFFFFF\n[System5]\nSID=E\nSystemNr=+3\n",
        true);
    row("application types: unknown, other case", "[DODE]\n[System1]\nSID=A\nApplicationType=pi73\n[System2]\nSID=B\n"
                                                   "ApplicationType=PI99\n[System3]\nSID=C\nApplicationType= PO74\n",
        true);
    row("names in any case", "[dode]\n[SYSTEM1]\nsid=A\nsystemtype=Sandbox\nNBCHILD=1\n[system1.SUB1]\nSid=E\n", true);
    row("duplicate sections and keys", "[DODE]\n[System1]\nSID=A\nSID=B\n[System2]\nSID=C\n[System1]\nSID=D\nHostName=h\n", true);
    row("a count in an engine's section", "[DODE]\n[System1]\nSID=A\n[System1.Sub1]\nNbChild=3\n", true);
    row("numbered unlike the writer", "[DODE]\n[System01]\nSID=A\n[System7]\nSID=B\n[System1.Sub01]\nSID=C\n[System1]\nSID=D\n", true);
    row("comments, blanks, odd lines",
        "; note\n \t[DoDe]\t \n\n[ System1 ] trailing\n  SID  =  A B  \n;SID=C\nno equals\n=x\n[System2\nSID=D\n", true);
    row("a [DODE] line with blanks inside", "[ DODE ]\n[System1]\nSID=A\n", false, true);
    row("tabs inside values", "[DODE]\n[System1]\nSID=A\tB\nHostName=\th\t\n", true);
    // The literal is split after the umlaut because a hex escape runs on over every hex digit that
    // follows: without the break, the 1 would become part of the escape. The rows with "Dev" and
    // "D=A" are split for the same reason, D being a hex digit too.
    row("umlauts and other scripts (UTF-8)",
        "[DODE]\n[System1]\nSystemType=Qualit\xc3\xa4t\nSID=M\xc3\xbc""1\nHostName=\xe6\x97\xa5\xe6\x9c\xac.example\nNbChild=1\n"
        "[System1.Sub1]\nSID=\xf0\x9f\x98\x80\n",
        true);
    row("noncharacters, a byte-order mark inside",
        "[DODE]\n[System1]\nSID=non\xef\xb7\x90\xef\xbf\xbf\nHostName=h\xef\xbb\xbfh\n", true);
    // The row above has the same mark in the middle of a value and is taken. At the start of a
    // value it makes the small start decline.
    row("a value that starts with a byte-order mark", "[DODE]\n[System1]\nSID=A\nHostName=\xef\xbb\xbfh\n", false);
    row("a form feed", TwoSystems("\f\r\n"), false);
    row("the old end-of-file mark", TwoSystems() + "\x1a", false);
    row("a role that ends in a non-breaking space", "[DODE]\n[System1]\nSystemType=Dev\xc2\xa0\nSID=A\n", false);
    row("a role that starts with an ideographic space", "[DODE]\n[System1]\nSystemType=\xe3\x80\x80" "Dev\nSID=A\n", false);
    row("bytes of the Windows code page", "[DODE]\n[System1]\nSID=M\xfc\n", false);
    row("UTF-16", QByteArray("\xff\xfe") + QByteArray("[\0D\0O\0D\0E\0]\0\n\0", 16), false, true);
    row("a section name beyond ASCII", "[DODE]\n[Syst\xc3\xa9m1]\nSID=A\n", false);
    row("a key beyond ASCII in a system", "[DODE]\n[System1]\nS\xc3\xaf" "D=A\nSID=B\n", false);
    row("an overlong form", "[DODE]\n[System1]\nSID=\xc0\xaf\n", false);
    row("no [DODE] section", "[System1]\nSID=A\n", false, true);
    row("[DODE] with more on its line", "[DODE] ; x\n[System1]\nSID=A\n", false, true);
    row("a null byte", TwoSystems() + QByteArray("\0", 1), false, true);
    row("a control byte", TwoSystems("\x01\n"), false, true);
    // Filling with as many semicolons as a profile may have bytes puts the total over the limit
    // whatever the base text's length is. The Qt check used here still accepts the bytes, so only
    // the small start declines.
    row("larger than a profile", TwoSystems() + QByteArray(MaxProfileBytes, ';'), false);
}

// A profile's systems as the small start lists them and as the Qt code does, byte for byte.
void TestLite::systemsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sure);
    QFETCH(bool, qtProblem);
    const std::optional<QString> qt = QtSystemsText(bytes);
    QCOMPARE(!qt, qtProblem);
    // Filled beforehand so that a function which appends, or returns true without writing, is
    // caught. This matters for a profile whose list is short or empty.
    std::string lite = "left over";
    QCOMPARE(LiteSystemsText(Bytes(bytes), &lite), sure);
    // The sure rows all have qtProblem false, and the check above has confirmed that for this row,
    // so the optional holds a value and may be used here.
    if (sure)
        QCOMPARE(Bytes(lite), qt->toUtf8());
}

// Profiles as the program writes them, with awkward SIDs, hosts and types, are ones the small
// start lists itself, as the Qt code does.
void TestLite::savedProfiles()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // A value that starts with a byte-order mark does not read back as written: the small start
    // leaves it to the Qt code (see systemsText).
    QStringList names;
    for (const QString& n : names)
        if (!n.startsWith(QChar(0xFEFF)))
            names.append(n);
    for (qsizetype i = 0; i < names.size(); ++i) {
        tyProfil p;
        p.ProfilName = QStringLiteral("Awkward %1").arg(i);
        for (int m = 0; m < MaxSystem; ++m) {
            tyMainSytem& s = p.Systems[size_t(m)];
            if (m == 2)
                continue;   // a gap
            s.SystemType = QLatin1String(SystemTypeNames[m]);
            SetSystem(s, m % 2 ? names[(i + m) % names.size()] : tbApplications()[m % 5].ID,
                      names[(i + m + 1) % names.size()], m * 7);
            s.HostName = names[(i + m + 2) % names.size()];
            s.NbChild = m;
            for (int c = 0; c < m; ++c)
                SetSystem(s.Child[size_t(c)], tbApplications()[c % 5].ID, c == 1 ? QString() : names[size_t(c)], c);
        }
        const QString file = SaveTestProfile(p, folder);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        std::string lite;
        QVERIFY2(LiteSystemsText(Bytes(bytes), &lite), qPrintable(p.ProfilName));
        tyProfil read;
        ReadProfil(read, folder, QFileInfo(file).completeBaseName());
        QCOMPARE(Text(lite), SystemsListText(read));
        QVERIFY(lite.find("Development engine 1\t") != std::string::npos);
    }
}

void TestLite::nameMatch_data()
{
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("typed");
    // Unlike in the other tables, the expected result is written out, because there are three of
    // them: NotSure has no counterpart in the Qt comparison.
    QTest::addColumn<int>("match");   // tyNameMatch
    const int same = int(tyNameMatch::Same), other = int(tyNameMatch::Other), notSure = int(tyNameMatch::NotSure);
    const auto row = [](const char* name, const QString& listed, const QString& typed, int match) {
        QTest::newRow(name) << listed << typed << match;
    };
    row("ASCII, as listed", QStringLiteral("Customer 1"), QStringLiteral("Customer 1"), same);
    row("ASCII, other case", QStringLiteral("Customer_1"), QStringLiteral("cUSTOMER_1"), same);
    row("ASCII, other name", QStringLiteral("Customer 1"), QStringLiteral("Customer 2"), other);
    row("ASCII, a start", QStringLiteral("Customer 1"), QStringLiteral("Customer"), other);
    // The signs @ and ` as well as [ and { differ by 32, just as capital and small letters do.
    // Folding case by flipping that bit without checking for a letter would call these two names
    // the same.
    row("ASCII, signs that are no letters", QStringLiteral("a@[`{"), QStringLiteral("A`{@["), other);
    row("umlauts, as listed", QStringLiteral("M\u00fcller"), QStringLiteral("M\u00fcller"), same);
    row("umlauts, other case", QStringLiteral("M\u00fcller"), QStringLiteral("M\u00dcLLER"), notSure);
    // A different length settles the matter even with umlauts present. The length is counted in
    // UTF-16 units, 14 against 7 here, and not in UTF-8 bytes.
    row("umlauts, other length", QStringLiteral("M\u00fcller & S\u00f6hne"), QStringLiteral("Mueller"), other);
    // The Kelvin sign folds to an ordinary k, so a name beyond ASCII can equal one that is pure
    // ASCII. Both names have five units, so the length does not rule it out.
    row("the Kelvin sign", QStringLiteral("\u212Aunde"), QStringLiteral("kunde"), notSure);
    row("a long s", QStringLiteral("Kla\u017F"), QStringLiteral("KLAS"), notSure);
    // Six letters against seven. Qt compares unit by unit and does not expand the sharp s, so the
    // differing length is a sure sign of another name.
    row("sharp s against ss", QStringLiteral("Stra\u00dfe"), QStringLiteral("STRASSE"), other);
    // This one character takes two UTF-16 units, so against "aa" the lengths agree and the answer
    // stays open; against "a" in the next row they differ, which makes it sure.
    row("beyond the basic plane", QStringLiteral("\U0001D400"), QStringLiteral("aa"), notSure);
    row("beyond the basic plane, other length", QStringLiteral("\U0001D400"), QStringLiteral("a"), other);
}

// The small start's comparison of profile names says Same or Other only where the Qt code's does.
void TestLite::nameMatch()
{
    QFETCH(QString, listed);
    QFETCH(QString, typed);
    QFETCH(int, match);
    QCOMPARE(int(MatchProfileName(Bytes(listed), Bytes(typed))), match);
    // Confirms that the expected results themselves hold in Qt: a row marked Same must compare
    // equal and one marked Other must not. For NotSure either outcome is allowed.
    if (match != int(tyNameMatch::NotSure))
        QCOMPARE(listed.compare(typed, Qt::CaseInsensitive) == 0, match == int(tyNameMatch::Same));
}

void TestLite::profileSystems_data()
{
    // Profile files below the user folder ("u/") and the shared one ("common/Profiles/"): each
    // "file=body", the body one of the bodies below by its key; "->x": a link to x.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sure");
    const QString one = QStringLiteral("=one"), two = QStringLiteral("=two");
    const auto row = [](const char* name, const QStringList& files, const QString& typed, bool sure) {
        QTest::newRow(name) << files << typed << sure;
    };
    const QString own = QStringLiteral("u/Customer 1.prf"), shared = QStringLiteral("common/Profiles/Team.prf");
    row("own, as listed", {own + one}, QStringLiteral("Customer 1"), true);
    row("own, other case, padded", {own + one}, QStringLiteral("  cUSTOMER 1\t"), true);
    // The match is the second of three files, and its neighbours have the other body. Stopping too
    // early or going too far would print different systems.
    row("own, a later one", {QStringLiteral("u/A.prf=two"), QStringLiteral("u/B.prf=one"), QStringLiteral("u/C.prf=two")},
        QStringLiteral("b"), true);
    row("shared", {own + one, shared + two}, QStringLiteral("team"), true);
    row("shared through a link", {QStringLiteral("common/Profiles/Team.prf->../real"), QStringLiteral("common/real=two")},
        QStringLiteral("Team"), true);
    row("own hides shared", {QStringLiteral("u/Team.prf=one"), shared + two}, QStringLiteral("Team"), true);
    // The names differ only in case and lie in two folders with different bodies, so the output
    // tells which one was chosen.
    row("own in other case comes first", {QStringLiteral("u/TEAM.prf=one"), shared + two}, QStringLiteral("team"), true);
    row("umlauts, as listed", {QStringLiteral("u/M\u00fcller.prf=one")}, QStringLiteral("M\u00fcller"), true);
    row("umlauts of another length before", {QStringLiteral("u/M\u00fcller & S\u00f6hne.prf=two"), own + one},
        QStringLiteral("customer 1"), true);
    row("umlauts, other case", {QStringLiteral("u/M\u00fcller.prf=one")}, QStringLiteral("M\u00dcLLER"), false);
    // The first name may equal the typed one by case folding, which the small start cannot settle
    // (see nameMatch_data). The exact match after it does not help: the Qt code might already have
    // chosen the earlier file.
    row("a folded name of the same length before", {QStringLiteral("u/\u212Aunde.prf=two"), QStringLiteral("u/kunde.prf=one")},
        QStringLiteral("kunde"), false);
    row("a start of a name only", {own + one}, QStringLiteral("Cust"), false);
    row("no such profile", {own + one, shared + two}, QStringLiteral("Nobody"), false);
    // The body "none" lacks the [DODE] section, so it is no profile for the Qt code either. The
    // small start does not report that itself but leaves the message to the Qt code.
    row("a profile that cannot be read", {QStringLiteral("u/Broken.prf=none")}, QStringLiteral("Broken"), false);
    row("a profile the small start does not read", {QStringLiteral("u/Old.prf=cp1252")}, QStringLiteral("Old"), false);
    row("a shared profile that cannot be read", {shared + QStringLiteral("=none")}, QStringLiteral("Team"), false);
    row("a backslash in the name", {QStringLiteral("u/a\\b.prf=one"), QStringLiteral("u/a_b.prf=two")}, QStringLiteral("a\\b"),
        false);
    // Qt's trimming takes off the non-breaking space, after which the name would match. The small
    // start must notice that the end of the name is beyond ASCII and leave it.
    row("a name that ends in a non-breaking space", {own + one}, QStringLiteral("Customer 1\u00a0"), false);
}

// "torvalk list PROFILE" as the small start prints it and as the Qt code prints it.
void TestLite::profileSystems()
{
    QFETCH(QStringList, files);
    QFETCH(QString, typed);
    QFETCH(bool, sure);
    // The bodies "one" and "two" give different lists, so a row also fails when the wrong file is
    // read. The other two are for the rows in which the small start has to decline.
    const QHash<QString, QByteArray> bodies{
        {QStringLiteral("one"), TwoSystems()},
        {QStringLiteral("two"), "[DODE]\n[System3]\nSystemType=Quality Insurance\nSID=QAS\nNbChild=1\n"},
        {QStringLiteral("none"), "[System1]\nSID=A\n"},
        {QStringLiteral("cp1252"), "[DODE]\n[System1]\nSID=M\xfc\n"},
    };
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("u/")), common = dir.filePath(QStringLiteral("common/"));
    QVERIFY(QDir().mkpath(user) && QDir().mkpath(common));
    for (const QString& f : files) {
        const QString path = dir.filePath(f.section(QStringLiteral("->"), 0, 0).section(QLatin1Char('='), 0, 0));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (f.contains(QStringLiteral("->")))
            QVERIFY(QFile::link(f.section(QStringLiteral("->"), 1), path));
        else
            QVERIFY(WriteFile(path, bodies.value(f.section(QLatin1Char('='), 1))));
    }
    const QString exe = dir.filePath(QStringLiteral("bin/torvalk"));
    const TProfileStore store(user, common, TSettings(SettingsFileName(user, exe)).SharedProfiles());
    QString qt, error;
    // The result is only kept here and judged further down: for unsure rows the Qt code may well
    // fail, and that is no failure of the test.
    const bool qtListed = ListText({typed}, store, &qt, &error);
    std::string lite = "left over";
    QCOMPARE(LiteProfileSystems({Bytes(user), Bytes(common)}, Bytes(exe), Bytes(typed), 3000, &lite), sure);
    if (!sure)
        return;
    QVERIFY2(qtListed, qPrintable(error));
    QCOMPARE(Bytes(lite), qt.toLocal8Bit());
    // Two empty texts would be equal too. A sure answer has to contain something.
    QVERIFY(!lite.empty());
}

QTEST_GUILESS_MAIN(TestLite)
#include "tst_lite.moc"
