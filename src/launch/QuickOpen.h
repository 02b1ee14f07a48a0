// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of the quick-open palette, one per tool of each system of each profile, and their
// filtering: every typed word must start a word of the profile, the role (or its short key:
// "qas" for the quality role), the SID or the tool,
// or abbreviate the tool ("rwb") or the profile ("c2"), in any order; the better matches come first, then the ones
// opened more recently.
#pragma once

#include "launch/ToolCatalog.h"
#include "model/uTypes.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct tyPaletteEntry {
    QString Profile;      // as the profile list spells it
    QString System;       // what open accepts: the SID, or "SID/N" for an engine
    QString SID;          // the system's own SID (an engine's may be empty)
    QString Role;         // "Production", "Production engine 1"
    int NoSystem = 0;
    int NoSubSystem = 0;
    int32_t Color = 0;    // the system's colour
    tySystemTool Tool;
    QString PictureFile;  // a custom tool's group picture, relative to the shared folder

    // "Customer 1 › PRD › Runtime Workbench"
    QString Text() const;
    // What the recent list keeps: profile, system and tag.
    const QString& Key() const { return RecentKey; }
    QString RecentKey;

    // The folded words matched against, built once.
    QStringList ProfileWords, RoleWords, SidWords, ToolWords;
};

// Every tool of every system that the window shows for these profiles, in list order: profiles
// as given, systems in role order each with its engines, tools as the boxes show them.
QVector<tyPaletteEntry> PaletteEntries(const QStringList& profileNames,
                                       const std::function<tyProfil(const QString&)>& readProfile);

// What tells that a profile changed: its file's modification time and size.
struct tyProfileStamp {
    QDateTime Modified;   // invalid: unknown, the profile is read again each time
    qint64 Size = -1;
};
// The stamp of the file at path (invalid when there is none).
tyProfileStamp FileStamp(const QString& path);

// PaletteEntries with the entries of each profile kept between calls, and built again only for
// a profile whose file changed (time or size) since. While nothing changed, the same (shared)
// vector is returned.

class TPaletteCache {
public:
    QVector<tyPaletteEntry> Entries(const QStringList& profileNames, const std::function<QString(const QString&)>& fileOf,
                                    const std::function<tyProfil(const QString&)>& readProfile);
    // The same with the stamps given, for profiles whose files are not to be looked at here
    // (a shared one: the listing of its folder has them).
    QVector<tyPaletteEntry> EntriesByStamp(const QStringList& profileNames,
                                           const std::function<tyProfileStamp(const QString&)>& stampOf,
                                           const std::function<tyProfil(const QString&)>& readProfile);

private:
    struct tyItem {
        QDateTime Modified;
        qint64 Size = -1;
        QVector<tyPaletteEntry> Entries;
    };
    QHash<QString, tyItem> FItems;
    QStringList FNames;
    QVector<tyPaletteEntry> FAll;   // the last result, handed out again while nothing changed
};

// The entries to show for the typed text, best first: with nothing typed, the recent ones in the
// order of recent (most recent first); otherwise every match, ranked by how well it matches, then
// by how recently it was opened, then in list order. recent holds keys (tyPaletteEntry::Key).
// At most limit indexes are returned (all when limit is negative).
QVector<int> FilterPalette(const QVector<tyPaletteEntry>& entries, const QString& typed, const QStringList& recent,
                           int limit = -1);

// The same for many keystrokes over the same entries: the distinct word lists (a profile's, a
// role's, a system's, a tool's) are gathered once, and each typed word is matched against each
// distinct list once.
class TPaletteIndex {
public:
    TPaletteIndex() = default;
    explicit TPaletteIndex(const QVector<tyPaletteEntry>& entries);
    QVector<int> Filter(const QString& typed, const QStringList& recent, int limit = -1) const;

private:
    struct tyIds {
        int Sid, Tool, Profile, Role;
    };
    QVector<QStringList> FLists;   // the distinct word lists
    QVector<tyIds> FIds;           // per entry
    QStringList FKeys;             // per entry, its recent key
};

// The recent list after opening key: it goes first, once, and the list keeps at most max keys.
QStringList WithRecent(QStringList recent, const QString& key, int max = 50);
