// SPDX-License-Identifier: GPL-3.0-or-later
// The fetch of Java Web Start descriptors over HTTP (declared in launch/JnlpStore.h).
#include "launch/JnlpStore.h"
#include "platform/BoundedRead.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

const char* const OversizeProperty = "torvalkOversize";
const char* const TimeLimitProperty = "torvalkTimeLimitMs";   // set when the time limit ended the fetch
const QByteArray ETagHeader = QByteArrayLiteral("ETag");
const QByteArray LastModifiedHeader = QByteArrayLiteral("Last-Modified");

}  // namespace

void ConfigureDescriptorClient(QNetworkAccessManager* http)
{
    // Redirects and the time limit are set on each request.
    http->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

QNetworkRequest DescriptorRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(DescriptorTimeoutMs);
    return request;
}

tyDescriptorValidators ReplyValidators(const QNetworkReply* reply)
{
    // Only what may go out again as a header value is kept; the side file's lines stay whole.
    auto clean = [](const QByteArray& raw) {
        const QByteArray value = raw.trimmed();
        return IsHeaderValue(value) ? value : QByteArray();
    };
    const QByteArray lastModified = clean(reply->rawHeader(LastModifiedHeader));
    return {clean(reply->rawHeader(ETagHeader)), IsHttpDate(lastModified) ? lastModified : QByteArray()};
}

void MakeConditional(QNetworkRequest* request, const tyDescriptorValidators& validators)
{
    if (IsHeaderValue(validators.ETag))
        request->setRawHeader("If-None-Match", validators.ETag);
    if (IsHeaderValue(validators.LastModified) && IsHttpDate(validators.LastModified))
        request->setRawHeader("If-Modified-Since", validators.LastModified);
}

void LimitDescriptorReply(QNetworkReply* reply, int timeLimitMs)
{
    // The request's transfer timeout only counts idle time; this bounds the whole fetch.
    QTimer::singleShot(timeLimitMs, reply, [reply, timeLimitMs] {
        if (reply->isRunning()) {
            reply->setProperty(TimeLimitProperty, timeLimitMs);
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if ((received > MaxDescriptorSize || total > MaxDescriptorSize) && !reply->property(OversizeProperty).toBool()) {
            reply->setProperty(OversizeProperty, true);
            reply->abort();
        }
    });
}

bool StoreDescriptorReply(QNetworkReply* reply, const QString& path, QString* error)
{
    const QString url = reply->request().url().toString();
    QString failure;
    if (reply->property(OversizeProperty).toBool()) {
        failure = QStringLiteral("The answer of %1 is larger than 10 MB and was not stored.").arg(url);
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // A time limit cancels the reply; say so instead of "Operation canceled".
        const int limitMs = reply->property(TimeLimitProperty).isValid() ? reply->property(TimeLimitProperty).toInt()
                                                                         : DescriptorTimeoutMs;
        failure = QStringLiteral("No answer from %1 within %2 seconds.").arg(url).arg(limitMs / 1000);
    } else if (reply->error() != QNetworkReply::NoError) {
        // Some client texts ("Connection refused", "Too many redirects") do not say what was asked for.
        failure = reply->errorString();
        if (!failure.contains(url))
            failure = QStringLiteral("Cannot fetch %1: %2").arg(url, failure);
    } else {
        const QByteArray body = ReadAtMost(*reply, MaxDescriptorSize + 1);
        if (body.size() > MaxDescriptorSize)
            failure = QStringLiteral("The answer of %1 is larger than 10 MB and was not stored.").arg(url);
        else if (!IsJnlpDocument(body))
            failure = QStringLiteral("The answer of %1 is not a Java Web Start descriptor and was not stored.").arg(url);
        else if (WriteDescriptor(path, body, &failure))
            return true;
    }
    if (error)
        *error = failure;
    return false;
}
