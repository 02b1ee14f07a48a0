// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ProfileFile.h"

#include "model/DateTimeText.h"

#include "platform/IniFile.h"
#include "platform/IniText.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstring>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QString Ext = QStringLiteral(".prf");

void Yield(const tyYield& yield)
{
    if (yield)
        yield();
}

// The record holds ten children; a file may say anything.
int ClampNbChild(int n) { return qBound(0, n, MaxChild); }

// Section names: "System1", "System1.Sub2", "System1.Sub2.App3", "System1.Sub2.App3.Tool1".
// Each is made in one go: a profile has hundreds of them.
QString Numbered(QStringView owner, QLatin1StringView part, int n)
{
    QString s;
    s.reserve(owner.size() + part.size() + 11);
    s.append(owner).append(part);
    if (n >= 0 && n < 10)
        s.append(QChar(u'0' + n));
    else
        s.append(QString::number(n));
    return s;
}
QString SystemSection(int i) { return Numbered({}, QLatin1StringView("System"), i); }
QString ChildSection(const QString& system, int c) { return Numbered(system, QLatin1StringView(".Sub"), c); }
QString GroupSection(const QString& owner, int j) { return Numbered(owner, QLatin1StringView(".App"), j); }
QString ToolSection(const QString& group, int k) { return Numbered(group, QLatin1StringView(".Tool"), k); }

// The fields of a profile file, in the order they are written: one table, walked by the reader
// and by the writer alike, so that a key is spelt once. Io is TFieldReader (which fills the
// record from the file) or TFieldWriter (which writes the record into the file).

class TFieldReader {
public:
    explicit TFieldReader(const TIniFile& ini) : FIni(ini) {}
    void Text(const QString& s, const QString& key, QString& v) const { v = FIni.ReadString(Section(s), key); }
    void Number(const QString& s, const QString& key, int32_t& v) const { v = FIni.ReadInteger(Section(s), key); }
    void Byte(const QString& s, const QString& key, uint8_t& v) const { v = static_cast<uint8_t>(FIni.ReadInteger(Section(s), key) & 0xFF); }
    void Flag(const QString& s, const QString& key, bool& v) const { v = FIni.ReadInteger(Section(s), key) != 0; }
    void Count(const QString& s, const QString& key, int32_t& v) const { v = ClampNbChild(FIni.ReadInteger(Section(s), key)); }
    void OptionalFlag(const QString& s, const QString& key, bool& v) const { Flag(s, key, v); }

private:
    // The table reads a section's keys one after the other: the section is looked up once.
    TIniFile::TSectionRef Section(const QString& s) const
    {
        if (!FHasLast || s != FLastName) {
            FLast = FIni.FindSection(s, {FLast.Index + 1});
            FLastName = s;
            FHasLast = true;
        }
        return FLast;
    }
    const TIniFile& FIni;
    mutable QString FLastName;
    mutable TIniFile::TSectionRef FLast;
    mutable bool FHasLast = false;
};

class TFieldWriter {
public:
    explicit TFieldWriter(TIniFile& ini) : FIni(ini) {}
    void Text(const QString& s, const QString& key, const QString& v) const { FIni.WriteString(s, key, v); }
    void Number(const QString& s, const QString& key, int32_t v) const { FIni.WriteInteger(s, key, v); }
    void Byte(const QString& s, const QString& key, uint8_t v) const { FIni.WriteInteger(s, key, v); }
    void Flag(const QString& s, const QString& key, bool v) const { FIni.WriteBool(s, key, v); }
    void Count(const QString& s, const QString& key, int32_t v) const { FIni.WriteInteger(s, key, ClampNbChild(v)); }
    // A key added after files were first written: written when on, or when the file has it
    // already, so that a file whose records do not use it stays as it always was.
    void OptionalFlag(const QString& s, const QString& key, bool v) const
    {
        if (v || FIni.ValueExists(s, key))
            FIni.WriteBool(s, key, v);
    }

private:
    TIniFile& FIni;
};

// The fields that main systems and children share, "NbChild" aside. System is tyChildSystem
// for the reader, const tyChildSystem for the writer (and so for the records below).
template <class Io, class System>
void SystemFields(const Io& io, const QString& s, System& sys)
{
    io.Text(s, QStringLiteral("SystemType"), sys.SystemType);
    io.Text(s, QStringLiteral("ApplicationType"), sys.ApplicationType);
    io.Text(s, QStringLiteral("SID"), sys.SID);
    io.Text(s, QStringLiteral("HostName"), sys.HostName);
    io.Number(s, QStringLiteral("SystemNr"), sys.SystemNr);
    io.Number(s, QStringLiteral("Color"), sys.Color);
    io.Byte(s, QStringLiteral("AppKind"), sys.AppKind);
    io.Text(s, QStringLiteral("AppRefSID"), sys.AppRefSID);
    io.OptionalFlag(s, QStringLiteral("HTTPS"), sys.Https);
}

template <class Io, class Groups>
void GroupFields(const Io& io, const QString& owner, Groups& groups, const tyYield& yield)
{
    for (int j = 1; j <= int(groups.size()); ++j) {
        Yield(yield);
        auto& g = groups[size_t(j - 1)];
        const QString gs = GroupSection(owner, j);
        io.Flag(gs, QStringLiteral("Enabled"), g.Enabled);
        io.Text(gs, QStringLiteral("GroupName"), g.GroupName);
        io.Text(gs, QStringLiteral("PictureFile"), g.PictureFile);
        for (int k = 1; k <= int(g.Tool.size()); ++k) {
            Yield(yield);
            const QString ts = ToolSection(gs, k);
            io.Text(ts, QStringLiteral("Name"), g.Tool[size_t(k - 1)].Name);
            io.Text(ts, QStringLiteral("URL"), g.Tool[size_t(k - 1)].URL);
        }
    }
}

// Every field but [DODE] Date, which is written only.
template <class Io, class Profil>
void ProfileFields(const Io& io, Profil& profil, const tyYield& yield)
{
    const QString dode = QStringLiteral("DODE");
    io.Text(dode, QStringLiteral("Name"), profil.ProfilName);
    io.Text(dode, QStringLiteral("JavaWebStart"), profil.JavaWebStart);
    io.Text(dode, QStringLiteral("FullPath"), profil.ProfilFile);

    const QString land = QStringLiteral("LandscapeType");
    auto& l = profil.LandscapeType;
    io.Flag(land, QStringLiteral("SBX"), l.SBX);
    io.Flag(land, QStringLiteral("DEV"), l.DEV);
    io.Flag(land, QStringLiteral("QAS"), l.QAS);
    io.Flag(land, QStringLiteral("PPR"), l.PPR);
    io.Flag(land, QStringLiteral("PRD"), l.PRD);
    io.Flag(land, QStringLiteral("SLD"), l.SLD);
    io.Flag(land, QStringLiteral("WithDecentralized"), l.WithDecentralized);

    for (int i = 1; i <= MaxSystem; ++i) {
        Yield(yield);
        auto& sys = profil.Systems[size_t(i - 1)];
        const QString ss = SystemSection(i);
        SystemFields(io, ss, sys);
        io.Count(ss, QStringLiteral("NbChild"), sys.NbChild);
        GroupFields(io, ss, sys.Applications, yield);
        // Children beyond the count are neither read nor written: their sections stay in the
        // file as they were.
        const int nbChild = ClampNbChild(sys.NbChild);
        for (int c = 1; c <= nbChild; ++c) {
            Yield(yield);
            auto& child = sys.Child[size_t(c - 1)];
            const QString cs = ChildSection(ss, c);
            SystemFields(io, cs, child);
            GroupFields(io, cs, child.Applications, yield);
        }
    }
}

// The one-pass reader. The table above, walked once with every child counted in, gives each
// field its section, key, kind and place in the record; a file is then read line by line, each
// header looked up by its name and each key among its section's few, the first of duplicate
// sections and keys winning as in the INI layer. Files it does not take (UTF-16 text, a section
// or key name that is not plain ASCII, which could match a known name by Unicode case folding)
// are read through the INI layer instead.

// Whether the n bytes at a and b are the same; for the short names and values of a profile,
// eight bytes at a time without a call.
inline bool SameBytes(const char* a, const char* b, qsizetype n)
{
    if (n >= 8) {
        for (qsizetype i = 0; i + 8 <= n; i += 8)
            if (std::memcmp(a + i, b + i, 8) != 0)
                return false;
        return std::memcmp(a + n - 8, b + n - 8, 8) == 0;
    }
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

enum class TFieldKind : quint8 { Text, Number, Byte, Flag, Count };

struct tyField {
    int Key = 0;             // in the table's keys
    TFieldKind Kind = TFieldKind::Text;
    quint8 System = 0;       // of a child's field: the main system (1..6) and the child (1..10),
    quint8 Child = 0;        // whose count decides whether it is read; else 0
    size_t Offset = 0;       // of the value in the record
};

class TFieldTable {
public:
    static const TFieldTable& Instance()
    {
        static const TFieldTable table;
        return table;
    }
    // The section of that name (ASCII, any case), or -1. hint: the one it likely is (a file
    // written by the table has its sections in the table's order).
    int FindSection(const char* p, qsizetype n, int hint) const
    {
        if (hint >= 0 && size_t(hint) < FSections.size() && SameName(p, n, FSections[size_t(hint)].Name))
            return hint;
        if (n <= 0 || n > MaxName)
            return -1;
        const size_t h = Hash(p, n);
        for (size_t i = h & FMask;; i = (i + 1) & FMask) {
            const int s = FSlots[i];
            if (s < 0)
                return -1;
            if (SameLower(p, n, FSections[size_t(s)].Name))
                return s;
        }
    }
    // The field of that key in the section (ASCII, any case), or -1. hint: the one it likely
    // is (the field after the last one found).
    int FindField(int section, const char* p, qsizetype n, int hint) const
    {
        const tySection& sec = FSections[size_t(section)];
        if (hint >= sec.First && hint < sec.End && SameName(p, n, FKeys[size_t(FFields[size_t(hint)].Key)].Name))
            return hint;
        for (int f = sec.First; f < sec.End; ++f)
            if (SameName(p, n, FKeys[size_t(FFields[size_t(f)].Key)].Name))
                return f;
        return -1;
    }
    const tyField& Field(int f) const { return FFields[size_t(f)]; }
    size_t SectionCount() const { return FSections.size(); }
    size_t FieldCount() const { return FFields.size(); }

private:
    static constexpr qsizetype MaxName = 64;

    // A name as the table spells it and in lower case, both in FNames.
    struct tyName {
        quint32 At = 0;      // spelt: FNames[At, At + Size), lower case right after
        quint32 Size = 0;
    };
    struct tySection {
        tyName Name;
        int First = 0;      // its fields: FFields[First, End)
        int End = 0;
        quint8 System = 0;  // of a child's section: the main system (1..6) and the child (1..10)
        quint8 Child = 0;
    };
    struct tyKey {
        tyName Name;
        const QChar* Literal = nullptr;   // the text the table passed, to find it again quickly
    };

    // Io for ProfileFields: notes where each field is, reads and writes nothing.
    class TCollector {
    public:
        TCollector(TFieldTable& table, const tyProfil& probe) : FTable(table), FProbe(probe) {}
        void Text(const QString& s, const QString& key, const QString& v) const { Add(s, key, TFieldKind::Text, &v); }
        void Number(const QString& s, const QString& key, const int32_t& v) const { Add(s, key, TFieldKind::Number, &v); }
        void Byte(const QString& s, const QString& key, const uint8_t& v) const { Add(s, key, TFieldKind::Byte, &v); }
        void Flag(const QString& s, const QString& key, const bool& v) const { Add(s, key, TFieldKind::Flag, &v); }
        void Count(const QString& s, const QString& key, const int32_t& v) const { Add(s, key, TFieldKind::Count, &v); }
        void OptionalFlag(const QString& s, const QString& key, const bool& v) const { Flag(s, key, v); }

    private:
        void Add(const QString& s, const QString& key, TFieldKind kind, const void* v) const
        {
            FTable.Add(s, key, kind, reinterpret_cast<const char*>(v) - reinterpret_cast<const char*>(&FProbe), FProbe);
        }
        TFieldTable& FTable;
        const tyProfil& FProbe;
    };

    // Built once a run, at the first read.
    TFieldTable()
    {
        // The first system is walked with all its children; the children of the others are
        // the same records at another place, in sections named after their own system.
        auto probe = std::make_unique<tyProfil>();
        probe->Systems[0].NbChild = MaxChild;
        const tyProfil& walked = *probe;
        FSections.reserve(1024);
        FFields.reserve(4096);
        FNames.reserve(48 * 1024);
        ProfileFields(TCollector(*this, walked), walked, {});
        const size_t walkedSections = FSections.size();
        const std::string firstBytes = SystemSection(1).toStdString();
        for (int i = 2; i <= MaxSystem; ++i) {
            const std::string ownBytes = SystemSection(i).toStdString();
            const ptrdiff_t shift = reinterpret_cast<const char*>(&walked.Systems[size_t(i - 1)])
                                    - reinterpret_cast<const char*>(&walked.Systems[0]);
            for (size_t s = 0; s < walkedSections; ++s) {
                const tySection from = FSections[s];
                if (from.System != 1)
                    continue;
                // "System1.Sub2…" becomes "SystemI.Sub2…".
                std::string name = ownBytes;
                name.append(FNames.data() + from.Name.At + firstBytes.size(), from.Name.Size - firstBytes.size());
                Q_ASSERT(std::string_view(FNames.data() + from.Name.At, from.Name.Size).substr(0, firstBytes.size() + 1)
                         == firstBytes + '.');
                tySection to = from;
                to.Name = AddName(name.data(), name.size());
                to.System = quint8(i);
                to.First = int(FFields.size());
                for (int f = from.First; f < from.End; ++f) {
                    tyField field = FFields[size_t(f)];
                    field.Offset = size_t(ptrdiff_t(field.Offset) + shift);
                    field.System = quint8(i);
                    FFields.push_back(field);
                }
                to.End = int(FFields.size());
                FSections.push_back(to);
            }
        }
        size_t size = 64;
        while (size < FSections.size() * 2)
            size *= 2;
        FSlots.assign(size, -1);
        FMask = size - 1;
        for (size_t s = 0; s < FSections.size(); ++s) {
            const tyName& name = FSections[s].Name;
            size_t i = Hash(FNames.data() + name.At, qsizetype(name.Size)) & FMask;
            while (FSlots[i] >= 0)
                i = (i + 1) & FMask;
            FSlots[i] = int(s);
        }
    }

    void Add(const QString& section, const QString& key, TFieldKind kind, ptrdiff_t offset, const tyProfil& probe)
    {
        // The table names each section once, its keys one after the other.
        if (FSections.empty() || section != FLastSection) {
            Q_ASSERT(section.size() <= MaxName);
            FLastSection = section;
            tySection s{AddName(section), int(FFields.size()), int(FFields.size())};
            // A child's section waits for its system's count.
            const char* const base = reinterpret_cast<const char*>(&probe);
            for (int i = 0; i < MaxSystem; ++i) {
                const ptrdiff_t from = reinterpret_cast<const char*>(&probe.Systems[size_t(i)].Child[0]) - base;
                const ptrdiff_t to = from + ptrdiff_t(MaxChild * sizeof(tyChildSystem));
                if (offset >= from && offset < to) {
                    s.System = quint8(i + 1);
                    s.Child = quint8((offset - from) / ptrdiff_t(sizeof(tyChildSystem)) + 1);
                }
            }
            FSections.push_back(s);
        }
        tySection& s = FSections.back();
        tyField f;
        f.Key = KeyIndex(key);
        f.Kind = kind;
        f.Offset = size_t(offset);
        f.System = s.System;
        f.Child = s.Child;
        FFields.push_back(f);
        s.End = int(FFields.size());
    }

    // A profile has a few dozen distinct keys, each passed as the same literal again and again.
    int KeyIndex(const QString& key)
    {
        for (size_t k = 0; k < FKeys.size(); ++k)
            if (FKeys[k].Literal == key.constData())
                return int(k);
        for (size_t k = 0; k < FKeys.size(); ++k) {
            const tyName& n = FKeys[k].Name;
            if (n.Size == size_t(key.size()) && QLatin1StringView(FNames.data() + n.At, n.Size) == key)
                return int(k);
        }
        FKeys.push_back({AddName(key), key.constData()});
        return int(FKeys.size() - 1);
    }

    // The names are ASCII: converted by hand into the one buffer.
    tyName AddName(const QString& name)
    {
        char bytes[MaxName];
        const qsizetype n = std::min(name.size(), MaxName);
        for (qsizetype i = 0; i < n; ++i)
            bytes[i] = char(name[i].unicode());
        return AddName(bytes, size_t(n));
    }
    tyName AddName(const char* p, size_t n)
    {
        const tyName at{quint32(FNames.size()), quint32(n)};
        FNames.resize(FNames.size() + 2 * n);
        char* const to = FNames.data() + at.At;
        for (size_t i = 0; i < n; ++i) {
            to[i] = p[i];
            to[n + i] = Lower(p[i]);
        }
        return at;
    }

    static char Lower(char c) { return char(LowerBytes[uchar(c)]); }
    static constexpr std::array<quint8, 256> LowerBytes = [] {
        std::array<quint8, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = quint8(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return t;
    }();
    static size_t Hash(const char* p, qsizetype n)
    {
        size_t h = 1469598103934665603ull;
        for (qsizetype i = 0; i < n; ++i)
            h = (h ^ size_t(uchar(Lower(p[i])))) * 1099511628211ull;
        return h;
    }
    // Written by the program, a name is spelt as the table spells it: compared as it is first.
    bool SameName(const char* p, qsizetype n, const tyName& name) const
    {
        return size_t(n) == name.Size && (SameBytes(p, FNames.data() + name.At, n) || SameLower(p, n, name));
    }
    bool SameLower(const char* p, qsizetype n, const tyName& name) const
    {
        if (size_t(n) != name.Size)
            return false;
        const char* const lower = FNames.data() + name.At + name.Size;
        for (qsizetype i = 0; i < n; ++i)
            if (Lower(p[i]) != lower[i])
                return false;
        return true;
    }

    std::vector<tySection> FSections;
    std::vector<tyField> FFields;
    std::vector<tyKey> FKeys;
    std::string FNames;
    std::vector<int> FSlots;   // open addressing by name: section numbers, -1 empty
    size_t FMask = 0;
    QString FLastSection;      // while the table is built
};

// The values of a file repeat (types, group and tool names, URL templates): each ASCII value is
// made once and shared.
class TValueCache {
public:
    // The bytes stay where they are while the cache is used.
    QString Get(const char* p, qsizetype n)
    {
        // Hashed by the length and the first and last eight bytes: a clash costs a comparison.
        quint64 head = 0, tail = 0;
        if (n >= 8) {
            std::memcpy(&head, p, 8);
            std::memcpy(&tail, p + n - 8, 8);
        } else {
            std::memcpy(&head, p, size_t(n));
        }
        const quint64 h = (head ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ quint64(n)) * 0x9E3779B97F4A7C15ull;
        for (size_t i = size_t(h >> 56);; i = (i + 1) & (Size - 1)) {
            tySlot& s = FSlots[i];
            if (s.Size == 0) {
                if (FValues.size() >= Size * 3 / 4)   // full enough: no more kept
                    return QString::fromLatin1(p, n);
                s = {p, quint32(n), quint32(FValues.size())};
                FValues.push_back(QString::fromLatin1(p, n));
                return FValues.back();
            }
            if (s.Size == quint32(n) && SameBytes(s.Bytes, p, n))
                return FValues[s.Value];
        }
    }

private:
    static constexpr size_t Size = 256;   // the top byte of the hash picks the slot
    struct tySlot {
        const char* Bytes = nullptr;
        quint32 Size = 0;    // 0: free (empty values are not kept)
        quint32 Value = 0;   // in FValues
    };
    std::array<tySlot, Size> FSlots{};
    std::vector<QString> FValues;
};

bool HasHighByte(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (uchar(p[i]) >= 0x80)
            return true;
    return false;
}

// Fills the (cleared) record from the bytes in one pass; false when the file is one to read
// through the INI layer (the record is then partly filled).
bool ScanProfil(tyProfil& profil, const QByteArray& data)
{
    using namespace IniText;
    const TFieldTable& table = TFieldTable::Instance();
    const char* const p = data.constData();
    const qsizetype n = data.size();
    if (data.startsWith("\xFF\xFE"))
        return false;
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;

    std::vector<quint8> seen(table.SectionCount() + table.FieldCount());
    quint8* const sectionSeen = seen.data();
    quint8* const fieldSet = seen.data() + table.SectionCount();
    bool childRead[MaxSystem][MaxChild + 1] = {};
    char* const record = reinterpret_cast<char*>(&profil);
    int section = -1;   // the section whose keys count; -1 before the first, or in one not read
    int last = -1;      // the last section found
    int lastField = -1; // the last field read
    TValueCache values;
    while (pos < n) {
        bool high = false;
        const qsizetype end = LineEnd(p, pos, n, high);
        const char* const line = p + pos;
        const qsizetype len = end - pos;
        pos = end + (end + 1 < n && p[end] == '\r' && p[end + 1] == '\n' ? 2 : 1);
        if (len == 0)
            continue;
        const TShape shape = ShapeOfBytes(line, len);
        if (shape.what == TShape::Header) {
            if (high && HasHighByte(line + shape.nameB, shape.nameE - shape.nameB))
                return false;
            section = table.FindSection(line + shape.nameB, shape.nameE - shape.nameB, last + 1);
            last = section;
            if (section >= 0) {
                if (sectionSeen[section])
                    section = -1;   // the first of duplicate sections is the one read
                else
                    sectionSeen[section] = 1;
            }
            continue;
        }
        if (shape.what != TShape::Entry || section < 0)
            continue;
        if (high && HasHighByte(line + shape.nameB, shape.nameE - shape.nameB))
            return false;
        const int f = table.FindField(section, line + shape.nameB, shape.nameE - shape.nameB, lastField + 1);
        if (f < 0 || fieldSet[f])
            continue;
        lastField = f;
        fieldSet[f] = 1;
        const tyField& field = table.Field(f);
        qsizetype vb = shape.valB, vn = shape.valE - shape.valB;
        Unquote(line, vb, vn);
        char* const target = record + field.Offset;
        switch (field.Kind) {
        case TFieldKind::Text: {
            QString& v = *reinterpret_cast<QString*>(target);
            if (vn == 0)
                v = QStringLiteral("");   // there but empty, unlike a missing key
            else if (!high)
                v = values.Get(line + vb, vn);
            else if (QByteArrayView(line, len).isValidUtf8())   // each line UTF-8 when it can be
                v = QString::fromUtf8(line + vb, vn);
            else
                v = DecodeCp1252(line + vb, vn);
            break;
        }
        case TFieldKind::Number:
            *reinterpret_cast<int32_t*>(target) = ParseIntegerUnits(line + vb, vn, 0);
            break;
        case TFieldKind::Byte:
            *reinterpret_cast<uint8_t*>(target) = uint8_t(ParseIntegerUnits(line + vb, vn, 0) & 0xFF);
            break;
        case TFieldKind::Flag:
            *reinterpret_cast<bool*>(target) = ParseIntegerUnits(line + vb, vn, 0) != 0;
            break;
        case TFieldKind::Count:
            *reinterpret_cast<int32_t*>(target) = ClampNbChild(ParseIntegerUnits(line + vb, vn, 0));
            break;
        }
        if (field.Child > 0)
            childRead[field.System - 1][field.Child] = true;
    }
    // As in ProfileFields: children beyond the count are not read.
    for (int i = 0; i < MaxSystem; ++i) {
        tyMainSytem& sys = profil.Systems[size_t(i)];
        for (int c = ClampNbChild(sys.NbChild) + 1; c <= MaxChild; ++c)
            if (childRead[i][c])
                sys.Child[size_t(c - 1)] = tyChildSystem();
    }
    return true;
}

// Fills the (cleared) record from the bytes of a profile file.
void ReadFields(tyProfil& profil, const QString& fileName, const QByteArray& data, const tyYield& yield)
{
    if (ScanProfil(profil, data))
        return;
    ClearProfil(profil);
    ProfileFields(TFieldReader(TIniFile(fileName, data)), profil, yield);
}

} // namespace

void ClearProfil(tyProfil& pProfil) { pProfil = tyProfil(); }

QString SafeFileComponent(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('/'), QLatin1Char('_'));
    s.replace(QLatin1Char('\\'), QLatin1Char('_'));
    s.replace(QChar(), QLatin1Char('_'));
    if (s == QLatin1String(".") || s == QLatin1String(".."))
        s.fill(QLatin1Char('_'));
    return s;
}

QString ProfileBaseName(const QString& profilName)
{
    return SafeFileComponent(profilName.trimmed().replace(QLatin1Char(' '), QLatin1Char('_')));
}

QString BrowserDataFolder(const QString& userPath, const QString& profileName, bool shared)
{
    const QString base = ProfileBaseName(profileName);
    if (base.isEmpty())
        return QString();
    QString folder = userPath;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("Browser/");
    if (shared)
        folder += QStringLiteral("Shared profiles/");
    return folder + base + QLatin1Char('/');
}

void ReadProfil(tyProfil& profil, const QString& userPath, const QString& name, const tyYield& yield)
{
    ClearProfil(profil);
    if (name.isEmpty())
        return;
    const QString path = userPath + SafeFileComponent(name) + Ext;
    if (!QFileInfo(path).isFile())
        return;
    QByteArray data;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Read in one go when the size is known (a profile is a file of a few kilobytes).
        const qint64 size = file.size();
        if (size > 0 && size < (qint64(1) << 30)) {
            data.resize(qsizetype(size));
            const qint64 got = file.read(data.data(), size);
            data.resize(qsizetype(std::max<qint64>(got, 0)));
            if (got == size)
                data.append(file.readAll());   // grown meanwhile
        } else {
            data = file.readAll();
        }
    }
    ReadFields(profil, path, data, yield);
    // The profile is its file: "FullPath" only says where the file once was written (another
    // machine's path, or another profile's for a copied file).
    profil.ProfilFile = path;
}

void ParseProfil(tyProfil& profil, const QString& fileName, const QByteArray& data)
{
    ClearProfil(profil);
    ReadFields(profil, fileName, data, {});
    profil.ProfilFile = fileName;
}

void ParseProfilThroughIni(tyProfil& profil, const QString& fileName, const QByteArray& data)
{
    ClearProfil(profil);
    ProfileFields(TFieldReader(TIniFile(fileName, data)), profil, {});
    profil.ProfilFile = fileName;
}

QString ProfileDataProblem(const QByteArray& data)
{
    // Control bytes other than tab, line ends, form feed and the old end-of-file mark.
    static constexpr std::array<bool, 256> Binary = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 0x20; ++b)
            t[size_t(b)] = b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A;
        return t;
    }();
    const auto* const bytes = reinterpret_cast<const unsigned char*>(data.constData());
    bool binary = false;
    for (qsizetype i = 0; i < data.size(); ++i)
        binary |= Binary[bytes[i]];
    if (binary)
        return QStringLiteral("it is not a text file");
    // Section names are compared without regard to case, as the INI layer does; a byte-order
    // mark may come first.
    qsizetype from = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (from < data.size()) {
        qsizetype end = data.indexOf('\n', from);
        if (end < 0)
            end = data.size();
        if (data.mid(from, end - from).trimmed().compare("[DODE]", Qt::CaseInsensitive) == 0)
            return QString();
        from = end + 1;
    }
    return QStringLiteral("it has no [DODE] section");
}

QByteArray RelocatedProfilData(const QString& fileName, const QByteArray& data)
{
    TIniFile ini(fileName, data);
    ini.WriteString(QStringLiteral("DODE"), QStringLiteral("FullPath"), fileName);
    return ini.Contents();
}

bool SaveProfil(tyProfil& profil, const QString& userPath, QString* error, const tyYield& yield)
{
    profil.ProfilName = profil.ProfilName.trimmed();
    if (profil.ProfilName.isEmpty())
        return true;
    profil.ProfilFile = userPath + ProfileBaseName(profil.ProfilName) + Ext;

    // Loaded once and saved once: sections not written here (children beyond NbChild, lines the
    // program does not know) stay as they were, and a failed save leaves the old file whole.
    TIniFile ini(profil.ProfilFile);

    const tyProfil& written = profil;
    ProfileFields(TFieldWriter(ini), written, yield);
    ini.WriteString(QStringLiteral("DODE"), QStringLiteral("Date"), LocaleDateTimeText(QDateTime::currentDateTime()));
    return ini.UpdateFile(error);
}

QStringList ListProfiles(const QString& userPath, const tyYield& yield)
{
    QStringList names;
    if (userPath.isEmpty())
        return names;
    // Case-sensitive, like the name ReadProfil builds; regular files (or links to them) only.
    // The extension is compared here: a name filter would compile a regular expression, at
    // every start.
    QDirIterator it(userPath, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (!it.fileName().endsWith(Ext))
            continue;
        const QString base = it.fileName().chopped(Ext.size());
        if (!base.isEmpty())   // ".prf" alone names no profile that could be read back
            names.append(base);
        Yield(yield);
    }
    return names;
}
