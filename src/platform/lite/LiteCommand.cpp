// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lite/LiteCommand.h"

#include "platform/lite/LiteAscii.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether a code point is white space as the Qt code trims it: the separators of Unicode
// (blanks, line and paragraph separators), tab to carriage return, and U+0085.
bool IsSpaceCodePoint(unsigned long cp)
{
    // The range ends at U+200A, so a zero width space (U+200B) is not white space here.
    return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A)
        || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Not blank once trimmed: UTF-8 text with a code point that is no white space.
bool NotBlank(std::string_view text)
{
    // Expects valid UTF-8, which both callers check first, since the lead byte alone sets the
    // length. The bytes E2 80 89 have length 3 and build 0x2, 0x80, then 0x2009, a white space, so
    // the search goes on.
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        unsigned long cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < length && i + size_t(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        if (!IsSpaceCodePoint(cp))
            return true;
        i += size_t(length);
    }
    return false;
}


// A name as an argument gives it: UTF-8, no option, not blank. (Text that is UTF-8 is read
// alike by both.)
bool PlainName(std::string_view arg, std::string* name)
{
    // The order matters: front() needs a character, and NotBlank needs valid UTF-8. The name is
    // written only when all tests pass.
    if (arg.empty() || arg.front() == '-' || !IsUtf8(arg) || !NotBlank(arg))
        return false;
    *name = arg;
    return true;
}

bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
        || c == '~';
}

bool DecodeValue(std::string_view encoded, std::string* value)
{
    value->clear();
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (IsUnreserved(c)) {
            *value += c;
            continue;
        }
        // An escape needs two hex digits after the "%", so "%4" at the end is refused. So is a
        // bare "+", which is not read as a blank.
        if (c != '%' || i + 2 >= encoded.size() || HexDigit(encoded[i + 1]) < 0 || HexDigit(encoded[i + 2]) < 0)
            return false;
        *value += char(HexDigit(encoded[i + 1]) * 16 + HexDigit(encoded[i + 2]));
        i += 2;
    }
    // Checked on the whole decoded value, because one character can span several escapes: "%C3%A9"
    // is the two bytes of a single letter. On failure the value may hold a partial text.
    return IsUtf8(*value) && value->find('\0') == std::string::npos && NotBlank(*value);
}

}  // namespace

bool ReadLiteLink(std::string_view link, tyLiteRequest* request)
{
    if (!StartsAsciiNoCase(link, "torvalk:"))
        return false;
    // 8 is the length of "torvalk:"; the slashes, if there are any, stay in the action.
    std::string_view rest = link.substr(8);
    const size_t question = rest.find('?');
    if (question == std::string_view::npos)
        return false;
    const std::string_view action = rest.substr(0, question);
    if (!SameAsciiNoCase(action, "//open") && !SameAsciiNoCase(action, "//open/") && !SameAsciiNoCase(action, "open")
        && !SameAsciiNoCase(action, "open/"))
        return false;
    std::string_view query = rest.substr(question + 1);
    // Filled apart and copied at the end, so a refused link leaves the caller's request as it was.
    tyLiteRequest r;
    r.FromLink = true;
    // The index f stands for the same parameter in fields, names and seen, so the three must keep
    // the same order and size.
    std::string* fields[] = {&r.Profile, &r.System, &r.Tool};
    const std::string_view names[] = {"profile", "sid", "tool"};
    bool seen[3] = {};
    for (;;) {
        const size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        const size_t eq = item.find('=');
        // This also refuses a query that is empty or ends in "&", since the last item then has no
        // "=".
        if (eq == std::string_view::npos)
            return false;
        const std::string_view key = item.substr(0, eq);
        int f = 0;
        // Parameter names must match in case, unlike the scheme and the action.
        while (f < 3 && key != names[f])
            ++f;
        // f == 3 is tested first, as it would be past the end of the arrays. A second "=" in an
        // item lands in the value and is refused there.
        if (f == 3 || seen[f] || !DecodeValue(item.substr(eq + 1), fields[f]))
            return false;
        seen[f] = true;
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    // They may come in any order, but none may be left out.
    if (!seen[0] || !seen[1] || !seen[2])
        return false;
    *request = r;
    return true;
}

tyLiteCommand ReadLiteCommand(int argc, const char* const* argv)
{
    tyLiteCommand cmd;
    // Covers an empty argv too; argv[1] is read only after this.
    if (argc <= 1) {
        cmd.Kind = tyLiteCommandKind::Start;
        return cmd;
    }
    const std::string_view first = argv[1];
    if (argc == 2) {
        if (first == "--help" || first == "-h")
            cmd.Kind = tyLiteCommandKind::Help;
        else if (first == "--version" || first == "-v")
            cmd.Kind = tyLiteCommandKind::Version;
        else if (first == "list")
            cmd.Kind = tyLiteCommandKind::List;
        else if (ReadLiteLink(first, &cmd.Open))
            cmd.Kind = tyLiteCommandKind::Open;
        // A single argument that matched nothing above, such as "open" alone, leaves with Kind
        // still at Other.
        return cmd;
    }
    if (argc == 3 && first == "list" && PlainName(argv[2], &cmd.Profile)) {
        cmd.Kind = tyLiteCommandKind::ListSystems;
        return cmd;
    }
    // Five counts the program, "open" and three names. If a later name fails, earlier ones are
    // already stored in Open, so Kind must be checked before Open is used.
    if (argc == 5 && first == "open" && PlainName(argv[2], &cmd.Open.Profile) && PlainName(argv[3], &cmd.Open.System)
        && PlainName(argv[4], &cmd.Open.Tool))
        cmd.Kind = tyLiteCommandKind::Open;
    return cmd;
}
