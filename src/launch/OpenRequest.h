// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a tool by name from outside the window: the command line ("torvalk open PROFILE SID
// TOOL", "torvalk list …"), links ("torvalk://open?profile=…&sid=…&tool=…"), and the
// resolution of such a request against the stored profiles into the click it stands for.
#pragma once

#include "launch/ToolCatalog.h"
#include "model/uTypes.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class TProfileStore;

// Exit codes of the command line.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;     // the request was understood but could not be carried out
inline constexpr int ExitNotFound = 2;   // unknown profile, system or tool, or a bad command line

struct tyOpenRequest {
    QString Profile;
    QString System;   // a SID, "SID/N" for engine N of that main system, or a role name
    QString Tool;     // a tag, a label, a unique start or word of it, or its initials
    bool FromLink = false;
    bool operator==(const tyOpenRequest&) const = default;
};

// A request as a later start hands it to the running program (one JSON object), and back. A
// message that is no open request decodes as false: it only asks the window to come forward.
QJsonObject EncodeHandOver(const tyOpenRequest* request);
bool DecodeHandOver(const QJsonObject& message, tyOpenRequest* request);
// The running program's answer: empty error for done.
QJsonObject EncodeHandOverAnswer(const QString& error);
bool HandOverAnswerOk(const QJsonObject& answer, QString* error);

enum class tyCommandKind { Start, Open, List, Help, Version, BadUsage };

struct tyCommand {
    tyCommandKind Kind = tyCommandKind::Start;
    tyOpenRequest Open;       // Open
    QStringList ListArgs;     // List: [PROFILE [SID]]
    QString Error;            // BadUsage: one line
};

// arguments as QCoreApplication::arguments() gives them, the program first.
tyCommand ParseCommandLine(const QStringList& arguments);
// The text of --help (platform/lite/LiteText.h, which the small start prints).
QString CommandLineHelp();
// The help text the command line parser makes of the options it is given; CommandLineHelp
// must read the same.
QString CommandLineParserHelp();

// A torvalk:// link; false with the reason in *error when it is not one that may be followed:
// only "open" with exactly the parameters profile, sid and tool, each once and not empty.
bool ParseOpenLink(const QString& link, tyOpenRequest* request, QString* error);
// What a message box says of a link that cannot be followed, error being why.
QString LinkErrorMessage(const QString& error);
// The link that opens that tool of that system of that profile.
QString MakeOpenLink(const QString& profile, const QString& system, const QString& tool);

// What a request stands for.
struct tyOpenTarget {
    QString ProfileName;   // as the profile list spells it (the file's base name)
    tyProfil Profil;
    int NoSystem = 0;
    int NoSubSystem = 0;
    QString SystemName;    // the SID, "SID/N" for an engine without a SID of its own
    tySystemTool Tool;
    tyToolResolution Resolution;   // what opening Tool there does, resolved once
};

// Finds the profile, system and tool of the request among the profiles listed (base names) and
// read by readProfile. False with a one-line message naming what was not found, and the
// nearest names, in *error; or naming the profile and why its file is no profile, when
// problemOf (given) says so.
bool ResolveOpenRequest(const tyOpenRequest& request, const QStringList& profileNames,
                        const std::function<tyProfil(const QString&)>& readProfile, tyOpenTarget* target,
                        QString* error, const std::function<QString(const QString&)>& problemOf = {});
// The message for a listed profile whose file is no profile.
QString UnreadableProfileMessage(const QString& name, const QString& problem);
// The store's own and shared profiles (TProfileStore::ListAll), read on the calling thread.
bool ResolveOpenRequest(const tyOpenRequest& request, const TProfileStore& store, tyOpenTarget* target,
                        QString* error);

// The systems of a profile that open accepts, with their names: main systems with a SID, and
// the engines shown under them.
struct tyNamedSystem {
    int NoSystem = 0;
    int NoSubSystem = 0;
    QString Name;   // what open accepts first: the SID, or "SID/N" for an engine
    QString Role;   // the role (the main system's SystemType), "… engine N" for an engine
    const tyChildSystem* System = nullptr;
};
QVector<tyNamedSystem> NamedSystems(const tyProfil& profil);

// The names a link or shortcut gives for a system and a tool, chosen so that they find that
// system and tool again: the engine's own SID when no other system has it (else "SID/N"), the
// tool's label when no other label of the system reads the same (else its tag).
QString SystemNameForLink(const tyProfil& profil, int noSystem, int noSubSystem);
QString ToolNameForLink(const tyProfil& profil, int noSystem, int noSubSystem, int tag);

// The systems of a profile as "torvalk list PROFILE" prints them: NamedSystems, one line each
// with the name, role, SID, application type (its name when it is a known one), host and system
// number, tab-separated.
QString SystemsListText(const tyProfil& profil);

// "torvalk list [PROFILE [SID]]": the lines to print (tab-separated columns), or false with the
// message in *error (the exit code is then ExitNotFound). The profiles are the store's own and
// shared ones, own first.
bool ListText(const QStringList& args, const TProfileStore& store, QString* out, QString* error);
