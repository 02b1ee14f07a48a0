// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the systems of a landscape answer: an HTTP request to each system's server now and
// then, a few at a time, never waiting on the caller. Any HTTP status counts as an answer; a
// refused connection or none within the time limit counts as none. Only the status line is
// read, at most MaxStatusLineBytes of it, and each check has its own connection, so that a
// server that answers without end holds up nobody.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

struct tyProfil;

class THealthProbe;
class QTimer;

struct tyHealth {
    enum class State { Unknown, Up, Down };
    State Status = State::Unknown;
    int HttpStatus = 0;      // with Up
    qint64 Milliseconds = 0; // how long the answer took, with Up
    QDateTime CheckedAt;     // when the check ended
    QString Detail;          // with Down: what happened; with Untrusted: what is wrong with it
    // Up, but over TLS with a certificate this machine does not trust: the check ends with the
    // handshake and sends nothing over such a connection.
    bool Untrusted = false;
};

// One system to watch: its key (the caller's, e.g. which button) and the URL asked.
struct tyHealthTarget {
    int Key = 0;
    QUrl Url;
};

// The URL a system's server answers on: http://<host>:5<sys#>00/, or https://<host>:5<sys#>01/
// for a system served over TLS; empty without a host.
QUrl HealthUrl(const QString& host, int systemNr, bool https = false);
// The key of a system: 10 * main system (1..6) + adapter engine (0 for the main system).
inline constexpr int HealthKey(int noSystem, int noSubSystem) { return 10 * noSystem + noSubSystem; }
// The systems of a profile to watch: each main system with a SID and the engines with one that
// its buttons show.
QList<tyHealthTarget> HealthTargets(const tyProfil& profil);
// The tooltip text of a result, seen at now.
QString HealthText(const tyHealth& health, const QUrl& url, const QDateTime& now, int timeLimitMs);

class TSystemHealth : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSystemHealth)

public:
    explicit TSystemHealth(QObject* parent = nullptr);

    // The systems to watch. Checks under way for earlier targets are cancelled at once and
    // report nothing; their results are forgotten.
    void SetTargets(const QList<tyHealthTarget>& targets);
    // Checks every target now (targets without URL are skipped).
    void CheckAll();
    // While active, every target is checked again each interval.
    void SetActive(bool active);
    bool IsActive() const { return FActive; }

    const tyHealth Result(int key) const { return FResults.value(key); }
    QUrl Url(int key) const;
    int TimeLimit() const { return FTimeLimitMs; }
    int InFlight() const { return int(FInFlight.size()); }

    // Test seams.
    void SetTimeLimit(int ms) { FTimeLimitMs = ms; }
    void SetInterval(int ms);
    static constexpr int MaxInFlight = 4;
    static constexpr int MaxStatusLineBytes = 1024;

signals:
    void ResultChanged(int key, const tyHealth& health);

private:
    void StartNext();
    void Send(const tyHealthTarget& target, bool head);
    void Untrusted(THealthProbe* socket, const tyHealthTarget& target, const QString& why);
    void Received(THealthProbe* socket, const tyHealthTarget& target, bool head);
    void Finish(THealthProbe* socket, const tyHealthTarget& target, tyHealth h);
    void Drop(THealthProbe* socket);

    QTimer* FTimer;
    QList<tyHealthTarget> FTargets;
    QList<tyHealthTarget> FQueue;
    QSet<THealthProbe*> FInFlight;
    QHash<int, tyHealth> FResults;
    bool FActive = false;
    int FTimeLimitMs = 5000;
};
