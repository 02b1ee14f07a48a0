// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lite/LiteProfile.h"

#include "platform/lite/LiteAscii.h"
#include "platform/lite/LiteIniText.h"
#include "platform/lite/LiteJson.h"

#include <algorithm>

namespace {

using IniText::tyIniSize;

bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

bool HasHighByte(std::string_view s) { return std::any_of(s.begin(), s.end(), IsHigh); }

// The keys of a system's section that the list shows; NbChild is a main system's only.
enum tyKey { KeySystemType, KeyApplicationType, KeySid, KeyHostName, KeySystemNr, KeyNbChild, KeyCount };
constexpr std::string_view KeyNames[KeyCount] = {"SystemType", "ApplicationType", "SID", "HostName", "SystemNr", "NbChild"};

struct tySystemFields {
    std::string Text[KeySystemNr];   // SystemType, ApplicationType, SID, HostName
    std::int32_t SystemNr = 0;
    std::int32_t NbChild = 0;
    bool Set[KeyCount] = {};
};

// Which system's section a header names, as the profile reader names them ("System3",
// "System3.Sub10"; any case): system 1..MaxSystem, child 0 for the main system or 1..MaxChild.
// False for any other section.
bool SystemSection(std::string_view name, int* system, int* child)
{
    constexpr std::string_view prefix = "system", sub = ".sub";
    if (name.size() < prefix.size() + 1 || !SameAsciiNoCase(name.substr(0, prefix.size()), prefix))
        return false;
    name.remove_prefix(prefix.size());
    if (name[0] < '1' || name[0] > '0' + MaxSystem)
        return false;
    *system = name[0] - '0';
    name.remove_prefix(1);
    *child = 0;
    if (name.empty())
        return true;
    if (name.size() <= sub.size() || !SameAsciiNoCase(name.substr(0, sub.size()), sub))
        return false;
    name.remove_prefix(sub.size());
    // Written without leading zeros: "1" to "9", "10".
    for (int c = 1; c <= MaxChild; ++c) {
        if (name == std::to_string(c)) {
            *child = c;
            return true;
        }
    }
    return false;
}

// Whether the bytes hold a "[DODE]" line, as the Qt code looks for it (trimmed, any case).
bool HasProfileSection(std::string_view bytes)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t from = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\n', from);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(from, end - from);
        while (!line.empty() && space(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && space(line.back()))
            line.remove_suffix(1);
        if (SameAsciiNoCase(line, "[DODE]"))
            return true;
        from = end + 1;
    }
    return false;
}

// The role as the Qt code trims it; false when it might end in white space beyond ASCII.
bool TrimmedRole(std::string_view role, std::string* out)
{
    role = TrimBlanks(role);
    if (!role.empty() && (IsHigh(role.front()) || IsHigh(role.back())))
        return false;
    *out = role;
    return true;
}

std::string_view ApplicationName(const std::string& id)
{
    for (const tyApplicationType& a : ApplicationTypes)
        if (a.ID == id)
            return a.Name;
    return id;
}

void AppendLine(std::string* text, std::string_view name, std::string_view role, const tySystemFields& sys)
{
    const std::string_view columns[] = {name, role, sys.Text[KeySid], ApplicationName(sys.Text[KeyApplicationType]),
                                        sys.Text[KeyHostName]};
    for (const std::string_view c : columns) {
        text->append(c);
        text->push_back('\t');
    }
    text->append(SystemNrText(sys.SystemNr));
    text->push_back('\n');
}

// The length of a UTF-8 text in UTF-16 units.
size_t Utf16Length(std::string_view s)
{
    size_t n = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        n += (b & 0xC0) == 0x80 ? 0 : b >= 0xF0 ? 2 : 1;
    }
    return n;
}

}  // namespace

std::string SystemNrText(std::int32_t systemNr)
{
    std::string s = std::to_string(systemNr);
    if (s.size() < 2)
        s.insert(0, 2 - s.size(), '0');
    return s;
}

std::string EngineName(std::string_view mainSid, int n)
{
    std::string s(mainSid);
    s += EngineSeparator;
    s += std::to_string(n);
    return s;
}

std::string EngineRole(std::string_view mainRole, int n)
{
    std::string s(mainRole);
    if (!s.empty())
        s += ' ';
    s += EngineWord;
    s += std::to_string(n);
    return s;
}

tyNameMatch MatchProfileName(std::string_view listed, std::string_view typed)
{
    if (!HasHighByte(listed) && !HasHighByte(typed))
        return SameAsciiNoCase(listed, typed) ? tyNameMatch::Same : tyNameMatch::Other;
    if (listed == typed)
        return tyNameMatch::Same;
    // Case folding maps one unit to one: texts of different lengths never compare equal.
    if (Utf16Length(listed) != Utf16Length(typed))
        return tyNameMatch::Other;
    return tyNameMatch::NotSure;
}

bool LiteSystemsText(std::string_view bytes, std::string* text)
{
    // UTF-16 text, files the reader would not read whole, control bytes: left to the Qt code, which
    // reads them or names what is wrong with them.
    if (bytes.size() > size_t(MaxProfileBytes) || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return false;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    const size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (!IsUtf8(bytes.substr(start)) || !HasProfileSection(bytes))
        return false;

    // As the profile reader reads them: the first of duplicate sections and keys counts; a
    // section or key name that is not ASCII is one it leaves to the INI reader.
    tySystemFields systems[MaxSystem][MaxChild + 1];
    bool seen[MaxSystem][MaxChild + 1] = {};
    tySystemFields* current = nullptr;
    bool inMain = false;
    const char* const p = bytes.data();
    const tyIniSize n = tyIniSize(bytes.size());
    tyIniSize pos = tyIniSize(start);
    while (pos < n) {
        bool high = false;
        const tyIniSize end = IniText::LineEnd(p, pos, n, high);
        const char* const line = p + pos;
        const tyIniSize len = end - pos;
        pos = end + (end + 1 < n && p[end] == '\r' && p[end + 1] == '\n' ? 2 : 1);
        if (len == 0)
            continue;
        const IniText::TShape shape = IniText::ShapeOfBytes(line, len);
        if (shape.what == IniText::TShape::Other)
            continue;
        const std::string_view name(line + shape.nameB, size_t(shape.nameE - shape.nameB));
        if (shape.what == IniText::TShape::Header) {
            if (high && HasHighByte(name))
                return false;
            int s = 0, c = 0;
            current = nullptr;
            if (SystemSection(name, &s, &c) && !seen[s - 1][c]) {
                seen[s - 1][c] = true;
                current = &systems[s - 1][c];
                inMain = c == 0;
            }
            continue;
        }
        if (!current)
            continue;
        if (high && HasHighByte(name))
            return false;
        int key = 0;
        while (key < KeyCount && !SameAsciiNoCase(name, KeyNames[key]))
            ++key;
        if (key == KeyCount || (key == KeyNbChild && !inMain) || current->Set[key])
            continue;
        current->Set[key] = true;
        tyIniSize vb = shape.valB, vn = shape.valE - shape.valB;
        IniText::Unquote(line, vb, vn);
        if (key < KeySystemNr) {
            // The Qt code's UTF-8 decoding drops a byte-order mark at the start of a value.
            current->Text[key].assign(line + vb, size_t(vn));
            if (current->Text[key].starts_with("\xEF\xBB\xBF"))
                return false;
        }
        else if (key == KeySystemNr)
            current->SystemNr = IniText::ParseIntegerUnits(line + vb, vn, 0);
        else
            current->NbChild = std::clamp(IniText::ParseIntegerUnits(line + vb, vn, 0), 0, MaxChild);
    }

    text->clear();
    for (int m = 0; m < MaxSystem; ++m) {
        const tySystemFields& sys = systems[m][0];
        const std::string& sid = sys.Text[KeySid];
        if (sid.empty())
            continue;
        std::string role;
        if (!TrimmedRole(sys.Text[KeySystemType], &role))
            return false;
        AppendLine(text, sid, role, sys);
        const int children = std::clamp(int(sys.NbChild), 0, MaxShownChild);
        for (int c = 1; c <= children; ++c)
            AppendLine(text, EngineName(sid, c), EngineRole(role, c), systems[m][c]);
    }
    return true;
}
