// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/OpenRequest.h"

#include "launch/NameMatch.h"
#include "model/ProfileStore.h"
#include "platform/lite/LiteText.h"

#include <QCommandLineParser>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

// Turns text from outside, be it a command line, a link or a message from a later start, into a
// tyOpenRequest, and looks that request up in the stored profiles. Parsing checks only the form of
// a request; ResolveOpenRequest then finds the profile, in it the system and on that the tool, and
// the first step that fails ends the search with its message. NamedSystems is the one list of
// systems behind lookup, link names and listings, so what is listed can also be opened. No request
// state is kept between calls, but the entries of that list point into the profile they were made
// from.
const QString LinkScheme = QStringLiteral("torvalk");

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The result is appended straight to a message, so it starts with its own "; ", and noneText must
// bring its own too.
QString NearestPart(const QString& typed, const QStringList& candidates, const QString& noneText)
{
    if (candidates.isEmpty())
        return noneText;
    return QStringLiteral("; nearest: ") + NearestNames(typed, candidates).join(QStringLiteral(", "));
}

// The options the toolkit takes for itself, with a value; they are not ours to refuse.
bool IsToolkitOptionWithValue(const QString& a)
{
    static const QStringList withValue{QStringLiteral("-platform"), QStringLiteral("-platformpluginpath"),
                                       QStringLiteral("-platformtheme"), QStringLiteral("-plugin"),
                                       QStringLiteral("-style"), QStringLiteral("-stylesheet"),
                                       QStringLiteral("-display"), QStringLiteral("-geometry"),
                                       QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
                                       QStringLiteral("-qwindowtitle"), QStringLiteral("-session")};
    return withValue.contains(a);
}

// The parser together with its option objects, as values are asked for by option object.
// ParseCommandLine and CommandLineParserHelp both build it, so the help describes the options that
// are really parsed.
struct tyParserSetup {
    QCommandLineParser Parser;
    QCommandLineOption Profile{{QStringLiteral("p"), QStringLiteral("profile")}, QStringLiteral("The profile."), QStringLiteral("name")};
    QCommandLineOption System{{QStringLiteral("s"), QStringLiteral("system")},
                              QStringLiteral("The system: its SID, SID/N for adapter engine N, or its role."), QStringLiteral("sid")};
    QCommandLineOption Tool{{QStringLiteral("t"), QStringLiteral("tool")},
                            QStringLiteral("The tool: its name as its label shows it (a unique start, word or the initials "
                                           "are enough), or its number."),
                            QStringLiteral("tool")};
    // Help and version are plain options: parse() only records them, and ParseCommandLine turns
    // them into a command kind instead of printing and exiting.
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help.")};
    QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the version.")};

    tyParserSetup()
    {
        // CommandLineHelp prints a separate text that must read the same, so a change of wording
        // here has to be made there too.
        Parser.setApplicationDescription(QStringLiteral(
            "Opens the tools of SAP NetWeaver PI/PO landscapes.\n\n"
            "  torvalk                          starts the window\n"
            "  torvalk open PROFILE SID TOOL    opens that tool of that system, as a click on its label would\n"
            "  torvalk list [PROFILE [SID]]     lists the profiles, the systems of a profile, or the tools of a\n"
            "                                   system (tab-separated columns)\n"
            "  torvalk 'torvalk://open?profile=…&sid=…&tool=…'\n"
            "                                   does what the link says, as open does\n\n"
            "While Torvalk runs, a second start hands its request to the running window."));
        Parser.addOptions({Profile, System, Tool, Help, Version});
        Parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("open, list, or a torvalk:// link."),
                                     QStringLiteral("[command [arguments…]]"));
    }
};

}  // namespace

QString CommandLineHelp()
{
    // A string_view need not end in a null character, so its length is passed along.
    const std::string_view text = CommandHelpText();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString LinkErrorMessage(const QString& error) { return QStringLiteral("Torvalk cannot follow this link: %1.").arg(error); }

QString CommandLineParserHelp()
{
    tyParserSetup setup;
    // The parser names the program after the application object's first argument, or
    // "<executable_name>" without one.
    QString text = setup.Parser.helpText();
    // "Usage: " is 7 characters long, so the program's name runs from 7 up to " [options]". In
    // "Usage: /usr/bin/x [options]" that second text is found at 17, and the 10 characters from 7
    // on are replaced. If either text is not found, the help stays as the parser made it.
    const qsizetype usage = text.indexOf(QLatin1String("Usage: ")), options = text.indexOf(QLatin1String(" [options]"));
    if (usage == 0 && options > usage)
        text.replace(7, options - 7, QStringLiteral("torvalk"));
    return text;
}

// The command starts as Start and is changed once its kind is settled. Help and version are
// decided before repeated options and the words are looked at, so "torvalk open --help" shows the
// help rather than complaining about a lacking profile.
tyCommand ParseCommandLine(const QStringList& arguments)
{
    QStringList args;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // The option goes together with the value after it: "torvalk -style fusion list" becomes
        // "torvalk list". Otherwise the value would be read as the command. The program's own name
        // at 0 is kept whatever it is, and an option without a value at the end just ends the
        // loop.
        if (i > 0 && IsToolkitOptionWithValue(arguments[i])) {
            ++i;
            continue;
        }
        args.append(arguments[i]);
    }
    // The parser skips the first entry as the program's name, so there must be one.
    if (args.isEmpty())
        args.append(QStringLiteral("torvalk"));

    tyCommand cmd;
    // Fills the command that is being built and returns a copy of it, so a refusal can be returned
    // in one statement.
    auto bad = [&cmd](const QString& text) {
        cmd.Kind = tyCommandKind::BadUsage;
        cmd.Error = text;
        return cmd;
    };
    tyParserSetup setup;
    QCommandLineParser& p = setup.Parser;
    if (!p.parse(args))
        return bad(p.errorText());
    if (p.isSet(setup.Help)) {
        cmd.Kind = tyCommandKind::Help;
        return cmd;
    }
    if (p.isSet(setup.Version)) {
        cmd.Kind = tyCommandKind::Version;
        return cmd;
    }
    // value() would quietly take the last of several values, so repeats are refused. Each option
    // lists its short name first, which makes last() the long one for the message: "--profile".
    for (const QCommandLineOption* o : {&setup.Profile, &setup.System, &setup.Tool})
        if (p.values(*o).size() > 1)
            return bad(QStringLiteral("--%1 is given more than once").arg(o->names().last()));

    QStringList positional = p.positionalArguments();
    const bool anyOption = p.isSet(setup.Profile) || p.isSet(setup.System) || p.isSet(setup.Tool);
    if (positional.isEmpty() && !anyOption)
        return cmd;   // Start

    // Options without a command mean open: "torvalk -p A -s B -t C" is the same as "torvalk open
    // -p A -s B -t C".
    const QString command = positional.isEmpty() ? QStringLiteral("open") : positional.front();
    if (command.startsWith(LinkScheme + QLatin1Char(':'), Qt::CaseInsensitive)) {
        if (positional.size() > 1 || anyOption)
            return bad(QStringLiteral("a link is given alone"));
        QString error;
        if (!ParseOpenLink(command, &cmd.Open, &error))
            return bad(error);
        cmd.Kind = tyCommandKind::Open;
        return cmd;
    }
    // An implied open has no word to take away.
    if (!positional.isEmpty())
        positional.removeFirst();
    if (command == QLatin1String("list")) {
        if (anyOption)
            return bad(QStringLiteral("list takes no options: torvalk list [PROFILE [SID]]"));
        if (positional.size() > 2)
            return bad(QStringLiteral("list takes at most a profile and a system: torvalk list [PROFILE [SID]]"));
        // Only the number of words is checked here; ListText finds out whether the profile and
        // system exist.
        cmd.Kind = tyCommandKind::List;
        cmd.ListArgs = positional;
        return cmd;
    }
    if (command != QLatin1String("open"))
        return bad(QStringLiteral("unknown command %1: use open or list (see --help)").arg(Quoted(command)));

    // The fields in their order, from the arguments, then from the options; never both.
    QString* fields[] = {&cmd.Open.Profile, &cmd.Open.System, &cmd.Open.Tool};
    // Runs parallel to fields: the same index must mean the same field in both.
    const QCommandLineOption* options[] = {&setup.Profile, &setup.System, &setup.Tool};
    if (positional.size() > 3)
        return bad(QStringLiteral("open takes a profile, a system and a tool: torvalk open PROFILE SID TOOL"));
    // Counts the words used up so far. In "open -s PX1 Main Monitor" the profile takes "Main"
    // (next is 1), the system comes from its option, and the tool takes "Monitor" (next is 2).
    qsizetype next = 0;
    for (int f = 0; f < 3; ++f) {
        if (p.isSet(*options[f])) {
            *fields[f] = p.value(*options[f]);
        } else if (next < positional.size()) {
            *fields[f] = positional[next++];
        }
    }
    // A word is left over when a field came from its option and three words were given as well;
    // the limit of three above does not catch that.
    if (next < positional.size())
        return bad(QStringLiteral("open is given more than a profile, a system and a tool"));
    // Spaces are trimmed only for this test. The fields keep them, and the lookup trims again.
    for (int f = 0; f < 3; ++f)
        if (fields[f]->trimmed().isEmpty())
            return bad(QStringLiteral("open needs a profile, a system and a tool: torvalk open PROFILE SID TOOL"));
    cmd.Kind = tyCommandKind::Open;
    return cmd;
}

// Writes *request only when the whole link has passed, so a refused link leaves the caller's
// request as it was. error may be null.
bool ParseOpenLink(const QString& link, tyOpenRequest* request, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // Strict mode makes a malformed link invalid, where the tolerant mode would repair it and
    // follow something other than what was given.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(LinkScheme, Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("not a torvalk:// link"));
    // torvalk://open?… or torvalk:open?…
    const QString action = url.host().isEmpty() ? url.path() : url.host() + url.path();
    if (action.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0
        && action.compare(QLatin1String("open/"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("a torvalk:// link can only open a tool (torvalk://open?profile=…&sid=…&tool=…)"));
    if (!url.userInfo().isEmpty() || url.port() != -1)
        return fail(QStringLiteral("a torvalk:// link carries no user or port"));
    tyOpenRequest r;
    r.FromLink = true;
    QString* fields[] = {&r.Profile, &r.System, &r.Tool};
    // In the order of fields, and spelled as MakeOpenLink writes them. Keys are compared with
    // their case, so "SID" is not accepted for "sid".
    const char* names[] = {"profile", "sid", "tool"};
    bool seen[3] = {};
    const QUrlQuery query(url);
    // Decoded here from the encoded form: the URL classes' own decoding changes some characters
    // (Unicode noncharacters) that a name may hold.
    const auto decoded = [](const QString& encoded) { return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toUtf8())); };
    // The query is split while still encoded and decoded only afterwards: the "%26" in
    // "profile=A%26B" becomes part of the name "A&B" instead of starting a new parameter. A "+"
    // stays a plus.
    for (const auto& [encodedKey, encodedValue] : query.queryItems(QUrl::FullyEncoded)) {
        const QString key = decoded(encodedKey), value = decoded(encodedValue);
        int f = 0;
        while (f < 3 && key != QLatin1String(names[f]))
            ++f;
        if (f == 3)
            return fail(QStringLiteral("the link has a parameter %1 that it may not have (only profile, sid and tool)").arg(Quoted(key)));
        // Kept apart from the value, as a first one may be empty: "sid=&sid=PX1" is refused too.
        if (seen[f])
            return fail(QStringLiteral("the link gives %1 more than once").arg(QLatin1String(names[f])));
        seen[f] = true;
        *fields[f] = value;
    }
    // Catches a parameter that is missing as well as one that is empty or only spaces.
    for (int f = 0; f < 3; ++f)
        if (fields[f]->trimmed().isEmpty())
            return fail(QStringLiteral("the link has no %1").arg(QLatin1String(names[f])));
    *request = r;
    return true;
}

// The reverse of ParseOpenLink. It checks nothing itself: with an empty name it makes a link that
// ParseOpenLink refuses.
QString MakeOpenLink(const QString& profile, const QString& system, const QString& tool)
{
    QUrlQuery query;
    // Every character that could be read as a separator is encoded, so each value comes back whole.
    auto encoded = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    // The values go in already encoded, "A&B 1" as "A%26B%201". The keys must be the ones
    // ParseOpenLink knows.
    query.setQueryItems({{QStringLiteral("profile"), encoded(profile)},
                         {QStringLiteral("sid"), encoded(system)},
                         {QStringLiteral("tool"), encoded(tool)}});
    return LinkScheme + QStringLiteral("://open?") + query.query(QUrl::FullyEncoded);
}

// A null request means that the later start asked for nothing but the window. The keys must match
// those DecodeHandOver reads.
QJsonObject EncodeHandOver(const tyOpenRequest* request)
{
    if (!request)
        return {{QStringLiteral("command"), QStringLiteral("show")}};
    return {{QStringLiteral("command"), QStringLiteral("open")},
            {QStringLiteral("profile"), request->Profile},
            {QStringLiteral("system"), request->System},
            {QStringLiteral("tool"), request->Tool},
            {QStringLiteral("link"), request->FromLink}};
}

// Does not check the fields: a missing name decodes as empty text and is left to the lookup to
// refuse. The values are assigned by position, so their order must follow the members of
// tyOpenRequest; the three names are all strings, and swapping them would still compile. When
// false is returned, *request is unchanged.
bool DecodeHandOver(const QJsonObject& message, tyOpenRequest* request)
{
    if (message.value(QStringLiteral("command")).toString() != QLatin1String("open"))
        return false;
    *request = {message.value(QStringLiteral("profile")).toString(), message.value(QStringLiteral("system")).toString(),
                message.value(QStringLiteral("tool")).toString(), message.value(QStringLiteral("link")).toBool()};
    return true;
}

// Empty text means success, so whoever reports a failure must give a reason.
QJsonObject EncodeHandOverAnswer(const QString& error)
{
    if (error.isEmpty())
        return {{QStringLiteral("ok"), true}};
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// An answer without a true "ok", even an empty object, counts as a failure, and *error may then be
// empty. error must not be null.
bool HandOverAnswerOk(const QJsonObject& answer, QString* error)
{
    if (answer.value(QStringLiteral("ok")).toBool())
        return true;
    *error = answer.value(QStringLiteral("error")).toString();
    return false;
}

// Each entry's System points into profil, so the profile must outlive the list and must not be a
// temporary.
QVector<tyNamedSystem> NamedSystems(const tyProfil& profil)
{
    QVector<tyNamedSystem> systems;
    // System numbers count from 1, the array from 0.
    for (int m = 1; m <= MaxSystem; ++m) {
        const tyMainSytem& sys = profil.Systems[size_t(m - 1)];
        if (sys.SID.isEmpty())
            continue;
        // The slots are filled in role order without gaps: a system's role is its SystemType.
        const QString role = sys.SystemType.trimmed();
        systems.append({m, 0, sys.SID, role, &sys});
        // The count is held between 0 and MaxShownChild before it serves as the bound for the
        // index into Child.
        const int children = std::clamp(int(sys.NbChild), 0, MaxShownChild);
        // As platform/lite/LiteProfile.h writes them (EngineName, EngineRole).
        const QString word = QString::fromLatin1(EngineWord.data(), qsizetype(EngineWord.size()));
        const QString engine = role.isEmpty() ? word : role + QLatin1Char(' ') + word;
        // Engines count from 1, since NoSubSystem 0 marks the main system. The second engine of
        // PX1 has the number 2 and the data in Child[1].
        for (int c = 1; c <= children; ++c)
            systems.append({m, c, sys.SID + QLatin1Char(EngineSeparator) + QString::number(c), engine + QString::number(c),
                            &sys.Child[size_t(c - 1)]});
    }
    return systems;
}

namespace {

// The one best match of typed among names (by MatchName, or MatchNameStrictly when strictly),
// or -1 with the error set.
template <typename NameOf>
qsizetype BestMatch(const QString& typed, qsizetype count, NameOf nameOf, const QString& what, const QString& where,
                    QString* error, bool strictly = false)
{
    // The typed text is prepared once, and each name is then rated against it. The result is an
    // index as nameOf counts, and error must not be null.
    const QStringList words = TypedWords(typed);
    const QString folded = FoldForMatch(typed).trimmed();
    int best = MatchNone;
    QList<qsizetype> found;
    QStringList all;
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = nameOf(i);
        // Names that do not match are kept too, for the nearest ones in the message.
        all.append(name);
        const int level = strictly ? MatchNameStrictly(words, folded, SplitName(name), FoldForMatch(name))
                                   : MatchName(words, folded, SplitName(name), FoldForMatch(name));
        // Only names of the highest level so far stay in found. With the levels 1, 3, 3 (all above
        // MatchNone) the first name is dropped when the second comes, and the other two make the
        // text ambiguous; with 1, 3, 2 the second name wins alone.
        if (level == MatchNone || level < best)
            continue;
        if (level > best) {
            best = level;
            found.clear();
        }
        found.append(i);
    }
    if (found.size() == 1)
        return found.front();
    if (found.isEmpty()) {
        *error = QStringLiteral("No %1 %2").arg(what, Quoted(typed)) + where
                 + NearestPart(typed, all, QStringLiteral("; there are none"));
    } else {
        // All four texts go into one arg() call, which fills the markers in a single pass, so a
        // typed "%4" is shown as typed.
        QStringList names;
        for (qsizetype i : found)
            names.append(all[i]);
        *error = QStringLiteral("%1 %2%3 is ambiguous: %4")
                     .arg(what.left(1).toUpper() + what.mid(1), Quoted(typed), where, names.join(QStringLiteral(", ")));
    }
    return -1;
}

// Tries the name, then an engine's own SID, then the role, and the first kind that hits decides.
// The result is an index into systems, not a system number; -1 comes with *error set, which must
// not be null.
qsizetype FindSystem(const QVector<tyNamedSystem>& systems, const QString& typed, const QString& profile, QString* error)
{
    const QString t = typed.trimmed();
    auto firstWhere = [&](auto pred) -> qsizetype {
        for (qsizetype i = 0; i < systems.size(); ++i)
            if (pred(systems[i]))
                return i;
        return -1;
    };
    // "SID/N", or the SID of a main system.
    qsizetype i = firstWhere([&](const tyNamedSystem& s) { return s.Name.compare(t, Qt::CaseInsensitive) == 0; });
    if (i >= 0)
        return i;
    // An engine by its own SID.
    QList<qsizetype> engines;
    // All engines are gathered rather than the first taken, because several may have the same SID
    // of their own.
    for (qsizetype k = 0; k < systems.size(); ++k)
        if (systems[k].NoSubSystem != 0 && !systems[k].System->SID.isEmpty()
            && systems[k].System->SID.compare(t, Qt::CaseInsensitive) == 0)
            engines.append(k);
    if (engines.size() == 1)
        return engines.front();
    // The search ends here without trying roles, and the message offers the "SID/N" names, which
    // tell the engines apart.
    if (engines.size() > 1) {
        QStringList names;
        for (qsizetype k : engines)
            names.append(systems[k].Name);
        *error = QStringLiteral("System %1 of %2 is ambiguous: %3").arg(Quoted(typed), profile, names.join(QStringLiteral(", ")));
        return -1;
    }
    // A main system by its role ("production", "prod").
    QVector<qsizetype> mains;
    // Engine roles contain the main system's role and would compete with it, so only main systems
    // are matched. BestMatch counts within mains: for PX1, PX1/1, QX1 that list is 0, 2, and a
    // result of 1 means entry 2 of systems.
    for (qsizetype k = 0; k < systems.size(); ++k)
        if (systems[k].NoSubSystem == 0)
            mains.append(k);
    // This text is not passed on; the message at the end suggests names and SIDs instead of roles.
    QString roleError;
    const qsizetype r = BestMatch(t, mains.size(), [&](qsizetype k) { return systems[mains[k]].Role; }, QString(), QString(),
                                  &roleError);
    if (r >= 0)
        return mains[r];
    // An engine can be asked for by either of its names, so both are suggested, a repeated SID
    // once.
    QStringList names;
    for (const tyNamedSystem& s : systems) {
        names.append(s.Name);
        if (s.NoSubSystem != 0 && !s.System->SID.isEmpty() && !names.contains(s.System->SID))
            names.append(s.System->SID);
    }
    *error = QStringLiteral("No system %1 in %2").arg(Quoted(typed), profile)
             + NearestPart(typed, names, QStringLiteral("; it has none"));
    return -1;
}

// The profile: its name in any case, else the one name whose start, word starts or initials it
// is. A misspelt name is refused, with the nearest names, rather than taken for another.
qsizetype FindProfile(const QStringList& names, const QString& typed, QString* error)
{
    // A full name settles it at once, even if it is also the start of longer names.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(typed.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return BestMatch(typed, names.size(), [&](qsizetype i) { return names[i]; }, QStringLiteral("profile"), QString(), error,
                     true);
}

}  // namespace

QString UnreadableProfileMessage(const QString& name, const QString& problem)
{
    return QStringLiteral("Profile %1 cannot be used: %2").arg(Quoted(name), problem);
}

// *target is written only on success, and error may be null. The steps depend on each other: the
// system is sought in the profile found, the tool among those of the system found.
bool ResolveOpenRequest(const tyOpenRequest& request, const QStringList& profileNames,
                        const std::function<tyProfil(const QString&)>& readProfile, tyOpenTarget* target, QString* error,
                        const std::function<QString(const QString&)>& problemOf)
{
    QString message;
    auto fail = [&] {
        if (error)
            *error = message;
        return false;
    };
    const qsizetype p = FindProfile(profileNames, request.Profile, &message);
    if (p < 0)
        return fail();
    tyOpenTarget t;
    t.ProfileName = profileNames[p];
    // Asked before the profile is read, so that a file that is no profile is not searched for
    // systems.
    if (problemOf) {
        const QString problem = problemOf(t.ProfileName);
        if (!problem.isEmpty()) {
            message = UnreadableProfileMessage(t.ProfileName, problem);
            return fail();
        }
    }
    t.Profil = readProfile(t.ProfileName);

    // The entries point into t.Profil, which must not be assigned again while they are in use.
    // Only numbers and the name are taken over into the target.
    const QVector<tyNamedSystem> systems = NamedSystems(t.Profil);
    const qsizetype s = FindSystem(systems, request.System, t.ProfileName, &message);
    if (s < 0)
        return fail();
    t.NoSystem = systems[s].NoSystem;
    t.NoSubSystem = systems[s].NoSubSystem;
    t.SystemName = systems[s].Name;

    const QVector<tySystemTool> tools = SystemTools(t.Profil, t.NoSystem, t.NoSubSystem);
    const QString typed = request.Tool.trimmed();
    // Text that reads as a whole number is taken as a tag and never as a label; ToolNameForLink
    // relies on this.
    bool isNumber = false;
    const int tag = typed.toInt(&isNumber);
    qsizetype k = -1;
    if (isNumber) {
        for (qsizetype i = 0; i < tools.size() && k < 0; ++i)
            if (tools[i].Tag == tag)
                k = i;
        if (k < 0) {
            message = QStringLiteral("No tool %1 on %2").arg(Quoted(typed), t.SystemName);
            return fail();
        }
    } else {
        k = BestMatch(typed, tools.size(), [&](qsizetype i) { return tools[i].Label; }, QStringLiteral("tool"),
                      QStringLiteral(" on ") + t.SystemName, &message);
        if (k < 0)
            return fail();
    }
    t.Tool = tools[k];
    t.Resolution = ResolveTool(t.Profil, t.NoSystem, t.NoSubSystem, t.Tool.Click);
    *target = t;
    return true;
}

namespace {

// Own profiles and the shared ones, by the names the profile list gives them.
QStringList AllProfileNames(const TProfileStore& store)
{
    QStringList names;
    for (const tyProfileEntry& e : store.ListAll())
        names.append(e.Name);
    return names;
}

// A listed name means one profile, own or shared; why a shared one could not be read goes to
// *error.
tyProfil ReadListed(const TProfileStore& store, const QString& name, QString* error)
{
    return store.Read(store.Find(name), error);
}

}  // namespace

bool ResolveOpenRequest(const tyOpenRequest& request, const TProfileStore& store, tyOpenTarget* target, QString* error)
{
    // A profile that cannot be read is reported as such, not as one without the system asked.
    QString readError;
    // The inner call reads the profile through the first function, which leaves its reason in
    // readError as a side effect.
    const bool found = ResolveOpenRequest(
        request, AllProfileNames(store), [&store, &readError](const QString& name) { return ReadListed(store, name, &readError); },
        target, error, [&store](const QString& name) { return store.Problem(store.Find(name)); });
    // Replaces the message the inner call has already written. If the tool was found all the same,
    // readError is dropped.
    if (!found && !readError.isEmpty() && error)
        *error = readError;
    return found;
}

// Gives an empty name when the profile has no such system. The choice has to follow the order in
// which FindSystem searches, or the link would open another system.
QString SystemNameForLink(const tyProfil& profil, int noSystem, int noSubSystem)
{
    const QVector<tyNamedSystem> systems = NamedSystems(profil);
    QString name;
    for (const tyNamedSystem& s : systems)
        if (s.NoSystem == noSystem && s.NoSubSystem == noSubSystem)
            name = s.Name;
    if (noSubSystem == 0 || name.isEmpty())
        return name;
    const QString own = SelectedSystem(profil, noSystem, noSubSystem).SID;
    // Main systems and engines are both counted, so a count of 1 is the engine itself. If PX1/1
    // has the SID AE1 and another system has it too, the count is 2 and the link says "PX1/1". A
    // SID that is also some entry's name is ruled out as well, as names are tried first.
    const auto sameSid = [&own](const tyNamedSystem& s) { return s.System->SID.compare(own, Qt::CaseInsensitive) == 0; };
    if (!own.isEmpty() && std::count_if(systems.begin(), systems.end(), sameSid) == 1
        && std::none_of(systems.begin(), systems.end(),
                        [&own](const tyNamedSystem& s) { return s.Name.compare(own, Qt::CaseInsensitive) == 0; }))
        return own;
    return name;
}

// An unknown tag leaves the label empty, and the tag itself is returned as text.
QString ToolNameForLink(const tyProfil& profil, int noSystem, int noSubSystem, int tag)
{
    const QVector<tySystemTool> tools = SystemTools(profil, noSystem, noSubSystem);
    QString label;
    for (const tySystemTool& t : tools)
        if (t.Tag == tag)
            label = t.Label;
    const QString folded = FoldForMatch(label).trimmed();
    // Labels are compared folded, as the lookup does: two that differ only in what folding removes
    // could not be told apart there.
    const auto same = [&folded](const tySystemTool& t) { return FoldForMatch(t.Label).trimmed() == folded; };
    bool isNumber = false;
    label.trimmed().toInt(&isNumber);
    // A label that is a number would be looked up as a tag: a tool with the tag 12 and the label
    // "7" is therefore given as "12".
    if (label.trimmed().isEmpty() || isNumber || std::count_if(tools.begin(), tools.end(), same) != 1)
        return QString::number(tag);
    return label.trimmed();
}

QString SystemsListText(const tyProfil& profil)
{
    QString text;
    for (const tyNamedSystem& s : NamedSystems(profil)) {
        QString type = s.System->ApplicationType;
        for (const tyApplication& a : tbApplications())
            if (a.ID == type)
                type = a.Name;
        // An empty field still gets its tab, so each column keeps its place, for instance for an
        // engine without a SID of its own.
        text += QStringList{s.Name, s.Role, s.System->SID, type, s.System->HostName, FormatSystemNr(s.System->SystemNr)}
                    .join(QLatin1Char('\t'))
                + QLatin1Char('\n');
    }
    return text;
}

// *out is written only on success and *error only on failure; neither may be null. Entries of args
// after the second are not looked at.
bool ListText(const QStringList& args, const TProfileStore& store, QString* out, QString* error)
{
    const QStringList profiles = AllProfileNames(store);
    QString text;
    if (args.isEmpty()) {
        for (const QString& name : profiles)
            text += name + QLatin1Char('\n');
        *out = text;
        return true;
    }
    // The profile and system are found by the same rules as for open.
    QString message;
    const qsizetype p = FindProfile(profiles, args.value(0), &message);
    if (p < 0) {
        *error = message;
        return false;
    }
    const QString problem = store.Problem(store.Find(profiles[p]));
    if (!problem.isEmpty()) {
        *error = UnreadableProfileMessage(profiles[p], problem);
        return false;
    }
    // Any read error ends the listing, while open lets one pass if it finds its tool anyway.
    QString readError;
    const tyProfil profil = ReadListed(store, profiles[p], &readError);
    if (!readError.isEmpty()) {
        *error = readError;
        return false;
    }
    if (args.size() == 1) {
        *out = SystemsListText(profil);
        return true;
    }
    // The entries point into profil, which is why it is held in a variable here.
    const QVector<tyNamedSystem> systems = NamedSystems(profil);
    const qsizetype s = FindSystem(systems, args.value(1), profiles[p], &message);
    if (s < 0) {
        *error = message;
        return false;
    }
    for (const tySystemTool& tool : SystemTools(profil, systems[s].NoSystem, systems[s].NoSubSystem)) {
        // The tool is resolved only to learn how it starts; each kind other than Java Web Start is
        // listed as "web".
        const tyToolResolution r = ResolveTool(profil, systems[s].NoSystem, systems[s].NoSubSystem, tool.Click);
        const QString kind = r.Launch == tyLaunchKind::JavaWebStart ? QStringLiteral("javaws") : QStringLiteral("web");
        // The tag comes first and the label second, and open takes either one as its tool.
        text += QStringList{QString::number(tool.Tag), tool.Label, kind}.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    *out = text;
    return true;
}
