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

#include <array>
#include <memory>
#include <string>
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
    std::string Key;         // as the table spells it
    std::string LowerKey;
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
        if (hint >= 0 && size_t(hint) < FSections.size() && SameName(p, n, FSections[size_t(hint)].Name, FSections[size_t(hint)].LowerName))
            return hint;
        if (n <= 0 || n > MaxName)
            return -1;
        const size_t h = Hash(p, n);
        for (size_t i = h & FMask;; i = (i + 1) & FMask) {
            const int s = FSlots[i];
            if (s < 0)
                return -1;
            if (SameLower(p, n, FSections[size_t(s)].LowerName))
                return s;
        }
    }
    // The field of that key in the section (ASCII, any case), or -1. hint: the one it likely
    // is (the field after the last one found).
    int FindField(int section, const char* p, qsizetype n, int hint) const
    {
        const tySection& sec = FSections[size_t(section)];
        if (hint >= sec.First && hint < sec.End && SameName(p, n, FFields[size_t(hint)].Key, FFields[size_t(hint)].LowerKey))
            return hint;
        for (int f = sec.First; f < sec.End; ++f)
            if (SameName(p, n, FFields[size_t(f)].Key, FFields[size_t(f)].LowerKey))
                return f;
        return -1;
    }
    const tyField& Field(int f) const { return FFields[size_t(f)]; }
    size_t SectionCount() const { return FSections.size(); }
    size_t FieldCount() const { return FFields.size(); }

private:
    struct tySection {
        std::string Name;   // as the table spells it
        std::string LowerName;
        int First = 0;      // its fields: FFields[First, End)
        int End = 0;
    };
    static constexpr qsizetype MaxName = 64;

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

    TFieldTable()
    {
        auto probe = std::make_unique<tyProfil>();
        for (tyMainSytem& s : probe->Systems)
            s.NbChild = MaxChild;   // every child's fields
        const tyProfil& walked = *probe;
        ProfileFields(TCollector(*this, walked), walked, {});
        size_t size = 64;
        while (size < FSections.size() * 2)
            size *= 2;
        FSlots.assign(size, -1);
        FMask = size - 1;
        for (size_t s = 0; s < FSections.size(); ++s) {
            const std::string& name = FSections[s].LowerName;
            size_t i = Hash(name.data(), qsizetype(name.size())) & FMask;
            while (FSlots[i] >= 0)
                i = (i + 1) & FMask;
            FSlots[i] = int(s);
        }
    }

    void Add(const QString& section, const QString& key, TFieldKind kind, ptrdiff_t offset, const tyProfil& probe)
    {
        const std::string name = section.toLatin1().toStdString();
        // The table names each section once, its keys one after the other.
        if (FSections.empty() || FSections.back().Name != name) {
            Q_ASSERT(name.size() <= size_t(MaxName));
            FSections.push_back({name, section.toLatin1().toLower().toStdString(), int(FFields.size()), int(FFields.size())});
        }
        tyField f;
        f.Key = key.toLatin1().toStdString();
        f.LowerKey = key.toLatin1().toLower().toStdString();
        f.Kind = kind;
        f.Offset = size_t(offset);
        // A field inside a child's record waits for its system's count.
        const char* const base = reinterpret_cast<const char*>(&probe);
        for (int i = 0; i < MaxSystem; ++i) {
            const char* const first = reinterpret_cast<const char*>(&probe.Systems[size_t(i)].Child[0]);
            const ptrdiff_t from = first - base;
            const ptrdiff_t to = from + ptrdiff_t(MaxChild * sizeof(tyChildSystem));
            if (offset >= from && offset < to) {
                f.System = quint8(i + 1);
                f.Child = quint8((offset - from) / ptrdiff_t(sizeof(tyChildSystem)) + 1);
            }
        }
        FFields.push_back(std::move(f));
        FSections.back().End = int(FFields.size());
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
    static bool SameName(const char* p, qsizetype n, const std::string& spelt, const std::string& lower)
    {
        return size_t(n) == spelt.size() && (SameBytes(p, spelt.data(), n) || SameLower(p, n, lower));
    }
    static bool SameLower(const char* p, qsizetype n, const std::string& lower)
    {
        if (size_t(n) != lower.size())
            return false;
        for (qsizetype i = 0; i < n; ++i)
            if (Lower(p[i]) != lower[size_t(i)])
                return false;
        return true;
    }

    std::vector<tySection> FSections;
    std::vector<tyField> FFields;
    std::vector<int> FSlots;   // open addressing by name: section numbers, -1 empty
    size_t FMask = 0;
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
    for (const char c : data) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A)
            return QStringLiteral("it is not a text file");
    }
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
