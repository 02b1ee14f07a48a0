// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/SystemHealth.h"

#include "model/uTypes.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int DefaultIntervalMs = 60 * 1000;

QString Ago(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 s ago").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min ago").arg(seconds / 60);
    return QStringLiteral("%1 h ago").arg(seconds / 3600);
}

}  // namespace

QUrl HealthUrl(const QString& host, int systemNr)
{
    const QString h = host.trimmed();
    if (h.isEmpty() || systemNr < 0 || systemNr > 99)
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(h);
    url.setPort(50000 + systemNr * 100);
    url.setPath(QStringLiteral("/"));
    return url.isValid() ? url : QUrl();
}

QList<tyHealthTarget> HealthTargets(const tyProfil& profil)
{
    QList<tyHealthTarget> targets;
    for (int m = 1; m <= MaxSystem; ++m) {
        const tyMainSytem& sys = profil.Systems[size_t(m - 1)];
        if (sys.SID.isEmpty())
            continue;
        targets.append({HealthKey(m, 0), HealthUrl(sys.HostName, sys.SystemNr)});
        const int children = std::clamp(int(sys.NbChild), 0, MaxShownChild);
        for (int c = 1; c <= children; ++c) {
            const tyChildSystem& child = sys.Child[size_t(c - 1)];
            if (!child.SID.isEmpty())
                targets.append({HealthKey(m, c), HealthUrl(child.HostName, child.SystemNr)});
        }
    }
    return targets;
}

QString HealthText(const tyHealth& health, const QUrl& url, const QDateTime& now, int timeLimitMs)
{
    const QString ago = health.CheckedAt.isValid() ? Ago(std::max<qint64>(0, health.CheckedAt.secsTo(now))) : QString();
    const QString where = url.host() + QLatin1Char(':') + QString::number(url.port());
    switch (health.Status) {
    case tyHealth::State::Up:
        return QStringLiteral("answered HTTP %1 in %2 ms, %3").arg(health.HttpStatus).arg(health.Milliseconds).arg(ago);
    case tyHealth::State::Down:
        if (health.Detail.isEmpty())
            return QStringLiteral("no answer from %1 within %2 s, %3").arg(where).arg(timeLimitMs / 1000.0).arg(ago);
        return QStringLiteral("no answer from %1: %2, %3").arg(where, health.Detail, ago);
    case tyHealth::State::Unknown:
        break;
    }
    return QStringLiteral("not checked");
}

TSystemHealth::TSystemHealth(QObject* parent)
    : QObject(parent), FHttp(new QNetworkAccessManager(this)), FTimer(new QTimer(this))
{
    // Straight to the systems, as the descriptor fetches go.
    FHttp->setProxy(QNetworkProxy::NoProxy);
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

void TSystemHealth::SetTargets(const QList<tyHealthTarget>& targets)
{
    FQueue.clear();
    // Aborting emits finished at once: it must find nothing to report to.
    const QSet<QNetworkReply*> running = std::exchange(FInFlight, {});
    for (QNetworkReply* reply : running) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    FResults.clear();
    FTargets = targets;
}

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
        const bool queued = std::any_of(FQueue.begin(), FQueue.end(), [&t](const tyHealthTarget& q) { return q.Key == t.Key; });
        const bool running = std::any_of(FInFlight.begin(), FInFlight.end(),
                                         [&t](const QNetworkReply* r) { return r->property("key").toInt() == t.Key; });
        if (!queued && !running)
            FQueue.append(t);
    }
    StartNext();
}

void TSystemHealth::StartNext()
{
    while (FInFlight.size() < MaxInFlight && !FQueue.isEmpty())
        Send(FQueue.takeFirst(), true);
}

void TSystemHealth::Send(const tyHealthTarget& target, bool head)
{
    QNetworkRequest request(target.Url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // No cookie is sent or kept and no credentials are offered: a check is anonymous.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QNetworkReply* reply = head ? FHttp->head(request) : FHttp->get(request);
    reply->setProperty("key", target.Key);
    FInFlight.insert(reply);
    // A GET is only the fallback for servers that refuse HEAD: its status line is all that
    // counts, so the body is never read.
    if (!head)
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
            if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                reply->abort();
        });
    // The limit covers the whole check, however slowly an answer trickles in.
    QTimer::singleShot(FTimeLimitMs, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, target, head, started] {
        reply->setProperty("elapsed", started->elapsed());
        Finish(reply, target, head);
    });
}

void TSystemHealth::Finish(QNetworkReply* reply, const tyHealthTarget& target, bool head)
{
    FInFlight.remove(reply);
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    tyHealth h;
    h.CheckedAt = QDateTime::currentDateTime();
    if (status.isValid()) {
        const int code = status.toInt();
        if (head && (code == 405 || code == 501)) {
            Send(target, false);   // keeps its place among those in flight
            return;
        }
        h.Status = tyHealth::State::Up;
        h.HttpStatus = code;
        h.Milliseconds = reply->property("elapsed").toLongLong();
    } else {
        h.Status = tyHealth::State::Down;
        if (reply->error() != QNetworkReply::OperationCanceledError && reply->error() != QNetworkReply::TimeoutError)
            h.Detail = reply->errorString();
    }
    FResults.insert(target.Key, h);
    emit ResultChanged(target.Key, h);
    StartNext();
}
