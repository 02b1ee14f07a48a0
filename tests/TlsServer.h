// SPDX-License-Identifier: GPL-3.0-or-later
// TLS pieces of the tests, all on 127.0.0.1: certificates made at test time with the openssl
// program (a self-signed server certificate for 127.0.0.1, a small authority with a client
// certificate and its PKCS#12 file), and an HTTPS server that serves one page and records
// each request, optionally asking for a client certificate signed by that authority.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// Runs openssl with args in folder; false with its output in *error when it fails.
inline bool RunOpenssl(const QString& folder, const QStringList& args, QString* error)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1: %2").arg(args.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

// name.pem and name.key in folder: a self-signed certificate for 127.0.0.1 with common name cn.
inline bool MakeServerCertificate(const QString& folder, const QString& name, const QString& cn, QString* error)
{
    return RunOpenssl(folder,
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"), name + QStringLiteral(".pem"),
                       QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/O=Test servers/CN=") + cn,
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")},
                      error);
}

// ca.pem/ca.key, an authority, and client.pem/client.key signed by it, packed with the password
// into client.p12.
inline bool MakeClientCertificate(const QString& folder, const QString& password, QString* error)
{
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes")};
    return RunOpenssl(folder,
                      QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                          + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                        QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("30"),
                                        QStringLiteral("-subj"), QStringLiteral("/CN=Test client authority")},
                      error)
           && RunOpenssl(folder,
                         QStringList{QStringLiteral("req")} + ec
                             + QStringList{QStringLiteral("-keyout"), QStringLiteral("client.key"), QStringLiteral("-out"),
                                           QStringLiteral("client.csr"), QStringLiteral("-subj"),
                                           QStringLiteral("/O=Test users/CN=Test user")},
                         error)
           && RunOpenssl(folder,
                         {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("client.csr"),
                          QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                          QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-out"),
                          QStringLiteral("client.pem")},
                         error)
           && RunOpenssl(folder,
                         {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"), QStringLiteral("client.key"),
                          QStringLiteral("-in"), QStringLiteral("client.pem"), QStringLiteral("-out"), QStringLiteral("client.p12"),
                          QStringLiteral("-passout"), QStringLiteral("pass:") + password},
                         error);
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An HTTPS server on 127.0.0.1 that answers every request with Page and records the request
// lines. With a client authority it asks for a client certificate and refuses connections
// without one it signed.
class TTlsServer : public QObject {
public:
    QByteArray Page = "<html><head><title>secure</title></head><body><p id=\"p\">secure page</p></body></html>";
    QList<QByteArray> Requests;
    QList<QSslCertificate> ClientCertificates;   // those the server was shown

    bool Start(const QString& certFile, const QString& keyFile, const QString& clientAuthority = QString())
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        FCertificate = QSslCertificate(ReadAll(certFile));
        config.setLocalCertificate(FCertificate);
        config.setPrivateKey(QSslKey(ReadAll(keyFile), QSsl::Ec));
        if (!clientAuthority.isEmpty()) {
            config.setCaCertificates(QSslCertificate::fromData(ReadAll(clientAuthority)));
            config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        } else {
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
        }
        FServer = std::make_unique<QSslServer>();
        FServer->setSslConfiguration(config);
        QObject::connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = FServer->nextPendingConnection())
                Serve(qobject_cast<QSslSocket*>(s));
        });
        return FServer->listen(QHostAddress::LocalHost, FPort);
    }
    // The same port again after a restart with another certificate.
    void Stop()
    {
        FPort = FServer ? FServer->serverPort() : 0;
        FServer.reset();
    }
    quint16 Port() const { return FServer ? FServer->serverPort() : FPort; }
    QString Url(const QString& path = QStringLiteral("/")) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(Port()).arg(path);
    }
    const QSslCertificate& Certificate() const { return FCertificate; }

private:
    void Serve(QSslSocket* socket)
    {
        if (!socket)
            return;
        if (!socket->peerCertificate().isNull())
            ClientCertificates << socket->peerCertificate();
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        auto answer = [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Requests << buffer->left(buffer->indexOf("\r\n"));
            buffer->clear();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                          + QByteArray::number(Page.size()) + "\r\nConnection: close\r\n\r\n" + Page);
            socket->disconnectFromHost();
        };
        QObject::connect(socket, &QSslSocket::readyRead, socket, answer);
        if (socket->bytesAvailable() > 0)
            answer();
    }

    std::unique_ptr<QSslServer> FServer;
    QSslCertificate FCertificate;
    quint16 FPort = 0;
};
