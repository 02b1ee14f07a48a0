// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the program that talk HTTP (descriptor fetches, health checks) need the network
// library, which a start should not pay for: they live in the network module (src/net/,
// libtorvalk_net.so), loaded the first time one is needed, and the rest of the program reaches
// them only through the interfaces here. A program that links the module's code in (tests,
// benchmarks) has them at once.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QUrl;

// One check of a server's status on a connection of its own, straight to the server (no proxy).
// Deleting it ends the connection.
class THealthProbe : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(THealthProbe)

public:
    using QObject::QObject;
    // Connects to the URL's host and port (80 when it has none; an https URL encrypted, 443 when
    // it has none) and sends request once connected and, for https, once the server's
    // certificate is trusted; at most readBufferBytes of the answer are buffered.
    virtual void Start(const QUrl& url, const QByteArray& request, qint64 readBufferBytes) = 0;
    // Up to maxBytes of what has come.
    virtual QByteArray Read(qint64 maxBytes) = 0;

signals:
    void ReadyRead();
    // The connection failed or was closed; detail says how.
    void Failed(const QString& detail);
    // The server's certificate is not one this machine trusts (why says how): nothing was sent.
    void Untrusted(const QString& why);
};

// How a descriptor fetch ended.
struct tyDescriptorFetched {
    bool Unchanged = false;   // a conditional fetch: the server said the stored copy is current
    bool Stored = false;      // the answer was a descriptor and replaced the file
    QString Error;            // neither: why
};

class INetworkParts {
public:
    virtual ~INetworkParts() = default;
    // An HTTP client for descriptor fetches (ConfigureDescriptorClient), a child of parent.
    virtual QNetworkAccessManager* NewDescriptorClient(QObject* parent) = 0;
    // Whether the user chose to trust the certificate of that fingerprint (net/Fingerprint.h) for
    // host always, where the machine does not.
    using tyTrustedCertificate = std::function<bool(const QString& host, const QByteArray& fingerprint)>;
    // Fetches the descriptor at url with http, within timeLimitMs. A server certificate the
    // machine does not trust is taken only when trusted says so. With conditional, the request
    // carries the validators stored in validatorsFile. A descriptor that comes is written to file
    // and its validators to validatorsFile. done is called once, while the reply is still there,
    // unless context is gone by then.
    virtual void FetchDescriptor(QNetworkAccessManager* http, QObject* context, const QString& url, bool conditional, const QString& file,
                                 const QString& validatorsFile, int timeLimitMs, tyTrustedCertificate trusted,
                                 std::function<void(const tyDescriptorFetched&)> done) = 0;
    // tls: the probe speaks to an https URL.
    virtual THealthProbe* NewHealthProbe(QObject* parent, bool tls) = 0;
};

// The network parts, the module loaded on the first call; null with the reason in *error when it
// cannot be loaded.
INetworkParts* NetworkParts(QString* error = nullptr);
// Called once by the module's code as it is loaded (or as a program that links it starts).
void RegisterNetworkParts(INetworkParts* parts);
