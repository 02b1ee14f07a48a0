// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lite/LiteMapped.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Picks the names of shared libraries out of a memory map text and can print those of the running
// process when it exits. ReportMappedAtExitWhenAsked reads the environment and registers
// PrintMappedAtExit, which calls the overload without arguments; that one reads /proc/self/maps
// and leaves the parsing to this one.
std::vector<std::string> MappedLibraryNames(std::string_view maps)
{
    std::vector<std::string> found;
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t start = 0;
    while (start < maps.size()) {
        size_t end = maps.find('\n', start);
        if (end == std::string_view::npos)
            end = maps.size();
        std::string_view line = maps.substr(start, end - start);
        start = end + 1;
        // address perms offset device inode path: the path is the rest after the fifth field.
        const size_t slash = line.find('/');
        // Anonymous memory and entries such as [heap] have no path.
        if (slash == std::string_view::npos)
            continue;
        std::string_view path = line.substr(slash);
        while (!path.empty() && space(path.back()))
            path.remove_suffix(1);
        const std::string_view name = path.substr(path.rfind('/') + 1);
        // "libfoo.so", "libfoo.so.6", "libfoo.so.6.4.2"; not "foo.sock" or a data file.
        const size_t so = name.find(".so");
        if (so == std::string_view::npos || so == 0 || (so + 3 != name.size() && name[so + 3] != '.'))
            continue;
        // A library is usually mapped in several pieces, one line each.
        if (std::find(found.begin(), found.end(), name) == found.end())
            found.emplace_back(name);
    }
    return found;
}

std::vector<std::string> MappedLibraryNames()
{
    std::string maps;
    // If the file cannot be opened, the text stays empty and so does the list.
    if (FILE* f = std::fopen("/proc/self/maps", "re")) {
        char buffer[8192];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            maps.append(buffer, n);
        std::fclose(f);
    }
    return MappedLibraryNames(maps);
}

namespace {

bool EnvironmentSaysOne(const char* name)
{
    const char* v = std::getenv(name);
    if (!v)
        return false;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 0);
    while (end && (*end == ' ' || (*end >= '\t' && *end <= '\r')))
        ++end;
    // end != v refuses a value without digits. Base 0 also accepts "0x1" and "01"; "1x" and "11"
    // fail.
    return end != v && end && *end == '\0' && n == 1;
}

void PrintMappedAtExit()
{
    std::string line = "mapped at exit:";
    for (const std::string& name : MappedLibraryNames())
        line += ' ' + name;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void ReportMappedAtExitWhenAsked()
{
    // Handlers run on exit() or a return from main, not after _exit or abort.
    if (EnvironmentSaysOne("TORVALK_CHECK_MAPPED"))
        std::atexit(PrintMappedAtExit);
}
