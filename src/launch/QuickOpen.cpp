// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/QuickOpen.h"

#include "launch/NameMatch.h"
#include "launch/OpenRequest.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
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

tyPaletteEntry MakeEntry(const tyPaletteProfile& p, const tyPaletteSystem& s, const tyPaletteTool& t)
{
    tyPaletteEntry e;
    static_cast<tyPaletteSystemPart&>(e) = s;
    e.Profile = p.Name;
    e.Tool = t.Tool;
    e.PictureFile = t.PictureFile;
    e.ProfileWords = p.Words;
    e.ToolWords = t.Words;
    return e;
}

// Everything a tool of the palette says, as bytes: equal bytes, equal tools.
std::string ToolBytes(const tySystemTool& t, const QString& pictureFile);

}  // namespace

std::shared_ptr<const tyPaletteProfile> PaletteProfile(const QString& name, const tyProfil& profil)
{
    auto p = std::make_shared<tyPaletteProfile>();
    p->Name = name;
    p->Words = SplitName(name).Words;
    // Most systems show the same tools: each is kept once, its label split into words once.
    std::unordered_map<std::string, int> tools;
    QHash<QString, QStringList> labelWords;
    for (const tyNamedSystem& s : NamedSystems(profil)) {
        tyPaletteSystem system;
        system.System = s.Name;
        system.SID = s.System->SID;
        system.Role = s.Role;
        system.NoSystem = s.NoSystem;
        system.NoSubSystem = s.NoSubSystem;
        system.Color = s.System->Color;
        system.RoleWords = SplitName(s.Role).Words;
        // An engine's role is its main system's.
        const QString roleKey = RoleKey(profil.Systems[size_t(s.NoSystem - 1)].SystemType);
        if (!roleKey.isEmpty() && !system.RoleWords.contains(roleKey))
            system.RoleWords.append(roleKey);
        system.SidWords = SplitName(s.Name).Words;
        if (!s.System->SID.isEmpty())
            system.SidWords.append(FoldForMatch(s.System->SID));
        system.Begin = int(p->ToolOf.size());
        const tyGoupApplications* groups = CustomToolGroups(profil, s.NoSystem, s.NoSubSystem);
        for (const tySystemTool& tool : SystemTools(profil, s.NoSystem, s.NoSubSystem)) {
            QString picture;
            if (groups && tool.Tag >= FirstCustomToolTag)
                picture = (*groups)[size_t(tool.Tag / 10 - 5)].PictureFile;
            const auto [it, added] = tools.emplace(ToolBytes(tool, picture), int(p->Tools.size()));
            if (added) {
                auto words = labelWords.find(tool.Label);
                if (words == labelWords.end())
                    words = labelWords.insert(tool.Label, SplitName(tool.Label).Words);
                p->Tools.push_back({tool, picture, *words});
            }
            p->ToolOf.push_back(it->second);
        }
        system.End = int(p->ToolOf.size());
        if (system.End > system.Begin)
            p->Systems.push_back(std::move(system));
    }
    return p;
}

QVector<tyPaletteEntry> PaletteEntries(const QStringList& profileNames,
                                       const std::function<tyProfil(const QString&)>& readProfile)
{
    TPaletteEntries::tyProfiles profiles;
    for (const QString& name : profileNames)
        profiles.push_back(PaletteProfile(name, readProfile(name)));
    return TPaletteEntries(std::move(profiles)).ToVector();
}

struct TPaletteEntries::Data {
    tyProfiles Profiles;
    std::vector<qsizetype> Begins{0};
};

TPaletteEntries::TPaletteEntries() : d(std::make_shared<Data>()) {}

TPaletteEntries::TPaletteEntries(tyProfiles profiles)
{
    auto data = std::make_shared<Data>();
    data->Begins.reserve(profiles.size() + 1);
    for (const auto& p : profiles)
        data->Begins.push_back(data->Begins.back() + qsizetype(p->ToolOf.size()));
    data->Profiles = std::move(profiles);
    d = std::move(data);
}

namespace {

// Whether two texts or lists are equal, known at once when they share their data.
template <class T>
bool Same(const T& a, const T& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool SameSystem(const tyPaletteSystemPart& a, const tyPaletteSystemPart& b)
{
    return Same(a.System, b.System) && Same(a.SID, b.SID) && Same(a.Role, b.Role) && a.NoSystem == b.NoSystem
        && a.NoSubSystem == b.NoSubSystem && a.Color == b.Color && Same(a.RoleWords, b.RoleWords) && Same(a.SidWords, b.SidWords);
}

}  // namespace

TPaletteEntries::TPaletteEntries(const QVector<tyPaletteEntry>& entries)
{
    tyProfiles profiles;
    std::shared_ptr<tyPaletteProfile> p;
    // Entries made together share their tools' data: a tool met again is kept once.
    QHash<const void*, int> toolByLabel;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const tyPaletteEntry& e = entries[i];
        const tyPaletteEntry* before = i > 0 ? &entries[i - 1] : nullptr;
        if (!before || !Same(before->Profile, e.Profile) || !Same(before->ProfileWords, e.ProfileWords)) {
            p = std::make_shared<tyPaletteProfile>();
            p->Name = e.Profile;
            p->Words = e.ProfileWords;
            profiles.push_back(p);
            toolByLabel.clear();
            before = nullptr;
        }
        if (!before || !SameSystem(*before, e)) {
            tyPaletteSystem s;
            static_cast<tyPaletteSystemPart&>(s) = e;
            s.Begin = s.End = int(p->ToolOf.size());
            p->Systems.push_back(std::move(s));
        }
        int tool = -1;
        const void* label = e.Tool.Label.constData();
        if (const auto it = toolByLabel.constFind(label); it != toolByLabel.constEnd()) {
            const tyPaletteTool& t = p->Tools[size_t(*it)];
            const tyToolClick &a = t.Tool.Click, &b = e.Tool.Click;
            if (t.Tool.Tag == e.Tool.Tag && Same(t.Tool.Label, e.Tool.Label) && Same(t.Tool.LabelName, e.Tool.LabelName)
                && a.Tag == b.Tag && Same(a.Caption, b.Caption) && Same(a.ComponentName, b.ComponentName) && Same(a.Hint, b.Hint)
                && a.PI70Shown == b.PI70Shown && a.PI71Shown == b.PI71Shown && Same(t.PictureFile, e.PictureFile)
                && Same(t.Words, e.ToolWords))
                tool = *it;
        }
        if (tool < 0) {
            tool = int(p->Tools.size());
            p->Tools.push_back({e.Tool, e.PictureFile, e.ToolWords});
            if (label)
                toolByLabel.insert(label, tool);
        }
        p->ToolOf.push_back(tool);
        p->Systems.back().End = int(p->ToolOf.size());
    }
    *this = TPaletteEntries(tyProfiles(profiles.begin(), profiles.end()));
}

qsizetype TPaletteEntries::size() const { return d->Begins.back(); }
const TPaletteEntries::tyProfiles& TPaletteEntries::Profiles() const { return d->Profiles; }

tyPaletteEntry TPaletteEntries::operator[](qsizetype i) const
{
    Q_ASSERT(i >= 0 && i < size());
    const size_t p = size_t(std::upper_bound(d->Begins.begin(), d->Begins.end(), i) - d->Begins.begin()) - 1;
    const tyPaletteProfile& profile = *d->Profiles[p];
    const int k = int(i - d->Begins[p]);
    const auto system = std::upper_bound(profile.Systems.begin(), profile.Systems.end(), k,
                                         [](int k, const tyPaletteSystem& s) { return k < s.End; });
    return MakeEntry(profile, *system, profile.Tools[size_t(profile.ToolOf[size_t(k)])]);
}

QVector<tyPaletteEntry> TPaletteEntries::ToVector() const
{
    QVector<tyPaletteEntry> all;
    all.reserve(size());
    for (const auto& p : d->Profiles)
        for (const tyPaletteSystem& s : p->Systems)
            for (int k = s.Begin; k < s.End; ++k)
                all.append(MakeEntry(*p, s, p->Tools[size_t(p->ToolOf[size_t(k)])]));
    return all;
}

tyProfileStamp FileStamp(const QString& path)
{
    const QFileInfo file(path);
    return tyProfileStamp{file.lastModified(), file.size(), path};
}

TPaletteEntries TPaletteCache::Entries(const QStringList& profileNames, const std::function<QString(const QString&)>& fileOf,
                                       const std::function<tyProfil(const QString&)>& readProfile)
{
    return EntriesByStamp(profileNames, [&fileOf](const QString& name) { return FileStamp(fileOf(name)); }, readProfile);
}

namespace {

// An index file larger than this is no index of ours.
constexpr qint64 MaxIndexBytes = qint64(1) << 28;

using tyItem = TPaletteCache::tyItem;
QByteArray IndexPart(const QString& name, const tyItem& item);
// The whole file; the items' parts then lie in it.
QByteArray IndexBytes(QHash<QString, tyItem>* items);
// The parts read lie in data (not copied), which the caller keeps while they are.
bool ReadIndex(const QByteArray& data, QHash<QString, tyItem>* items);

}  // namespace

TPaletteEntries TPaletteCache::EntriesByStamp(const QStringList& profileNames,
                                              const std::function<tyProfileStamp(const QString&)>& stampOf,
                                              const std::function<tyProfil(const QString&)>& readProfile)
{
    if (!FIndexRead) {
        FIndexRead = true;
        // Mapped rather than read: nothing is copied, and the parts of unchanged profiles stay
        // where they lie, for the next write.
        auto file = std::make_unique<QFile>(FIndexFile);
        const qint64 size = !FIndexFile.isEmpty() && FItems.isEmpty() && file->open(QIODevice::ReadOnly) ? file->size() : -1;
        if (size > 0 && size <= MaxIndexBytes) {
            if (const uchar* map = file->map(0, size)) {
                FIndexData = QByteArray::fromRawData(reinterpret_cast<const char*>(map), qsizetype(size));
                FIndexMap = std::move(file);
            } else {
                FIndexData = file->readAll();
            }
            QHash<QString, tyItem> stored;
            if (ReadIndex(FIndexData, &stored)) {
                FItems = std::move(stored);
            } else {
                FIndexData.clear();
                FIndexMap.reset();
            }
        }
    }
    bool changed = profileNames != FNames;
    bool storedChanged = false;   // what the index file holds
    QHash<QString, tyItem> kept;
    kept.reserve(profileNames.size());
    for (const QString& name : profileNames) {
        if (kept.contains(name))   // listed twice: the same entries
            continue;
        const tyProfileStamp stamp = stampOf(name);
        tyItem item = FItems.take(name);
        if (!item.Entries || item.Stamp.Size != stamp.Size || item.Stamp.Modified != stamp.Modified || !stamp.Modified.isValid()
            || item.Stamp.File != stamp.File) {
            item.Stamp = stamp;
            item.Entries = PaletteProfile(name, readProfile(name));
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
        TPaletteEntries::tyProfiles profiles;
        profiles.reserve(size_t(profileNames.size()));
        for (const QString& name : profileNames)
            profiles.push_back(FItems[name].Entries);
        FNames = profileNames;
        FAll = TPaletteEntries(std::move(profiles));
    }
    if (storedChanged && !FIndexFile.isEmpty())
        WriteIndex();
    return FAll;
}

TPaletteCache::TPaletteCache() = default;
TPaletteCache::~TPaletteCache() = default;

void TPaletteCache::WriteIndex()
{
    // Another writer replaces the file whole, so the mapped one stays as it was read; should it
    // have been cut short in place all the same, the parts that lay in it are made again.
    if (FIndexMap && FIndexMap->size() != FIndexData.size()) {
        const char* const begin = FIndexData.constData();
        for (auto it = FItems.begin(); it != FItems.end(); ++it)
            if (it->Stored.constData() >= begin && it->Stored.constData() < begin + FIndexData.size())
                it->Stored = IndexPart(it.key(), *it);
    }
    FIndexData = IndexBytes(&FItems);
    FIndexMap.reset();
    // A file that cannot be written is no error: the entries are built from the profiles again.
    WriteFileAtomically(FIndexFile, FIndexData);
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
    quint32 U32() { return Number<quint32>(); }
    qint64 I64() { return Number<qint64>(); }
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
    // A little-endian number; 0 (and not Ok) past the end.
    template <class T>
    T Number()
    {
        if (!Room(qint64(sizeof(T))))
            return 0;
        T v;
        std::memcpy(&v, FData.constData() + FAt, sizeof(T));
        FAt += qsizetype(sizeof(T));
        return qFromLittleEndian(v);
    }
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


std::string ToolBytes(const tySystemTool& t, const QString& pictureFile)
{
    TIndexWriter out;
    out.U32(quint32(t.Tag));
    out.Text(t.Label);
    out.Text(t.LabelName);
    out.U32(quint32(t.Click.Tag));
    out.Text(t.Click.Caption);
    out.Text(t.Click.ComponentName);
    out.Text(t.Click.Hint);
    out.U8(quint8((t.Click.PI70Shown ? 1 : 0) | (t.Click.PI71Shown ? 2 : 0)));
    out.Text(pictureFile);
    return out.Bytes();
}

QByteArray IndexPart(const QString& name, const tyItem& item)
{
    TNumbering<QString> strings;
    TNumbering<QStringList> lists;
    const auto listOf = [&](const QStringList& words) {
        for (const QString& w : words)
            strings.Of(w);
        return lists.Of(words);
    };
    const tyPaletteProfile& p = *item.Entries;
    // The tools and the systems, written after the tables they refer to.
    TIndexWriter tools;
    for (const tyPaletteTool& pt : p.Tools) {
        const tySystemTool& t = pt.Tool;
        tools.U32(quint32(t.Tag));
        tools.U32(strings.Of(t.Label));
        tools.U32(strings.Of(t.LabelName));
        tools.U32(quint32(t.Click.Tag));
        tools.U32(strings.Of(t.Click.Caption));
        tools.U32(strings.Of(t.Click.ComponentName));
        tools.U32(strings.Of(t.Click.Hint));
        tools.U8(quint8((t.Click.PI70Shown ? 1 : 0) | (t.Click.PI71Shown ? 2 : 0)));
        tools.U32(strings.Of(pt.PictureFile));
        tools.U32(listOf(pt.Words));
    }
    TIndexWriter records;
    records.U32(listOf(p.Words));
    records.U32(quint32(p.Systems.size()));
    for (const tyPaletteSystem& s : p.Systems) {
        records.U32(strings.Of(s.System));
        records.U32(strings.Of(s.SID));
        records.U32(strings.Of(s.Role));
        records.U32(quint32(s.NoSystem));
        records.U32(quint32(s.NoSubSystem));
        records.U32(quint32(s.Color));
        records.U32(listOf(s.RoleWords));
        records.U32(listOf(s.SidWords));
        records.U32(quint32(s.End - s.Begin));
        for (int k = s.Begin; k < s.End; ++k)
            records.U32(quint32(p.ToolOf[size_t(k)]));
    }
    TIndexWriter out;
    out.Text(name);
    out.Text(item.Stamp.File);
    out.I64(item.Stamp.Modified.toMSecsSinceEpoch());
    out.I64(item.Stamp.Size);
    out.U32(quint32(p.ToolOf.size()));
    out.U32(quint32(strings.Items().size()));
    for (const QString& s : strings.Items())
        out.Text(s);
    out.U32(quint32(lists.Items().size()));
    for (const QStringList& list : lists.Items()) {
        out.U32(quint32(list.size()));
        for (const QString& w : list)
            out.U32(strings.Of(w));
    }
    out.U32(quint32(p.Tools.size()));
    out.Append(tools.Bytes());
    out.Append(records.Bytes());
    return out.Data();
}

QByteArray IndexBytes(QHash<QString, tyItem>* items)
{
    TIndexWriter head;
    head.U32(IndexMagic);
    head.U32(IndexVersion);
    quint32 count = 0;
    qsizetype size = 12;
    for (const tyItem& item : std::as_const(*items))
        if (!item.Stored.isEmpty()) {
            ++count;
            size += 4 + item.Stored.size();
        }
    head.U32(count);
    QByteArray out(size, Qt::Uninitialized);
    char* at = out.data();
    std::memcpy(at, head.Bytes().data(), 12);
    at += 12;
    std::vector<std::pair<tyItem*, qsizetype>> placed;
    placed.reserve(size_t(count));
    for (tyItem& item : *items)
        if (!item.Stored.isEmpty()) {
            const quint32 le = qToLittleEndian(quint32(item.Stored.size()));
            std::memcpy(at, &le, 4);
            std::memcpy(at + 4, item.Stored.constData(), size_t(item.Stored.size()));
            placed.push_back({&item, at + 4 - out.constData()});
            at += 4 + item.Stored.size();
        }
    for (const auto& [item, offset] : placed)
        item->Stored = QByteArray::fromRawData(out.constData() + offset, item->Stored.size());
    return out;
}

// One profile's part; false when it is damaged.
bool ReadIndexPart(const QByteArray& part, QString* nameOut, tyItem* out)
{
    TIndexReader in(part);
    *nameOut = in.Text();
    out->Stamp.File = in.Text();
    out->Stamp.Modified = QDateTime::fromMSecsSinceEpoch(in.I64());
    out->Stamp.Size = in.I64();
    auto p = std::make_shared<tyPaletteProfile>();
    p->Name = *nameOut;
    const quint32 entryCount = in.Count(4);   // each at least a tool's number
    p->ToolOf.reserve(entryCount);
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
    p->Tools.resize(in.Count(37));
    for (tyPaletteTool& pt : p->Tools) {
        tySystemTool& t = pt.Tool;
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
        pt.PictureFile = text();
        pt.Words = words();
    }
    p->Words = words();
    const quint32 systems = in.Count(36);
    p->Systems.reserve(systems);
    for (quint32 sy = 0; sy < systems && in.Ok(); ++sy) {
        tyPaletteSystem s;
        s.System = text();
        s.SID = text();
        s.Role = text();
        s.NoSystem = int(in.U32());
        s.NoSubSystem = int(in.U32());
        s.Color = qint32(in.U32());
        s.RoleWords = words();
        s.SidWords = words();
        const quint32 count = in.Count(4);
        s.Begin = int(p->ToolOf.size());
        for (quint32 k = 0; k < count && in.Ok(); ++k) {
            const quint32 n = in.Ref(qsizetype(p->Tools.size()));
            if (in.Ok())
                p->ToolOf.push_back(int(n));
        }
        s.End = int(p->ToolOf.size());
        if (s.End == s.Begin)   // a system without tools is never written
            in.Fail();
        p->Systems.push_back(std::move(s));
    }
    out->Entries = std::move(p);
    return in.Ok() && in.AtEnd() && out->Stamp.Modified.isValid() && out->Entries->ToolOf.size() == size_t(entryCount);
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
        item.Stored = part;   // the caller keeps data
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
    // A list of words (of the entries, which the index keeps) and its initials.
    struct tyList {
        const QStringList* Words;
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
    TPaletteEntries Entries;

    // The scores of the words typed last, by word.
    mutable QHash<QString, std::shared_ptr<const tyWordScores>> Words;
    // Per profile of the entries, the run of its first system; and the profiles by name, made
    // when first needed (a name listed twice has both).
    std::vector<int> FirstRun;
    mutable QHash<QString, std::vector<int>> ProfilesByName;
    mutable bool ProfilesNamed = false;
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
        if (const quint8 bits = ListMatch(t, *Lists[size_t(l)].Words)) {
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
    const TPaletteEntries::tyProfiles& profiles = Entries.Profiles();
    if (!ProfilesNamed) {
        ProfilesNamed = true;
        ProfilesByName.reserve(qsizetype(profiles.size()));
        for (int p = 0; p < int(profiles.size()); ++p)
            ProfilesByName[profiles[size_t(p)]->Name].push_back(p);
    }
    // "profile|system|tag": the tag follows the last "|"; the profile ends at one of the others.
    const qsizetype last = key.lastIndexOf(QLatin1Char('|'));
    if (last < 0)
        return;
    bool numeric = false;
    const int tag = QStringView(key).mid(last + 1).toInt(&numeric);
    if (!numeric || QString::number(tag) != QStringView(key).mid(last + 1))
        return;
    for (qsizetype cut = key.indexOf(QLatin1Char('|')); cut >= 0 && cut < last; cut = key.indexOf(QLatin1Char('|'), cut + 1)) {
        const auto named = ProfilesByName.constFind(key.left(cut));
        if (named == ProfilesByName.constEnd())
            continue;
        const QStringView system = QStringView(key).mid(cut + 1, last - cut - 1);
        for (const int p : *named) {
            const tyPaletteProfile& profile = *profiles[size_t(p)];
            for (size_t s = 0; s < profile.Systems.size(); ++s) {
                if (profile.Systems[s].System != system)
                    continue;
                const tyRun& run = Runs[size_t(FirstRun[size_t(p)]) + s];
                for (int i = run.Begin; i < run.End; ++i)
                    if (profile.Tools[size_t(profile.ToolOf[size_t(profile.Systems[s].Begin + i - run.Begin)])].Tool.Tag == tag
                        && std::find(found->begin(), found->end(), i) == found->end())
                        found->push_back(i);
            }
        }
    }
}

TPaletteIndex::TPaletteIndex() : d(std::make_unique<Data>()) {}
TPaletteIndex::~TPaletteIndex() = default;
TPaletteIndex::TPaletteIndex(TPaletteIndex&&) noexcept = default;
TPaletteIndex& TPaletteIndex::operator=(TPaletteIndex&&) noexcept = default;

TPaletteIndex::TPaletteIndex(const QVector<tyPaletteEntry>& entries) : TPaletteIndex(TPaletteEntries(entries)) {}

TPaletteIndex::TPaletteIndex(const TPaletteEntries& entries) : d(std::make_unique<Data>())
{
    d->Entries = entries;
    // A role's and a tool's lists repeat from profile to profile: the same words get the same
    // number, so that a keystroke scores them once. A profile's and a system's are its own.
    QHash<QStringList, int> byWords;   // the keys share the entries' data
    byWords.reserve(1024);
    const auto add = [&](const QStringList& words) {
        Data::tyList list{&words, 0};
        for (const QString& w : words)
            if (!w.isEmpty())
                list.Initials |= InitialBit(w[0]);
        d->Lists.push_back(std::move(list));
        return int(d->Lists.size()) - 1;
    };
    const auto intern = [&](const QStringList& words) {
        auto it = byWords.constFind(words);
        if (it == byWords.constEnd())
            it = byWords.insert(words, add(words));
        return *it;
    };
    std::vector<char> isToolList;
    std::vector<int> toolLists;
    const TPaletteEntries::tyProfiles& profiles = entries.Profiles();
    size_t systems = 0;
    for (const auto& p : profiles)
        systems += p->Systems.size();
    d->Tools.reserve(size_t(entries.size()));
    d->Runs.reserve(systems);
    d->Lists.reserve(systems + profiles.size() + 256);
    for (size_t p = 0; p < profiles.size(); ++p) {
        const tyPaletteProfile& profile = *profiles[p];
        d->FirstRun.push_back(int(d->Runs.size()));
        const int profileList = add(profile.Words);
        toolLists.clear();
        for (const tyPaletteTool& t : profile.Tools) {
            const int tool = intern(t.Words);
            toolLists.push_back(tool);
            if (size_t(tool) >= isToolList.size())
                isToolList.resize(size_t(tool) + 1);
            if (!isToolList[size_t(tool)]) {
                isToolList[size_t(tool)] = 1;
                d->ToolLists.push_back(tool);
            }
        }
        for (size_t s = 0; s < profile.Systems.size(); ++s) {
            const tyPaletteSystem& system = profile.Systems[s];
            const int begin = int(d->Tools.size());
            for (int k = system.Begin; k < system.End; ++k)
                d->Tools.push_back(toolLists[size_t(profile.ToolOf[size_t(k)])]);
            d->Runs.push_back({add(system.SidWords), profileList, intern(system.RoleWords), begin, int(d->Tools.size())});
        }
    }
    d->Place.assign(d->Tools.size(), 0xFFFF);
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
    const auto keyOf = [](int score, int place, int i) {
        return (quint64(0xFFFF - std::min(score, 0xFFFF)) << 48) | (quint64(place) << 32) | quint64(quint32(i));
    };
    // With a limit, only the best so far are kept, the worst of them on top of a heap.
    std::vector<quint64> hits;
    const size_t wanted = limit < 0 ? size_t(-1) : size_t(limit);
    if (limit >= 0)
        hits.reserve(wanted);
    const auto hit = [&](int i, int score) {
        const quint64 key = keyOf(score, placeOf(i), i);
        if (limit < 0) {
            hits.push_back(key);
        } else if (hits.size() < wanted) {
            hits.push_back(key);
            std::push_heap(hits.begin(), hits.end());
        } else if (!hits.empty() && key < hits.front()) {
            std::pop_heap(hits.begin(), hits.end());
            hits.back() = key;
            std::push_heap(hits.begin(), hits.end());
        }
    };
    if (words.isEmpty()) {
        for (const int i : recentEntries)   // nothing typed: only the recent ones
            hit(i, 0);
    } else if (wanted > 0) {
        std::vector<std::shared_ptr<const Data::tyWordScores>> scores;
        scores.reserve(size_t(words.size()));
        for (const QString& w : words)
            scores.push_back(d->Scores(w));
        std::vector<int> recentSorted = recentEntries;
        std::sort(recentSorted.begin(), recentSorted.end());
        for (size_t r = 0; r < d->Runs.size(); ++r) {
            const Data::tyRun& run = d->Runs[r];
            // A word that neither the system nor any tool matches rules the run out; so does a
            // run whose best cannot beat the worst kept.
            int best = 0;
            for (const auto& s : scores) {
                const int term = std::max(s->RunTerm[r], s->BestToolTerm);
                if (term == 0) {
                    best = -1;
                    break;
                }
                best += term;
            }
            if (best <= 0)
                continue;
            if (hits.size() == wanted) {
                const auto recentIn = std::lower_bound(recentSorted.begin(), recentSorted.end(), run.Begin);
                const bool anyRecent = recentIn != recentSorted.end() && *recentIn < run.End;
                if (keyOf(best, anyRecent ? 0 : none, run.Begin) > hits.front())
                    continue;
            }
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
    std::sort(hits.begin(), hits.end());
    QVector<int> result;
    result.reserve(qsizetype(hits.size()));
    for (const quint64 key : hits)
        result.append(int(quint32(key)));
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
