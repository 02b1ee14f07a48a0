// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/QuickOpen.h"

#include "launch/NameMatch.h"
#include "launch/OpenRequest.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

QString tyPaletteEntry::Key() const
{
    return Profile + QLatin1Char('|') + System + QLatin1Char('|') + QString::number(Tool.Tag);
}

QString tyPaletteEntry::Text() const
{
    static const QString sep = QStringLiteral(" \u203A ");
    return Profile + sep + System + sep + Tool.Label;
}


namespace {

// The short key of a role as users type it ("qas" for "Quality Insurance"), in role order; empty
// for a role that is none of the known ones.
QString RoleKey(const QString& systemType)
{
    static const char* const keys[MaxSystem] = {"sbx", "dev", "qas", "ppr", "prd", "sld"};
    const QString type = systemType.trimmed();
    for (int r = 0; r < MaxSystem; ++r)
        if (type.compare(QLatin1String(SystemTypeNames[r]), Qt::CaseInsensitive) == 0)
            return QLatin1String(keys[r]);
    return QString();
}

}  // namespace

QVector<tyPaletteEntry> PaletteEntries(const QStringList& profileNames,
                                       const std::function<tyProfil(const QString&)>& readProfile)
{
    QVector<tyPaletteEntry> entries;
    // Tool labels repeat on every system: each is split into words once.
    QHash<QString, QStringList> labelWords;
    const auto wordsOf = [&labelWords](const QString& label) -> const QStringList& {
        auto it = labelWords.find(label);
        if (it == labelWords.end())
            it = labelWords.insert(label, SplitName(label).Words);
        return *it;
    };
    for (const QString& name : profileNames) {
        const tyProfil profil = readProfile(name);
        const QStringList profileWords = SplitName(name).Words;
        for (const tyNamedSystem& s : NamedSystems(profil)) {
            QStringList roleWords = SplitName(s.Role).Words;
            // An engine's role is its main system's.
            const QString roleKey = RoleKey(profil.Systems[size_t(s.NoSystem - 1)].SystemType);
            if (!roleKey.isEmpty() && !roleWords.contains(roleKey))
                roleWords.append(roleKey);
            QStringList sidWords = SplitName(s.Name).Words;
            if (!s.System->SID.isEmpty())
                sidWords.append(FoldForMatch(s.System->SID));
            const tyGoupApplications* groups = CustomToolGroups(profil, s.NoSystem, s.NoSubSystem);
            for (const tySystemTool& tool : SystemTools(profil, s.NoSystem, s.NoSubSystem)) {
                tyPaletteEntry e;
                e.Profile = name;
                e.System = s.Name;
                e.SID = s.System->SID;
                e.Role = s.Role;
                e.NoSystem = s.NoSystem;
                e.NoSubSystem = s.NoSubSystem;
                e.Color = s.System->Color;
                e.Tool = tool;
                if (groups && tool.Tag >= FirstCustomToolTag)
                    e.PictureFile = (*groups)[size_t(tool.Tag / 10 - 5)].PictureFile;
                e.ProfileWords = profileWords;
                e.RoleWords = roleWords;
                e.SidWords = sidWords;
                e.ToolWords = wordsOf(tool.Label);
                entries.append(std::move(e));
            }
        }
    }
    return entries;
}

tyProfileStamp FileStamp(const QString& path)
{
    const QFileInfo file(path);
    return tyProfileStamp{file.lastModified(), file.size(), path};
}

QVector<tyPaletteEntry> TPaletteCache::Entries(const QStringList& profileNames,
                                               const std::function<QString(const QString&)>& fileOf,
                                               const std::function<tyProfil(const QString&)>& readProfile)
{
    return EntriesByStamp(profileNames, [&fileOf](const QString& name) { return FileStamp(fileOf(name)); }, readProfile);
}

namespace {

// An index file larger than this is no index of ours.
constexpr qint64 MaxIndexBytes = qint64(1) << 28;

using tyItem = TPaletteCache::tyItem;
QByteArray IndexPart(const QString& name, const tyItem& item);
QByteArray IndexBytes(const QHash<QString, tyItem>& items);
bool ReadIndex(const QByteArray& data, QHash<QString, tyItem>* items);

}  // namespace

QVector<tyPaletteEntry> TPaletteCache::EntriesByStamp(const QStringList& profileNames,
                                                      const std::function<tyProfileStamp(const QString&)>& stampOf,
                                                      const std::function<tyProfil(const QString&)>& readProfile)
{
    if (!FIndexRead) {
        FIndexRead = true;
        QFile file(FIndexFile);
        QHash<QString, tyItem> stored;
        if (!FIndexFile.isEmpty() && FItems.isEmpty() && file.open(QIODevice::ReadOnly) && file.size() <= MaxIndexBytes
            && ReadIndex(file.readAll(), &stored))
            FItems = std::move(stored);
    }
    bool changed = profileNames != FNames;
    bool storedChanged = false;   // what the index file holds
    QHash<QString, tyItem> kept;
    kept.reserve(profileNames.size());
    for (const QString& name : profileNames) {
        const tyProfileStamp stamp = stampOf(name);
        tyItem item = FItems.take(name);
        if (item.Stamp.Size != stamp.Size || item.Stamp.Modified != stamp.Modified || !stamp.Modified.isValid()
            || item.Stamp.File != stamp.File) {
            item.Stamp = stamp;
            item.Entries = PaletteEntries({name}, readProfile);
            item.Begin = -1;
            item.Count = 0;
            item.Stored.clear();
            if (!FIndexFile.isEmpty() && stamp.Modified.isValid())
                item.Stored = IndexPart(name, item);
            changed = true;
            storedChanged |= stamp.Modified.isValid();
        }
        kept.insert(name, std::move(item));
    }
    storedChanged |= !FItems.isEmpty();   // profiles no longer listed are forgotten
    FItems = std::move(kept);
    if (changed) {
        // Entries built or read since the last call are moved in; the others are copied from
        // the last result, where they lie.
        qsizetype count = 0;
        for (const QString& name : profileNames) {
            const tyItem& item = FItems[name];
            count += item.Begin >= 0 ? item.Count : item.Entries.size();
        }
        QVector<tyPaletteEntry> all;
        all.reserve(count);
        QSet<QString> done;
        for (const QString& name : profileNames) {
            tyItem& item = FItems[name];
            const qsizetype begin = all.size();
            if (item.Begin >= 0) {
                const QVector<tyPaletteEntry>& from = done.contains(name) ? all : FAll;
                for (qsizetype i = item.Begin; i < item.Begin + item.Count; ++i)
                    all.append(from[i]);
            } else {
                for (tyPaletteEntry& e : item.Entries)
                    all.append(std::move(e));
                item.Entries.clear();
            }
            if (!done.contains(name)) {
                item.Begin = begin;
                item.Count = all.size() - begin;
                done.insert(name);
            }
        }
        FNames = profileNames;
        FAll = std::move(all);
    }
    // A file that cannot be written is no error: the entries are built from the profiles again.
    if (storedChanged && !FIndexFile.isEmpty())
        WriteFileAtomically(FIndexFile, IndexBytes(FItems));
    return FAll;
}

// The index file: "TQOI", its version, the number of profiles, then a part per profile (its
// length first), made when the profile's entries are built and kept as made: the profile's name
// and file stamp, tables that the rest refers to by number (strings, word lists, tools with their
// group pictures and words), the profile's words, and its systems, each with its tools. Numbers
// are little endian; a string is its length in UTF-16 units and the units.

namespace {

constexpr quint32 IndexMagic = 0x494F5154;   // "TQOI"
constexpr quint32 IndexVersion = 1;

class TIndexWriter {
public:
    void U8(quint8 v) { FOut.push_back(char(v)); }
    void U32(quint32 v)
    {
        const quint32 le = qToLittleEndian(v);
        FOut.append(reinterpret_cast<const char*>(&le), 4);
    }
    void I64(qint64 v)
    {
        const qint64 le = qToLittleEndian(v);
        FOut.append(reinterpret_cast<const char*>(&le), 8);
    }
    void Text(const QString& s)
    {
        U32(quint32(s.size()));
        const size_t at = FOut.size();
        FOut.resize(at + size_t(s.size()) * 2);
        char16_t* out = reinterpret_cast<char16_t*>(FOut.data() + at);
        std::memcpy(out, s.utf16(), size_t(s.size()) * 2);
        if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
            for (qsizetype i = 0; i < s.size(); ++i)
                out[i] = qToLittleEndian(out[i]);
    }
    void Append(const std::string& bytes) { FOut += bytes; }
    void Append(const QByteArray& bytes) { FOut.append(bytes.constData(), size_t(bytes.size())); }
    const std::string& Bytes() const { return FOut; }
    QByteArray Data() const { return QByteArray(FOut.data(), qsizetype(FOut.size())); }

private:
    std::string FOut;
};

// Reads what TIndexWriter wrote; any read past the end, or a count or number out of bounds,
// makes it fail for good.
class TIndexReader {
public:
    explicit TIndexReader(const QByteArray& data) : FData(data) {}
    bool Ok() const { return FOk; }
    bool AtEnd() const { return FAt == FData.size(); }
    quint8 U8() { return Room(1) ? quint8(FData[FAt++]) : 0; }
    quint32 U32()
    {
        if (!Room(4))
            return 0;
        quint32 v;
        std::memcpy(&v, FData.constData() + FAt, 4);
        FAt += 4;
        return qFromLittleEndian(v);
    }
    qint64 I64()
    {
        if (!Room(8))
            return 0;
        qint64 v;
        std::memcpy(&v, FData.constData() + FAt, 8);
        FAt += 8;
        return qFromLittleEndian(v);
    }
    QString Text()
    {
        const quint32 n = U32();
        if (!Room(qint64(n) * 2))
            return QString();
        QString s(qsizetype(n), Qt::Uninitialized);
        auto* out = reinterpret_cast<char16_t*>(s.data());
        std::memcpy(out, FData.constData() + FAt, size_t(n) * 2);
        if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
            for (quint32 i = 0; i < n; ++i)
                out[i] = qFromLittleEndian(out[i]);
        FAt += qsizetype(n) * 2;
        return s;
    }
    // A length and that many bytes, not copied (valid while the data is).
    QByteArray Part()
    {
        const quint32 n = U32();
        if (!Room(n))
            return QByteArray();
        const QByteArray part = QByteArray::fromRawData(FData.constData() + FAt, qsizetype(n));
        FAt += qsizetype(n);
        return part;
    }
    // A count of items of at least itemBytes bytes each, which the rest of the data must hold.
    quint32 Count(qsizetype itemBytes)
    {
        const quint32 n = U32();
        if (qint64(n) * itemBytes > FData.size() - FAt)
            FOk = false;
        return FOk ? n : 0;
    }
    // A number that refers to one of count items.
    quint32 Ref(qsizetype count)
    {
        const quint32 n = U32();
        if (qsizetype(n) >= count)
            FOk = false;
        return FOk ? n : 0;
    }
    void Fail() { FOk = false; }

private:
    bool Room(qint64 bytes)
    {
        if (FOk && bytes >= 0 && bytes <= FData.size() - FAt)
            return true;
        FOk = false;
        return false;
    }
    const QByteArray& FData;
    qsizetype FAt = 0;
    bool FOk = true;
};

// Numbers for things met again: the first one gets 0.
template <class Key, class Map = QHash<Key, quint32>>
class TNumbering {
public:
    quint32 Of(const Key& key)
    {
        const auto it = FNumbers.find(key);
        if (it != FNumbers.end())
            return Number(it);
        const auto n = quint32(FItems.size());
        FNumbers.emplace(key, n);
        FItems.append(key);
        return n;
    }
    const QList<Key>& Items() const { return FItems; }

private:
    template <class It>
    static quint32 Number(const It& it)
    {
        if constexpr (requires { it->second; })
            return it->second;
        else
            return *it;
    }
    Map FNumbers;
    QList<Key> FItems;
};

struct tyStoredTool {
    tySystemTool Tool;
    QString PictureFile;
    QStringList Words;
};


QByteArray IndexPart(const QString& name, const tyItem& item)
{
    TNumbering<QString> strings;
    TNumbering<QStringList> lists;
    TNumbering<std::string, std::unordered_map<std::string, quint32>> tools;   // a tool's fields as numbers
    const auto listOf = [&](const QStringList& words) {
        for (const QString& w : words)
            strings.Of(w);
        return lists.Of(words);
    };
    // The systems, written after the tables they refer to.
    TIndexWriter records;
    const QVector<tyPaletteEntry>& entries = item.Entries;
    records.U32(listOf(entries.isEmpty() ? QStringList() : entries.front().ProfileWords));
    // The entries of one system come one after the other.
    std::vector<std::pair<qsizetype, qsizetype>> systems;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (i == 0 || entries[i].NoSystem != entries[i - 1].NoSystem || entries[i].NoSubSystem != entries[i - 1].NoSubSystem)
            systems.push_back({i, i + 1});
        else
            systems.back().second = i + 1;
    records.U32(quint32(systems.size()));
    for (const auto& [begin, end] : systems) {
        const tyPaletteEntry& e = entries[begin];
        records.U32(strings.Of(e.System));
        records.U32(strings.Of(e.SID));
        records.U32(strings.Of(e.Role));
        records.U32(quint32(e.NoSystem));
        records.U32(quint32(e.NoSubSystem));
        records.U32(quint32(e.Color));
        records.U32(listOf(e.RoleWords));
        records.U32(listOf(e.SidWords));
        records.U32(quint32(end - begin));
        for (qsizetype i = begin; i < end; ++i) {
            const tySystemTool& t = entries[i].Tool;
            TIndexWriter tool;
            tool.U32(quint32(t.Tag));
            tool.U32(strings.Of(t.Label));
            tool.U32(strings.Of(t.LabelName));
            tool.U32(quint32(t.Click.Tag));
            tool.U32(strings.Of(t.Click.Caption));
            tool.U32(strings.Of(t.Click.ComponentName));
            tool.U32(strings.Of(t.Click.Hint));
            tool.U8(quint8((t.Click.PI70Shown ? 1 : 0) | (t.Click.PI71Shown ? 2 : 0)));
            tool.U32(strings.Of(entries[i].PictureFile));
            tool.U32(listOf(entries[i].ToolWords));
            records.U32(tools.Of(tool.Bytes()));
        }
    }
    TIndexWriter out;
    out.Text(name);
    out.Text(item.Stamp.File);
    out.I64(item.Stamp.Modified.toMSecsSinceEpoch());
    out.I64(item.Stamp.Size);
    out.U32(quint32(entries.size()));
    out.U32(quint32(strings.Items().size()));
    for (const QString& s : strings.Items())
        out.Text(s);
    out.U32(quint32(lists.Items().size()));
    for (const QStringList& list : lists.Items()) {
        out.U32(quint32(list.size()));
        for (const QString& w : list)
            out.U32(strings.Of(w));
    }
    out.U32(quint32(tools.Items().size()));
    for (const std::string& tool : tools.Items())
        out.Append(tool);
    out.Append(records.Bytes());
    return out.Data();
}

QByteArray IndexBytes(const QHash<QString, tyItem>& items)
{
    TIndexWriter out;
    out.U32(IndexMagic);
    out.U32(IndexVersion);
    quint32 count = 0;
    for (const tyItem& item : items)
        count += item.Stored.isEmpty() ? 0 : 1;
    out.U32(count);
    for (const tyItem& item : items)
        if (!item.Stored.isEmpty()) {
            out.U32(quint32(item.Stored.size()));
            out.Append(item.Stored);
        }
    return out.Data();
}

// One profile's part; false when it is damaged.
bool ReadIndexPart(const QByteArray& part, QString* nameOut, tyItem* out)
{
    TIndexReader in(part);
    *nameOut = in.Text();
    out->Stamp.File = in.Text();
    out->Stamp.Modified = QDateTime::fromMSecsSinceEpoch(in.I64());
    out->Stamp.Size = in.I64();
    const quint32 entryCount = in.Count(4);   // each at least a tool's number
    out->Entries.reserve(entryCount);
    QVector<QString> strings(in.Count(4));
    for (QString& s : strings)
        s = in.Text();
    // What a number refers to; nothing once the data failed.
    const auto text = [&in, &strings]() -> QString {
        const quint32 n = in.Ref(strings.size());
        return in.Ok() ? strings[n] : QString();
    };
    QVector<QStringList> lists(in.Count(4));
    for (QStringList& list : lists) {
        const quint32 n = in.Count(4);
        list.reserve(n);
        for (quint32 k = 0; k < n && in.Ok(); ++k)
            list.append(text());
    }
    const auto words = [&in, &lists]() -> QStringList {
        const quint32 n = in.Ref(lists.size());
        return in.Ok() ? lists[n] : QStringList();
    };
    QVector<tyStoredTool> tools(in.Count(37));
    for (tyStoredTool& st : tools) {
        tySystemTool& t = st.Tool;
        t.Tag = int(in.U32());
        t.Label = text();
        t.LabelName = text();
        t.Click.Tag = int(in.U32());
        t.Click.Caption = text();
        t.Click.ComponentName = text();
        t.Click.Hint = text();
        const quint8 flags = in.U8();
        t.Click.PI70Shown = flags & 1;
        t.Click.PI71Shown = flags & 2;
        st.PictureFile = text();
        st.Words = words();
    }
    {
        const QString& name = *nameOut;
        tyItem& item = *out;
        const QStringList profileWords = words();
        const quint32 systems = in.Count(36);
        for (quint32 sy = 0; sy < systems && in.Ok(); ++sy) {
            tyPaletteEntry e;
            e.Profile = name;
            e.System = text();
            e.SID = text();
            e.Role = text();
            e.NoSystem = int(in.U32());
            e.NoSubSystem = int(in.U32());
            e.Color = qint32(in.U32());
            e.RoleWords = words();
            e.SidWords = words();
            e.ProfileWords = profileWords;
            const quint32 count = in.Count(4);
            for (quint32 k = 0; k < count && in.Ok(); ++k) {
                const quint32 n = in.Ref(tools.size());
                if (!in.Ok())
                    break;
                const tyStoredTool& st = tools[n];
                e.Tool = st.Tool;
                e.PictureFile = st.PictureFile;
                e.ToolWords = st.Words;
                item.Entries.append(e);
            }
        }
    }
    return in.Ok() && in.AtEnd() && out->Stamp.Modified.isValid() && out->Entries.size() == qsizetype(entryCount);
}

bool ReadIndex(const QByteArray& data, QHash<QString, tyItem>* items)
{
    TIndexReader in(data);
    if (in.U32() != IndexMagic || in.U32() != IndexVersion)
        return false;
    const quint32 profiles = in.Count(4);
    QHash<QString, tyItem> read;
    read.reserve(profiles);
    for (quint32 p = 0; p < profiles && in.Ok(); ++p) {
        const QByteArray part = in.Part();
        QString name;
        tyItem item;
        if (!in.Ok() || !ReadIndexPart(part, &name, &item) || read.contains(name))
            return false;
        item.Stored = QByteArray(part.constData(), part.size());   // a copy of its own
        read.insert(name, std::move(item));
    }
    if (!in.Ok() || !in.AtEnd())
        return false;
    *items = std::move(read);
    return true;
}

}  // namespace

namespace {

// How a typed word matches a list of words: 3 a whole word, 2 the start of one, 0 none.
int InWords(const QString& t, const QStringList& words)
{
    int best = 0;
    for (const QString& w : words) {
        if (w == t)
            return 3;
        if (best == 0 && w.startsWith(t))
            best = 2;
    }
    return best;
}

// What a typed word gives against a list: bits 0-1 InWords, bit 2 an abbreviation from the
// first word, bit 3 one from any word; 0 no match at all.
constexpr quint8 Abbreviation = 4, AnyAbbreviation = 8;

quint8 ListMatch(const QString& t, const QStringList& words)
{
    const int word = InWords(t, words);
    quint8 bits = quint8(word);
    if (t.size() >= 2 && word < 3) {
        if (IsAbbreviation(t, words))
            bits |= Abbreviation | AnyAbbreviation;
        else if (IsAbbreviation(t, words, true))
            bits |= AnyAbbreviation;
    }
    return bits;
}

// A bit per first letter of the words (folded by its low six bits): a list whose mask lacks
// the typed word's first letter cannot match it.
quint64 InitialBit(QChar c) { return quint64(1) << (c.unicode() & 63); }

}  // namespace

struct TPaletteIndex::Data {
    struct tyList {
        QStringList Words;
        quint64 Initials = 0;
    };
    // A run of entries of one system: its lists, and the entries [Begin, End).
    struct tyRun {
        int Sid, Profile, Role;
        int Begin, End;
    };
    // One typed word against everything: per list its match bits, per run its term from the
    // system's lists, per list its term as a tool's list, and the best tool term.
    struct tyWordScores {
        std::vector<quint8> Lists;
        std::vector<int> Matching;   // the lists with bits
        std::vector<quint8> RunTerm;
        std::vector<quint8> ToolTerm;
        quint8 BestToolTerm = 0;
    };

    std::vector<tyList> Lists;
    std::vector<tyRun> Runs;
    std::vector<int> Tools;     // per entry, its tool's list
    std::vector<int> ToolLists; // the lists that are some tool's
    // Per entry what its recent key is made of: the profile and the system (as a pair of
    // numbers into the names), and its tag.
    QStringList Names;
    std::vector<std::pair<int, int>> KeyNames;
    std::vector<int> Tags;

    // The scores of the words typed last, by word.
    mutable QHash<QString, std::shared_ptr<const tyWordScores>> Words;
    // Entries by their recent keys, made when first needed: open addressing by the hash of
    // profile, system and tag, -1 free; entries of equal keys all there.
    mutable std::vector<int> KeySlots;
    static size_t KeyHash(QStringView profile, QStringView system, int tag)
    {
        return qHash(profile) ^ (qHash(system) * 0x9E3779B97F4A7C15ull) ^ (size_t(tag) * 0xC2B2AE3D27D4EB4Full);
    }
    // The entries whose key is key, each once.
    void EntriesOfKey(const QString& key, std::vector<int>* found) const;
    mutable std::vector<quint16> Place;   // per entry, its place in the recent list; 0xFFFF none

    std::shared_ptr<const tyWordScores> Scores(const QString& t) const;
};

std::shared_ptr<const TPaletteIndex::Data::tyWordScores> TPaletteIndex::Data::Scores(const QString& t) const
{
    if (const auto it = Words.constFind(t); it != Words.constEnd())
        return *it;
    auto s = std::make_shared<tyWordScores>();
    s->Lists.assign(Lists.size(), 0);
    // A list that does not match a word's start does not match the word: only those that
    // matched the longest start of it scored before are looked at.
    const tyWordScores* before = nullptr;
    for (qsizetype k = t.size() - 1; k >= 1 && !before; --k)
        if (const auto it = Words.constFind(t.left(k)); it != Words.constEnd())
            before = it->get();
    const auto score = [&](int l) {
        if (const quint8 bits = ListMatch(t, Lists[size_t(l)].Words)) {
            s->Lists[size_t(l)] = bits;
            s->Matching.push_back(l);
        }
    };
    if (before) {
        for (const int l : before->Matching)
            score(l);
    } else {
        const quint64 initial = InitialBit(t[0]);
        for (int l = 0; l < int(Lists.size()); ++l)
            if (Lists[size_t(l)].Initials & initial)
                score(l);
    }
    // A whole word beats the start of one; the SID and the tool count a little more than the
    // profile and the role. The tool's abbreviation ("rwb") is as good as a word's start; one
    // from a later word ("nwa" for SAP NetWeaver Administrator), or the profile's ("c2"), a
    // little less.
    s->RunTerm.resize(Runs.size());
    for (size_t r = 0; r < Runs.size(); ++r) {
        const tyRun& run = Runs[r];
        const quint8 sid = s->Lists[size_t(run.Sid)], profile = s->Lists[size_t(run.Profile)], role = s->Lists[size_t(run.Role)];
        int term = (sid & 3) ? (sid & 3) * 4 + 1 : 0;
        term = std::max(term, (profile & 3) * 4);
        term = std::max(term, (role & 3) * 4);
        if (profile & Abbreviation)
            term = std::max(term, 6);
        s->RunTerm[r] = quint8(term);
    }
    s->ToolTerm.assign(Lists.size(), 0);
    for (const int l : ToolLists) {
        const quint8 tool = s->Lists[size_t(l)];
        int term = (tool & 3) ? (tool & 3) * 4 + 1 : 0;
        if (tool & Abbreviation)
            term = std::max(term, 9);
        else if (tool & AnyAbbreviation)
            term = std::max(term, 6);
        s->ToolTerm[size_t(l)] = quint8(term);
        s->BestToolTerm = std::max(s->BestToolTerm, quint8(term));
    }
    if (Words.size() >= 32)   // the last few words are what a keystroke needs
        Words.clear();
    Words.insert(t, s);
    return s;
}

void TPaletteIndex::Data::EntriesOfKey(const QString& key, std::vector<int>* found) const
{
    if (KeySlots.empty()) {
        size_t size = 16;
        while (size < Tags.size() * 2)
            size *= 2;
        KeySlots.assign(size, -1);
        for (int i = 0; i < int(Tags.size()); ++i) {
            size_t at = KeyHash(Names[KeyNames[size_t(i)].first], Names[KeyNames[size_t(i)].second], Tags[size_t(i)]) & (size - 1);
            while (KeySlots[at] >= 0)
                at = (at + 1) & (size - 1);
            KeySlots[at] = i;
        }
    }
    // "profile|system|tag": the tag follows the last "|"; the profile ends at one of the others.
    const qsizetype last = key.lastIndexOf(QLatin1Char('|'));
    if (last < 0)
        return;
    bool numeric = false;
    const int tag = QStringView(key).mid(last + 1).toInt(&numeric);
    if (!numeric || QString::number(tag) != QStringView(key).mid(last + 1))
        return;
    const size_t mask = KeySlots.size() - 1;
    for (qsizetype cut = key.indexOf(QLatin1Char('|')); cut >= 0 && cut < last; cut = key.indexOf(QLatin1Char('|'), cut + 1)) {
        const QStringView profile = QStringView(key).left(cut), system = QStringView(key).mid(cut + 1, last - cut - 1);
        for (size_t at = KeyHash(profile, system, tag) & mask; KeySlots[at] >= 0; at = (at + 1) & mask) {
            const int i = KeySlots[at];
            if (Tags[size_t(i)] == tag && Names[KeyNames[size_t(i)].first] == profile && Names[KeyNames[size_t(i)].second] == system
                && std::find(found->begin(), found->end(), i) == found->end())
                found->push_back(i);
        }
    }
}

TPaletteIndex::TPaletteIndex() : d(std::make_unique<Data>()) {}
TPaletteIndex::~TPaletteIndex() = default;
TPaletteIndex::TPaletteIndex(TPaletteIndex&&) noexcept = default;
TPaletteIndex& TPaletteIndex::operator=(TPaletteIndex&&) noexcept = default;

TPaletteIndex::TPaletteIndex(const QVector<tyPaletteEntry>& entries) : d(std::make_unique<Data>())
{
    // Entries built together share their lists: known by their data first, by their words else.
    QHash<const void*, int> byData;
    QHash<QStringList, int> byWords;
    std::vector<char> isToolList;
    const auto intern = [&](const QStringList& words) {
        const void* data = words.constData();
        if (data) {
            const auto it = byData.constFind(data);
            if (it != byData.constEnd())
                return *it;
        }
        auto it = byWords.constFind(words);
        if (it == byWords.constEnd()) {
            Data::tyList list{words, 0};
            for (const QString& w : words)
                if (!w.isEmpty())
                    list.Initials |= InitialBit(w[0]);
            it = byWords.insert(words, int(d->Lists.size()));
            d->Lists.push_back(std::move(list));
        }
        if (data)
            byData.insert(data, *it);
        return *it;
    };
    d->Tools.reserve(size_t(entries.size()));
    d->KeyNames.reserve(size_t(entries.size()));
    d->Tags.reserve(size_t(entries.size()));
    QHash<QString, int> names;
    const auto nameOf = [&](const QString& name) {
        auto it = names.constFind(name);
        if (it == names.constEnd()) {
            it = names.insert(name, int(d->Names.size()));
            d->Names.append(name);
        }
        return *it;
    };
    for (const tyPaletteEntry& e : entries) {
        const int sid = intern(e.SidWords), profile = intern(e.ProfileWords), role = intern(e.RoleWords);
        const int tool = intern(e.ToolWords);
        const int i = int(d->Tools.size());
        if (d->Runs.empty() || d->Runs.back().Sid != sid || d->Runs.back().Profile != profile || d->Runs.back().Role != role)
            d->Runs.push_back({sid, profile, role, i, i + 1});
        else
            d->Runs.back().End = i + 1;
        d->Tools.push_back(tool);
        if (size_t(tool) >= isToolList.size())
            isToolList.resize(size_t(tool) + 1);
        if (!isToolList[size_t(tool)]) {
            isToolList[size_t(tool)] = 1;
            d->ToolLists.push_back(tool);
        }
        // The names of one system's entries are the same strings: looked up once.
        if (i > 0 && entries[i - 1].Profile.constData() == e.Profile.constData()
            && entries[i - 1].System.constData() == e.System.constData())
            d->KeyNames.push_back(d->KeyNames.back());
        else
            d->KeyNames.push_back({nameOf(e.Profile), nameOf(e.System)});
        d->Tags.push_back(e.Tool.Tag);
    }
    d->Place.assign(size_t(entries.size()), 0xFFFF);
}

QVector<int> TPaletteIndex::Filter(const QString& typed, const QStringList& recent, int limit) const
{
    const QStringList words = TypedWords(typed);
    // The recent ones: their places, by entry.
    const int none = int(std::min<qsizetype>(recent.size(), 0xFFFE));
    std::vector<int> recentEntries;
    if (!recent.isEmpty()) {
        for (int p = 0; p < none; ++p) {
            std::vector<int> found;
            d->EntriesOfKey(recent[p], &found);
            for (const int i : found)
                if (d->Place[size_t(i)] == 0xFFFF) {
                    d->Place[size_t(i)] = quint16(p);
                    recentEntries.push_back(i);
                }
        }
    }
    const auto placeOf = [&](int i) { return d->Place[size_t(i)] == 0xFFFF ? none : int(d->Place[size_t(i)]); };

    // Best first: a higher score, then a more recent one, then list order; all in one number.
    std::vector<quint64> hits;
    const auto hit = [&](int i, int score) {
        hits.push_back((quint64(0xFFFF - std::min(score, 0xFFFF)) << 48) | (quint64(placeOf(i)) << 32) | quint64(quint32(i)));
    };
    if (words.isEmpty()) {
        for (const int i : recentEntries)   // nothing typed: only the recent ones
            hit(i, 0);
    } else {
        std::vector<std::shared_ptr<const Data::tyWordScores>> scores;
        scores.reserve(size_t(words.size()));
        for (const QString& w : words)
            scores.push_back(d->Scores(w));
        for (size_t r = 0; r < d->Runs.size(); ++r) {
            const Data::tyRun& run = d->Runs[r];
            // A word that neither the system nor any tool matches rules the run out.
            bool possible = true;
            for (const auto& s : scores)
                if (s->RunTerm[r] == 0 && s->BestToolTerm == 0) {
                    possible = false;
                    break;
                }
            if (!possible)
                continue;
            for (int i = run.Begin; i < run.End; ++i) {
                const int tool = d->Tools[size_t(i)];
                int total = 0;
                for (const auto& s : scores) {
                    const int term = std::max(s->RunTerm[r], s->ToolTerm[size_t(tool)]);
                    if (term == 0) {
                        total = -1;
                        break;
                    }
                    total += term;
                }
                if (total > 0)
                    hit(i, total);
            }
        }
    }
    for (const int i : recentEntries)
        d->Place[size_t(i)] = 0xFFFF;
    // Only the first limit are wanted: they are sorted, the rest only kept apart.
    const size_t count = limit < 0 ? hits.size() : std::min(hits.size(), size_t(limit));
    if (count < hits.size())
        std::nth_element(hits.begin(), hits.begin() + qsizetype(count), hits.end());
    std::sort(hits.begin(), hits.begin() + qsizetype(count));
    QVector<int> result;
    result.reserve(qsizetype(count));
    for (size_t k = 0; k < count; ++k)
        result.append(int(quint32(hits[k])));
    return result;
}

QVector<int> FilterPalette(const QVector<tyPaletteEntry>& entries, const QString& typed, const QStringList& recent, int limit)
{
    return TPaletteIndex(entries).Filter(typed, recent, limit);
}

QStringList WithRecent(QStringList recent, const QString& key, int max)
{
    recent.removeAll(key);
    recent.prepend(key);
    while (recent.size() > max)
        recent.removeLast();
    return recent;
}
