// SPDX-License-Identifier: GPL-3.0-or-later
// One running program per user and per-user folder: the first one listens on a local socket in
// the user's runtime folder; a later start hands its request over that socket and leaves.
//
// The socket is usable only when it and its folder belong to the user and the folder is closed
// to others; both ends check the other's user id on the connection itself. A socket left by a
// program that died (nobody answers) is removed by the next one that listens. A request and its
// answer are one line of JSON each.
//
// Both ends are plain AF_UNIX stream sockets (the server's wrapped for the event loop with
// QSocketNotifier), so that a start that only hands over loads no network library.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;
class QTimer;

// <runtime folder>/torvalk-<key>.socket, the key derived from the per-user folder, so that a
// portable copy with a folder of its own runs beside an installed one. The runtime folder is
// $XDG_RUNTIME_DIR, else a folder of the user's own under the temporary folder. Empty when
// there is no safe folder.
QString InstanceSocketPath(const QString& userPath);

// Why a socket file may not be used, or an empty text: it must be a socket of the user's, in a
// folder of the user's that nobody else may write to.
QString ForeignSocketReason(const QString& socketPath);

enum class tyHandOverResult {
    NoInstance,   // nobody listens: start as the running program
    Delivered,    // the running program answered (see the answer)
    Refused,      // the socket belongs to somebody else, or the answer did not come
};

// Sends the request to the program listening at socketPath and waits up to timeoutMs for its
// answer.
tyHandOverResult HandOver(const QString& socketPath, const QJsonObject& request, int timeoutMs, QJsonObject* answer,
                          QString* error = nullptr);

class TInstanceServer : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TInstanceServer)

public:
    // Answers a request by calling reply once, at once or later (the connection waits for it
    // while the other start does).
    using tyReply = std::function<void(const QJsonObject& answer)>;
    using tyHandler = std::function<void(const QJsonObject& request, const tyReply& reply)>;

    explicit TInstanceServer(tyHandler handler, QObject* parent = nullptr);
    ~TInstanceServer() override;

    // Listens at socketPath, removing a stale socket there first; false with the reason when the
    // path is not safe or another program listens there already. Once listening, it listens
    // until destroyed: when descriptors run out, connections beyond them are taken and closed
    // at once, and so are those beyond MaxConnections.
    bool Listen(const QString& socketPath, QString* error = nullptr);
    QString SocketPath() const;
    // Connections served at the same time; more are refused.
    static constexpr int MaxConnections = 32;

private:
    void Accept();
    void Serve(int fd);
    void Close();

    tyHandler FHandler;
    QString FPath;
    int FListenFd = -1;
    // Kept open to be given up when descriptors run out, so that a waiting connection can
    // still be taken off the queue and closed rather than wake the server again and again.
    int FSpareFd = -1;
    int FConnections = 0;
    QSocketNotifier* FNotifier = nullptr;
    QTimer* FPause = nullptr;
};

// The user id of the process at the other end of a connected local socket, -1 when unknown.
long PeerUserId(int fd);
