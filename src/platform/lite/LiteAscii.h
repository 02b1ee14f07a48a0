// SPDX-License-Identifier: GPL-3.0-or-later
// ASCII text rules of the plain readers: case folded for ASCII letters only, blanks as the INI
// rules trim them (platform/lite/LiteIniText.h). What needs more than ASCII the plain code leaves
// to the Qt code.
#pragma once

#include <algorithm>
#include <string_view>

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline bool StartsAsciiNoCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size()
        && std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

inline bool SameAsciiNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsAsciiNoCase(a, b); }

inline bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Without the blanks and tabs at either end.
inline std::string_view TrimBlanks(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}
