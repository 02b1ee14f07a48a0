// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of the quick-open palette, one per tool of each system of each profile, and their
// filtering: every typed word must start a word of the profile, the role (or its short key:
// "qas" for the quality role), the SID or the tool,
// or abbreviate the tool ("rwb") or the profile ("c2"), in any order; the better matches come first, then the ones
// opened more recently.
#pragma once

#include "launch/ToolCatalog.h"
#include "model/uTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class QFile;

// What an entry knows of its system: the same for all the entries of one system.
struct tyPaletteSystemPart {
    QString System;       // what open accepts: the SID, or "SID/N" for an engine
    QString SID;          // the system's own SID (an engine's may be empty)
    QString Role;         // "Production", "Production engine 1"
    int NoSystem = 0;
    int NoSubSystem = 0;
    int32_t Color = 0;    // the system's colour
    QStringList RoleWords, SidWords;   // the folded words matched against, built once
};

struct tyPaletteEntry : tyPaletteSystemPart {
    QString Profile;      // as the profile list spells it
    tySystemTool Tool;
    QString PictureFile;  // a custom tool's group picture, relative to the shared folder

    // "Customer 1 › PRD › Runtime Workbench"
    QString Text() const;
    // What the recent list keeps: profile, system and tag ("Customer 1|PRD|42").
    QString Key() const;

    // The folded words matched against, built once.
    QStringList ProfileWords, ToolWords;
};
Q_DECLARE_TYPEINFO(tyPaletteEntry, Q_RELOCATABLE_TYPE);

// One profile's entries as they are kept: its systems, each naming its tools by number, and
// each distinct tool once (with its folded words), so that the many entries cost little to
// keep, to read from the index file and to index. Never changed once made.
struct tyPaletteTool {
    tySystemTool Tool;
    QString PictureFile;
    QStringList Words;
};
struct tyPaletteSystem : tyPaletteSystemPart {
    int Begin = 0, End = 0;   // its entries: [Begin, End) of the profile's ToolOf
};
struct tyPaletteProfile {
    QString Name;
    QStringList Words;
    std::vector<tyPaletteTool> Tools;
    std::vector<int> ToolOf;   // per entry of the profile, its tool
    std::vector<tyPaletteSystem> Systems;
};

// The entries of a list of profiles, in list order; an entry is made whole (tyPaletteEntry) only
// when asked for. Copies share everything.
class TPaletteEntries {
public:
    using tyProfiles = std::vector<std::shared_ptr<const tyPaletteProfile>>;
    TPaletteEntries();
    explicit TPaletteEntries(tyProfiles profiles);
    // Entries made whole, grouped back into profiles and systems.
    explicit TPaletteEntries(const QVector<tyPaletteEntry>& entries);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    tyPaletteEntry operator[](qsizetype i) const;
    tyPaletteEntry front() const { return (*this)[0]; }
    tyPaletteEntry back() const { return (*this)[size() - 1]; }
    QVector<tyPaletteEntry> ToVector() const;

    const tyProfiles& Profiles() const;
    // Whether both are the same result (copies of one another).
    bool SameAs(const TPaletteEntries& other) const { return d == other.d; }

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

// One profile's entries: every tool of every system that the window shows for it, systems in
// role order each with its engines, tools as the boxes show them.
std::shared_ptr<const tyPaletteProfile> PaletteProfile(const QString& name, const tyProfil& profil);

// The entries of these profiles, in list order, made whole.
QVector<tyPaletteEntry> PaletteEntries(const QStringList& profileNames,
                                       const std::function<tyProfil(const QString&)>& readProfile);

// What tells that a profile changed: its file's modification time and size (and the file: the
// same name read from another file is another profile).
struct tyProfileStamp {
    QDateTime Modified;   // invalid: unknown, the profile is read again each time
    qint64 Size = -1;
    QString File;
};
// The stamp of the file at path (invalid when there is none).
tyProfileStamp FileStamp(const QString& path);

// The index file's name in the per-user folder (hidden, and no profile's).
inline const QString PaletteIndexFileName = QStringLiteral(".quickopen.idx");

// PaletteEntries with the entries of each profile kept between calls, and built again only for
// a profile whose file changed (time or size) since. While nothing changed, the same (shared)
// entries are returned. With an index file, the entries are kept across starts too: the file is
// read at the first call and written again after a call that built or dropped entries; a file
// that is missing, of another version or damaged in any way is ignored (and so replaced).
class TPaletteCache {
public:
    TPaletteCache();
    ~TPaletteCache();
    // The index file (empty: none). Before the first call.
    void SetIndexFile(const QString& path) { FIndexFile = path; }
    TPaletteEntries Entries(const QStringList& profileNames, const std::function<QString(const QString&)>& fileOf,
                            const std::function<tyProfil(const QString&)>& readProfile);
    // The same with the stamps given, for profiles whose files are not to be looked at here
    // (a shared one: the listing of its folder has them).
    TPaletteEntries EntriesByStamp(const QStringList& profileNames, const std::function<tyProfileStamp(const QString&)>& stampOf,
                                   const std::function<tyProfil(const QString&)>& readProfile);

    struct tyItem {
        tyProfileStamp Stamp;
        std::shared_ptr<const tyPaletteProfile> Entries;
        QByteArray Stored;   // its part of the index file, once made
    };

private:
    void WriteIndex();

    QHash<QString, tyItem> FItems;
    QStringList FNames;
    TPaletteEntries FAll;   // the last result, handed out again while nothing changed
    QString FIndexFile;
    // The index file's bytes, as mapped when it was read, then as last written: the parts of
    // the items (Stored) lie there.
    QByteArray FIndexData;
    std::unique_ptr<QFile> FIndexMap;
    bool FIndexRead = false;
};

// The entries to show for the typed text, best first: with nothing typed, the recent ones in the
// order of recent (most recent first); otherwise every match, ranked by how well it matches, then
// by how recently it was opened, then in list order. recent holds keys (tyPaletteEntry::Key).
// At most limit indexes are returned (all when limit is negative).
QVector<int> FilterPalette(const QVector<tyPaletteEntry>& entries, const QString& typed, const QStringList& recent,
                           int limit = -1);

// The same for many keystrokes over the same entries: the word lists (a profile's, a role's, a
// system's, a tool's) are gathered once, those that repeat from profile to profile (roles,
// tools) once for all, and each typed word is matched against each list once.
// The entries come in runs of one system each; a typed word is scored against the system's
// lists once per run, and the scores of the last words typed are kept, so that a keystroke
// scores only the word that changed, and only against the lists that matched the word before
// it. With a limit, only that many of the best are kept while going, and a system whose best
// cannot beat them is passed over.
class TPaletteIndex {
public:
    TPaletteIndex();
    explicit TPaletteIndex(const TPaletteEntries& entries);
    explicit TPaletteIndex(const QVector<tyPaletteEntry>& entries);
    ~TPaletteIndex();
    TPaletteIndex(TPaletteIndex&&) noexcept;
    TPaletteIndex& operator=(TPaletteIndex&&) noexcept;
    QVector<int> Filter(const QString& typed, const QStringList& recent, int limit = -1) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The recent list after opening key: it goes first, once, and the list keeps at most max keys.
QStringList WithRecent(QStringList recent, const QString& key, int max = 50);
