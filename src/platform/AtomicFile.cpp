// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace {

// ".<target name>.<8 letters or digits>.torvalk-tmp": hidden, and never mistaken for a profile,
// a list or anything a user keeps.
const QLatin1String TempSuffix(".torvalk-tmp");
constexpr qsizetype RandomLength = 8;
// Keeps the temporary name within the 255 bytes a file name may have.
constexpr qsizetype MaxNamePart = 64;

QString TemporaryNameFor(const QString& targetName)
{
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random(RandomLength, Qt::Uninitialized);
    for (QChar& c : random)
        c = QLatin1Char(Alphabet[QRandomGenerator::global()->bounded(int(sizeof(Alphabet) - 1))]);
    return QLatin1Char('.') + targetName.left(MaxNamePart) + QLatin1Char('.') + random + TempSuffix;
}

// The file a write to fileName ends in: the target of a symbolic link, as QSaveFile does.
QString FinalPath(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

}  // namespace

bool IsAtomicTemporaryName(const QString& fileName)
{
    const qsizetype tail = RandomLength + TempSuffix.size();
    if (fileName.size() < 2 + 1 + tail || !fileName.startsWith(QLatin1Char('.')) || !fileName.endsWith(TempSuffix))
        return false;
    const qsizetype randomAt = fileName.size() - tail;
    if (fileName.at(randomAt - 1) != QLatin1Char('.'))
        return false;
    for (qsizetype i = randomAt; i < randomAt + RandomLength; ++i) {
        const char16_t c = fileName.at(i).unicode();
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

#if defined(Q_OS_UNIX)

namespace {

// Errors that say the file system keeps no locks, rather than that someone holds one.
bool LocksUnsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS; }

}  // namespace

struct TAtomicFile::Data {
    QString fileName;
    QString finalPath;
    QString tempPath;
    int fd = -1;
    bool failed = false;
    QString error;

    void Fail(int errorCode)
    {
        failed = true;
        if (error.isEmpty())
            error = qt_error_string(errorCode);
    }
    void Discard()
    {
        if (fd < 0)
            return;
        ::unlink(QFile::encodeName(tempPath).constData());
        ::close(fd);
        fd = -1;
    }
};

TAtomicFile::TAtomicFile(const QString& fileName) : d(std::make_unique<Data>())
{
    d->fileName = fileName;
}

TAtomicFile::~TAtomicFile() { Cancel(); }

bool TAtomicFile::Open()
{
    Cancel();
    d->failed = false;
    d->error.clear();
    d->finalPath = FinalPath(d->fileName);
    const QFileInfo target(d->finalPath);
    const QString folder = target.absolutePath();
    RemoveStaleTemporaryFiles(folder);

    struct stat old {};
    const bool hasOld = ::stat(QFile::encodeName(d->finalPath).constData(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + QLatin1Char('/') + TemporaryNameFor(target.fileName());
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            d->Fail(errno);
            return false;
        }
        // Blocks only while a cleaner that found the file in the moment before this lock is
        // removing it; the file is then gone, and another name is tried.
        int locked;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat st {};
        if ((locked != 0 && !LocksUnsupported(errno)) || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        if (hasOld)   // the new file keeps the permissions of the one it replaces
            ::fchmod(fd, old.st_mode & 07777);
        d->tempPath = path;
        d->fd = fd;
        return true;
    }
    d->Fail(EEXIST);
    return false;
}

bool TAtomicFile::Write(const char* data, qint64 size)
{
    if (d->fd < 0 || d->failed)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(d->fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            d->Fail(errno);
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool TAtomicFile::Commit()
{
    if (d->fd < 0) {
        if (d->error.isEmpty())
            d->error = QStringLiteral("File not open");
        return false;
    }
    // On disk before the name points to it, so that a crash of the machine cannot leave an
    // empty file under the target's name either.
    if (!d->failed && ::fsync(d->fd) != 0 && errno != EINVAL)
        d->Fail(errno);
    if (!d->failed && ::rename(QFile::encodeName(d->tempPath).constData(), QFile::encodeName(d->finalPath).constData()) != 0)
        d->Fail(errno);
    if (d->failed) {
        d->Discard();
        return false;
    }
    // The lock is given up only now that the temporary name is gone.
    ::close(d->fd);
    d->fd = -1;
    return true;
}

void TAtomicFile::Cancel() { d->Discard(); }

QString TAtomicFile::ErrorString() const { return d->error; }

QString TAtomicFile::TemporaryFileName() const { return d->tempPath; }

int RemoveStaleTemporaryFiles(const QString& folder)
{
    int removed = 0;
    // Names are checked here rather than by a name filter, which would compile a pattern on
    // every save.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (!IsAtomicTemporaryName(it.fileName()))
            continue;
        const QByteArray native = QFile::encodeName(it.filePath());
        // Read and write: over NFS an exclusive lock needs a file open for writing.
        const int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        bool stale = false;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Its writer may have renamed it into place just before we locked it; then the name
            // no longer leads to this file and must be left alone.
            struct stat byName {}, byFd {};
            stale = ::stat(native.constData(), &byName) == 0 && ::fstat(fd, &byFd) == 0
                 && byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
        } else if (LocksUnsupported(errno)) {
            stale = it.fileInfo().lastModified() < QDateTime::currentDateTime().addSecs(-StaleTemporaryAgeSeconds);
        }
        if (stale && ::unlink(native.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

#else

// Elsewhere QSaveFile does the replacing; its temporary files are not ours to recognise.
struct TAtomicFile::Data {
    explicit Data(const QString& fileName) : file(fileName) {}
    QSaveFile file;
};

TAtomicFile::TAtomicFile(const QString& fileName) : d(std::make_unique<Data>(fileName)) {}
TAtomicFile::~TAtomicFile() { Cancel(); }
bool TAtomicFile::Open() { return d->file.open(QIODevice::WriteOnly); }
bool TAtomicFile::Write(const char* data, qint64 size) { return d->file.write(data, size) == size; }
bool TAtomicFile::Commit() { return d->file.commit(); }
void TAtomicFile::Cancel()
{
    if (d->file.isOpen())
        d->file.cancelWriting();
}
QString TAtomicFile::ErrorString() const { return d->file.errorString(); }
QString TAtomicFile::TemporaryFileName() const { return QString(); }
int RemoveStaleTemporaryFiles(const QString&) { return 0; }

#endif

bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error)
{
    TAtomicFile file(fileName);
    if (file.Open() && file.Write(bytes) && file.Commit())
        return true;
    if (error)
        *error = file.ErrorString();
    return false;
}
