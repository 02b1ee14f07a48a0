// SPDX-License-Identifier: GPL-3.0-or-later
// The file is held as its bytes and, in one pass over them, an index of its lines: where each
// line lies, and for a header or a key line where its name and value lie. Nothing is decoded
// until it is read: a value becomes a string when it is asked for, a name only when it is not
// plain ASCII. A line that is never written keeps its original bytes (terminator included), so
// comments, junk and foreign encodings survive a save. Sections and keys are found through one
// open-addressing hash table, so a file of thousands of sections stays fast.
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/IniText.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <deque>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

using namespace IniText;

enum class TEncoding { Utf8, Utf8Bom, Cp1252, Utf16Le };

// False when some character has no Windows-1252 byte.
bool EncodeCp1252(const QString& s, QByteArray& out)
{
    out.resize(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            out[i] = static_cast<char>(c);
            continue;
        }
        int b = -1;
        for (int k = 0; k < 32; ++k)
            if (Cp1252High[k] == c) {
                b = 0x80 + k;
                break;
            }
        if (b < 0)
            return false;
        out[i] = static_cast<char>(b);
    }
    return true;
}

bool IsAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Names match without regard to case: they are hashed and compared by folded UTF-16 units.
char16_t FoldUnit(char16_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    const char32_t f = QChar::toCaseFolded(char32_t(c));
    return f <= 0xFFFF ? char16_t(f) : c;
}

// A name in the file: plain ASCII bytes of the loaded file, or UTF-16 units (a UTF-16 file's, a
// name that is not plain ASCII, decoded once, or one written).
struct TNameRef {
    const char* bytes = nullptr;
    const char16_t* units = nullptr;
    qsizetype size = 0;
    char16_t At(qsizetype i) const { return bytes ? char16_t(uchar(bytes[i])) : units[i]; }
};

// Equal folded units hash alike: an ASCII unit by its lower-case bit set, any other by its
// folded unit (which may be ASCII: the Kelvin sign folds to "k").
inline size_t HashUnit(char16_t c)
{
    if (c >= 0x80)
        c = FoldUnit(c);
    return c < 0x80 ? size_t(c | 0x20) : size_t(c);
}

size_t HashName(qsizetype owner, const TNameRef& name)
{
    size_t h = 1469598103934665603ull ^ size_t(owner);
    if (name.bytes) {
        for (qsizetype i = 0; i < name.size; ++i)
            h = (h ^ size_t(uchar(name.bytes[i]) | 0x20)) * 1099511628211ull;   // ASCII only
    } else {
        for (qsizetype i = 0; i < name.size; ++i)
            h = (h ^ HashUnit(name.units[i])) * 1099511628211ull;
    }
    return h;
}

inline bool SameUnit(char16_t x, char16_t y)
{
    if (x == y)
        return true;
    if (x < 0x80 && y < 0x80) {
        const char16_t lx = x | 0x20;
        return lx == (y | 0x20) && lx >= 'a' && lx <= 'z';
    }
    return FoldUnit(x) == FoldUnit(y);
}

bool SameName(const TNameRef& a, const TNameRef& b)
{
    if (a.size != b.size)
        return false;
    if (a.bytes && !b.bytes) {
        for (qsizetype i = 0; i < a.size; ++i)
            if (!SameUnit(char16_t(uchar(a.bytes[i])), b.units[i]))
                return false;
        return true;
    }
    for (qsizetype i = 0; i < a.size; ++i)
        if (!SameUnit(a.At(i), b.At(i)))
            return false;
    return true;
}

TNameRef NameOf(QStringView s) { return {nullptr, reinterpret_cast<const char16_t*>(s.utf16()), s.size()}; }

// Sections and keys: a section is (-1, name) -> its number, a key is (section, name) -> its line.
// Open addressing with linear probing; the first of equal names stays.
class TNameTable {
public:
    qsizetype Find(qsizetype owner, const TNameRef& name) const
    {
        if (FSlots.empty())
            return Missing;
        const size_t h = HashName(owner, name);
        for (size_t i = h & FMask;; i = (i + 1) & FMask) {
            const TSlot& s = FSlots[i];
            if (s.owner == Empty)
                return Missing;
            if (s.hash == h && s.owner == owner && SameName(s.name, name))
                return s.target;
        }
    }
    // False when the name is there already (it keeps its target).
    bool Insert(qsizetype owner, const TNameRef& name, qsizetype target)
    {
        if ((FUsed + 1) * 2 > FSlots.size())
            Grow();
        const size_t h = HashName(owner, name);
        for (size_t i = h & FMask;; i = (i + 1) & FMask) {
            TSlot& s = FSlots[i];
            if (s.owner == Empty) {
                s = {h, owner, target, name};
                ++FUsed;
                return true;
            }
            if (s.hash == h && s.owner == owner && SameName(s.name, name))
                return false;
        }
    }
    void Reserve(size_t count)
    {
        while (FSlots.size() < count * 2)
            Grow();
    }
    void Clear()
    {
        FSlots.clear();
        FMask = 0;
        FUsed = 0;
    }

    static constexpr qsizetype Missing = std::numeric_limits<qsizetype>::min();

private:
    static constexpr qsizetype Empty = -2;
    struct TSlot {
        size_t hash = 0;
        qsizetype owner = Empty;
        qsizetype target = 0;
        TNameRef name;
    };
    void Grow()
    {
        std::vector<TSlot> old = std::move(FSlots);
        const size_t size = old.empty() ? 64 : old.size() * 2;
        FSlots.assign(size, TSlot{});
        FMask = size - 1;
        for (const TSlot& s : old) {
            if (s.owner == Empty)
                continue;
            size_t i = s.hash & FMask;
            while (FSlots[i].owner != Empty)
                i = (i + 1) & FMask;
            FSlots[i] = s;
        }
    }
    std::vector<TSlot> FSlots;
    size_t FMask = 0;
    size_t FUsed = 0;
};

// How a line's text is held: bytes of the loaded file read as UTF-8 or as Windows-1252, units
// of the decoded UTF-16 file, or a string of its own (a line written).
enum class TKind : quint8 { Utf8, Cp1252, Utf16, Own };

struct TLine {
    QString own;               // Own: the text, without terminator
    qsizetype pos = 0;         // else: where the text starts, in the loaded bytes or UTF-16 units
    qsizetype len = 0;         // its length in those units
    qsizetype rawPos = -1;     // its original bytes (terminator included) in the loaded file;
    qsizetype rawLen = 0;      // rawPos -1 for a line we wrote
    qsizetype keyPos = -1;     // a key line's name within the text; -1 for other lines
    qsizetype keyLen = 0;
    qsizetype valPos = -1;     // a key line's value (trimmed, quotes kept) within the text; -1
    qsizetype valLen = 0;      // for other lines
    bool hasEol = true;
    bool ascii = false;        // a loaded line of ASCII bytes only
    TKind kind = TKind::Own;
};

bool AllAscii(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (uchar(p[i]) >= 0x80)
            return false;
    return true;
}

// Values never span lines: a line break inside one would create new keys or sections.
QString OneLine(const QString& s)
{
    if (!s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n')))
        return s;
    QString r = s;
    r.replace(QLatin1Char('\r'), QLatin1Char(' '));
    r.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return r;
}

// A section: its loaded lines flat[first, end) (first -1 for a section written), and the lines
// written into it, which go right after flat[insertAfter] (its last key line or its header).
// The keys of a small section are looked for line by line; a section with more than
// IndexedKeys keys has them in the hash table.
struct TSection {
    qsizetype first = -1;
    qsizetype end = -1;
    qsizetype insertAfter = -1;
    std::vector<TLine> added;
    TNameRef name;            // as the table keeps it
    qsizetype keys = 0;       // how many key lines it holds
    bool indexed = false;     // its keys are in the table
    bool duplicate = false;   // a later section of a name seen before (never found by name)
};
constexpr qsizetype IndexedKeys = 12;

} // namespace

struct TIniFile::Data {
    QString fileName;
    TEncoding encoding = TEncoding::Utf8;
    QByteArray original;              // the bytes as loaded
    QString wide;                     // a UTF-16 file, decoded
    std::vector<TLine> lines;         // the loaded lines, in file order
    std::vector<TSection> sections;   // [0] holds the lines before the first section
    std::deque<QString> names;        // names that the table cannot point into the file for
    TNameTable table;                 // (-1, section name) -> section; (section, key) -> line ref
    bool dirty = false;
    bool unreadable = false;          // exists but could not be read: never overwrite it

    void Load();
    void Parse(QByteArray bytes);
    template <class C>
    void AddLine(TLine line, const C* text);
    TNameRef StoredName(const TLine& line, qsizetype b, qsizetype e);
    TNameRef KeyName(const TLine& line) { return StoredName(line, line.keyPos, line.keyPos + line.keyLen); }
    bool KeyIs(const TLine& line, QStringView key) const;
    void CountKey(qsizetype section);
    qsizetype FindKey(qsizetype section, QStringView key) const;
    // A key line: >= 0 a loaded line, < 0 the section's added line -ref - 1.
    TLine* Line(qsizetype section, qsizetype ref)
    {
        return ref >= 0 ? &lines[size_t(ref)] : &sections[size_t(section)].added[size_t(-ref - 1)];
    }
    const TLine* FindEntry(qsizetype section, QStringView key) const;
    QString Text(const TLine& line, qsizetype b, qsizetype n) const;
    QString Value(const TLine& line) const;
    int IntegerValue(const TLine& line, int def) const;
    QByteArray Encode(const QString& text) const;
    QByteArray Serialize() const;
};

// The name at [b, e) of the line's text, as the table keeps it.
TNameRef TIniFile::Data::StoredName(const TLine& line, qsizetype b, qsizetype e)
{
    switch (line.kind) {
    case TKind::Utf8:
    case TKind::Cp1252: {
        const char* p = original.constData() + line.pos + b;
        if (line.ascii || AllAscii(p, e - b))
            return {p, nullptr, e - b};
        names.push_back(Text(line, b, e - b));
        return NameOf(names.back());
    }
    case TKind::Utf16:
        return {nullptr, reinterpret_cast<const char16_t*>(wide.utf16()) + line.pos + b, e - b};
    case TKind::Own:
        break;
    }
    names.push_back(line.own.mid(b, e - b));
    return NameOf(names.back());
}

template <class C>
void TIniFile::Data::AddLine(TLine line, const C* text)
{
    const TShape shape = ShapeOf(text, line.len);
    const qsizetype at = qsizetype(lines.size());
    if (shape.what == TShape::Header) {
        sections.back().end = at;
        TSection sec{at, at + 1, at, {}, StoredName(line, shape.nameB, shape.nameE)};
        sec.duplicate = !table.Insert(-1, sec.name, qsizetype(sections.size()));   // the first stays
        sections.push_back(std::move(sec));
        lines.push_back(std::move(line));
        return;
    }
    if (sections.size() > 1 && shape.what == TShape::Entry) {
        line.keyPos = shape.nameB;
        line.keyLen = shape.nameE - shape.nameB;
        line.valPos = shape.valB;
        line.valLen = shape.valE - shape.valB;
        sections.back().insertAfter = at;
        lines.push_back(std::move(line));
        sections.back().end = at + 1;
        CountKey(qsizetype(sections.size() - 1));
        return;
    }
    lines.push_back(std::move(line));
    sections.back().end = at + 1;
}

// Whether the line's key is key, without regard to case.
bool TIniFile::Data::KeyIs(const TLine& line, QStringView key) const
{
    if (line.keyPos < 0)
        return false;
    // keyLen counts bytes for a line of bytes: it is the name's length only when they are ASCII.
    const bool decoded = (line.kind == TKind::Utf8 || line.kind == TKind::Cp1252) && !line.ascii;
    if (!decoded && line.keyLen != key.size())
        return false;
    const auto* k = reinterpret_cast<const char16_t*>(key.utf16());
    switch (line.kind) {
    case TKind::Utf8:
    case TKind::Cp1252:
        if (line.ascii)
            return SameName({original.constData() + line.pos + line.keyPos, nullptr, line.keyLen}, {nullptr, k, key.size()});
        return SameName(NameOf(Text(line, line.keyPos, line.keyLen)), {nullptr, k, key.size()});
    case TKind::Utf16:
        return SameName({nullptr, reinterpret_cast<const char16_t*>(wide.utf16()) + line.pos + line.keyPos, line.keyLen},
                        {nullptr, k, key.size()});
    case TKind::Own:
        break;
    }
    return SameName(NameOf(QStringView(line.own).mid(line.keyPos, line.keyLen)), {nullptr, k, key.size()});
}

// A key line was added to the section (as its last): a section that grows large gets its keys
// into the table, the first of equal names staying.
void TIniFile::Data::CountKey(qsizetype si)
{
    TSection& sec = sections[size_t(si)];
    ++sec.keys;
    if (sec.indexed) {
        if (sec.added.empty())
            table.Insert(si, KeyName(lines[size_t(sec.end - 1)]), sec.end - 1);
        else
            table.Insert(si, KeyName(sec.added.back()), -qsizetype(sec.added.size()));
        return;
    }
    if (sec.keys <= IndexedKeys)
        return;
    sec.indexed = true;
    for (qsizetype i = std::max<qsizetype>(sec.first, 0); i < sec.end; ++i)
        if (lines[size_t(i)].keyPos >= 0)
            table.Insert(si, KeyName(lines[size_t(i)]), i);
    for (size_t i = 0; i < sec.added.size(); ++i)
        if (sec.added[i].keyPos >= 0)
            table.Insert(si, KeyName(sec.added[i]), -qsizetype(i + 1));
}

// The key's first line in the section: >= 0 a loaded line, < 0 an added one (see Line), or
// TNameTable::Missing.
qsizetype TIniFile::Data::FindKey(qsizetype si, QStringView key) const
{
    const TSection& sec = sections[size_t(si)];
    if (sec.indexed)
        return table.Find(si, NameOf(key));
    if (sec.first >= 0)
        for (qsizetype i = sec.first; i < sec.end; ++i)
            if (KeyIs(lines[size_t(i)], key))
                return i;
    for (size_t i = 0; i < sec.added.size(); ++i)
        if (KeyIs(sec.added[i], key))
            return -qsizetype(i + 1);
    return TNameTable::Missing;
}

void TIniFile::Data::Load()
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        unreadable = f.exists();
        return;
    }
    Parse(f.readAll());
}

void TIniFile::Data::Parse(QByteArray data)
{
    original = std::move(data);
    lines.clear();
    sections.clear();
    names.clear();
    table.Clear();
    sections.push_back(TSection{0, 0, -1, {}, {}});
    const QByteArray& bytes = original;
    // A guess from the size (about 25 bytes a line) saves growing the table.
    lines.reserve(size_t(bytes.size() / 24 + 4));
    table.Reserve(size_t(bytes.size() / 24 + 4));

    if (bytes.startsWith("\xFF\xFE")) {
        encoding = TEncoding::Utf16Le;
        // A dangling last byte is half a character: it is dropped.
        const qsizetype units = (bytes.size() - 2) / 2;
        wide = QString(units, Qt::Uninitialized);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < units; ++i)
            wide[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
        const auto* all = reinterpret_cast<const char16_t*>(wide.utf16());
        qsizetype start = 0;
        while (start < units) {
            qsizetype end = start;
            while (end < units && all[end] != u'\r' && all[end] != u'\n')
                ++end;
            qsizetype next = end;
            if (next < units && all[next] == u'\r')
                ++next;
            if (end < units && all[end] == u'\n')
                ++next;
            else if (next < units && next > end && all[next] == u'\n')
                ++next;
            TLine line;
            line.kind = TKind::Utf16;
            line.pos = start;
            line.len = end - start;
            line.rawPos = 2 + 2 * start;
            line.rawLen = 2 * (next - start);
            line.hasEol = next > end;
            AddLine(std::move(line), all + start);
            start = next;
        }
        return;
    }

    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = TEncoding::Utf8Bom;
        start = 3;
    }
    const qsizetype n = bytes.size();
    const char* p = bytes.constData();
    while (start < n) {
        bool high = false;
        const qsizetype end = LineEnd(p, start, n, high);
        qsizetype next = end;
        if (next < n && p[next] == '\r')
            ++next;
        if (end < n && p[end] == '\n')
            ++next;
        else if (next < n && next > end && p[next] == '\n')
            ++next;
        TLine line;
        // Each line decodes as UTF-8 when it is valid UTF-8, else as Windows-1252.
        line.kind = !high || QByteArrayView(p + start, end - start).isValidUtf8() ? TKind::Utf8 : TKind::Cp1252;
        line.ascii = !high;
        if (line.kind == TKind::Cp1252 && encoding == TEncoding::Utf8)
            encoding = TEncoding::Cp1252;
        line.pos = start;
        line.len = end - start;
        line.rawPos = start;
        line.rawLen = next - start;
        line.hasEol = next > end;
        AddLine(std::move(line), p + start);
        start = next;
    }
}

QString TIniFile::Data::Text(const TLine& line, qsizetype b, qsizetype n) const
{
    if (n == 0)
        return QStringLiteral("");   // empty, not null, as a value that is there but empty
    switch (line.kind) {
    case TKind::Utf8:
        if (line.ascii)
            return QString::fromLatin1(original.constData() + line.pos + b, n);
        return QString::fromUtf8(original.constData() + line.pos + b, n);
    case TKind::Cp1252:
        return DecodeCp1252(original.constData() + line.pos + b, n);
    case TKind::Utf16:
        return wide.mid(line.pos + b, n);
    case TKind::Own:
        break;
    }
    return line.own.mid(b, n);
}

QString TIniFile::Data::Value(const TLine& line) const
{
    if (line.valPos < 0)
        return QString();
    qsizetype b = line.valPos, n = line.valLen;
    switch (line.kind) {
    case TKind::Utf8:
    case TKind::Cp1252:
        Unquote(original.constData() + line.pos, b, n);
        break;
    case TKind::Utf16:
        Unquote(reinterpret_cast<const char16_t*>(wide.utf16()) + line.pos, b, n);
        break;
    case TKind::Own:
        Unquote(reinterpret_cast<const char16_t*>(line.own.utf16()), b, n);
        break;
    }
    return Text(line, b, n);
}

int TIniFile::Data::IntegerValue(const TLine& line, int def) const
{
    if (line.valPos < 0)
        return def;
    qsizetype b = line.valPos, n = line.valLen;
    switch (line.kind) {
    case TKind::Utf8:
    case TKind::Cp1252: {
        // Every byte that is no ASCII digit, sign or letter makes the value no number, whichever
        // way the line decodes.
        const char* p = original.constData() + line.pos;
        Unquote(p, b, n);
        return ParseIntegerUnits(p + b, n, def);
    }
    case TKind::Utf16: {
        const auto* p = reinterpret_cast<const char16_t*>(wide.utf16()) + line.pos;
        Unquote(p, b, n);
        return ParseIntegerUnits(p + b, n, def);
    }
    case TKind::Own:
        break;
    }
    const auto* p = reinterpret_cast<const char16_t*>(line.own.utf16());
    Unquote(p, b, n);
    return ParseIntegerUnits(p + b, n, def);
}

const TLine* TIniFile::Data::FindEntry(qsizetype section, QStringView key) const
{
    if (section < 0)
        return nullptr;
    const qsizetype ref = FindKey(section, key);
    if (ref == TNameTable::Missing)
        return nullptr;
    return ref >= 0 ? &lines[size_t(ref)] : &sections[size_t(section)].added[size_t(-ref - 1)];
}

QByteArray TIniFile::Data::Encode(const QString& text) const
{
    switch (encoding) {
    case TEncoding::Utf16Le: {
        QByteArray out;
        out.reserve(text.size() * 2);
        for (QChar c : text) {
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
        return out;
    }
    case TEncoding::Cp1252: {
        // A line is read as UTF-8 whenever its bytes are valid UTF-8, and as Windows-1252
        // otherwise. So a line goes out in Windows-1252 only when those bytes cannot pass for
        // UTF-8 (or are plain ASCII); else, as for a character that Windows-1252 lacks, it goes
        // out as UTF-8, which reads back as written.
        QByteArray out;
        if (EncodeCp1252(text, out) && (!QByteArrayView(out).isValidUtf8() || IsAscii(out)))
            return out;
        return text.toUtf8();
    }
    case TEncoding::Utf8:
    case TEncoding::Utf8Bom:
        break;
    }
    return text.toUtf8();
}

QByteArray TIniFile::Data::Serialize() const
{
    QByteArray out;
    out.reserve(original.size() + 64);
    if (encoding == TEncoding::Utf16Le)
        out.append("\xFF\xFE", 2);
    else if (encoding == TEncoding::Utf8Bom)
        out.append("\xEF\xBB\xBF", 3);
    const QByteArray crlf = Encode(QStringLiteral("\r\n"));
    const TLine* last = nullptr;
    const auto put = [&](const TLine& line) {
        if (line.rawPos < 0) {
            out.append(Encode(line.own));
            out.append(crlf);
        } else {
            out.append(original.constData() + line.rawPos, line.rawLen);
            if (!line.hasEol)   // only the old last line; anything may follow it now
                out.append(crlf);
        }
        last = &line;
    };
    for (const TSection& sec : sections) {
        if (sec.first < 0) {
            for (const TLine& line : sec.added)
                put(line);
            continue;
        }
        qsizetype i = sec.first;
        for (; i <= sec.insertAfter && i < sec.end; ++i)
            put(lines[size_t(i)]);
        for (const TLine& line : sec.added)
            put(line);
        for (; i < sec.end; ++i)
            put(lines[size_t(i)]);
    }
    // The old last line keeps its missing line break when nothing follows it.
    if (last && last->rawPos >= 0 && !last->hasEol)
        out.chop(crlf.size());
    return out;
}

TIniFile::TIniFile(const QString& fileName) : d(std::make_unique<Data>())
{
    d->fileName = fileName;
    d->sections.push_back(TSection{0, 0, -1, {}, {}});
    d->Load();
}

TIniFile::TIniFile(const QString& fileName, const QByteArray& contents) : d(std::make_unique<Data>())
{
    d->fileName = fileName;
    d->Parse(contents);
}

TIniFile::~TIniFile() = default;

QByteArray TIniFile::Contents() const { return d->Serialize(); }

TIniFile::TSectionRef TIniFile::FindSection(const QString& section, TSectionRef hint) const
{
    // A file read in order names the section after the last one found: no hashing then.
    if (hint.Index > 0 && size_t(hint.Index) < d->sections.size()) {
        const TSection& sec = d->sections[size_t(hint.Index)];
        if (!sec.duplicate && SameName(sec.name, NameOf(section)))
            return hint;
    }
    const qsizetype si = d->table.Find(-1, NameOf(section));
    return {si == TNameTable::Missing ? -1 : si};
}

QString TIniFile::ReadString(TSectionRef section, QStringView key, const QString& def) const
{
    const TLine* line = d->FindEntry(section.Index, key);
    return line ? d->Value(*line) : def;
}

int TIniFile::ReadInteger(TSectionRef section, QStringView key, int def) const
{
    const TLine* line = d->FindEntry(section.Index, key);
    return line ? d->IntegerValue(*line, def) : def;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return ReadString(FindSection(section), key, def);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    return ReadInteger(FindSection(section), key, def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section).Index >= 0; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return d->FindEntry(FindSection(section).Index, key) != nullptr;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString k = OneLine(key);
    const QString v = OneLine(value);
    qsizetype si = FindSection(section).Index;
    if (si < 0) {
        TSection sec;
        TLine header;
        header.own = QLatin1Char('[') + OneLine(section) + QLatin1Char(']');
        header.len = header.own.size();
        sec.added.push_back(std::move(header));
        d->names.push_back(section);
        sec.name = NameOf(d->names.back());
        d->sections.push_back(std::move(sec));
        si = qsizetype(d->sections.size() - 1);
        d->table.Insert(-1, d->sections.back().name, si);
    }
    TSection& sec = d->sections[size_t(si)];
    const qsizetype ref = d->FindKey(si, k);
    const auto setText = [](TLine& line, QString text) {
        const TShape shape = ShapeOf(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
        line.own = std::move(text);
        line.kind = TKind::Own;
        line.pos = 0;
        line.len = line.own.size();
        line.rawPos = -1;
        line.rawLen = 0;
        line.hasEol = true;
        line.keyPos = shape.what == TShape::Entry ? shape.nameB : -1;
        line.keyLen = shape.what == TShape::Entry ? shape.nameE - shape.nameB : 0;
        line.valPos = shape.what == TShape::Entry ? shape.valB : -1;
        line.valLen = shape.what == TShape::Entry ? shape.valE - shape.valB : 0;
    };
    if (ref != TNameTable::Missing) {
        TLine& line = *d->Line(si, ref);
        // The key as the file spells it, and the value as it stands (trimmed, quotes kept).
        QString fileKey, oldValue;
        const QString text = d->Text(line, 0, line.len);
        const TShape shape = ShapeOf(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
        if (shape.what == TShape::Entry) {
            fileKey = text.mid(shape.nameB, shape.nameE - shape.nameB);
            oldValue = text.mid(shape.valB, shape.valE - shape.valB);
        }
        if (oldValue == v)
            return;
        setText(line, fileKey + QLatin1Char('=') + v);
    } else {
        TLine line;
        setText(line, k + QLatin1Char('=') + v);
        sec.added.push_back(std::move(line));
        d->CountKey(si);
    }
    d->dirty = true;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::UpdateFile(QString* error)
{
    if (!d->dirty)
        return true;
    if (d->unreadable || !WriteFileAtomically(d->fileName, d->Serialize())) {
        if (error)
            *error = QStringLiteral("Unable to write to %1").arg(d->fileName);
        return false;
    }
    d->dirty = false;
    return true;
}

int TIniFile::ParseInteger(QStringView s, int def)
{
    return ParseIntegerUnits(reinterpret_cast<const char16_t*>(s.utf16()), s.size(), def);
}
