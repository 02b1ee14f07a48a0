// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lite/LiteFolders.h"

#include "platform/lite/LiteAscii.h"
#include "platform/lite/LiteIniText.h"
#include "platform/lite/LiteJson.h"
#include "platform/lite/LiteProfile.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string VendorFolders = "Quenmark/Torvane/";
const std::string ProfileExt = ".prf";
// How long a shared profile may take to read; a slower one is left to the Qt code.
constexpr int SharedReadWaitMs = 1000;

std::string WithSeparator(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes blanks, tabs, new lines and backslashes in paths as \ooo octal escapes. False
// when a field reads otherwise than three octal digits would, or is not UTF-8 once read.
bool Unescape(std::string_view field, std::string* out)
{
    out->clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view oct = field.substr(i + 1, 3);
            if (std::all_of(oct.begin(), oct.end(), IsOctal)) {
                const int value = (oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0');
                if (value < 256) {
                    *out += char(value);
                    i += 3;
                    continue;
                }
            } else if (std::any_of(oct.begin(), oct.end(), [](char c) { return c == '+' || c == '-' || (c >= '\t' && c <= '\r'); })) {
                return false;
            }
        }
        *out += field[i];
    }
    return IsUtf8(*out);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool RealPath(const std::string& path, std::string* out)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return false;
    *out = buffer;
    return true;
}

// The whole of a small file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string* bytes, bool* missing = nullptr)
{
    if (missing)
        *missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (missing)
            *missing = errno == ENOENT;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    bytes->clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes->append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ::close(fd);
        return n == 0;
    }
}

bool EnvText(const char* name, std::string* value)
{
    const char* v = std::getenv(name);
    *value = v ? v : "";
    return IsUtf8(*value);
}

// Whether a path is such that the Qt code's cleaning leaves it as it is, but for a closing
// separator.
bool IsCleanish(const std::string& path)
{
    return path.find("//") == std::string::npos && path.find("/./") == std::string::npos
        && path.find("/../") == std::string::npos && !path.starts_with("./") && !path.starts_with("../")
        && path != "." && path != ".." && !path.ends_with("/.") && !path.ends_with("/..");
}

enum class tyEntryKind { Regular, Folder, Other, Broken, LinkToOther };

// What a folder entry is, links followed (and whether it was a link).
tyEntryKind KindOf(const std::string& path, unsigned char type)
{
    if (type == DT_REG)
        return tyEntryKind::Regular;
    if (type == DT_DIR)
        return tyEntryKind::Folder;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return tyEntryKind::Broken;
    const bool link = S_ISLNK(st.st_mode);
    if (link && ::stat(path.c_str(), &st) != 0)
        return tyEntryKind::Broken;
    if (S_ISREG(st.st_mode))
        return tyEntryKind::Regular;
    if (S_ISDIR(st.st_mode))
        return tyEntryKind::Folder;
    return link ? tyEntryKind::LinkToOther : tyEntryKind::Other;
}

// The base names of the *.prf entries of folder that keep says to keep; false when not sure.
template <typename Keep>
bool ProfileNames(const std::string& folder, std::vector<std::string>* names, Keep keep)
{
    names->clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return true;   // nothing to list
    const std::string prefix = WithSeparator(folder);
    bool sure = true;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() <= ProfileExt.size() || !name.ends_with(ProfileExt))
            continue;
        int verdict = keep(KindOf(prefix + e->d_name, e->d_type));
        if (verdict < 0 || !IsUtf8(name)) {
            sure = false;
            break;
        }
        if (verdict > 0)
            names->emplace_back(name.substr(0, name.size() - ProfileExt.size()));
    }
    ::closedir(dir);
    return sure;
}

}  // namespace

std::vector<tyLiteMount> ParseMountTable(std::string_view text, bool* sure)
{
    *sure = true;
    // id parent major:minor root mount-point options [optional...] - fstype source super-options
    std::vector<tyLiteMount> mounts;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        std::vector<std::string_view> f;
        for (size_t p = 0; p < line.size();) {
            const size_t blank = std::min(line.find(' ', p), line.size());
            if (blank > p)
                f.push_back(line.substr(p, blank - p));
            p = blank + 1;
        }
        size_t dash = 6;
        while (dash < f.size() && f[dash] != "-")
            ++dash;
        if (f.size() < 6 || dash >= f.size() || dash + 1 >= f.size())
            continue;
        tyLiteMount m;
        m.MajorMinor = f[2];
        if (!Unescape(f[4], &m.MountPoint))
            *sure = false;
        if (m.MountPoint.size() > 1 && m.MountPoint.back() == '/')
            m.MountPoint.pop_back();
        m.FsType = f[dash + 1];
        if (dash + 2 < f.size() && !Unescape(f[dash + 2], &m.Source))
            *sure = false;
        if (m.MountPoint.empty() || m.MountPoint.front() != '/')
            continue;
        mounts.push_back(std::move(m));
    }
    return mounts;
}

const tyLiteMount* FindMountOf(const std::vector<tyLiteMount>& mounts, std::string_view path)
{
    const tyLiteMount* best = nullptr;
    for (const tyLiteMount& m : mounts) {
        const bool under = m.MountPoint == "/" ? path.starts_with('/')
                                               : path == m.MountPoint
                                                     || (path.starts_with(m.MountPoint) && path.size() > m.MountPoint.size()
                                                         && path[m.MountPoint.size()] == '/');
        if (under && (!best || m.MountPoint.size() >= best->MountPoint.size()))
            best = &m;
    }
    return best;
}

bool IsNetworkMount(const tyLiteMount& mount)
{
    static const char* const network[] = {"nfs",    "nfs4",      "cifs",   "smb3", "smbfs", "ncpfs", "afs",
                                          "coda",   "ceph",      "glusterfs", "lustre", "9p", "davfs"};
    // fuse mounts name their helper after "fuse."; these reach other machines.
    static const char* const fuseNetwork[] = {"sshfs",   "rclone", "s3fs",   "gvfsd-fuse", "curlftpfs", "davfs2",   "glusterfs",
                                              "ceph-fuse", "gcsfuse", "goofys", "smbnetfs",  "httpfs2",   "onedriver", "kio-fuse"};
    std::string type;
    for (const char c : mount.FsType)
        type += AsciiLower(c);
    for (const char* n : network)
        if (type == n)
            return true;
    if (type.starts_with("fuse.")) {
        for (const char* n : fuseNetwork)
            if (type.substr(5) == n)
                return true;
        return false;
    }
    // Older sshfs versions mount as plain "fuse" and name themselves in the source.
    return (type == "fuse" || type == "fuseblk") && mount.Source.starts_with("sshfs");
}

bool IsRemovableMount(const tyLiteMount& mount, const std::string& sysRoot)
{
    std::string dir = sysRoot + "/dev/block/" + mount.MajorMinor;
    // Some file systems (btrfs) report an anonymous device number; the source names the device.
    if (!Exists(dir) && mount.Source.starts_with("/dev/"))
        dir = sysRoot + "/class/block/" + mount.Source.substr(mount.Source.rfind('/') + 1);
    std::string device;
    if (!RealPath(dir, &device))
        return false;
    // "removable" belongs to the whole disk; a partition is a folder inside it.
    if (Exists(device + "/partition")) {
        const size_t slash = device.rfind('/');
        device = slash == 0 ? std::string("/") : device.substr(0, slash);
    }
    std::string bytes;
    if (!ReadFile(device + "/removable", &bytes))
        return false;
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!bytes.empty() && space(bytes.back()))
        bytes.pop_back();
    size_t b = 0;
    while (b < bytes.size() && space(bytes[b]))
        ++b;
    return bytes.substr(b) == "1";
}

bool LitePortable(const std::string& folder, std::string_view mountTable, const std::string& sysRoot, bool* portable)
{
    std::string canonical;
    if (!RealPath(folder, &canonical) || !IsUtf8(canonical) || !IsUtf8(mountTable))
        return false;
    for (const char c : mountTable)
        if (c == '\0')
            return false;
    bool sure = true;
    const std::vector<tyLiteMount> mounts = ParseMountTable(mountTable, &sure);
    const tyLiteMount* mount = FindMountOf(mounts, canonical);
    if (!sure || (mount && !IsAscii(mount->FsType)))
        return false;
    *portable = mount && (IsNetworkMount(*mount) || IsRemovableMount(*mount, sysRoot));
    return true;
}

bool MakePath(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0777);
    ::mkdir(folder.c_str(), 0777);
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool LiteFolderPaths(const std::string& exeFolder, tyLiteFolders* folders)
{
    std::string userOverride, commonOverride;
    if (!EnvText("TORVALK_USER_DIR", &userOverride) || !EnvText("TORVALK_COMMON_DIR", &commonOverride))
        return false;
    if (userOverride.empty() || commonOverride.empty()) {
        std::string table;
        bool portable = false;
        // A table that cannot be read names no mount: not portable, as for the Qt code.
        if (!ReadFile("/proc/self/mountinfo", &table))
            table.clear();
        if (!LitePortable(exeFolder, table, "/sys", &portable) || portable)
            return false;
    }
    tyLiteFolders f;
    if (!userOverride.empty()) {
        f.User = WithSeparator(userOverride);
    } else {
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        std::string xdg, home;
        if (!EnvText("XDG_DATA_HOME", &xdg) || !EnvText("HOME", &home) || xdg.starts_with(':'))
            return false;
        if (!xdg.empty() && xdg.front() == '/')
            f.User = WithSeparator(xdg) + VendorFolders;
        else if (!home.empty())
            f.User = WithSeparator(home) + ".local/share/" + VendorFolders;
        else
            return false;
    }
    // A folder that cannot be made is not reported: later reads find nothing.
    MakePath(f.User);
    if (!commonOverride.empty()) {
        f.Common = WithSeparator(commonOverride);
        MakePath(f.Common);
    } else {
        const std::string shared = "/var/lib/" + VendorFolders;
        const bool usable = MakePath(shared) && ::access(shared.c_str(), W_OK) == 0;
        f.Common = usable ? shared : f.User;
    }
    *folders = f;
    return true;
}

std::string LiteSettingsFile(const std::string& userFolder, const std::string& executable)
{
    std::string base = executable.substr(executable.rfind('/') + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.resize(dot);
    if (base.empty())
        base = "torvalk";
    return userFolder + base + ".ini";
}

bool LiteIniValue(std::string_view bytes, std::string_view section, std::string_view key, std::string* value)
{
    value->clear();
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")
        || bytes.find('\0') != std::string_view::npos || !IsUtf8(bytes))
        return false;
    bool inSection = false;
    size_t pos = 0;
    while (pos <= bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        const char* line = bytes.data() + pos;
        const IniText::TShape shape = IniText::ShapeOf(line, IniText::tyIniSize(end - pos));
        pos = end + 1;
        if (shape.what == IniText::TShape::Other)
            continue;
        const std::string_view name(line + shape.nameB, size_t(shape.nameE - shape.nameB));
        if (shape.what == IniText::TShape::Header) {
            if (inSection)
                return true;   // only the first section of that name is searched
            if (!IsAscii(name))
                return false;
            inSection = SameAsciiNoCase(name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (!IsAscii(name))
            return false;
        if (!SameAsciiNoCase(name, key))
            continue;
        IniText::tyIniSize b = shape.valB, n = shape.valE - shape.valB;
        IniText::Unquote(line, b, n);
        const std::string_view v(line + b, size_t(n));
        if (!v.empty() && (static_cast<unsigned char>(v.front()) >= 0x80 || static_cast<unsigned char>(v.back()) >= 0x80))
            return false;
        *value = v;
        return true;
    }
    return true;
}

bool LiteSharedPath(const std::string& userFolder, const std::string& commonFolder, const std::string& setting,
                    std::string* path)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::string_view s = setting;
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    if (!s.empty() && (static_cast<unsigned char>(s.front()) >= 0x80 || static_cast<unsigned char>(s.back()) >= 0x80))
        return false;
    std::string p;
    if (s.empty()) {
        p = commonFolder + "Profiles";
    } else if (s.front() == '/') {
        p = s;
    } else {
        // Relative to the user folder, joined as the Qt code joins it (the folder cleaned).
        if (s.front() == ':' || userFolder.empty() || !IsCleanish(userFolder))
            return false;
        std::string base = userFolder;
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        p = base + "/" + std::string(s);
    }
    *path = WithSeparator(p);
    return true;
}

bool LiteOwnProfileNames(const std::string& folder, std::vector<std::string>* names)
{
    if (folder.empty()) {
        names->clear();
        return true;
    }
    // Regular files and links to them; a link to anything but a file or folder is left to the Qt
    // code.
    return ProfileNames(folder, names, [](tyEntryKind k) {
        switch (k) {
        case tyEntryKind::Regular: return 1;
        case tyEntryKind::LinkToOther: return -1;
        default: return 0;
        }
    });
}

bool LiteSharedProfileNames(const std::string& folder, std::vector<std::string>* names)
{
    // Regular files only, links followed.
    return ProfileNames(folder, names, [](tyEntryKind k) { return k == tyEntryKind::Regular ? 1 : 0; });
}

bool RunWithin(int waitMs, std::function<void()> work)
{
    struct tyState {
        std::mutex Lock;
        std::condition_variable Ended;
        bool Done = false;
    };
    auto state = std::make_shared<tyState>();
    std::thread([state, work = std::move(work)] {
        work();
        const std::lock_guard<std::mutex> lock(state->Lock);
        state->Done = true;
        state->Ended.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(state->Lock);
    return state->Ended.wait_for(lock, std::chrono::milliseconds(waitMs), [&state] { return state->Done; });
}

namespace {

// The team's profile folder as the settings name it; false when not sure.
bool SharedFolderOf(const tyLiteFolders& folders, const std::string& executable, std::string* shared)
{
    std::string settings, setting;
    bool missing = false;
    if (!ReadFile(LiteSettingsFile(folders.User, executable), &settings, &missing) && !missing)
        return false;
    return LiteIniValue(settings, "Common", "SharedProfiles", &setting)
        && LiteSharedPath(folders.User, folders.Common, setting, shared);
}

struct tySharedNames {
    bool Answered = false;   // the folder answered within the wait
    bool Sure = true;
    std::vector<std::string> Names;
};

// The names in the shared folder, looked at from a thread of its own: the folder may lie on a
// network file system that hangs. A folder that is missing, no folder or cannot be read has none.
tySharedNames SharedNames(const std::string& shared, int waitMs)
{
    auto names = std::make_shared<tySharedNames>();
    const bool answered = RunWithin(waitMs, [names, shared] {
        std::string folder = shared;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (DIR* dir = ::opendir(folder.c_str())) {
                ::closedir(dir);
                names->Sure = LiteSharedProfileNames(shared, &names->Names);
            }
        }
    });
    if (!answered)
        return {};
    names->Answered = true;
    return *names;
}

// The file of a listed profile as the Qt code reads it: a name it would first make safe as a
// file name is left to it.
bool ProfileFile(const std::string& folder, const std::string& name, std::string* file)
{
    if (name.find('\\') != std::string::npos || name == "." || name == "..")
        return false;
    *file = WithSeparator(folder) + name + ProfileExt;
    return true;
}

// The one exact match of typed (trimmed) among names, in their order, by the rule the Qt code
// applies first: *found is -1 when there is none. False when not sure.
bool FindListed(const std::vector<std::string>& names, std::string_view typed, long* found)
{
    *found = -1;
    for (size_t i = 0; i < names.size(); ++i) {
        switch (MatchProfileName(names[i], typed)) {
        case tyNameMatch::Same: *found = long(i); return true;
        case tyNameMatch::NotSure: return false;
        case tyNameMatch::Other: break;
        }
    }
    return true;
}

// A name as the Qt code trims it; false when it might start or end with white space that is
// not ASCII, or is blank.
bool TrimmedName(std::string_view name, std::string* out)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!name.empty() && space(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && space(name.back()))
        name.remove_suffix(1);
    if (name.empty() || static_cast<unsigned char>(name.front()) >= 0x80 || static_cast<unsigned char>(name.back()) >= 0x80
        || !IsUtf8(name))
        return false;
    *out = name;
    return true;
}

}  // namespace

bool LiteProfileList(const tyLiteFolders& folders, const std::string& executable, int waitMs, std::string* text)
{
    std::string shared;
    if (!SharedFolderOf(folders, executable, &shared))
        return false;
    std::vector<std::string> own;
    if (!LiteOwnProfileNames(folders.User, &own))
        return false;
    // A shared folder that does not answer in time is left out.
    const tySharedNames sharedNames = SharedNames(shared, waitMs);
    if (!sharedNames.Sure)
        return false;
    text->clear();
    for (const std::string& name : own)
        *text += name + '\n';
    for (const std::string& name : sharedNames.Names)
        if (std::find(own.begin(), own.end(), name) == own.end())
            *text += name + '\n';
    return true;
}

bool LiteProfileSystems(const tyLiteFolders& folders, const std::string& executable, std::string_view typed, int waitMs,
                        std::string* text)
{
    std::string name, file, bytes;
    std::vector<std::string> own;
    long found = -1;
    if (!TrimmedName(typed, &name) || !LiteOwnProfileNames(folders.User, &own) || !FindListed(own, name, &found))
        return false;
    // The own profiles come first: one of them that matches needs no look at the shared folder.
    if (found >= 0)
        return ProfileFile(folders.User, own[size_t(found)], &file) && ReadFile(file, &bytes) && LiteSystemsText(bytes, text);

    std::string shared;
    if (!SharedFolderOf(folders, executable, &shared))
        return false;
    tySharedNames sharedNames = SharedNames(shared, waitMs);
    if (!sharedNames.Answered || !sharedNames.Sure)
        return false;
    std::vector<std::string>& names = sharedNames.Names;
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&own](const std::string& n) { return std::find(own.begin(), own.end(), n) != own.end(); }),
                names.end());
    if (!FindListed(names, name, &found) || found < 0 || !ProfileFile(shared, names[size_t(found)], &file))
        return false;
    // Read as the Qt code reads a shared file (a regular file, not too large), within a time that
    // leaves the Qt code's own limit to the slow cases.
    struct tyRead {
        bool Ok = false;
        std::string Bytes;
    };
    auto read = std::make_shared<tyRead>();
    if (!RunWithin(std::min(waitMs, SharedReadWaitMs), [read, file] { read->Ok = ReadFile(file, &read->Bytes); }) || !read->Ok)
        return false;
    return LiteSystemsText(read->Bytes, text);
}
