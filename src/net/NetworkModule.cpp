// SPDX-License-Identifier: GPL-3.0-or-later
// The network module's parts (launch/NetworkParts.h), registered as its code is loaded.
#include "launch/JnlpStore.h"
#include "launch/NetworkParts.h"
#include "net/Fingerprint.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>

namespace {

// Supplies the network parts behind INetworkParts: a client and a fetch for descriptors, and a
// probe that sends one request over a plain or TLS socket. Loading the code registers a single
// parts object, through which callers reach the rest. Both jobs are asynchronous: the probe
// reports by signals and its owner collects the answer with Read, while FetchDescriptor reports
// once through its done callback. The probe's handlers are connected in its constructor, before
// Start opens the connection.
class TTcpHealthProbe final : public THealthProbe {
public:
    TTcpHealthProbe(QObject* parent, bool tls)
        : THealthProbe(parent), FSocket(tls ? new QSslSocket(this) : new QTcpSocket(this))
    {
        // No cookie is sent or kept and no credentials are offered, and straight to the systems,
        // as the descriptor fetches go.
        FSocket->setProxy(QNetworkProxy::NoProxy);
        if (auto* ssl = qobject_cast<QSslSocket*>(FSocket)) {
            // The request goes out once the connection is encrypted and its certificate trusted.
            connect(ssl, &QSslSocket::encrypted, this, [this] { FSocket->write(FRequest); });
            // The errors are not ignored, so Qt drops the connection, encrypted is not emitted and
            // the request stays unsent. Failed can follow Untrusted for the same attempt. Repeated
            // reasons are listed once.
            connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
                QStringList why;
                for (const QSslError& e : errors)
                    if (!why.contains(e.errorString()))
                        why << e.errorString();
                emit Untrusted(why.join(QStringLiteral("; ")));
            });
        } else {
            connect(FSocket, &QTcpSocket::connected, this, [this] { FSocket->write(FRequest); });
        }
        connect(FSocket, &QTcpSocket::readyRead, this, &THealthProbe::ReadyRead);
        connect(FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            emit Failed(error == QAbstractSocket::RemoteHostClosedError ? QStringLiteral("the server closed the connection without an answer")
                                                                        : FSocket->errorString());
        });
    }
    ~TTcpHealthProbe() override
    {
        // Disconnecting comes first, because abort can emit signals that would reach a
        // half-destroyed probe.
        FSocket->disconnect(this);
        FSocket->abort();
    }

    void Start(const QUrl& url, const QByteArray& request, qint64 readBufferBytes) override
    {
        // Kept in a member because the handlers send it later, once the connection is ready.
        FRequest = request;
        // Set before connecting so that it holds from the first byte; a full buffer waits until
        // Read empties it. Qt takes 0 as no limit.
        FSocket->setReadBufferSize(readBufferBytes);
        // The constructor's tls choice decides here, not the scheme of the URL; the port falls
        // back to 443 or 80 when the URL names none.
        if (auto* ssl = qobject_cast<QSslSocket*>(FSocket))
            ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        else
            FSocket->connectToHost(url.host(), quint16(url.port(80)));
    }
    QByteArray Read(qint64 maxBytes) override { return FSocket->read(maxBytes); }

private:
    QTcpSocket* FSocket;
    QByteArray FRequest;
};

class TNetworkModuleParts final : public INetworkParts {
public:
    QNetworkAccessManager* NewDescriptorClient(QObject* parent) override
    {
        auto* http = new QNetworkAccessManager(parent);
        ConfigureDescriptorClient(http);
        return http;
    }

    void FetchDescriptor(QNetworkAccessManager* http, QObject* context, const QString& url, bool conditional, const QString& file,
                         const QString& validatorsFile, int timeLimitMs, tyTrustedCertificate trusted,
                         std::function<void(const tyDescriptorFetched&)> done) override
    {
        QNetworkRequest request = DescriptorRequest(QUrl(url));
        if (conditional)
            MakeConditional(&request, ReadValidators(validatorsFile));
        // get returns at once and the signals come later from the event loop, so the handlers
        // below are connected in time.
        QNetworkReply* reply = http->get(request);
        LimitDescriptorReply(reply, timeLimitMs);
        // A server certificate the machine does not trust goes on only when the user chose to
        // trust exactly that one for the host, always.
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply, trusted](const QList<QSslError>& errors) {
            // Returning without ignoring the errors leaves them in force, and the fetch fails.
            if (errors.isEmpty() || !trusted)
                return;
            const QSslCertificate peer = errors.first().certificate().isNull() ? reply->sslConfiguration().peerCertificate()
                                                                                : errors.first().certificate();
            // The user's choice covers one certificate, so an error about another one, such as an
            // issuer's, refuses the connection.
            for (const QSslError& e : errors)
                if (!e.certificate().isNull() && e.certificate() != peer)
                    return;
            // The host is passed in its ASCII form, and only the errors listed here are ignored.
            if (trusted(reply->url().host(QUrl::EncodeUnicode), CertificateFingerprint(peer)))
                reply->ignoreSslErrors(errors);
        });
        // With context as receiver, done is not called once context has been destroyed.
        QObject::connect(reply, &QNetworkReply::finished, context, [reply, conditional, file, validatorsFile, done] {
            // Deferred, because this runs inside the reply's own signal and still reads from it
            // below.
            reply->deleteLater();
            tyDescriptorFetched result;
            // A 304 counts as unchanged only if the request was conditional; otherwise it is
            // handled like any other answer.
            result.Unchanged = conditional && reply->error() == QNetworkReply::NoError
                            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 304;
            result.Stored = !result.Unchanged && StoreDescriptorReply(reply, file, &result.Error);
            // Written after the descriptor is stored, so a refused answer leaves the old
            // validators in place.
            if (result.Stored)
                WriteValidators(validatorsFile, ReplyValidators(reply));
            done(result);
        });
    }

    THealthProbe* NewHealthProbe(QObject* parent, bool tls) override { return new TTcpHealthProbe(parent, tls); }
};

// Registered when the module is loaded, or when a program that links this code starts.
const bool Registered = [] {
    // Static, so the registered pointer stays valid after the lambda returns.
    static TNetworkModuleParts parts;
    RegisterNetworkParts(&parts);
    return true;
}();

}  // namespace
