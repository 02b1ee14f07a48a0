// SPDX-License-Identifier: GPL-3.0-or-later
// The text rules of INI files in plain C++: what a line is (header, entry, anything else), where
// lines end, how a value is unquoted and read as a number. The INI reader (platform/IniText.h,
// platform/IniFile) and the profile readers, the small start's among them, go by these.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace IniText {

// The sizes and places of the Qt code's texts (qsizetype).
using tyIniSize = long long;

// What a line is: a "[name]" header, a "key=value" entry, or anything else; the places are
// offsets within the line's text.
struct TShape {
    enum { Other, Header, Entry } what = Other;
    tyIniSize nameB = 0, nameE = 0, valB = 0, valE = 0;
};

template <class C>
inline bool IsBlankUnit(C c) { return c == C(' ') || c == C('\t'); }

template <class C>
inline void Trim(const C* p, tyIniSize& b, tyIniSize& e)
{
    while (b < e && IsBlankUnit(p[b]))
        ++b;
    while (e > b && IsBlankUnit(p[e - 1]))
        --e;
}

// The INI rules, on the text's units: blanks and tabs are trimmed; "[" starts a header, which
// ends at the first "]"; ";" starts a comment; a key ends at the first "=".
template <class C>
inline TShape ShapeOf(const C* p, tyIniSize n)
{
    TShape r;
    tyIniSize b = 0, e = n;
    Trim(p, b, e);
    if (b == e || p[b] == C(';'))
        return r;
    if (p[b] == C('[')) {
        tyIniSize close = b + 1;
        while (close < e && p[close] != C(']'))
            ++close;
        if (close == e)
            return r;
        r.what = TShape::Header;
        r.nameB = b + 1;
        r.nameE = close;
        Trim(p, r.nameB, r.nameE);
        return r;
    }
    tyIniSize eq = b;
    while (eq < e && p[eq] != C('='))
        ++eq;
    if (eq == e)
        return r;
    r.what = TShape::Entry;
    r.nameB = b;
    r.nameE = eq;
    Trim(p, r.nameB, r.nameE);
    r.valB = eq + 1;
    r.valE = e;
    Trim(p, r.valB, r.valE);
    return r;
}

// Where the first byte c in [b, e) lies, e when none; eight bytes at a time.
inline tyIniSize FindByte(const char* p, tyIniSize b, tyIniSize e, char c)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        const std::uint64_t pattern = ones * static_cast<unsigned char>(c);
        for (; b + 8 <= e; b += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + b, 8);
            const std::uint64_t x = w ^ pattern;
            const std::uint64_t zero = (x - ones) & ~x & highs;   // the lowest flag is the first c
            if (zero != 0)
                return b + std::countr_zero(zero) / 8;
        }
    }
    for (; b < e; ++b)
        if (p[b] == c)
            return b;
    return e;
}

// ShapeOf for a line of bytes (the same rules), quicker: for readers that go over many lines.
inline TShape ShapeOfBytes(const char* p, tyIniSize n)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    TShape r;
    tyIniSize b = 0;
    while (b < n && blank(p[b]))
        ++b;
    if (b == n || p[b] == ';')
        return r;
    tyIniSize e = n;
    while (blank(p[e - 1]))
        --e;
    if (p[b] == '[') {
        const tyIniSize close = FindByte(p, b + 1, e, ']');
        if (close == e)
            return r;
        r.what = TShape::Header;
        r.nameB = b + 1;
        r.nameE = close;
        while (r.nameB < r.nameE && blank(p[r.nameB]))
            ++r.nameB;
    } else {
        const tyIniSize eq = FindByte(p, b, e, '=');
        if (eq == e)
            return r;
        r.what = TShape::Entry;
        r.nameB = b;   // not blank
        r.nameE = eq;
        r.valB = eq + 1;
        r.valE = e;
        while (r.valB < e && blank(p[r.valB]))
            ++r.valB;
    }
    while (r.nameE > r.nameB && blank(p[r.nameE - 1]))
        --r.nameE;
    return r;
}

// Where the next '\r' or '\n' at or after from lies (n when none), and whether a byte of 0x80 or
// more comes before it. Eight bytes at a time while none of them is below 0x0E.
inline tyIniSize LineEnd(const char* p, tyIniSize from, tyIniSize n, bool& high)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    std::uint64_t seen = 0;
    tyIniSize i = from;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        const std::uint64_t low = (w - ones * 0x0E) & ~w & highs;
        if (low != 0) {
            // The lowest flagged byte is the first below 0x0E (on a little-endian machine);
            // the bytes before it are looked at here, the rest one by one.
            if constexpr (std::endian::native == std::endian::little) {
                const int skip = std::countr_zero(low) / 8;
                if (skip > 0) {
                    seen |= w & (~std::uint64_t(0) >> (64 - 8 * skip));
                    i += skip;
                }
            }
            break;
        }
        seen |= w;
    }
    high = (seen & highs) != 0;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '\r' || c == '\n')
            return i;
        high |= static_cast<unsigned char>(c) >= 0x80;
    }
    return n;
}

// The value as read: one outer pair of matching quotes removed.
template <class C>
void Unquote(const C* p, tyIniSize& b, tyIniSize& n)
{
    if (n >= 2 && p[b] == p[b + n - 1] && (p[b] == C('"') || p[b] == C('\''))) {
        ++b;
        n -= 2;
    }
}

template <class C>
int ParseIntegerUnits(const C* s, tyIniSize n, int def)
{
    tyIniSize i = 0;
    bool negative = false;
    if (i < n && (s[i] == C('+') || s[i] == C('-'))) {
        negative = s[i] == C('-');
        ++i;
    }
    int base = 10;
    if (n - i >= 2 && s[i] == C('0') && (s[i + 1] == C('x') || s[i + 1] == C('X'))) {
        base = 16;
        i += 2;
    } else if (i < n && s[i] == C('$')) {
        base = 16;
        ++i;
    }
    if (i == n)
        return def;
    // Decimal must fit in 32 signed bits; hexadecimal may use all 32 bits ("$FFFFFFFF" is -1).
    const long long limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    long long v = 0;
    for (; i < n; ++i) {
        int digit;
        const auto u = static_cast<std::make_unsigned_t<C>>(s[i]);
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
    const auto bits = static_cast<std::uint32_t>(v);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

} // namespace IniText
