// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a tool by name: the command line, links, and what a request finds among the profiles.
#include "launch/NameMatch.h"
#include "launch/OpenRequest.h"
#include "model/DesktopShortcut.h"
#include "model/ProfileFile.h"
#include "model/ProfileStore.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QJsonObject>
#include <QTest>

namespace {

// Fills the fields the lookups and the listing use. The host name is derived from the SID, so
// "DEV" gives "dev.example.invalid", a text that listing() compares literally. The role and the
// engine count are not set here; callers assign them after the call.
void Set(tyChildSystem& s, const char* type, const char* sid, int nr = 0)
{
    s.ApplicationType = QLatin1String(type);
    s.SID = QLatin1String(sid);
    s.HostName = QString::fromLatin1(sid).toLower() + QStringLiteral(".example.invalid");
    s.SystemNr = nr;
}

// Switches the group on and overwrites both of its slots. Without a second tool, slot 1 gets an
// empty label and URL, and the count in everyToolFoundAgainFromItsLink() shows that such a slot is
// no tool. Labels are read as UTF-8 because "Café Board" is not plain ASCII.
void Custom(tyToolGroup& g, const char* group, const char* tool1, const char* url1, const char* tool2 = "", const char* url2 = "")
{
    g.Enabled = true;
    g.GroupName = QLatin1String(group);
    g.Tool[0] = {QString::fromUtf8(tool1), QLatin1String(url1)};
    g.Tool[1] = {QString::fromUtf8(tool2), QLatin1String(url2)};
}

// Customer 1: development PI 7.1 with two engines (one has a SID of its own, one shares its
// parent's), quality PI 7.0, production PO 7.4 with one engine and custom tools, central SLD.
tyProfil Customer1()
{
    // Slots 0 and 3 stay at their defaults on purpose of the numbering checks: places in the tests
    // are slot index plus one, so s[1] is system 2 and s[4] is system 5, whatever lies empty
    // between them. Moving a system to another slot changes the expected places in resolve_data().
    tyProfil p;
    p.ProfilName = QStringLiteral("Customer 1");
    tySystems& s = p.Systems;
    Set(s[1], "PI71", "DEV", 1);
    s[1].SystemType = QStringLiteral("Development");
    // Engine n is Child[n - 1], so "DEV/2" means Child[1]. With NbChild at 2, "DEV/3" has to be
    // refused.
    s[1].NbChild = 2;
    Set(s[1].Child[0], "PI71", "DAE", 11);
    // Shares the SID "DEV" with its parent. A plain "DEV" therefore means the parent, and this
    // engine can be named only by its number, which is why its link says "DEV/2".
    Set(s[1].Child[1], "PI71", "DEV", 12);
    Set(s[2], "PI70", "QAS", 2);
    s[2].SystemType = QStringLiteral("Quality Insurance");
    Set(s[4], "PO74", "PRD", 3);
    s[4].SystemType = QStringLiteral("Production");
    s[4].AppKind = 4;
    // The tests expect tags 51 and 52 for the two tools of this first group. The second label
    // repeats that of built-in tool 31, which makes the label ambiguous on PRD and forces a link
    // to tool 52 to carry the tag.
    Custom(s[4].Applications[0], "Monitoring", "Message Monitor", "http://<host>:5<sys#>00/mm", "System Landscape Directory",
           "http://<host>:5<sys#>00/sld2");
    // Third group, with the second left unset: its first tool is expected under tag 71, so a group
    // keeps its own range of tags even when the one before it is empty.
    Custom(s[4].Applications[2], "Ops", "Café Board", "http://<host>:5<sys#>00/cafe");
    s[4].NbChild = 1;
    Set(s[4].Child[0], "PO74", "PAE", 31);
    s[4].Child[0].AppKind = 2;   // the parent's custom tools
    Set(s[5], "SOL", "SLD", 4);
    s[5].SystemType = QStringLiteral("Central SLD");
    return p;
}

// Builds a profile with a single production system and no engines. Slot 0 makes its place "1/0",
// the one expected for Customer 2 and Él Niño.
tyProfil Small(const char* name, const char* sid)
{
    tyProfil p;
    p.ProfilName = QLatin1String(name);
    // The first slot holds the first role of the landscape: here the only one, production.
    Set(p.Systems[0], "PO74", sid, 0);
    p.Systems[0].SystemType = QStringLiteral("Production");
    return p;
}

// A file that cannot be opened gives an empty string, so the contains() checks made on the result
// fail instead of passing unnoticed.
QString ReadAllText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase(). A slot with
// a _data() partner runs once per row of that table and fetches the columns by name, so a column
// renamed in one must be renamed in the other.
class TestOpenRequest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FRoot;
    // The names a request is matched against. They go to ResolveOpenRequest() together with FRead,
    // which stands for reading the profile of the chosen name.
    QStringList FNames;
    std::function<tyProfil(const QString&)> FRead;

private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void links_data();
    void links();
    void linkRoundTrip();
    void handOverRoundTrip();
    void matching_data();
    void matching();
    void resolve_data();
    void resolve();
    void everyToolFoundAgainFromItsLink();
    void listing();
    void sharedProfiles();
    void unreadableProfiles_data();
    void unreadableProfiles();
    void desktopShortcut();
    void desktopShortcutNamesAndControls();
    void unreadableSharedProfileSaysWhy_data();
    void unreadableSharedProfileSaysWhy();
    void hugeNameAgainstManyProfiles();
};

void TestOpenRequest::initTestCase()
{
    FNames = {QStringLiteral("Customer 1"), QStringLiteral("Customer 2"), QStringLiteral("Él Niño")};
    // Builds profiles in memory, so the resolve tests need no files. There is no failure path: a
    // name other than the two tested ones yields the third profile, so a name added to FNames
    // needs a branch of its own here.
    FRead = [](const QString& name) {
        if (name == QLatin1String("Customer 1"))
            return Customer1();
        if (name == QLatin1String("Customer 2"))
            return Small("Customer 2", "P02");
        return Small("Él Niño", "ELN");
    };
}

void TestOpenRequest::commandLine_data()
{
    // The kind travels as an int, which is why commandLine() casts cmd.Kind before comparing.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("fields");   // profile, system, tool; or the list arguments
    QTest::addColumn<QString>("error");        // a part of the message

    const int start = int(tyCommandKind::Start), open = int(tyCommandKind::Open), list = int(tyCommandKind::List),
              bad = int(tyCommandKind::BadUsage);
    // Stands in rows whose fields are not looked at: commandLine() compares them only for Open and
    // List.
    const QStringList none;
    QTest::newRow("nothing") << QStringList{} << start << none << "";
    // An option of the Qt toolkit and its value must neither be reported as unknown nor be taken
    // for a command, so the result is a plain start.
    QTest::newRow("toolkit option kept out") << QStringList{"-platform", "offscreen"} << start << none << "";
    QTest::newRow("help") << QStringList{"--help"} << int(tyCommandKind::Help) << none << "";
    QTest::newRow("version") << QStringList{"-v"} << int(tyCommandKind::Version) << none << "";
    QTest::newRow("open positional") << QStringList{"open", "Customer 1", "PRD", "rwb"} << open
                                     << QStringList{"Customer 1", "PRD", "rwb"} << "";
    // Covers the long, short and "=" spellings in one row, given out of order. The fields still
    // come out as profile, system, tool.
    QTest::newRow("open options") << QStringList{"open", "--tool", "31", "-p", "C", "--system=DEV/2"} << open
                                  << QStringList{"C", "DEV/2", "31"} << "";
    QTest::newRow("options alone mean open") << QStringList{"-p", "C", "-s", "PRD", "-t", "sld"} << open
                                             << QStringList{"C", "PRD", "sld"} << "";
    // Positional words fill the fields no option has taken, in order: --profile takes "C", so
    // "PRD" becomes the system and "sld" the tool.
    QTest::newRow("mixed: options take their field") << QStringList{"open", "--profile", "C", "PRD", "sld"} << open
                                                     << QStringList{"C", "PRD", "sld"} << "";
    QTest::newRow("open missing tool") << QStringList{"open", "C", "PRD"} << bad << none << "needs a profile";
    // A tool made of blanks counts as missing and gets the same message as a tool left out.
    QTest::newRow("open empty tool") << QStringList{"open", "C", "PRD", " "} << bad << none << "needs a profile";
    QTest::newRow("open too many") << QStringList{"open", "C", "PRD", "sld", "x"} << bad << none << "takes a profile";
    // Four values for three fields, but the repeated -t is what must be reported, not the number
    // of words.
    QTest::newRow("open field twice") << QStringList{"open", "-t", "a", "-t", "b", "C", "PRD"} << bad << none
                                      << "more than once";
    // The three positional words already fill each field, so -t has none left to take. Only the
    // words "more than" are pinned, which leaves the rest of the message free.
    QTest::newRow("option and all positional") << QStringList{"open", "-t", "a", "C", "PRD", "sld"} << bad << none
                                               << "more than";
    QTest::newRow("unknown option") << QStringList{"--frob"} << bad << none << "frob";
    QTest::newRow("unknown command") << QStringList{"opne", "C", "PRD", "sld"} << bad << none << "unknown command";
    QTest::newRow("list") << QStringList{"list"} << list << QStringList{} << "";
    QTest::newRow("list profile system") << QStringList{"list", "C", "PRD"} << list << QStringList{"C", "PRD"} << "";
    QTest::newRow("list too many") << QStringList{"list", "C", "PRD", "x"} << bad << none << "at most";
    QTest::newRow("list with options") << QStringList{"list", "-p", "C"} << bad << none << "no options";
    // A link needs no "open" before it; as the sole argument it is recognised by its scheme. The
    // next row shows that a further word beside it is refused rather than ignored.
    QTest::newRow("link") << QStringList{"torvalk://open?profile=C&sid=PRD&tool=rwb"} << open
                          << QStringList{"C", "PRD", "rwb"} << "";
    QTest::newRow("link with more") << QStringList{"torvalk://open?profile=C&sid=PRD&tool=rwb", "x"} << bad << none
                                    << "alone";
    QTest::newRow("bad link") << QStringList{"torvalk://run?cmd=ls"} << bad << none << "only open a tool";
}

void TestOpenRequest::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, kind);
    QFETCH(QStringList, fields);
    QFETCH(QString, error);
    // The parser expects the program name first, as in argv, so it is put in front of the row's
    // arguments. The "nothing" row thus passes a list of one.
    const tyCommand cmd = ParseCommandLine(QStringList{QStringLiteral("torvalk")} + args);
    // Showing cmd.Error on failure tells why a line meant to be good was refused.
    QVERIFY2(int(cmd.Kind) == kind, qPrintable(cmd.Error));
    if (cmd.Kind == tyCommandKind::Open) {
        QCOMPARE((QStringList{cmd.Open.Profile, cmd.Open.System, cmd.Open.Tool}), fields);
        // An Open result comes only from rows with at least one argument, so front() has an
        // element to read. The flag must be set for the link row and stay clear for requests typed
        // as words or options.
        QCOMPARE(cmd.Open.FromLink, args.front().startsWith(QLatin1String("torvalk:")));
    }
    if (cmd.Kind == tyCommandKind::List)
        QCOMPARE(cmd.ListArgs, fields);
    // Rows with an empty text make no check of the message at all; they do not assert that Error
    // is empty.
    if (!error.isEmpty())
        QVERIFY2(cmd.Error.contains(error), qPrintable(cmd.Error));
}

void TestOpenRequest::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("fields");   // empty: refused
    QTest::addColumn<QString>("error");

    const QStringList refused;
    QTest::newRow("plain") << "torvalk://open?profile=Customer%201&sid=PRD&tool=rwb"
                           << QStringList{"Customer 1", "PRD", "rwb"} << "";
    // Without slashes "open" is a path and not a host, and both forms have to lead to the same
    // action. The parameters are found by name, so their order does not matter.
    QTest::newRow("no slashes, any order") << "torvalk:open?tool=31&sid=DEV/2&profile=C"
                                           << QStringList{"C", "DEV/2", "31"} << "";
    // URL schemes are case-insensitive, and a browser or desktop may add a slash after the host
    // part.
    QTest::newRow("scheme in capitals, trailing slash") << "TORVALK://open/?profile=C&sid=PRD&tool=sld"
                                                        << QStringList{"C", "PRD", "sld"} << "";
    // The query has to be split before it is decoded: %26 becomes "&" and %3D becomes "=", and
    // decoding first would cut "A&B=C#%" into two parameters. %C3%A9 is the two-byte UTF-8 form of
    // "é".
    QTest::newRow("encoded separators and accents")
        << "torvalk://open?profile=A%26B%3DC%23%25&sid=PRD%2F1&tool=Caf%C3%A9%20Board"
        << QStringList{"A&B=C#%", "PRD/1", "Café Board"} << "";
    // An unknown parameter makes the whole link fail, although the three required ones are present
    // and good. The message has to name the parameter.
    QTest::newRow("a parameter with a URL") << "torvalk://open?profile=C&sid=PRD&tool=sld&url=http://evil.invalid/"
                                            << refused << "\"url\"";
    QTest::newRow("a command") << "torvalk://open?profile=C&sid=PRD&tool=sld&exec=xterm" << refused << "\"exec\"";
    QTest::newRow("missing tool") << "torvalk://open?profile=C&sid=PRD" << refused << "no tool";
    // A parameter that is present but empty is treated like one that is absent.
    QTest::newRow("empty sid") << "torvalk://open?profile=C&sid=&tool=sld" << refused << "no sid";
    // Neither the first nor the last value wins; a repeated parameter leaves the meaning open, so
    // the link is refused.
    QTest::newRow("given twice") << "torvalk://open?profile=C&sid=PRD&sid=DEV&tool=sld" << refused << "more than once";
    QTest::newRow("other action") << "torvalk://delete?profile=C" << refused << "only open";
    QTest::newRow("other scheme") << "http://open?profile=C&sid=PRD&tool=sld" << refused << "not a torvalk";
    QTest::newRow("with a user") << "torvalk://me@open?profile=C&sid=PRD&tool=sld" << refused << "no user";
}

void TestOpenRequest::links()
{
    QFETCH(QString, link);
    QFETCH(QStringList, fields);
    QFETCH(QString, error);
    tyOpenRequest r;
    QString message;
    const bool ok = ParseOpenLink(link, &r, &message);
    // The expected outcome is read off the fields column: a row without fields must be refused,
    // and then only the message is checked.
    QCOMPARE(ok, !fields.isEmpty());
    if (ok) {
        QCOMPARE((QStringList{r.Profile, r.System, r.Tool}), fields);
        QVERIFY(r.FromLink);
    } else {
        QVERIFY2(message.contains(error), qPrintable(message));
    }
}

void TestOpenRequest::linkRoundTrip()
{
    // Holds the characters with a meaning of their own in a URL, among them "&", "=", "#", "%",
    // "+" and "?". An unescaped "+" would be at risk of coming back as a space.
    const QStringList odd{QStringLiteral("A&B=C #1 + 100% ?"), QStringLiteral("PRD/1"), QStringLiteral("Éé \"quoted\" / \\")};
    const QString link = MakeOpenLink(odd[0], odd[1], odd[2]);
    // A space or a quote left bare would split the link or end it early when it is pasted into
    // text or a command line, so both must be percent-encoded.
    QVERIFY2(!link.contains(QLatin1Char(' ')) && !link.contains(QLatin1Char('"')), qPrintable(link));
    tyOpenRequest r;
    QString error;
    QVERIFY2(ParseOpenLink(link, &r, &error), qPrintable(error));
    QCOMPARE((QStringList{r.Profile, r.System, r.Tool}), odd);
}

// What a later start hands over comes back as it was; anything but an open request only asks
// the window to come forward, and the answer carries the reason of a refusal.
void TestOpenRequest::handOverRoundTrip()
{
    // FromLink is set to true so that the comparison with the decoded request also shows that the
    // flag survives the transfer.
    const tyOpenRequest sent{QStringLiteral("A&B \"1\""), QStringLiteral("PRD/1"), QStringLiteral("Éé"), true};
    tyOpenRequest back;
    QVERIFY(DecodeHandOver(EncodeHandOver(&sent), &back));
    QCOMPARE(back, sent);
    // A null request is a valid thing to encode. Decoding it returns false, which here means "no
    // tool to open" and not a broken message.
    QVERIFY(!DecodeHandOver(EncodeHandOver(nullptr), &back));
    // A value of the wrong JSON type must not be taken for an open request.
    QVERIFY(!DecodeHandOver(QJsonObject{{QStringLiteral("command"), 1}}, &back));

    QString error;
    // An empty reason stands for success; any text is a refusal and comes back through the error
    // argument.
    QVERIFY(HandOverAnswerOk(EncodeHandOverAnswer(QString()), &error));
    QVERIFY(!HandOverAnswerOk(EncodeHandOverAnswer(QStringLiteral("No profile")), &error));
    QCOMPARE(error, QStringLiteral("No profile"));
    QVERIFY2(!HandOverAnswerOk(QJsonObject(), &error), "an answer that says nothing is no success");
}

void TestOpenRequest::matching_data()
{
    // When a text fits a name in several ways, the best level counts: "runt" is also letters
    // picked in order from "Runtime", yet it is expected as a prefix.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");

    QTest::newRow("exact, other case") << "runtime workbench" << "Runtime Workbench" << int(MatchExact);
    // Underscore and space count as the same separator. This lets "customer 1" find the stored
    // name Customer_1, as listing() relies on.
    QTest::newRow("exact, other separators") << "customer 1" << "Customer_1" << int(MatchExact);
    QTest::newRow("initials") << "RWB" << "Runtime Workbench" << int(MatchAbbreviation);
    // Letters may go on inside a word: "n" starts NetWeaver, "w" is found further on in it, and
    // "a" starts Administrator.
    QTest::newRow("abbreviation into a word") << "nwa" << "NetWeaver Administrator" << int(MatchAbbreviation);
    // A word may be skipped: "c", "m" and "h" start Configuration, Monitoring and Home, and "and"
    // is passed over.
    QTest::newRow("abbreviation passing a word") << "cmh" << "Configuration and Monitoring Home" << int(MatchAbbreviation);
    // The abbreviation begins at the second word, which ranks it lower than one that begins at the
    // first. "RWB" against the same name reaches MatchAbbreviation.
    QTest::newRow("abbreviation from a later word: the lowest level") << "wb" << "Runtime Workbench" << int(MatchWords);
    QTest::newRow("abbreviation from a later word") << "nwa" << "SAP NetWeaver Administrator" << int(MatchWords);
    // Picked letters must keep the order of the name. After the "b" of Workbench only "ench" is
    // left, which has no "w".
    QTest::newRow("letters out of order") << "rbw" << "Runtime Workbench" << int(MatchNone);
    QTest::newRow("start of the name") << "runt" << "Runtime Workbench" << int(MatchPrefix);
    QTest::newRow("a word") << "workbench" << "Runtime Workbench" << int(MatchWords);
    QTest::newRow("words in any order") << "work run" << "Runtime Workbench" << int(MatchWords);
    // A capital inside a word begins a new part, so "weaver" counts as a start in NetWeaver.
    // "time" in Runtime has no such capital before it and finds nothing.
    QTest::newRow("a part of a mixed-case word") << "weaver" << "SAP NetWeaver Administrator" << int(MatchWords);
    QTest::newRow("accents either way") << "cafe" << "Café Board" << int(MatchPrefix);
    QTest::newRow("accent typed") << "ÉL" << "El Nino" << int(MatchPrefix);
    QTest::newRow("not the middle of a word") << "time" << "Runtime Workbench" << int(MatchNone);
    // Each typed word has to fit; "run" alone would match, but "xyz" makes the whole text fail.
    QTest::newRow("one word that does not match") << "run xyz" << "Runtime Workbench" << int(MatchNone);
    QTest::newRow("nothing typed") << "  " << "Runtime Workbench" << int(MatchNone);
}

void TestOpenRequest::matching()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(int, level);
    // The arguments are not interchangeable: what was typed comes first, the full name second.
    QCOMPARE(MatchName(typed, name), level);
}

void TestOpenRequest::resolve_data()
{
    QTest::addColumn<QStringList>("request");   // profile, system, tool
    QTest::addColumn<QString>("profile");       // found: profile, system place "m/c", tag; else the message
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("tag");

    // The profile column has two uses. With a place it is the name expected to be found; with an
    // empty place the request must fail, and the column holds the start of the message. The tag is
    // then not looked at.
    auto row = [](const char* name, QStringList request, const char* profile, const char* place, int tag) {
        QTest::newRow(name) << request << QString::fromUtf8(profile) << QString::fromLatin1(place) << tag;
    };
    // Place "5/0" is slot 4 plus one, with 0 for the system itself; an engine would have its
    // number after the slash.
    row("tag", {"Customer 1", "PRD", "31"}, "Customer 1", "5/0", 31);
    row("label, profile in other case", {"customer 1", "dev", "System Landscape Directory"}, "Customer 1", "2/0", 31);
    row("initials", {"Customer 1", "DEV", "rwb"}, "Customer 1", "2/0", 41);
    row("word", {"Customer 1", "DEV", "workbench"}, "Customer 1", "2/0", 41);
    row("start", {"Customer 1", "QAS", "runtime"}, "Customer 1", "3/0", 41);
    // Tag 11 has a different label in PI 7.0 and PI 7.1. This row and the next show that labels
    // are matched against those of the system asked for.
    row("same tag, other name in the PI 7.0 box", {"Customer 1", "QAS", "Integration Repository"}, "Customer 1", "3/0", 11);
    row("and in the PI 7.1 box", {"Customer 1", "DEV", "Entreprise Services Builder"}, "Customer 1", "2/0", 11);
    row("engine by number", {"Customer 1", "DEV/2", "nwa"}, "Customer 1", "2/2", 42);
    row("engine by its own SID", {"Customer 1", "dae", "sld"}, "Customer 1", "2/1", 31);
    // Both the parent and Child[1] have the SID DEV. The parent wins, and the name is not reported
    // as ambiguous.
    row("engine SID shared with its parent: the parent", {"Customer 1", "DEV", "sld"}, "Customer 1", "2/0", 31);
    // "production" is no SID here; it matches the SystemType text. The SID and the role are both
    // ways to name a system.
    row("role", {"Customer 1", "production", "cmh"}, "Customer 1", "5/0", 43);
    row("role start", {"Customer 1", "quality", "rwb"}, "Customer 1", "3/0", 41);
    row("custom tool", {"Customer 1", "PRD", "message monitor"}, "Customer 1", "5/0", 51);
    row("custom tool with an accent, typed without", {"Customer 1", "PRD", "cafe"}, "Customer 1", "5/0", 71);
    // Built-in tool 31 and custom tool 52 have the same label, so even an exact match cannot
    // decide. The message lists both, which is why the same text appears twice.
    row("custom label equal to a built-in one: ambiguous", {"Customer 1", "PRD", "System Landscape Directory"},
        "Tool \"System Landscape Directory\" on PRD is ambiguous: System Landscape Directory, System Landscape Directory",
        "", 0);
    row("an engine takes its parent's custom tools", {"Customer 1", "PRD/1", "message"}, "Customer 1", "5/1", 51);
    // PAE is what was typed, but the message says PRD/1, the name of the place that was found. The
    // text ends at "nearest: " because only the start is compared, so the suggestions are left
    // open.
    row("an engine has no repository", {"Customer 1", "PAE", "Entreprise Services Builder"},
        "No tool \"Entreprise Services Builder\" on PRD/1; nearest: ", "", 0);
    // A number is looked up among the tags the system offers. 41 exists on DEV and QAS but not on
    // this PO 7.4 system.
    row("tag not on that system", {"Customer 1", "PRD", "41"}, "No tool \"41\" on PRD", "", 0);
    row("ambiguous start", {"Customer 1", "QAS", "integration"},
        "Tool \"integration\" on QAS is ambiguous: Integration Repository, Integration Directory", "", 0);
    // The letters r, u, n, t, m, e all occur in that order in "Runtime"; only the "i" is passed
    // over. The word is therefore an abbreviation and not an error.
    row("a slip inside the first word abbreviates it still", {"Customer 1", "DEV", "runtme"}, "Customer 1", "2/0", 41);
    // Here "runtim" can be followed, but no "a" comes after it in "Runtime Workbench", so the
    // abbreviation fails and the name is only suggested.
    row("unknown tool, nearest", {"Customer 1", "DEV", "runtima"}, "No tool \"runtima\" on DEV; nearest: Runtime Workbench",
        "", 0);
    row("unknown system", {"Customer 1", "PDR", "sld"}, "No system \"PDR\" in Customer 1; nearest: ", "", 0);
    row("engine number beyond the engines", {"Customer 1", "DEV/3", "sld"}, "No system \"DEV/3\" in Customer 1", "", 0);
    row("profile start", {"él", "ELN", "sld"}, "Él Niño", "1/0", 31);
    // The system's SID is ELN, so "prd" cannot match it. It is read as letters of the role: "P",
    // "r" and "d" of Production.
    row("profile without accents, role abbreviated", {"el nino", "prd", "sld"}, "Él Niño", "1/0", 31);
    row("ambiguous profile", {"cust", "PRD", "sld"}, "Profile \"cust\" is ambiguous: Customer 1, Customer 2", "", 0);
    // Suggestions are ordered by closeness: Customer 2 differs in one letter, Customer 1 in two.
    row("unknown profile, nearest", {"Custoner 2", "PRD", "sld"}, "No profile \"Custoner 2\"; nearest: Customer 2, Customer 1",
        "", 0);
    // A profile's name is never read as letters picked from inside its words, as a tool's is.
    row("profile with a letter missing", {"Customr 2", "PRD", "sld"}, "No profile \"Customr 2\"; nearest: Customer 2", "", 0);
    // The expected text stops before the digit because Customer 1 and Customer 2 are equally
    // close, and either may come first.
    row("profile with a letter missing, alone", {"Custmer", "PRD", "sld"}, "No profile \"Custmer\"; nearest: Customer ", "", 0);
    // Initials are accepted for a profile because "c" and "2" each start a word. What is not
    // accepted is skipping letters inside a word, as "Customr" would need.
    row("profile initials", {"c2", "PRD", "sld"}, "Customer 2", "1/0", 31);
    row("profile word starts", {"cus 2", "PRD", "sld"}, "Customer 2", "1/0", 31);
}

void TestOpenRequest::resolve()
{
    QFETCH(QStringList, request);
    QFETCH(QString, profile);
    QFETCH(QString, place);
    QFETCH(int, tag);
    tyOpenTarget t;
    QString error;
    const bool ok = ResolveOpenRequest({request[0], request[1], request[2]}, FNames, FRead, &t, &error);
    // An empty place marks a row that must be refused. The message is compared only at its start,
    // so rows can stop before a list of suggestions.
    if (place.isEmpty()) {
        QVERIFY2(!ok, qPrintable(t.ProfileName));
        QVERIFY2(error.startsWith(profile), qPrintable(error));
        QVERIFY2(!error.contains(QLatin1Char('\n')), "one line");
        return;
    }
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(t.ProfileName, profile);
    QCOMPARE(QStringLiteral("%1/%2").arg(t.NoSystem).arg(t.NoSubSystem), place);
    QCOMPARE(t.Tool.Tag, tag);
    // The click is the one the label would hand over, resolved as a click on it would be.
    QCOMPARE(t.Tool.Click.Tag, tag);
    QCOMPARE(t.Tool.Click.Caption, t.Tool.Label);
    // Resolves the click a second time, on its own, and compares the URL and the way of launching
    // with what the request produced. Opening by name and clicking the label must not drift apart.
    const tyToolResolution r = ResolveTool(t.Profil, t.NoSystem, t.NoSubSystem, t.Tool.Click);
    QCOMPARE(t.Resolution.WebTool.Tool.URL, r.WebTool.Tool.URL);
    QCOMPARE(t.Resolution.Launch, r.Launch);
    QVERIFY(t.Resolution.Error.isEmpty());
}

// Walks through the systems and engines of Customer 1, makes a link for each tool offered there,
// and resolves it again. The link must lead back to the same place and tag, which covers shared
// SIDs and the repeated label without naming them.
void TestOpenRequest::everyToolFoundAgainFromItsLink()
{
    const tyProfil p = Customer1();
    // Without this count the test would pass if NamedSystems() or SystemTools() returned nothing,
    // as the loops would then check nothing.
    int checked = 0;
    for (const tyNamedSystem& s : NamedSystems(p)) {
        for (const tySystemTool& tool : SystemTools(p, s.NoSystem, s.NoSubSystem)) {
            const QString link = MakeOpenLink(QStringLiteral("Customer 1"), SystemNameForLink(p, s.NoSystem, s.NoSubSystem),
                                              ToolNameForLink(p, s.NoSystem, s.NoSubSystem, tool.Tag));
            tyOpenRequest r;
            QString error;
            QVERIFY2(ParseOpenLink(link, &r, &error), qPrintable(error));
            tyOpenTarget t;
            QVERIFY2(ResolveOpenRequest(r, FNames, FRead, &t, &error), qPrintable(link + QLatin1Char(' ') + error));
            QCOMPARE(t.NoSystem, s.NoSystem);
            QCOMPARE(t.NoSubSystem, s.NoSubSystem);
            QCOMPARE(t.Tool.Tag, tool.Tag);
            ++checked;
        }
    }
    // DEV 6 + DAE 6 + DEV/2 6, QAS 4, PRD 7 + 3 custom, PAE 3 + 3 custom, SLD 2.
    QCOMPARE(checked, 40);
    // An engine whose SID is its own is named by it; the next line has the engine that shares its
    // parent's SID and so needs the number.
    QCOMPARE(SystemNameForLink(p, 2, 1), QStringLiteral("DAE"));
    QCOMPARE(SystemNameForLink(p, 2, 2), QStringLiteral("DEV/2"));
    QCOMPARE(ToolNameForLink(p, 5, 0, 52), QStringLiteral("52"));   // reads like a built-in label
}

void TestOpenRequest::listing()
{
    QTemporaryDir dir;
    const QString user = dir.path() + QLatin1Char('/');
    // The same directory serves as user and common path. No shared profiles are set up here;
    // sharedProfiles() covers that case.
    TProfileStore store(user, user);
    tyProfil c1 = Customer1();
    tyProfil c2 = Small("Customer 2", "P02");
    QVERIFY(store.Save(c1) && store.Save(c2));

    QString out, error;
    QVERIFY(ListText({}, store, &out, &error));
    QStringList profiles = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted so that this check does not depend on the order in which the store lists its files.
    profiles.sort();
    // The listing shows the stored form with underscores, although the profiles were named with
    // spaces.
    QCOMPARE(profiles, (QStringList{"Customer_1", "Customer_2"}));

    QVERIFY2(ListText({QStringLiteral("customer 1")}, store, &out, &error), qPrintable(error));
    const QStringList systems = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // DEV with two engines, QAS, PRD with one engine, and SLD: 3 + 1 + 2 + 1 = 7. The two empty
    // slots give no line.
    QCOMPARE(systems.size(), 7);
    // Tab-separated columns: the name to use in a request, role, SID, product, host and the number
    // padded to two digits, so 1 is shown as 01.
    QCOMPARE(systems[0], QStringLiteral("DEV\tDevelopment\tDEV\tPI 7.1x\tdev.example.invalid\t01"));
    // The first column gives the place as DEV/1 even though this engine could also be asked for by
    // its own SID, shown in the third.
    QCOMPARE(systems[1], QStringLiteral("DEV/1\tDevelopment engine 1\tDAE\tPI 7.1x\tdae.example.invalid\t11"));
    QCOMPARE(systems[6], QStringLiteral("SLD\tCentral SLD\tSLD\tSolution Manager\tsld.example.invalid\t04"));

    QVERIFY2(ListText({QStringLiteral("Customer 1"), QStringLiteral("QAS")}, store, &out, &error), qPrintable(error));
    // Compares the whole output, so the order by tag and the closing line break count as well. The
    // last column tells whether the tool starts through javaws or opens in the web browser.
    QCOMPARE(out, QStringLiteral("11\tIntegration Repository\tjavaws\n21\tIntegration Directory\tjavaws\n"
                                 "31\tSystem Landscape Directory\tweb\n41\tRuntime Workbench\tweb\n"));

    QVERIFY(!ListText({QStringLiteral("Customer 9"), QStringLiteral("QAS")}, store, &out, &error));
    QVERIFY2(error.startsWith(QLatin1String("No profile \"Customer 9\"; nearest: ")), qPrintable(error));
    QVERIFY(!ListText({QStringLiteral("Customer 1"), QStringLiteral("XXX")}, store, &out, &error));
    // The message uses the stored name Customer_1 and not the spelling that was typed.
    QVERIFY2(error.startsWith(QLatin1String("No system \"XXX\" in Customer_1")), qPrintable(error));
}

// A file that is no profile (binary, or text without a [DODE] section), own or shared, is named
// with the reason by list and open instead of being read as a profile without systems.
void TestOpenRequest::unreadableProfiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QString>("problem");   // empty: a profile
    // The bytes look random but are the same on each run. As 131 is odd, the first 256 steps of
    // the formula reach each byte value once, zero included, and 600 bytes go round more than
    // twice.
    QByteArray random(600, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 131 + 17) % 256);
    const QByteArray profile = "[DODE]\r\nName=Broken\r\n[LandscapeType]\r\nPRD=1\r\n[System1]\r\nSID=BRK\r\n";
    QTest::newRow("random bytes") << random << false << "it is not a text file";
    QTest::newRow("random bytes, shared") << random << true << "it is not a text file";
    QTest::newRow("text without [DODE]") << QByteArray("[System1]\r\nSID=BRK\r\n") << false << "it has no [DODE] section";
    QTest::newRow("empty file") << QByteArray() << true << "it has no [DODE] section";
    QTest::newRow("a profile") << profile << false << "";
    // The lone byte E9 is "é" in Latin-1 and invalid as UTF-8. Such a file still has to pass as
    // text, so a failed UTF-8 decoding alone must not count as binary.
    QTest::newRow("section name in other case, Latin-1 text") << QByteArray("[dode]\r\nName=Caf\xE9\r\n") << false << "";
    // Unless the mark is skipped, the first line does not begin with "[" and the section would be
    // missed.
    QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBF") + profile << true << "";
}

void TestOpenRequest::unreadableProfiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shared);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user/")), common = dir.filePath(QStringLiteral("common/"));
    QVERIFY(QDir().mkpath(user) && QDir().mkpath(common + QStringLiteral("Profiles/")));
    const TProfileStore store(user, common);
    // The same bytes are placed in the user's directory or in the shared one, so both ways of
    // reading a profile are held to the same wording.
    QFile f((shared ? store.SharedPath() : user) + QStringLiteral("Broken.prf"));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    // Closing writes out the buffered bytes; the store opens the file by path and would otherwise
    // see it incomplete.
    f.close();
    QCOMPARE(ProfileDataProblem(bytes), problem);
    const tyProfileEntry entry = store.Find(QStringLiteral("Broken"));
    QCOMPARE(entry.IsShared(), shared);
    // The text found from the bytes alone and the one found through the store must be the same.
    QCOMPARE(store.Problem(entry), problem);

    QString out, listError, openError;
    tyOpenTarget t;
    const bool listed = ListText({QStringLiteral("Broken")}, store, &out, &listError);
    const bool opened = ResolveOpenRequest({QStringLiteral("Broken"), QStringLiteral("BRK"), QStringLiteral("sld")}, store,
                                           &t, &openError);
    if (problem.isEmpty()) {
        QVERIFY2(listed, qPrintable(listError));
        // A readable profile may still lack the system or the tool asked for, so opening may fail.
        // It must only not fail with the message kept for unreadable files.
        QVERIFY2(opened || !openError.contains(QLatin1String("cannot be used")), qPrintable(openError));
        return;
    }
    QVERIFY(!listed && !opened);
    QCOMPARE(listError, QStringLiteral("Profile \"Broken\" cannot be used: ") + problem);
    QCOMPARE(openError, listError);
}

// The team's shared profiles are listed after the own ones and opened like them; an own profile
// of the same file name is the one a name means.
void TestOpenRequest::sharedProfiles()
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user/")), common = dir.filePath(QStringLiteral("common/"));
    const QString shared = common + QStringLiteral("Profiles/");
    QVERIFY(QDir().mkpath(user) && QDir().mkpath(shared));
    TProfileStore store(user, common);
    // The own and the shared profile have the same name but different SIDs, OWN and SHR, so the
    // SID that can be found tells which file was read.
    tyProfil own = Small("Customer 2", "OWN");
    QVERIFY(store.Save(own));
    for (tyProfil p : {Customer1(), Small("Customer 2", "SHR")})
        QVERIFY(SaveProfil(p, shared));

    QString out, error;
    QVERIFY(ListText({}, store, &out, &error));
    // Order matters here: the own profile comes first although Customer_1 sorts before it, and
    // Customer_2 appears once even though two files have that name.
    QCOMPARE(out, QStringLiteral("Customer_2\nCustomer_1\n"));
    QVERIFY2(ListText({QStringLiteral("customer 1"), QStringLiteral("QAS")}, store, &out, &error), qPrintable(error));
    QCOMPARE(out.section(QLatin1Char('\n'), 0, 0), QStringLiteral("11\tIntegration Repository\tjavaws"));

    tyOpenTarget t;
    QVERIFY2(ResolveOpenRequest({QStringLiteral("Customer 1"), QStringLiteral("PRD"), QStringLiteral("Message Monitor")}, store,
                                &t, &error),
             qPrintable(error));
    QCOMPARE(t.ProfileName, QStringLiteral("Customer_1"));
    // The full path shows that the profile was read from the shared directory and not copied to
    // the user's own.
    QCOMPARE(t.Profil.ProfilFile, shared + QStringLiteral("Customer_1.prf"));
    QCOMPARE(t.SystemName, QStringLiteral("PRD"));
    QVERIFY2(ResolveOpenRequest({QStringLiteral("Customer 2"), QStringLiteral("OWN"), QStringLiteral("sld")}, store, &t, &error),
             qPrintable(error));
    // SHR exists only in the shared Customer 2. If it were found, the shared file would have taken
    // the place of the own one or been merged with it.
    QVERIFY(!ResolveOpenRequest({QStringLiteral("Customer 2"), QStringLiteral("SHR"), QStringLiteral("sld")}, store, &t, &error));
    QVERIFY2(error.startsWith(QLatin1String("No system \"SHR\" in Customer_2")), qPrintable(error));
}

// The expected Exec line is the result of two rounds of escaping. Quoting the argument turns a
// quote into \" and a backslash into \\; the desktop file's string rule then doubles each
// backslash, giving \\" and four backslashes. A percent sign is doubled because Exec uses it for
// field codes.
void TestOpenRequest::desktopShortcut()
{
    // Each argument arrives whole, whatever it holds: quotes, $, `, backslash, % and spaces.
    QCOMPARE(DesktopExecLine(QStringLiteral("/opt/my apps/torvalk"), {QStringLiteral("a \"b\" $c `d` \\e 100%")}),
             QStringLiteral("\"/opt/my apps/torvalk\" \"a \\\\\"b\\\\\" \\\\$c \\\\`d\\\\` \\\\\\\\e 100%%\""));

    QTemporaryDir dir;
    QString error;
    // The applications directory does not exist yet, so the call has to create it. An empty path
    // is the sign of failure.
    const QString path = WriteDesktopShortcut(dir.path() + QStringLiteral("/applications/"), QStringLiteral("/usr/bin/torvalk"),
                                              QStringLiteral("com.example.icon"), QStringLiteral("Customer 1"),
                                              QStringLiteral("PRD"), QStringLiteral("rwb"), QStringLiteral("Runtime Workbench"), &error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    // The file name is made from the profile, the system and the label, lower-cased and with
    // hyphens for spaces. The short "rwb" is used only in the command.
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("torvalk-customer-1-prd-runtime-workbench.desktop"));
    QVERIFY(QFileInfo(path).isExecutable());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.contains(QStringLiteral("[Desktop Entry]")));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    QVERIFY(lines.contains(QStringLiteral("Name=Customer 1 – PRD – Runtime Workbench")));
    QVERIFY(lines.contains(QStringLiteral("Icon=com.example.icon")));
    QVERIFY(lines.contains(QStringLiteral(
        "Exec=\"/usr/bin/torvalk\" \"open\" \"--profile\" \"Customer 1\" \"--system\" \"PRD\" \"--tool\" \"rwb\"")));
    // The command it runs is the one a user would type.
    const tyCommand cmd = ParseCommandLine({QStringLiteral("/usr/bin/torvalk"), QStringLiteral("open"), QStringLiteral("--profile"),
                                            QStringLiteral("Customer 1"), QStringLiteral("--system"), QStringLiteral("PRD"),
                                            QStringLiteral("--tool"), QStringLiteral("rwb")});
    QCOMPARE(cmd.Kind, tyCommandKind::Open);
    // The expected request leaves FromLink at its default, so the comparison also requires that a
    // shortcut's command does not count as a link.
    QCOMPARE(cmd.Open, (tyOpenRequest{QStringLiteral("Customer 1"), QStringLiteral("PRD"), QStringLiteral("rwb")}));
}

// Names whose slugs are the same get files of their own; the same tool again replaces its own
// file; a name with a control character a desktop file cannot hold is refused, not cut.
void TestOpenRequest::desktopShortcutNamesAndControls()
{
    QTemporaryDir dir;
    const QString apps = dir.path() + QStringLiteral("/applications/");
    QString error;
    // Only the profile, the system and the program vary. The tool and its label stay fixed, so
    // equal file names can come only from the first two.
    auto write = [&](const char* profile, const char* system, const char* program = "/usr/bin/torvalk") {
        return WriteDesktopShortcut(apps, QLatin1String(program), QStringLiteral("icon"), QLatin1String(profile),
                                    QLatin1String(system), QStringLiteral("rwb"), QStringLiteral("c"), &error);
    };
    // The parts are joined by hyphens: "a-b", "c", "c" and "a", "b-c", "c" both become a-b-c-c.
    // The second file has to get a suffix, or it would overwrite a shortcut to something else.
    const QString first = write("a-b", "c");
    const QString second = write("a", "b-c");
    QVERIFY2(!first.isEmpty() && !second.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("torvalk-a-b-c-c.desktop"));
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("torvalk-a-b-c-c-2.desktop"));
    QVERIFY(ReadAllText(first).contains(QStringLiteral("\"--profile\" \"a-b\" \"--system\" \"c\"")));
    QVERIFY(ReadAllText(second).contains(QStringLiteral("\"--profile\" \"a\" \"--system\" \"b-c\"")));
    // Again, from a program installed elsewhere: each replaces its own.
    QCOMPARE(write("a", "b-c", "/opt/torvalk/torvalk"), second);
    QCOMPARE(write("a-b", "c"), first);
    QCOMPARE(QDir(apps).entryList(QDir::Files).size(), 2);

    for (const char* bad : {"a\x01b", "a\x1b[31mb", "a\x7f"}) {
        // Cleared each time so that the message of the round before cannot satisfy the check.
        error.clear();
        QCOMPARE(write(bad, "c"), QString());
        QVERIFY2(error.startsWith(QStringLiteral("A desktop shortcut cannot hold the control characters")), qPrintable(error));
    }
    // Still two files: a refusal must leave nothing behind in the directory.
    QCOMPARE(QDir(apps).entryList(QDir::Files).size(), 2);
    // Tab and line break are carried, escaped.
    const QString tabbed = write("a\tb", "c");
    QVERIFY2(!tabbed.isEmpty(), qPrintable(error));
    // In the file the tab is a backslash followed by "t". It is escaped once, by the desktop
    // file's string rule; the quoting of the argument adds no second backslash.
    QVERIFY(ReadAllText(tabbed).contains(QStringLiteral("\"--profile\" \"a\\tb\"")));
}

// A shared profile that cannot be read is reported with the reason, on list and on open.
void TestOpenRequest::unreadableSharedProfileSaysWhy_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("reason");   // %1: the file
    QTest::newRow("too large") << "large" << "The shared profile %1 is larger than 1024 KB.";
    QTest::newRow("unreadable") << "unreadable" << "The shared profile %1 cannot be read: Permission denied";
}
void TestOpenRequest::unreadableSharedProfileSaysWhy()
{
    QFETCH(QString, make);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user/")), common = dir.filePath(QStringLiteral("common/"));
    const QString shared = common + QStringLiteral("Profiles/");
    QVERIFY(QDir().mkpath(user) && QDir().mkpath(shared));
    const TProfileStore store(user, common);
    // A valid profile is saved first, so the size or the permissions are the only reason left for
    // it to be refused.
    tyProfil p = Small("Broken", "BRK");
    QVERIFY(SaveProfil(p, shared));
    const QString file = shared + QStringLiteral("Broken.prf");
    if (make == QLatin1String("large")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::Append));
        // 1024 * 1024 bytes are exactly 1024 KB, and they are appended to a profile that already
        // has content, so the file ends up just above the limit named in the message.
        QVERIFY(f.write(QByteArray(1024 * 1024, ';')) > 0);
    }
    QString out, error;
    tyOpenTarget t;
    // Both start as true, so the checks at the end can pass only if the two calls really returned
    // false.
    bool listed = true, opened = true;
    {
        if (make == QLatin1String("unreadable"))
            QVERIFY(QFile::setPermissions(file, QFile::WriteOwner));
        // Lives until the end of the block, so it covers both the list and the open call.
        TPermissionsBind bind;
        listed = ListText({QStringLiteral("Broken")}, store, &out, &error);
        QCOMPARE(error, reason.arg(file));
        // Without this, the text left by the listing could pass for the message of the open call
        // in the last check.
        error.clear();
        opened = ResolveOpenRequest({QStringLiteral("Broken"), QStringLiteral("BRK"), QStringLiteral("sld")}, store, &t, &error);
    }
    // Gives the owner read access back; the checks that follow use only the results already
    // gathered.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(!listed);
    QVERIFY(!opened);
    QCOMPARE(error, reason.arg(file));
}

// A name of 100,000 letters against 10,000 profiles: answered at once, nearest names included.
void TestOpenRequest::hugeNameAgainstManyProfiles()
{
    QStringList names;
    for (int i = 0; i < 10000; ++i)
        names.append(QStringLiteral("Customer %1 Landscape").arg(i, 5, 10, QLatin1Char('0')));
    QString typed;
    // Repeats seven characters, one of them a space, so the text is also split into more than
    // 14,000 words. None of its letters occurs in the profile names, so nothing can match and the
    // search for the nearest names has to run.
    for (int i = 0; i < 100000; ++i)
        typed += QChar(u"qzxw vj"[i % 7]);
    QElapsedTimer clock;
    // Started after the names and the text are built, so only the resolving is measured.
    clock.start();
    tyOpenTarget t;
    QString error;
    QVERIFY(!ResolveOpenRequest({typed, QStringLiteral("PRD"), QStringLiteral("sld")}, names,
                                [](const QString&) { return tyProfil(); }, &t, &error));
    const qint64 ms = clock.elapsed();
    qInfo("a name of %lld letters against %lld profiles: %lld ms", qint64(typed.size()), qint64(names.size()), ms);
    // The bound on the work must not drop the suggestions. Only the last 200 characters are
    // printed on failure, since the message may be very long.
    QVERIFY2(error.contains(QStringLiteral("; nearest: ")), qPrintable(error.right(200)));
    // About a second here, four under the sanitizers; unbounded it took over a minute.
    QVERIFY2(ms < 10000, qPrintable(QString::number(ms)));
    // A slip in a name of ordinary length still finds it.
    QVERIFY(!ResolveOpenRequest({QStringLiteral("Custmer 00042 Landscape"), QStringLiteral("PRD"), QStringLiteral("sld")}, names,
                                [](const QString&) { return tyProfil(); }, &t, &error));
    // One missing letter separates the typed name from number 00042, while the other numbers
    // differ in a digit as well, so it must come first among the 10,000.
    QVERIFY2(error.contains(QStringLiteral("nearest: Customer 00042 Landscape")), qPrintable(error));
}

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code for the class, which is needed because Q_OBJECT is used in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TestOpenRequest)
#include "tst_openrequest.moc"
