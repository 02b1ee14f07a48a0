// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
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

bool WriteLine(QLocalSocket& socket, const QJsonObject& object)
{
    QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    line.append('\n');
    return socket.write(line) == line.size();
}

}  // namespace

QString InstanceSocketPath(const QString& userPath)
{
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return QString();
    const QString canonical = QFileInfo(userPath).canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash((canonical.isEmpty() ? userPath : canonical).toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    return folder + QStringLiteral("/torvalk-") + QString::fromLatin1(key) + QStringLiteral(".socket");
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

long PeerUserId(const QLocalSocket& socket)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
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
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return tyHandOverResult::NoInstance;   // left behind by a program that is gone
    if (PeerUserId(socket) != long(::getuid()))
        return refused(QStringLiteral("the program at %1 runs as another user").arg(socketPath));
    WriteLine(socket, request);
    socket.flush();
    QByteArray line;
    while (!line.endsWith('\n')) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(left))))
            return refused(QStringLiteral("the running program did not answer"));
        line += socket.readAll();
        if (line.size() > MaxLineBytes)
            return refused(QStringLiteral("the running program answered too much"));
    }
    const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed());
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
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(500))
            return fail(QStringLiteral("another program listens at %1").arg(socketPath));
        QLocalServer::removeServer(socketPath);
    }
    // The socket is accepted from here rather than by QLocalServer, which closes itself and
    // removes the socket file when an accept fails for want of descriptors.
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
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(fd);
        delete socket;
        return;
    }
    // Counted until it is closed, whenever its object goes.
    ++FConnections;
    socket->setProperty("counted", true);
    const auto closed = [this, socket] {
        if (socket->property("counted").toBool()) {
            socket->setProperty("counted", false);
            --FConnections;
        }
    };
    connect(socket, &QLocalSocket::disconnected, this, closed);
    connect(socket, &QObject::destroyed, this, closed);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (PeerUserId(*socket) != long(::getuid())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A client that says nothing is not waited for.
    QTimer::singleShot(5000, socket, [socket] {
        if (!socket->property("answered").toBool())
            socket->abort();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    if (socket->bytesAvailable() > 0)
        Read(socket);
}

void TInstanceServer::Read(QLocalSocket* socket)
{
    if (socket->property("answered").toBool())
        return;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxLineBytes)
            socket->abort();
        return;
    }
    socket->setProperty("answered", true);
    const QByteArray line = socket->readLine(MaxLineBytes);
    const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed());
    // The client may be gone by the time the answer comes.
    const QPointer<QLocalSocket> guard(socket);
    const tyReply reply = [guard](const QJsonObject& answer) {
        if (!guard || guard->property("replied").toBool())
            return;
        guard->setProperty("replied", true);
        WriteLine(*guard, answer);
        guard->flush();
        guard->disconnectFromServer();
    };
    if (doc.isObject())
        FHandler(doc.object(), reply);
    else
        reply({{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("not a request")}});
}
