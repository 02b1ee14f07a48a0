// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lite/LiteJson.h"

#include <cstdint>

namespace {

// The code point at text[i], advancing i; -1 for a malformed sequence.
long NextCodePoint(std::string_view text, size_t& i)
{
    const auto at = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = at(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra;
    long cp;
    long least;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF only continue a sequence, so
    // they all end in the -1 branch.
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        cp = b & 0x1F;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        cp = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        cp = b & 0x07;
        least = 0x10000;
    } else {
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        // A sequence cut off by the end of the text is malformed. On every failure i stays at the
        // lead byte, because it moves only once the whole sequence has passed.
        if (i + size_t(k) >= text.size())
            return -1;
        const unsigned char c = at(i + size_t(k));
        if ((c & 0xC0) != 0x80)
            return -1;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // The lead byte alone does not settle the range: E0 80 80 gives 0, below least, so overlong;
    // ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000, past the end.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    i += size_t(extra) + 1;
    return cp;
}

// Does no checking of its own: the caller must rule out surrogates and values past 0x10FFFF, as
// String does. 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// A JSON string literal of UTF-8 text, written as the running window's JSON writer writes it.
void AppendString(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// A reader of JSON text, enough for a flat object of strings and literals; nested values are
// read over.
struct TJsonReader {
    // Only a view: the text must outlive the reader. The methods share Pos, which never passes the
    // end.
    std::string_view Text;
    size_t Pos = 0;

    void SkipBlanks()
    {
        while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t' || Text[Pos] == '\n' || Text[Pos] == '\r'))
            ++Pos;
    }
    // On a mismatch only blanks have been consumed, so the caller may go on to try something else
    // at the same place.
    bool Take(char c)
    {
        SkipBlanks();
        if (Pos < Text.size() && Text[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }
    // Reads exactly four digits and skips no blanks, as an escape allows none. On false, *v may be
    // unset or half built.
    bool Hex4(unsigned long* v)
    {
        if (Pos + 4 > Text.size())
            return false;
        *v = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = HexDigit(Text[Pos++]);
            if (d < 0)
                return false;
            *v = (*v << 4) | unsigned(d);
        }
        return true;
    }
    // Blanks are skipped before the opening quote only; inside, they are text. On false, *out may
    // hold the part read so far.
    bool String(std::string* out)
    {
        if (!Take('"'))
            return false;
        out->clear();
        while (Pos < Text.size()) {
            const char c = Text[Pos];
            if (c == '"') {
                ++Pos;
                return true;
            }
            // JSON allows control characters in a string only as escapes.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                const size_t start = Pos;
                // Going by whole code points refuses malformed UTF-8 and steps Pos over the
                // sequence, so *out is always well-formed.
                if (NextCodePoint(Text, Pos) < 0)
                    return false;
                out->append(Text.substr(start, Pos - start));
                continue;
            }
            // A backslash as the very last byte has nothing to escape.
            if (++Pos >= Text.size())
                return false;
            const char e = Text[Pos++];
            switch (e) {
            case '"': *out += '"'; break;
            case '\\': *out += '\\'; break;
            case '/': *out += '/'; break;
            case 'b': *out += '\b'; break;
            case 'f': *out += '\f'; break;
            case 'n': *out += '\n'; break;
            case 'r': *out += '\r'; break;
            case 't': *out += '\t'; break;
            case 'u': {
                unsigned long cp;
                if (!Hex4(&cp))
                    return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned long low;
                    if (Pos + 2 > Text.size() || Text[Pos] != '\\' || Text[Pos + 1] != 'u')
                        return false;   // a lone half: not text this reader can give on
                    Pos += 2;
                    if (!Hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return false;
                }
                AppendUtf8(*out, cp);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }
    // Does not look at what follows the word: "truex" matches here, and the x is refused by the
    // caller's next Take.
    bool Literal(std::string_view word)
    {
        SkipBlanks();
        if (Text.substr(Pos, word.size()) != word)
            return false;
        Pos += word.size();
        return true;
    }
    // Checks the form and steps over it; the value itself is dropped, since no caller needs it.
    bool Number()
    {
        SkipBlanks();
        const size_t start = Pos;
        if (Pos < Text.size() && Text[Pos] == '-')
            ++Pos;
        const size_t digits = Pos;
        while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9')
            ++Pos;
        // Refuses a lone "-" and leading zeros: "0" and "-0.5" pass, "007" does not.
        if (Pos == digits || (Text[digits] == '0' && Pos - digits > 1))
            return false;
        if (Pos < Text.size() && Text[Pos] == '.') {
            const size_t f = ++Pos;
            while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9')
                ++Pos;
            if (Pos == f)
                return false;
        }
        if (Pos < Text.size() && (Text[Pos] == 'e' || Text[Pos] == 'E')) {
            ++Pos;
            if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-'))
                ++Pos;
            const size_t x = Pos;
            while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9')
                ++Pos;
            if (Pos == x)
                return false;
        }
        return Pos > start;
    }
    // Any value; depth bounds nesting.
    bool Value(int depth, std::string* text, int* truth)
    {
        *truth = -1;
        SkipBlanks();
        // Value calls itself for nested arrays and objects, so without this limit a long run of
        // "[" could exhaust the stack.
        if (Pos >= Text.size() || depth > 64)
            return false;
        const char c = Text[Pos];
        // *truth stays -1 for a string, so "ok":"true" in quotes does not count as true.
        if (c == '"')
            return String(text);
        if (c == '{') {
            ++Pos;
            if (Take('}'))
                return true;
            do {
                std::string key, inner;
                int t;
                // The inner results are thrown away; parsing them only finds where the nested
                // value ends. After a comma another key is required, so a trailing comma is
                // refused.
                if (!String(&key) || !Take(':') || !Value(depth + 1, &inner, &t))
                    return false;
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            ++Pos;
            if (Take(']'))
                return true;
            do {
                std::string inner;
                int t;
                if (!Value(depth + 1, &inner, &t))
                    return false;
            } while (Take(','));
            return Take(']');
        }
        if (Literal("true")) {
            *truth = 1;
            return true;
        }
        if (Literal("false")) {
            *truth = 0;
            return true;
        }
        if (Literal("null"))
            return true;
        // Comes last: whatever is none of the kinds above must be a number or is refused.
        return Number();
    }
};

}  // namespace

bool IsUtf8(std::string_view text)
{
    // An empty text passes.
    for (size_t i = 0; i < text.size();)
        if (NextCodePoint(text, i) < 0)
            return false;
    return true;
}

std::string HandOverLine(const tyLiteRequest* open)
{
    // The keys in the order the window's JSON writer keeps them (sorted).
    if (!open)
        return "{\"command\":\"show\"}\n";
    std::string line = "{\"command\":\"open\",\"link\":";
    line += open->FromLink ? "true" : "false";
    line += ",\"profile\":";
    // Line breaks in a name are escaped here, so the only raw one is at the end and the request
    // stays a single line.
    AppendString(line, open->Profile);
    line += ",\"system\":";
    AppendString(line, open->System);
    line += ",\"tool\":";
    AppendString(line, open->Tool);
    line += "}\n";
    return line;
}

bool ReadHandOverAnswer(std::string_view text, bool* ok, std::string* error)
{
    TJsonReader r{text};
    *ok = false;
    error->clear();
    if (!r.Take('{'))
        return false;
    // Of keys given twice, the last counts.
    if (!r.Take('}')) {
        do {
            // Fresh in each round, so a number or an object cannot inherit the text of the key
            // before it.
            std::string key, value;
            int truth;
            if (!r.String(&key) || !r.Take(':') || !r.Value(0, &value, &truth))
                return false;
            // A value that is no string reads as an empty text.
            if (key == "ok")
                *ok = truth == 1;
            else if (key == "error")
                *error = value;
        } while (r.Take(','));
        // Pairs read before a failure have already been stored: *ok may be true although the
        // result is false, so check the result first.
        if (!r.Take('}'))
            return false;
    }
    r.SkipBlanks();
    // Blanks may follow the object; anything else makes the answer invalid.
    return r.Pos == text.size();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
