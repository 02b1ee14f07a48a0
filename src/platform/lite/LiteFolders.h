// SPDX-License-Identifier: GPL-3.0-or-later
// What the small start needs to know of the program's folders and files without Qt: the
// per-user and shared folders, the portable-mode rule, the settings file's name and its
// shared-profile folder, and the names of the profiles. Each answers "not sure" (false) for
// anything it does not read exactly as the Qt code (model/Folders, model/ProfileStore,
// platform/IniFile, platform/Drives) does; the caller then leaves the case to that code.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The variable in which a start that hands over to the window program (started in its place, from
// the module folder) names the file users start: the window program goes by that file's folder
// and name for its folders, settings and shortcuts, not by its own.
inline constexpr char ProgramFileVariable[] = "TORVALK_PROGRAM_FILE";

// Runs work on a thread of its own and waits at most waitMs for it (a shared folder on a hung
// network mount). False when it has not ended by then: it is left to end on its own, so it must
// hold everything it touches.
bool RunWithin(int waitMs, std::function<void()> work);

// The lines of a mount table (/proc/self/mountinfo) that the portable rule looks at.
struct tyLiteMount {
    std::string MajorMinor, MountPoint, FsType, Source;
};
// *sure is false when a field is not read exactly as the Qt code reads it (an escape that is no
// three octal digits, a path that is no UTF-8).
std::vector<tyLiteMount> ParseMountTable(std::string_view text, bool* sure);
// The mount holding path (absolute, clean): the longest mount point that is path or a parent of
// it, of equal ones the last; null when none.
const tyLiteMount* FindMountOf(const std::vector<tyLiteMount>& mounts, std::string_view path);
bool IsNetworkMount(const tyLiteMount& mount);
bool IsRemovableMount(const tyLiteMount& mount, const std::string& sysRoot);
// The portable rule for folder; false when not sure (a path it cannot make canonical).
bool LitePortable(const std::string& folder, std::string_view mountTable, const std::string& sysRoot, bool* portable);

struct tyLiteFolders {
    std::string User;     // with a trailing separator
    std::string Common;   // with a trailing separator
};
// The per-user and shared folders for an executable in exeFolder, created as the Qt code creates
// them; false when not sure (a portable folder, odd bytes, no home folder).
bool LiteFolderPaths(const std::string& exeFolder, tyLiteFolders* folders);

// Creates folder and its parents; true when it is a folder then.
bool MakePath(const std::string& folder);

// userFolder + the executable's name without its last extension + ".ini".
std::string LiteSettingsFile(const std::string& userFolder, const std::string& executable);

// The value of key in the first section named section in INI bytes, as the INI reader reads it
// (empty when missing). False when not sure: bytes that are no UTF-8, a byte-order mark, a
// section or key name that is not ASCII, a value that starts or ends with a non-ASCII character.
bool LiteIniValue(std::string_view bytes, std::string_view section, std::string_view key, std::string* value);

// The folder of the team's profiles, with a trailing separator, from the "SharedProfiles"
// setting (see TProfileStore::SharedPath); false when not sure.
bool LiteSharedPath(const std::string& userFolder, const std::string& commonFolder, const std::string& setting,
                    std::string* path);

// The base names of the own profiles (ListProfiles) and of the shared ones (ListSharedNames), in
// folder order. False when not sure (a name that is no UTF-8).
bool LiteOwnProfileNames(const std::string& folder, std::vector<std::string>* names);
bool LiteSharedProfileNames(const std::string& folder, std::vector<std::string>* names);

// "torvalk list": own names, then the shared ones that no own one hides, each with a line
// break; the shared folder is given waitMs to answer and left out when it does not. False
// when not sure.
bool LiteProfileList(const tyLiteFolders& folders, const std::string& executable, int waitMs, std::string* text);

// "torvalk list PROFILE": the systems of the profile that typed names (LiteSystemsText), when
// typed is, trimmed, the name of a listed profile but for ASCII case (own ones first, then the
// shared ones that no own one hides). False when not sure: no such name (the Qt code looks for
// the nearest), a name that takes more than ASCII case folding to compare, a shared folder that
// does not answer within waitMs, a file it does not read exactly as the Qt code.
bool LiteProfileSystems(const tyLiteFolders& folders, const std::string& executable, std::string_view typed, int waitMs,
                        std::string* text);
