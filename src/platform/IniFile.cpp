// SPDX-License-Identifier: GPL-3.0-or-later
// The file is held as its lines, grouped by section. A line that is never written keeps its
// original bytes (terminator included), so comments, junk and foreign encodings survive a save.
// Sections and keys are found through hashes, so a file of thousands of sections stays fast.
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <QFileInfo>

#include <unordered_map>
#include <vector>

namespace {

enum class TEncoding { Utf8, Utf8Bom, Cp1252, Utf16Le };

QString DecodeCp1252(const char* p, qsizetype n)
{
    QString s(n, Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        out[i] = Cp1252Char(b);
    }
    return s;
}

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

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Trims blanks and tabs only, as the INI rules ask.
QStringView TrimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s.at(b)))
        ++b;
    while (e > b && IsBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// Names match without regard to case. Lookups hash and compare folded characters on the fly,
// so finding a key allocates nothing; a key is (section number, name), a section is (-1, name).
char16_t FoldUnit(char16_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    const char32_t f = QChar::toCaseFolded(char32_t(c));
    return f <= 0xFFFF ? char16_t(f) : c;
}

struct TNameView {
    qsizetype owner;
    QStringView name;
};

struct TName {
    qsizetype owner;
    QString name;
    operator TNameView() const { return {owner, name}; }
};

struct TNameHash {
    using is_transparent = void;
    size_t operator()(const TNameView& k) const
    {
        size_t h = 1469598103934665603ull ^ size_t(k.owner);
        for (QChar c : k.name)
            h = (h ^ FoldUnit(c.unicode())) * 1099511628211ull;
        return h;
    }
};

struct TNameEq {
    using is_transparent = void;
    bool operator()(const TNameView& a, const TNameView& b) const
    {
        if (a.owner != b.owner || a.name.size() != b.name.size())
            return false;
        for (qsizetype i = 0; i < a.name.size(); ++i)
            if (FoldUnit(a.name[i].unicode()) != FoldUnit(b.name[i].unicode()))
                return false;
        return true;
    }
};

// Maps a name to the first section of that name, or a key to its first line in its section.
using TNameIndex = std::unordered_map<TName, qsizetype, TNameHash, TNameEq>;

struct TLine {
    QString text;             // decoded, without its terminator
    qsizetype rawPos = -1;    // its original bytes (terminator included) in the loaded file;
    qsizetype rawLen = 0;     // rawPos -1 for a line we wrote
    bool hasEol = true;
};

struct TSection {
    std::vector<TLine> lines;   // header first (none for the lines before the first section)
    qsizetype lastEntry = 0;    // index of the last key line, or of the header
};

// Key name and raw (trimmed, quotes kept) value of a "key=value" line; false for other lines.
bool SplitEntry(const QString& text, QStringView& key, QStringView& value)
{
    const QStringView t = TrimBlanks(text);
    if (t.isEmpty() || t.front() == QLatin1Char(';') || t.front() == QLatin1Char('['))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = TrimBlanks(t.left(eq));
    value = TrimBlanks(t.mid(eq + 1));
    return true;
}

// The value of a key line as read: trimmed, one outer pair of matching quotes removed.
QStringView Unquoted(const QString& text)
{
    QStringView k, v;
    SplitEntry(text, k, v);
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

// Section name of a "[name]" line; false for other lines.
bool SplitHeader(const QString& text, QStringView& name)
{
    const QStringView t = TrimBlanks(text);
    if (t.isEmpty() || t.front() != QLatin1Char('['))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    name = TrimBlanks(t.mid(1, close - 1));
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

} // namespace

struct TIniFile::Data {
    QString fileName;
    TEncoding encoding = TEncoding::Utf8;
    QByteArray original;              // the bytes as loaded
    std::vector<TSection> sections;   // [0] holds the lines before the first section
    TNameIndex index;                 // (-1, section name) -> first section of that name
    TNameIndex keys;                  // (section, key name) -> its first line in that section
    bool dirty = false;
    bool unreadable = false;          // exists but could not be read: never overwrite it

    void Load();
    void Parse(QByteArray bytes);
    void AddLine(TLine line);
    const TLine* FindEntry(const QString& section, const QString& key) const;
    QByteArray Encode(const QString& text) const;
    QByteArray Serialize() const;
};

void TIniFile::Data::AddLine(TLine line)
{
    QStringView name, key, value;
    if (SplitHeader(line.text, name)) {
        sections.emplace_back();
        index.try_emplace(TName{-1, name.toString()}, qsizetype(sections.size() - 1));   // the first stays
        sections.back().lines.push_back(std::move(line));
        return;
    }
    TSection& sec = sections.back();
    if (sections.size() > 1 && SplitEntry(line.text, key, value)) {
        sec.lastEntry = qsizetype(sec.lines.size());
        keys.try_emplace(TName{qsizetype(sections.size() - 1), key.toString()}, sec.lastEntry);   // the first stays
    }
    sec.lines.push_back(std::move(line));
}

void TIniFile::Data::Load()
{
    sections.clear();
    index.clear();
    sections.emplace_back();
    QFile f(fileName);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        unreadable = true;
        return;
    }
    Parse(f.readAll());
}

void TIniFile::Data::Parse(QByteArray data)
{
    original = std::move(data);
    const QByteArray& bytes = original;

    if (bytes.startsWith("\xFF\xFE")) {
        encoding = TEncoding::Utf16Le;
        // A dangling last byte is half a character: it is dropped.
        const qsizetype units = (bytes.size() - 2) / 2;
        QString all(units, Qt::Uninitialized);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < units; ++i)
            all[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
        qsizetype start = 0;
        while (start < units) {
            qsizetype end = start;
            while (end < units && all.at(end) != QLatin1Char('\r') && all.at(end) != QLatin1Char('\n'))
                ++end;
            qsizetype next = end;
            if (next < units && all.at(next) == QLatin1Char('\r'))
                ++next;
            if (end < units && all.at(end) == QLatin1Char('\n'))
                ++next;
            else if (next < units && next > end && all.at(next) == QLatin1Char('\n'))
                ++next;
            TLine line{all.mid(start, end - start), 2 + 2 * start, 2 * (next - start), next > end};
            AddLine(std::move(line));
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
        qsizetype end = start;
        while (end < n && p[end] != '\r' && p[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < n && p[next] == '\r')
            ++next;
        if (end < n && p[end] == '\n')
            ++next;
        else if (next < n && next > end && p[next] == '\n')
            ++next;
        const QByteArrayView content(p + start, end - start);
        TLine line;
        // Each line decodes as UTF-8 when it is valid UTF-8, else as Windows-1252.
        if (content.isValidUtf8()) {
            line.text = QString::fromUtf8(content);
        } else {
            line.text = DecodeCp1252(content.data(), content.size());
            if (encoding == TEncoding::Utf8)
                encoding = TEncoding::Cp1252;
        }
        line.rawPos = start;
        line.rawLen = next - start;
        line.hasEol = next > end;
        AddLine(std::move(line));
        start = next;
    }
}

const TLine* TIniFile::Data::FindEntry(const QString& section, const QString& key) const
{
    const auto si = index.find(TNameView{-1, section});
    if (si == index.end())
        return nullptr;
    const auto it = keys.find(TNameView{si->second, key});
    return it == keys.end() ? nullptr : &sections[size_t(si->second)].lines[size_t(it->second)];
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
    if (encoding == TEncoding::Utf16Le)
        out.append("\xFF\xFE", 2);
    else if (encoding == TEncoding::Utf8Bom)
        out.append("\xEF\xBB\xBF", 3);
    const QByteArray crlf = Encode(QStringLiteral("\r\n"));
    for (const TSection& sec : sections)
        for (const TLine& line : sec.lines) {
            if (line.rawPos < 0) {
                out.append(Encode(line.text));
                out.append(crlf);
            } else {
                out.append(original.constData() + line.rawPos, line.rawLen);
                if (!line.hasEol)   // only the old last line; anything may follow it now
                    out.append(crlf);
            }
        }
    // The old last line keeps its missing line break when nothing follows it.
    if (!sections.empty()) {
        const TSection& lastSec = sections.back();
        if (!lastSec.lines.empty()) {
            const TLine& last = lastSec.lines.back();
            if (last.rawPos >= 0 && !last.hasEol)
                out.chop(crlf.size());
        }
    }
    return out;
}

TIniFile::TIniFile(const QString& fileName) : d(std::make_unique<Data>())
{
    d->fileName = fileName;
    d->Load();
}

TIniFile::TIniFile(const QString& fileName, const QByteArray& contents) : d(std::make_unique<Data>())
{
    d->fileName = fileName;
    d->sections.emplace_back();
    d->Parse(contents);
}

TIniFile::~TIniFile() = default;

QByteArray TIniFile::Contents() const { return d->Serialize(); }


QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TLine* line = d->FindEntry(section, key);
    return line ? Unquoted(line->text).toString() : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const TLine* line = d->FindEntry(section, key);
    return line ? ParseInteger(Unquoted(line->text), def) : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return d->index.find(TNameView{-1, section}) != d->index.end();
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString k = OneLine(key);
    const QString v = OneLine(value);
    const auto it = d->index.find(TNameView{-1, section});
    qsizetype si;
    if (it == d->index.end()) {
        TSection sec;
        sec.lines.push_back(TLine{QLatin1Char('[') + OneLine(section) + QLatin1Char(']'), -1, 0, true});
        d->sections.push_back(std::move(sec));
        si = qsizetype(d->sections.size() - 1);
        d->index.try_emplace(TName{-1, section}, si);
    } else {
        si = it->second;
    }
    TSection& sec = d->sections[size_t(si)];
    const auto kit = d->keys.find(TNameView{si, k});
    if (kit != d->keys.end()) {
        TLine& line = sec.lines[size_t(kit->second)];
        QStringView fileKey, oldValue;
        SplitEntry(line.text, fileKey, oldValue);
        if (oldValue == v)
            return;
        line.text = fileKey.toString() + QLatin1Char('=') + v;
        line.rawPos = -1;
        line.hasEol = true;
    } else {
        // Only non-entry lines follow lastEntry, so no index in keys moves.
        const qsizetype at = sec.lastEntry + 1;
        sec.lines.insert(sec.lines.begin() + at, TLine{k + QLatin1Char('=') + v, -1, 0, true});
        sec.lastEntry = at;
        d->keys.try_emplace(TName{si, k}, at);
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
    bool negative = false;
    if (!s.isEmpty() && (s.front() == QLatin1Char('+') || s.front() == QLatin1Char('-'))) {
        negative = s.front() == QLatin1Char('-');
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    } else if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s = s.mid(1);
    }
    if (s.isEmpty())
        return def;
    // Decimal must fit in 32 signed bits; hexadecimal may use all 32 bits ("$FFFFFFFF" is -1).
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    qint64 v = 0;
    for (QChar c : s) {
        int digit;
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return def;
        v = v * base + digit;
        if (v > limit)
            return def;
    }
    const auto bits = static_cast<quint32>(v);
    const auto value = static_cast<qint32>(negative ? 0u - bits : bits);
    return value;
}
