// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SharedProfiles.h"

#include "platform/AtomicFile.h"
#include "platform/FolderTree.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Ext = QStringLiteral(".prf");

QString WithSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// "x/" of a plain file x does not exist for stat: the name is looked at without its separator.
QString WithoutSeparator(const QString& folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// How long a destructor waits for a listing to end before leaving its thread behind.
constexpr int ShutdownWaitMs = 250;
// Changes come in bursts (a save is a write and a rename): one listing after the last of them.
constexpr int ChangeSettleMs = 250;

std::mutex ReadHookLock;
std::function<void(const QString&)> ReadHook;

void CallReadHook(const QString& file)
{
    std::function<void(const QString&)> hook;
    {
        const std::lock_guard<std::mutex> lock(ReadHookLock);
        hook = ReadHook;
    }
    if (hook)
        hook(file);
}

// Closes a descriptor when it goes out of scope.
struct TFd {
    int Fd;
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

}  // namespace

void SetSharedReadHook(std::function<void(const QString& file)> hook)
{
    const std::lock_guard<std::mutex> lock(ReadHookLock);
    ReadHook = std::move(hook);
}

bool IsRegularFile(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

const tySharedProfile* tySharedListing::Find(const QString& name) const
{
    for (const tySharedProfile& p : Profiles)
        if (p.Name == name)
            return &p;
    return nullptr;
}

QStringList tySharedListing::Names() const
{
    QStringList names;
    for (const tySharedProfile& p : Profiles)
        names.append(p.Name);
    return names;
}

QString SharedFolderProblem(const QString& folder)
{
    const QFileInfo info(WithoutSeparator(folder));
    const QString shown = QDir::toNativeSeparators(folder);
    if (!info.exists())
        return QStringLiteral("The shared profile folder does not exist: %1").arg(shown);
    if (!info.isDir())
        return QStringLiteral("The shared profile folder is not a folder: %1").arg(shown);
    if (FolderOpenError(info.filePath()) != 0)
        return QStringLiteral("The shared profile folder cannot be read: %1").arg(shown);
    return QString();
}

QStringList ListSharedNames(const QString& folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    // Regular files only, links followed: a pipe would hold up whoever opens it until someone
    // writes to it. The extension is compared here, as for own profiles, rather than by a name
    // filter's pattern.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (!it.fileName().endsWith(Ext))
            continue;
        const QString base = it.fileName().chopped(Ext.size());
        if (!base.isEmpty() && IsRegularFile(it.filePath()))
            names.append(base);
    }
    return names;
}

bool ReadSharedProfile(const QString& folder, const QString& name, tySharedProfile& out, QString* error)
{
    out = tySharedProfile();
    out.Name = name;
    out.File = WithSeparator(folder) + name + Ext;
    const QString shown = QDir::toNativeSeparators(out.File);
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // Without O_NONBLOCK, opening a pipe waits for a writer; whatever it opens is looked at
    // before anything is read from it.
    const TFd fd{::open(QFile::encodeName(out.File).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (fd.Fd < 0)
        return fail(QStringLiteral("The shared profile %1 cannot be read: %2").arg(shown, QString::fromLocal8Bit(strerror(errno))));
    struct stat st;
    if (::fstat(fd.Fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(QStringLiteral("The shared profile %1 is no regular file.").arg(shown));
    const QString tooLarge = QStringLiteral("The shared profile %1 is larger than %2 KB.").arg(shown).arg(MaxSharedProfileBytes / 1024);
    if (st.st_size > MaxSharedProfileBytes)
        return fail(tooLarge);
    CallReadHook(out.File);
    // Read to the end in pieces, bounded in size and in time: a network file may deliver less
    // than asked each time, and a file that grows while it is read must not be read forever.
    const QDeadlineTimer deadline(SharedReadTimeMs);
    char piece[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.Fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(QStringLiteral("The shared profile %1 cannot be read: %2").arg(shown, QString::fromLocal8Bit(strerror(errno))));
        if (got == 0)
            break;
        out.Data.append(piece, got);
        if (out.Data.size() > MaxSharedProfileBytes)
            return fail(tooLarge);
        if (deadline.hasExpired())
            return fail(QStringLiteral("The shared profile %1 took too long to read.").arg(shown));
    }
    if (::fstat(fd.Fd, &st) == 0) {
        out.Modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
        out.Size = qint64(st.st_size);
        out.StampNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return true;
}

tyProfil tySharedProfile::Profil() const
{
    tyProfil profil;
    ParseProfil(profil, File, Data);
    // Where it lies now, whatever the folder of the member who published it.
    profil.ProfilFile = File;
    return profil;
}

tySharedListing ScanSharedProfiles(const QString& folder, bool optional, const tySharedListing* previous)
{
    tySharedListing listing;
    listing.Folder = WithSeparator(folder);
    if (folder.isEmpty())
        return listing;
    if (optional && !QFileInfo::exists(WithoutSeparator(folder)))
        return listing;
    listing.Error = SharedFolderProblem(listing.Folder);
    if (!listing.Error.isEmpty()) {
        listing.State = tySharedState::Unreachable;
        return listing;
    }
    QHash<QString, const tySharedProfile*> known;
    if (previous && previous->State == tySharedState::Listed && previous->Folder == listing.Folder)
        for (const tySharedProfile& p : previous->Profiles)
            known.insert(p.Name, &p);
    for (const QString& name : ListSharedNames(listing.Folder)) {
        // Unchanged since the previous listing: taken from it, not read again.
        if (const tySharedProfile* old = known.value(name)) {
            struct stat st;
            if (::stat(QFile::encodeName(old->File).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == old->Size
                && qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec == old->StampNs) {
                listing.Profiles.append(*old);
                continue;
            }
        }
        tySharedProfile profile;
        if (ReadSharedProfile(listing.Folder, name, profile))
            listing.Profiles.append(profile);
    }
    listing.State = tySharedState::Listed;
    return listing;
}

tyPublishResult PublishProfile(const QString& folder, const QString& name, const QByteArray& data,
                               const QDateTime& ownModified, bool replaceNewer)
{
    tyPublishResult result;
    result.Name = name;
    const QString dir = WithSeparator(folder);
    result.Error = SharedFolderProblem(dir);
    if (!result.Error.isEmpty())
        return result;
    if (name.isEmpty() || SafeFileComponent(name) != name) {
        result.Error = QStringLiteral("\"%1\" names no profile file that could be published.").arg(name);
        return result;
    }
    result.File = dir + name + Ext;
    const QFileInfo existing(result.File);
    if (existing.exists() && !replaceNewer && ownModified.isValid()) {
        const QDateTime shared = existing.lastModified();
        if (shared > ownModified.addSecs(PublishTimeSlackSeconds)) {
            result.Outcome = tyPublishResult::tyOutcome::SharedIsNewer;
            result.SharedModified = shared;
            return result;
        }
    }
    if (!WriteFileAtomically(result.File, RelocatedProfilData(result.File, data))) {
        result.Error = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(result.File));
        return result;
    }
    // The copy is as new as its source: a later publication of an unchanged profile finds it
    // no newer, and one from a member whose copy is older finds it newer.
    QFile written(result.File);
    if (ownModified.isValid() && written.open(QIODevice::ReadOnly))
        written.setFileTime(ownModified, QFileDevice::FileModificationTime);
    result.Error.clear();
    result.Outcome = tyPublishResult::tyOutcome::Published;
    return result;
}

// Lives on the thread of a TSharedProfiles: lists, publishes and watches there.
class TSharedWorker : public QObject {
    Q_OBJECT

public:
    void Scan(const QString& folder, bool optional)
    {
        FLast = ScanSharedProfiles(folder, optional, &FLast);
        Watch(FLast);
        emit Scanned(FLast);
    }

    void Publish(const QString& folder, const QString& name, const QByteArray& data, const QDateTime& ownModified,
                 bool replaceNewer)
    {
        emit PublishDone(PublishProfile(folder, name, data, ownModified, replaceNewer));
    }

signals:
    void Scanned(const tySharedListing& listing);
    void PublishDone(const tyPublishResult& result);
    void Changed();

private:
    // The folder (for files added, removed or renamed into place) and each file (for files
    // written in place). Created here, so that the watcher belongs to this thread.
    void Watch(const tySharedListing& listing)
    {
        if (!FWatcher) {
            FWatcher = new QFileSystemWatcher(this);
            FSettle = new QTimer(this);
            FSettle->setSingleShot(true);
            FSettle->setInterval(ChangeSettleMs);
            connect(FSettle, &QTimer::timeout, this, &TSharedWorker::Changed);
            connect(FWatcher, &QFileSystemWatcher::directoryChanged, FSettle, qOverload<>(&QTimer::start));
            connect(FWatcher, &QFileSystemWatcher::fileChanged, FSettle, qOverload<>(&QTimer::start));
        }
        QStringList paths;
        if (listing.State == tySharedState::Listed) {
            paths.append(WithoutSeparator(listing.Folder));
            if (listing.Profiles.size() <= MaxWatchedSharedFiles)
                for (const tySharedProfile& p : listing.Profiles)
                    paths.append(p.File);
        }
        const QStringList watched = FWatcher->files() + FWatcher->directories();
        if (watched == paths)
            return;
        if (!watched.isEmpty())
            FWatcher->removePaths(watched);
        if (!paths.isEmpty())
            FWatcher->addPaths(paths);
    }

    QFileSystemWatcher* FWatcher = nullptr;
    QTimer* FSettle = nullptr;
    tySharedListing FLast;   // what the next listing takes unchanged files from
};

TSharedProfiles::TSharedProfiles(QObject* parent)
    : QObject(parent), FThread(new QThread), FWorker(new TSharedWorker), FAnswerTimer(new QTimer(this))
{
    qRegisterMetaType<tySharedListing>();
    qRegisterMetaType<tyPublishResult>();
    FThread->setObjectName(QStringLiteral("SharedProfiles"));
    FWorker->moveToThread(FThread);
    // The worker goes with its thread, on that thread.
    connect(FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    connect(FWorker, &TSharedWorker::Scanned, this, &TSharedProfiles::Scanned);
    connect(FWorker, &TSharedWorker::PublishDone, this, &TSharedProfiles::Published);
    connect(FWorker, &TSharedWorker::Changed, this, &TSharedProfiles::Refresh);
    FAnswerTimer->setSingleShot(true);
    connect(FAnswerTimer, &QTimer::timeout, this, &TSharedProfiles::NotAnswering);
    FThread->start();
}

TSharedProfiles::~TSharedProfiles()
{
    disconnect(FWorker, nullptr, this, nullptr);
    FThread->quit();
    if (FThread->wait(ShutdownWaitMs)) {
        delete FThread;
        return;
    }
    // A read hangs: the thread ends when it returns, and takes its object with it then.
    connect(FThread, &QThread::finished, FThread, &QObject::deleteLater);
    if (FThread->isFinished())
        delete FThread;   // ended just now; deleting it drops the deletion just queued
}

void TSharedProfiles::SetFolder(const QString& folder, bool optional)
{
    const QString dir = WithSeparator(folder);
    if (dir != FFolder || optional != FOptional) {
        FFolder = dir;
        FOptional = optional;
        FListing = tySharedListing();
        FListing.Folder = FFolder;
        FHasListing = false;
    }
    Refresh();
}

void TSharedProfiles::SetAnswerTime(int ms)
{
    FAnswerMs = ms;
    if (FAnswerTimer->isActive())
        FAnswerTimer->start(ms);
}

void TSharedProfiles::Refresh()
{
    if (FFolder.isEmpty())
        return;
    if (FScanning) {
        FAgain = true;
        return;
    }
    FScanning = true;
    FAgain = false;
    FAnswerTimer->start(FAnswerMs);
    QMetaObject::invokeMethod(
        FWorker, [worker = FWorker, folder = FFolder, optional = FOptional] { worker->Scan(folder, optional); },
        Qt::QueuedConnection);
}

void TSharedProfiles::Scanned(const tySharedListing& listing)
{
    FScanning = false;
    FAnswerTimer->stop();
    // A listing of a folder given up meanwhile is dropped; the current one is listed next.
    if (listing.Folder == FFolder) {
        FListing = listing;
        FHasListing = true;
        emit Listed();
    } else {
        FAgain = true;
    }
    if (FAgain)
        Refresh();
}

void TSharedProfiles::Publish(const QString& name, const QByteArray& data, const QDateTime& ownModified,
                              bool replaceNewer)
{
    QMetaObject::invokeMethod(
        FWorker,
        [worker = FWorker, folder = FFolder, name, data, ownModified, replaceNewer] {
            worker->Publish(folder, name, data, ownModified, replaceNewer);
        },
        Qt::QueuedConnection);
}

#include "SharedProfiles.moc"

#include "moc_SharedProfiles.cpp"
