// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SingleInstance.h"

#include "platform/lite/LiteInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr qint64 MaxLineBytes = 64 * 1024;

// A folder of the user's own that only the user may write to.
QString SafeFolderReason(const QString& folder)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return QStringLiteral("%1 does not exist").arg(folder);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (st.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user").arg(folder);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("others may write to %1").arg(folder);
    return QString();
}

QString RuntimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && SafeFolderReason(xdg).isEmpty())
        return QDir::cleanPath(xdg);
    // No runtime folder of the session: one of our own, created closed to others.
    const QString own = QDir::tempPath() + QStringLiteral("/torvalk-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return SafeFolderReason(own).isEmpty() ? own : QString();
}

QByteArray Line(const QJsonObject& object)
{
    QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    line.append('\n');
    return line;
}

// Milliseconds left of a time limit, at least 0.
int Left(const QElapsedTimer& clock, int timeoutMs) { return int(std::max<qint64>(0, timeoutMs - clock.elapsed())); }

// Waits until fd is ready for events or the time is up; false when it is up or poll failed.
bool WaitFor(int fd, short events, const QElapsedTimer& clock, int timeoutMs)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, Left(clock, timeoutMs));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Writes all of bytes to a non-blocking socket within the time limit.
bool WriteAll(int fd, const QByteArray& bytes, const QElapsedTimer& clock, int timeoutMs)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, clock, timeoutMs))
            continue;
        return false;
    }
    return true;
}

// A connected stream socket to path, or -1: nobody listens there (or not within the time).
int ConnectTo(const QString& path, int timeoutMs)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (size_t(encoded.size()) >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, encoded.constData(), size_t(encoded.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // A full queue of waiting connections says "try again"; so does an interrupted call.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            return fd;
        if ((errno == EAGAIN || errno == EINTR) && clock.elapsed() < timeoutMs) {
            ::usleep(2000);
            continue;
        }
        ::close(fd);
        return -1;
    }
}

// One connection of a later start, served until it is answered or goes.
class TInstanceConnection : public QObject {
public:
    TInstanceConnection(int fd, QObject* parent) : QObject(parent), Fd(fd), Notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
    }
    ~TInstanceConnection() override
    {
        delete Notifier;
        ::close(Fd);
    }

    // Reads what has come; false when the other end has gone or sent too much.
    bool ReadAvailable()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(Fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                // Once the line is there, anything after it is not kept.
                if (!Answered)
                    In.append(buffer, n);
                if (In.size() > MaxLineBytes && !In.contains('\n'))
                    return false;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    const int Fd;
    QSocketNotifier* const Notifier;
    QByteArray In;
    bool Answered = false;   // its request was read and handed on
    bool Replied = false;
};

}  // namespace

QString InstanceSocketPath(const QString& userPath)
{
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return QString();
    const QString canonical = QFileInfo(userPath).canonicalFilePath();
    const QByteArray path = (canonical.isEmpty() ? userPath : canonical).toUtf8();
    const std::string name = InstanceSocketName(std::string_view(path.constData(), size_t(path.size())));
    return folder + QLatin1Char('/') + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString ForeignSocketReason(const QString& socketPath)
{
    const QString folderReason = SafeFolderReason(QFileInfo(socketPath).absolutePath());
    if (!folderReason.isEmpty())
        return folderReason;
    struct stat st {};
    if (::lstat(QFile::encodeName(socketPath).constData(), &st) != 0)
        return QString();   // not there: ours to create
    if (!S_ISSOCK(st.st_mode))
        return QStringLiteral("%1 is not a socket").arg(socketPath);
    if (st.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user").arg(socketPath);
    return QString();
}

long PeerUserId(int fd)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return -1;
    return long(cred.uid);
}

tyHandOverResult HandOver(const QString& socketPath, const QJsonObject& request, int timeoutMs, QJsonObject* answer,
                          QString* error)
{
    auto refused = [error](const QString& text) {
        if (error)
            *error = text;
        return tyHandOverResult::Refused;
    };
    if (socketPath.isEmpty() || !QFileInfo::exists(socketPath))
        return tyHandOverResult::NoInstance;
    const QString foreign = ForeignSocketReason(socketPath);
    if (!foreign.isEmpty())
        return refused(foreign);
    QElapsedTimer clock;
    clock.start();
    const int fd = ConnectTo(socketPath, timeoutMs);
    if (fd < 0)
        return tyHandOverResult::NoInstance;   // left behind by a program that is gone
    struct tyCloser {
        int Fd;
        ~tyCloser() { ::close(Fd); }
    } closer{fd};
    if (PeerUserId(fd) != long(::getuid()))
        return refused(QStringLiteral("the program at %1 runs as another user").arg(socketPath));
    if (!WriteAll(fd, Line(request), clock, timeoutMs))
        return refused(QStringLiteral("the running program did not answer"));
    QByteArray line;
    while (!line.contains('\n')) {
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            line.append(buffer, n);
            if (line.size() > MaxLineBytes)
                return refused(QStringLiteral("the running program answered too much"));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, clock, timeoutMs))
            continue;
        return refused(QStringLiteral("the running program did not answer"));
    }
    const QJsonDocument doc = QJsonDocument::fromJson(line.left(line.indexOf('\n')).trimmed());
    if (!doc.isObject())
        return refused(QStringLiteral("the running program answered something else"));
    if (answer)
        *answer = doc.object();
    return tyHandOverResult::Delivered;
}

TInstanceServer::TInstanceServer(tyHandler handler, QObject* parent) : QObject(parent), FHandler(std::move(handler)) {}

TInstanceServer::~TInstanceServer() { Close(); }

QString TInstanceServer::SocketPath() const { return FListenFd >= 0 ? FPath : QString(); }

void TInstanceServer::Close()
{
    delete FNotifier;
    FNotifier = nullptr;
    if (FListenFd >= 0) {
        ::close(FListenFd);
        ::unlink(QFile::encodeName(FPath).constData());
    }
    FListenFd = -1;
    if (FSpareFd >= 0)
        ::close(FSpareFd);
    FSpareFd = -1;
}

bool TInstanceServer::Listen(const QString& socketPath, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (socketPath.isEmpty())
        return fail(QStringLiteral("there is no safe folder for the socket"));
    const QString foreign = ForeignSocketReason(socketPath);
    if (!foreign.isEmpty())
        return fail(foreign);
    const QByteArray encoded = QFile::encodeName(socketPath);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (size_t(encoded.size()) >= sizeof addr.sun_path)
        return fail(QStringLiteral("the socket path %1 is too long").arg(socketPath));
    std::memcpy(addr.sun_path, encoded.constData(), size_t(encoded.size()) + 1);
    // One program at a time looks for a stale socket and takes its place.
    QLockFile lock(socketPath + QStringLiteral(".lock"));
    if (!lock.tryLock(2000))
        return fail(QStringLiteral("another program is starting"));
    if (QFileInfo::exists(socketPath)) {
        const int probe = ConnectTo(socketPath, 500);
        if (probe >= 0) {
            ::close(probe);
            return fail(QStringLiteral("another program listens at %1").arg(socketPath));
        }
        ::unlink(encoded.constData());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    // Only the user may connect: the folder is closed to others already, and the file is made so
    // before anybody could find it listening.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0
        || ::chmod(encoded.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 64) != 0) {
        const QString text = QString::fromLocal8Bit(strerror(errno));
        ::close(fd);
        return fail(QStringLiteral("cannot listen at %1: %2").arg(socketPath, text));
    }
    Close();
    FPath = socketPath;
    FListenFd = fd;
    FSpareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    FNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TInstanceServer::Accept);
    if (!FPause) {
        // Without a spare descriptor, a waiting connection cannot be refused; it is looked at
        // again a little later instead of at once, over and over.
        FPause = new QTimer(this);
        FPause->setSingleShot(true);
        FPause->setInterval(100);
        connect(FPause, &QTimer::timeout, this, [this] {
            if (FNotifier)
                FNotifier->setEnabled(true);
        });
    }
    return true;
}

void TInstanceServer::Accept()
{
    for (;;) {
        const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            if (FConnections >= MaxConnections)
                ::close(fd);
            else
                Serve(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE) {
            // Out of descriptors: the spare one makes room to take the connection and close it.
            if (FSpareFd >= 0) {
                ::close(FSpareFd);
                const int shed = ::accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC);
                if (shed >= 0)
                    ::close(shed);
                FSpareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                if (shed >= 0)
                    continue;
            }
            FNotifier->setEnabled(false);
            FPause->start();
        }
        return;   // EAGAIN: none waiting; anything else: looked at on the next wake-up
    }
}

void TInstanceServer::Serve(int fd)
{
    if (PeerUserId(fd) != long(::getuid())) {
        ::close(fd);
        return;
    }
    // Counted until it is closed.
    auto* connection = new TInstanceConnection(fd, this);
    ++FConnections;
    connect(connection, &QObject::destroyed, this, [this] { --FConnections; });
    // A client that says nothing is not waited for.
    QTimer::singleShot(5000, connection, [connection] {
        if (!connection->Answered)
            connection->deleteLater();
    });
    const auto read = [this, connection] {
        if (!connection->ReadAvailable()) {
            // Gone, or more than a request: an answer that comes later goes nowhere.
            connection->Notifier->setEnabled(false);
            connection->deleteLater();
            return;
        }
        if (connection->Answered || !connection->In.contains('\n'))
            return;
        connection->Answered = true;
        const QByteArray line = connection->In.left(connection->In.indexOf('\n'));
        connection->In.clear();
        const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed());
        // The client may be gone by the time the answer comes.
        const QPointer<TInstanceConnection> guard(connection);
        const tyReply reply = [guard](const QJsonObject& answer) {
            if (!guard || guard->Replied)
                return;
            guard->Replied = true;
            QElapsedTimer clock;
            clock.start();
            WriteAll(guard->Fd, Line(answer), clock, 1000);
            guard->Notifier->setEnabled(false);
            guard->deleteLater();
        };
        if (doc.isObject())
            FHandler(doc.object(), reply);
        else
            reply({{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("not a request")}});
    };
    connect(connection->Notifier, &QSocketNotifier::activated, this, read);
    read();
}

#include "moc_SingleInstance.cpp"
