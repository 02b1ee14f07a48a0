// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/JavawsSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <chrono>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Local disk file systems. The removable test below keeps out USB sticks and card readers.
bool IsLocalDiskType(const QString& type)
{
    // Types not listed, such as nfs or tmpfs, do not count as local disks, so their mounts never
    // become search roots.
    static const QSet<QString> types = {
        QStringLiteral("ext2"), QStringLiteral("ext3"), QStringLiteral("ext4"), QStringLiteral("xfs"),
        QStringLiteral("btrfs"), QStringLiteral("f2fs"), QStringLiteral("zfs"), QStringLiteral("overlay"),
        QStringLiteral("vfat"), QStringLiteral("exfat"), QStringLiteral("ntfs"), QStringLiteral("ntfs3"),
        QStringLiteral("fuseblk"),
    };
    return types.contains(type.toLower());
}

struct tyDirId {
    dev_t Dev = 0;
    quint64 MountId = 0;
    bool HasMountId = false;
};

// The device and mount of an open folder; a bind mount shares the device but not the mount.
bool DirId(int fd, tyDirId* id)
{
    struct statx sx;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MNT_ID, &sx) != 0)
        return false;
    id->Dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    // The kernel sets this mask bit only when it filled in the mount id; without it SameMount goes
    // by the device alone.
    id->HasMountId = (sx.stx_mask & STATX_MNT_ID) != 0;
    id->MountId = sx.stx_mnt_id;
    return S_ISDIR(sx.stx_mode);
}

bool SameMount(const tyDirId& a, const tyDirId& b)
{
    return a.Dev == b.Dev && (!a.HasMountId || !b.HasMountId || a.MountId == b.MountId);
}

// Walks the roots one after another into a single list of finds. WalkRoot opens a root and notes
// its mount, then Walk recurses, comparing each subfolder with that mount. One path buffer is
// extended and cut back on the way, so it must have its old length again whenever a call of Walk
// returns.
class TWalker {
public:
    TWalker(const std::function<void(const QString&)>& onDirectory, const std::atomic<bool>* cancel, int minIntervalMs)
        : FOnDirectory(onDirectory), FCancel(cancel), FInterval(minIntervalMs)
    {
    }

    void WalkRoot(const QString& root)
    {
        QByteArray path = QFile::encodeName(root);
        if (!path.endsWith('/'))
            path += '/';
        const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        tyDirId id;
        if (!DirId(fd, &id)) {
            close(fd);
            return;
        }
        Walk(path, fd, id);
    }

    QStringList FFound;

private:
    // Takes ownership of fd.
    void Walk(QByteArray& path, int fd, const tyDirId& rootId)
    {
        // Tested once per folder, so a cancelled walk still finishes the folder it is reading, and
        // the finds so far are kept.
        if (FCancel && FCancel->load(std::memory_order_relaxed)) {
            close(fd);
            return;
        }
        Report(path);
        // On success dir owns fd and closedir closes it; on failure fd is still ours to close.
        DIR* dir = fdopendir(fd);
        if (!dir) {
            close(fd);
            return;
        }
        std::vector<std::string> subdirs;
        while (const dirent* e = readdir(dir)) {
            const char* name = e->d_name;
            if (name[0] == '.')   // hidden, and "." and ".."
                continue;
            unsigned char type = e->d_type;
            // Some file systems leave d_type unset. The entry itself is examined, not a link's
            // target, so a link to a folder becomes DT_LNK and does not join subdirs.
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if (type == DT_DIR)
                subdirs.emplace_back(name);
            else if ((type == DT_REG || type == DT_LNK) && std::strcmp(name, "javaws") == 0 && IsExecutableFile(dirfd(dir), name))
                FFound.append(QFile::decodeName(path + name));
        }
        // Closed before going down, so deep nesting does not pile up open folders. That is why the
        // subfolder names are collected first.
        closedir(dir);

        // With path "/usr/" the length is 5: adding "bin/" gives "/usr/bin/" for the call below,
        // and truncating to 5 restores "/usr/" for the next name.
        const qsizetype length = path.size();
        for (const std::string& name : subdirs) {
            path.append(name.data(), qsizetype(name.size()));
            path.append('/');
            // O_NOFOLLOW: a folder replaced by a link since it was listed is not entered.
            const int sub = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                tyDirId id;
                if (DirId(sub, &id) && SameMount(id, rootId))
                    Walk(path, sub, rootId);
                else
                    close(sub);
            }
            path.truncate(length);
        }
    }

    static bool IsExecutableFile(int dirFd, const char* name)
    {
        struct stat st;   // follows a link to its target
        // Folders usually carry execute permission too, so the target must also be a regular file.
        return fstatat(dirFd, name, &st, 0) == 0 && S_ISREG(st.st_mode)
            && faccessat(dirFd, name, X_OK, AT_EACCESS) == 0;
    }

    void Report(const QByteArray& path)
    {
        if (!FOnDirectory)
            return;
        if (FInterval > 0) {
            const auto now = std::chrono::steady_clock::now();
            // FReported lets the first folder through, as FLastReport holds no real time yet.
            // Folders that come too soon are dropped, not reported later.
            if (FReported && now - FLastReport < std::chrono::milliseconds(FInterval))
                return;
            FReported = true;
            FLastReport = now;
        }
        FOnDirectory(QFile::decodeName(path));
    }

    // A reference, so the caller's function must outlive the walker.
    const std::function<void(const QString&)>& FOnDirectory;
    const std::atomic<bool>* FCancel;
    int FInterval;
    bool FReported = false;
    std::chrono::steady_clock::time_point FLastReport;
};

}  // namespace

QStringList LocalDiskRoots(const QList<tyMountEntry>& mounts, const QString& sysRoot)
{
    QStringList roots;
    for (const tyMountEntry& m : mounts)
        if (IsLocalDiskType(m.FsType) && !IsRemovableMount(m, sysRoot))
            roots.append(m.MountPoint);
    roots.sort();
    roots.removeDuplicates();
    return roots;
}

QStringList LocalDiskRoots()
{
    return LocalDiskRoots(ParseMountInfo(ReadMountInfo()), QStringLiteral("/sys"));
}

QStringList WalkForJavaws(const QStringList& roots, const std::function<void(const QString&)>& onDirectory,
                          const std::atomic<bool>* cancel, int minIntervalMs)
{
    TWalker walker(onDirectory, cancel, minIntervalMs);
    for (const QString& root : roots)
        walker.WalkRoot(root);
    return walker.FFound;
}

QString MinimizePath(const QString& path, const std::function<bool(const QString&)>& fits)
{
    if (fits(path))
        return path;
    const bool rooted = path.startsWith(QLatin1Char('/'));
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString tail = path.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    const QString root = rooted ? QStringLiteral("/") : QString();
    QString text = path;
    // Leading folders give way first; the last one always stays.
    while (parts.size() > 1) {
        // With "/usr/lib/jvm/" the forms tried are "/.../lib/jvm/", then "/.../jvm/", and after
        // the loop ".../jvm/".
        parts.removeFirst();
        text = root + QStringLiteral(".../") + parts.join(QLatin1Char('/')) + tail;
        if (fits(text))
            return text;
    }
    if (rooted) {
        text = QStringLiteral(".../") + parts.join(QLatin1Char('/')) + tail;
        if (fits(text))
            return text;
    }
    return text;
}

TJavawsSearch::TJavawsSearch(QObject* parent) : QObject(parent) {}

TJavawsSearch::~TJavawsSearch()
{
    // The worker uses this object's members, so it must have ended before they go. Finished is not
    // emitted in this case.
    if (FThread) {
        FCancel = true;
        FThread->wait();
        delete FThread;
    }
}

QStringList OnePerProgram(const QStringList& found, const QStringList& pathFolders)
{
    QStringList programs;   // the real file of each entry of shown, in order
    QStringList shown;
    const auto known = [&pathFolders](const QString& path) { return pathFolders.contains(QFileInfo(path).path()); };
    for (const QString& path : found) {
        const QString program = QFileInfo(path).canonicalFilePath();
        // An empty canonical path means the file could not be resolved. Each such path is kept,
        // and its empty entry keeps programs and shown in step.
        const qsizetype at = program.isEmpty() ? -1 : programs.indexOf(program);
        if (at < 0) {
            programs.append(program);
            shown.append(path);
            continue;
        }
        const QString& current = shown[at];
        // A search-path folder beats length: with /usr/bin in pathFolders, /usr/bin/javaws wins
        // over a shorter /opt/javaws that leads to the same file. On equal length the earlier path
        // stays.
        const bool better = known(path) != known(current) ? known(path) : path.size() < current.size();
        if (better)
            shown[at] = path;
    }
    return shown;
}

QStringList OnePerProgram(const QStringList& found)
{
    QStringList folders;
    // cleanPath drops a trailing slash, since folders are compared as text with QFileInfo::path().
    for (const QString& f : QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(QDir::cleanPath(f));
    return OnePerProgram(found, folders);
}

void TJavawsSearch::Start(const QStringList& roots)
{
    // A call during a running search is ignored; its roots are not queued.
    if (FThread)
        return;
    FCancel = false;
    FFound.clear();
    // Only the worker touches FFound while it runs; the owner reads it after the thread has ended,
    // so it needs no lock.
    FThread = QThread::create([this, roots] {
        FFound = OnePerProgram(WalkForJavaws(roots, [this](const QString& dir) { emit DirectoryChanged(dir); }, &FCancel, 50));
    });
    // With this as context the handler runs on the owner's thread. The worker emits finished
    // shortly before it really ends, hence the wait before the delete.
    connect(FThread, &QThread::finished, this, [this] {
        FThread->wait();
        delete FThread;
        // Cleared before Finished goes out, so that a slot can call Start again.
        FThread = nullptr;
        emit Finished(FFound);
    });
    FThread->start();
}

#include "moc_JavawsSearch.cpp"
