// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/SystemHealth.h"

#include "launch/NetworkParts.h"
#include "model/uTypes.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Turns a profile into a list of URLs to probe, probes them without blocking and words each
// outcome for display. CheckAll, called directly or by the repeating timer, fills FQueue;
// StartNext moves entries into Send while fewer than MaxInFlight probes run. Each probe ends in
// Finish, which stores the result by key, announces it and lets StartNext fill the freed slot.
// FInFlight decides which probes still count: one that has left it can no longer report.
// SetTargets comes first, since CheckAll only walks the targets given there.
constexpr int DefaultIntervalMs = 60 * 1000;

// Rounds down to whole units: 59 gives "59 s ago", 119 gives "1 min ago" and 7199 gives "1 h ago".
QString Ago(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 s ago").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min ago").arg(seconds / 60);
    return QStringLiteral("%1 h ago").arg(seconds / 3600);
}

}  // namespace

// System number 12 gives port 51200 over http and 51201 over https. A blank host, a number outside
// 0 to 99 or a host QUrl rejects gives an empty URL, which CheckAll skips.
QUrl HealthUrl(const QString& host, int systemNr, bool https)
{
    const QString h = host.trimmed();
    if (h.isEmpty() || systemNr < 0 || systemNr > 99)
        return QUrl();
    QUrl url;
    url.setScheme(https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(h);
    url.setPort(50000 + systemNr * 100 + (https ? 1 : 0));
    url.setPath(QStringLiteral("/"));
    return url.isValid() ? url : QUrl();
}

QList<tyHealthTarget> HealthTargets(const tyProfil& profil)
{
    QList<tyHealthTarget> targets;
    for (int m = 1; m <= MaxSystem; ++m) {
        const tyMainSytem& sys = profil.Systems[size_t(m - 1)];
        // A main system without a SID is passed over together with its engines.
        if (sys.SID.isEmpty())
            continue;
        // Keys count from 1 while the arrays count from 0: main system 2 is Systems[1] with key
        // 20, and its engine 3 is Child[2] with key 23.
        targets.append({HealthKey(m, 0), HealthUrl(sys.HostName, sys.SystemNr, sys.Https)});
        // The stored count is clamped so that a negative or too large value cannot lead the loop
        // outside the engines shown.
        const int children = std::clamp(int(sys.NbChild), 0, MaxShownChild);
        for (int c = 1; c <= children; ++c) {
            const tyChildSystem& child = sys.Child[size_t(c - 1)];
            if (!child.SID.isEmpty())
                targets.append({HealthKey(m, c), HealthUrl(child.HostName, child.SystemNr, child.Https)});
        }
    }
    return targets;
}

QString HealthText(const tyHealth& health, const QUrl& url, const QDateTime& now, int timeLimitMs)
{
    // A clock set back since the check would give a negative age, so it is raised to 0.
    const QString ago = health.CheckedAt.isValid() ? Ago(std::max<qint64>(0, health.CheckedAt.secsTo(now))) : QString();
    const QString where = url.host() + QLatin1Char(':') + QString::number(url.port());
    switch (health.Status) {
    case tyHealth::State::Up:
        if (health.Untrusted)
            return QStringLiteral("answering with an untrusted certificate (%1) in %2 ms, %3")
                .arg(health.Detail).arg(health.Milliseconds).arg(ago);
        return QStringLiteral("answered HTTP %1 in %2 ms, %3").arg(health.HttpStatus).arg(health.Milliseconds).arg(ago);
    case tyHealth::State::Down:
        // An empty Detail marks a check ended by the time limit, as the timer in Send sets none.
        // Dividing by 1000.0 keeps fractions: 1500 ms reads "1.5 s".
        if (health.Detail.isEmpty())
            return QStringLiteral("no answer from %1 within %2 s, %3").arg(where).arg(timeLimitMs / 1000.0).arg(ago);
        // The three strings are filled in one pass, so a "%3" inside Detail stays plain text.
        return QStringLiteral("no answer from %1: %2, %3").arg(where, health.Detail, ago);
    case tyHealth::State::Unknown:
        break;
    }
    return QStringLiteral("not checked");
}

TSystemHealth::TSystemHealth(QObject* parent) : QObject(parent), FTimer(new QTimer(this))
{
    FTimer->setInterval(DefaultIntervalMs);
    connect(FTimer, &QTimer::timeout, this, &TSystemHealth::CheckAll);
}

QUrl TSystemHealth::Url(int key) const
{
    for (const tyHealthTarget& t : FTargets)
        if (t.Key == key)
            return t.Url;
    return QUrl();
}

void TSystemHealth::SetInterval(int ms) { FTimer->setInterval(ms); }

// Queue, running probes and results all go before the new list is stored, because keys may be
// reused for other systems. No check starts here.
void TSystemHealth::SetTargets(const QList<tyHealthTarget>& targets)
{
    FQueue.clear();
    for (THealthProbe* socket : std::exchange(FInFlight, {}))
        Drop(socket);
    FResults.clear();
    FTargets = targets;
}

void TSystemHealth::Drop(THealthProbe* socket)
{
    // Nothing it does from now on reports to us; its connection ends with it.
    socket->disconnect(this);
    // Deletion is deferred because Drop can run inside a signal of this very socket.
    socket->deleteLater();
}

// Activating starts the timer only, so the first check comes one full interval later.
void TSystemHealth::SetActive(bool active)
{
    FActive = active;
    if (active)
        FTimer->start();
    else
        FTimer->stop();
}

void TSystemHealth::CheckAll()
{
    for (const tyHealthTarget& t : std::as_const(FTargets)) {
        if (t.Url.isEmpty())
            continue;
        // A target still waiting or being probed is not queued again, so slow servers cannot make
        // the queue grow with each interval.
        const bool queued = std::any_of(FQueue.begin(), FQueue.end(), [&t](const tyHealthTarget& q) { return q.Key == t.Key; });
        const bool running = std::any_of(FInFlight.begin(), FInFlight.end(),
                                         [&t](const THealthProbe* s) { return s->property("key").toInt() == t.Key; });
        if (!queued && !running)
            FQueue.append(t);
    }
    StartNext();
}

void TSystemHealth::StartNext()
{
    // When Send fails at once it adds nothing to FInFlight, so the loop goes on and gives every
    // queued target its result.
    while (FInFlight.size() < MaxInFlight && !FQueue.isEmpty())
        Send(FQueue.takeFirst(), true);
}

void TSystemHealth::Send(const tyHealthTarget& target, bool head)
{
    // A request of our own on a connection of its own (the network module's).
    QString error;
    INetworkParts* net = NetworkParts(&error);
    if (!net) {
        tyHealth h;
        h.Status = tyHealth::State::Down;
        h.Detail = error;
        h.CheckedAt = QDateTime::currentDateTime();
        FResults.insert(target.Key, h);
        emit ResultChanged(target.Key, h);
        return;
    }
    THealthProbe* socket = net->NewHealthProbe(this, target.Url.scheme() == QLatin1String("https"));
    socket->setProperty("key", target.Key);
    FInFlight.insert(socket);
    // Shared by the handlers below, which outlive this call.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    const QUrl& url = target.Url;
    const QByteArray request = QByteArray(head ? "HEAD " : "GET ") + url.path(QUrl::FullyEncoded).toLatin1()
                               + (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toLatin1() : QByteArray())
                               + " HTTP/1.1\r\nHost: " + url.authority(QUrl::FullyEncoded).toLatin1()
                               + "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    // A certificate this machine does not trust ends the check at the handshake: nothing is sent.
    connect(socket, &THealthProbe::Untrusted, this, [this, socket, target, started](const QString& why) {
        socket->setProperty("elapsed", started->elapsed());
        Untrusted(socket, target, why);
    });
    connect(socket, &THealthProbe::ReadyRead, this, [this, socket, target, head, started] {
        socket->setProperty("elapsed", started->elapsed());
        Received(socket, target, head);
    });
    connect(socket, &THealthProbe::Failed, this, [this, socket, target](const QString& detail) {
        tyHealth h;
        h.Status = tyHealth::State::Down;
        h.Detail = detail;
        Finish(socket, target, h);
    });
    // The limit covers the whole check, however slowly an answer trickles in.
    QTimer::singleShot(FTimeLimitMs, socket, [this, socket, target] {
        tyHealth h;
        h.Status = tyHealth::State::Down;
        Finish(socket, target, h);
    });
    // Started only after the handlers are connected, so no signal is missed.
    socket->Start(url, request, MaxStatusLineBytes);
}

void TSystemHealth::Untrusted(THealthProbe* socket, const tyHealthTarget& target, const QString& why)
{
    tyHealth h;
    h.Status = tyHealth::State::Up;
    h.Untrusted = true;
    h.Detail = why;
    h.Milliseconds = socket->property("elapsed").toLongLong();
    Finish(socket, target, h);
}

// May run several times for one answer: the bytes so far wait in the socket's "line" property
// until a newline arrives.
void TSystemHealth::Received(THealthProbe* socket, const tyHealthTarget& target, bool head)
{
    QByteArray line = socket->property("line").toByteArray();
    // One byte beyond the limit may be read, which tells an overlong line (1025 bytes) from one
    // that just fits (1024).
    line += socket->Read(MaxStatusLineBytes + 1 - line.size());
    const qsizetype end = line.indexOf('\n');
    tyHealth h;
    if (end < 0) {
        // An incomplete line is kept only while it could still be a status line; a NUL byte or
        // excess length ends the check as Down.
        if (line.size() <= MaxStatusLineBytes && !line.contains('\0')) {
            socket->setProperty("line", line);
            return;
        }
        h.Status = tyHealth::State::Down;
        h.Detail = QStringLiteral("the server answered something other than HTTP");
        Finish(socket, target, h);
        return;
    }
    // Accepts "HTTP/1.1 200 OK" and "HTTP/2 204", with or without the trailing carriage return;
    // "HTTP/1.1 2000" and codes from 600 up fail.
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/\\d(?:\\.\\d)? ([1-5]\\d\\d)(?: |\\r?$)"));
    const QRegularExpressionMatch m = statusLine.match(QString::fromLatin1(line.left(end)));
    if (!m.hasMatch()) {
        h.Status = tyHealth::State::Down;
        h.Detail = QStringLiteral("the server answered something other than HTTP");
        Finish(socket, target, h);
        return;
    }
    const int code = m.captured(1).toInt();
    if (head && (code == 405 || code == 501)) {
        // HEAD refused: a GET in its place, of which the status line is all that is read.
        FInFlight.remove(socket);
        Drop(socket);
        // The GET takes the slot just freed, so MaxInFlight holds. Passing false means a 405 or
        // 501 to the GET counts as an answer, with no further retry.
        Send(target, false);
        return;
    }
    h.Status = tyHealth::State::Up;
    h.HttpStatus = code;
    h.Milliseconds = socket->property("elapsed").toLongLong();
    Finish(socket, target, h);
}

void TSystemHealth::Finish(THealthProbe* socket, const tyHealthTarget& target, tyHealth h)
{
    // The first outcome wins: a later one finds the socket gone from the set and changes nothing.
    if (!FInFlight.remove(socket))
        return;
    Drop(socket);
    h.CheckedAt = QDateTime::currentDateTime();
    FResults.insert(target.Key, h);
    emit ResultChanged(target.Key, h);
    StartNext();
}

#include "moc_SystemHealth.cpp"
