// SPDX-License-Identifier: GPL-3.0-or-later
// A small HTTP server on 127.0.0.1 that asks for a user name and password the ways Java
// application servers do: Basic and Digest (MD5, qop=auth, with nonces of its own that it
// checks) on some paths, a logon form posted to j_security_check that opens a session cookie on
// another, and a path that asks again whatever it is sent. It counts what it refused and let in.
#pragma once

#include "HttpRequest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <memory>

// Answers each connection with one page and closes it, so a test can drive a client through a
// complete logon. Serve gathers bytes until a request is whole, records its head and passes it to
// Answer, which picks the logon scheme by path and replies through Send. Nonces and sessions are
// remembered as they are handed out, and a client gets in only with one that is known. Everything
// runs on the Qt event loop of the object's thread, so a test must keep that loop running while it
// waits.
class TAuthServer : public QObject {
public:
    QByteArray User = "piadmin";
    QByteArray Password;
    QByteArray BasicRealm = "SLD Basic";
    QByteArray DigestRealm = "NWA Digest";

    // Paths: Basic, Digest, the logon form's page, and one that never lets anybody in.
    static constexpr const char* BasicPath = "/sld";
    static constexpr const char* DigestPath = "/nwa";
    static constexpr const char* FormPath = "/rwb";
    static constexpr const char* LoopPath = "/loop";

    struct tyCounts {
        // Also counts the first request that carries no credentials. A client that asks bare, then
        // sends a wrong password, leaves Challenges at 2 and Refused at 1.
        int Challenges = 0;   // 401 answers
        int Refused = 0;      // wrong credentials sent
        int Admitted = 0;     // pages served after a good logon
        int FormPosts = 0;    // posts of the logon form
    };
    QHash<QByteArray, tyCounts> counts;   // by path (the form's posts count under FormPath)

    // Port 0 lets the system choose a free port, which Port() then reports. One newConnection
    // signal may stand for several waiting clients, hence the loop that empties the queue.
    explicit TAuthServer(const QByteArray& password, quint16 port = 0) : Password(password)
    {
        QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = FServer.nextPendingConnection())
                Serve(socket);
        });
        FServer.listen(QHostAddress::LocalHost, port);
        FPort = FServer.isListening() ? FServer.serverPort() : port;
    }
    bool IsListening() const { return FServer.isListening(); }
    // The port listened on; when listening failed, the one asked for (a server that another
    // process runs there).
    quint16 Port() const { return FPort; }
    QString Url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(QLatin1String(path)); }
    // Ends every logon session, as a server restart does.
    void DropSessions() { FSessions.clear(); }
    // Every request's head as received (the logon form's body never goes in here).
    QList<QByteArray> heads;

    // Digest hashes the hexadecimal text of earlier hashes, not their raw bytes, so the result is
    // returned as lower-case hex.
    static QByteArray Md5(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex(); }

private:
    // The name must be given in lower case, since only the received side is lowered. The first
    // match wins, trimming removes the carriage return left by the split, and a header that is
    // absent gives the same empty result as one without a value.
    static QByteArray Header(const QByteArray& head, const QByteArray& name)
    {
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    // The name="value" (or name=value) pairs of a Digest header.
    static QHash<QByteArray, QByteArray> DigestFields(QByteArray text)
    {
        // For username="a,b", nc=00000001 the quoted branch keeps the comma and gives a,b, and the
        // unquoted branch reads nc up to the next comma or the end. A name that occurs twice keeps
        // its last value.
        QHash<QByteArray, QByteArray> fields;
        // Drops the scheme word, "Digest", up to the first blank.
        text = text.mid(text.indexOf(' ') + 1);
        qsizetype at = 0;
        while (at < text.size()) {
            while (at < text.size() && (text[at] == ' ' || text[at] == ','))
                ++at;
            const qsizetype equals = text.indexOf('=', at);
            // Text left over without an equals sign ends the parse; the fields found so far are
            // kept.
            if (equals < 0)
                break;
            const QByteArray name = text.mid(at, equals - at).trimmed().toLower();
            QByteArray value;
            at = equals + 1;
            if (at < text.size() && text[at] == '"') {
                const qsizetype end = text.indexOf('"', at + 1);
                // Without a closing quote the value runs to the end of the text, and setting the
                // position there ends the loop.
                value = text.mid(at + 1, (end < 0 ? text.size() : end) - at - 1);
                at = end < 0 ? text.size() : end + 1;
            } else {
                const qsizetype end = text.indexOf(',', at);
                value = text.mid(at, (end < 0 ? text.size() : end) - at).trimmed();
                at = end < 0 ? text.size() : end;
            }
            fields.insert(name, value);
        }
        return fields;
    }

    bool BasicOk(const QByteArray& head)
    {
        const QByteArray value = Header(head, "authorization");
        if (!value.startsWith("Basic "))
            return false;
        // The password is never split off: the decoded text is compared whole with
        // "user:password". The 6 is the length of "Basic " with its blank.
        return QByteArray::fromBase64(value.mid(6).trimmed()) == User + ':' + Password;
    }
    bool DigestOk(const QByteArray& head, const QByteArray& method)
    {
        const QByteArray value = Header(head, "authorization");
        if (!value.startsWith("Digest "))
            return false;
        const QHash<QByteArray, QByteArray> f = DigestFields(value);
        // Only a nonce that Nonce() handed out is accepted. nc and cnonce must be there because
        // the qop=auth form of the response hashes them.
        if (f.value("username") != User || f.value("realm") != DigestRealm || !FNonces.contains(f.value("nonce"))
            || f.value("qop") != "auth" || f.value("nc").isEmpty() || f.value("cnonce").isEmpty())
            return false;
        const QByteArray ha1 = Md5(User + ':' + DigestRealm + ':' + Password);
        const QByteArray ha2 = Md5(method + ':' + f.value("uri"));
        // Both sides compute MD5(ha1:nonce:nc:cnonce:auth:ha2), so the password itself never
        // travels. The client's own nc, cnonce and uri are used as sent, and a difference in any
        // part gives another hash.
        const QByteArray expected = Md5(ha1 + ':' + f.value("nonce") + ':' + f.value("nc") + ':' + f.value("cnonce") + ":auth:" + ha2);
        return f.value("response") == expected;
    }
    QByteArray Nonce()
    {
        QByteArray nonce = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        // Remembered before it is sent, or DigestOk would turn down the client's answer to this
        // very challenge.
        FNonces.insert(nonce);
        return nonce;
    }
    static QByteArray Page(const QByteArray& title, const QByteArray& body = {})
    {
        return "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>";
    }
    // The action is relative, so from /rwb the browser posts to /j_security_check; Answer
    // therefore matches on the end of the path.
    static QByteArray LogonForm(const QByteArray& message)
    {
        return Page("Logon", "<p class='error'>" + message + "</p>"
                    "<form name='logonForm' method='post' action='j_security_check'>"
                    "<input type='text' id='logonuidfield' name='j_username'>"
                    "<input type='password' id='logonpassfield' name='j_password'>"
                    "<input type='submit' name='uidPasswordLogon' value='Log On'></form>");
    }

    void Serve(QTcpSocket* socket)
    {
        // A request may arrive in several pieces, so the buffer has to outlive a single readyRead.
        // The lambda shares ownership of it and releases it when the connection goes away with the
        // socket.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            tyHttpRequest request;
            // Not complete yet: the bytes stay in the buffer for the next readyRead.
            if (!TakeHttpRequest(buffer.get(), &request))
                return;
            heads.append(request.Head);
            Answer(socket, request.Method, request.Path(), request.Head, request.Body);
        });
    }

    // Each header line in extra must bring its own CR LF, since Content-Length follows it
    // directly.
    void Send(QTcpSocket* socket, const QByteArray& status, const QByteArray& body, const QByteArray& extra = {})
    {
        QByteArray answer = "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\n" + extra
                            + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        socket->write(answer);
        // Closes only after the pending bytes are written, so the answer is not cut short.
        socket->disconnectFromHost();
    }

    void Answer(QTcpSocket* socket, const QByteArray& method, const QByteArray& path, const QByteArray& head,
                const QByteArray& body)
    {
        if (path == BasicPath || path == LoopPath) {
            tyCounts& c = counts[path];
            // The loop path never reaches BasicOk, so even the right password is counted as
            // refused and asked for again.
            if (path == BasicPath && BasicOk(head)) {
                ++c.Admitted;
                Send(socket, "200 OK", Page("System Landscape Directory"));
                return;
            }
            if (!Header(head, "authorization").isEmpty())
                ++c.Refused;
            ++c.Challenges;
            // The loop's answer loads itself again after half a second.
            const QByteArray again = path == LoopPath ? "<meta http-equiv='refresh' content='0.5'>" : "";
            Send(socket, "401 Unauthorized", Page("Unauthorized", again + "<p>No way in.</p>"),
                 "WWW-Authenticate: Basic realm=\"" + BasicRealm + "\"\r\n");
            return;
        }
        if (path == DigestPath) {
            tyCounts& c = counts[path];
            if (DigestOk(head, method)) {
                ++c.Admitted;
                Send(socket, "200 OK", Page("NetWeaver Administrator"));
                return;
            }
            if (!Header(head, "authorization").isEmpty())
                ++c.Refused;
            ++c.Challenges;
            // Every 401 carries a new nonce, while those given out earlier remain valid.
            Send(socket, "401 Unauthorized", Page("Unauthorized"),
                 "WWW-Authenticate: Digest realm=\"" + DigestRealm + "\", qop=\"auth\", nonce=\"" + Nonce()
                     + "\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\", algorithm=MD5\r\n");
            return;
        }
        if (path.endsWith("j_security_check") && method == "POST") {
            tyCounts& c = counts[FormPath];
            ++c.FormPosts;
            // The fields are split before they are decoded, so a password sent as a%26b is
            // compared as a&b and not cut at the ampersand.
            const QUrlQuery form(QString::fromUtf8(body));
            const bool ok = form.queryItemValue(QStringLiteral("j_username"), QUrl::FullyDecoded).toUtf8() == User
                            && form.queryItemValue(QStringLiteral("j_password"), QUrl::FullyDecoded).toUtf8() == Password;
            if (!ok) {
                ++c.Refused;
                // A failed form logon is a normal 200 page with the form again, so Challenges does
                // not change and a client must recognise the failure from the page.
                Send(socket, "200 OK", LogonForm("User authentication failed"));
                return;
            }
            const QByteArray session = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
            FSessions.insert(session);
            // The redirect makes the browser fetch /rwb again, this time with the cookie, and only
            // that request counts as Admitted.
            Send(socket, "302 Found", {}, "Location: " + QByteArray(FormPath) + "\r\nSet-Cookie: JSESSIONID=" + session + "; Path=/\r\n");
            return;
        }
        if (path == FormPath) {
            const QByteArray cookie = Header(head, "cookie");
            const qsizetype at = cookie.indexOf("JSESSIONID=");
            // The 11 is the length of "JSESSIONID=", and the value ends at the next semicolon. No
            // cookie gives an empty session, which is never in the set because a generated one has
            // at least one digit.
            const QByteArray session = at < 0 ? QByteArray() : cookie.mid(at + 11).split(';').value(0).trimmed();
            if (FSessions.contains(session)) {
                ++counts[FormPath].Admitted;
                Send(socket, "200 OK", Page("Runtime Workbench"));
            } else {
                // Reached without a session, or with one that DropSessions has cleared; showing
                // the form changes no counter.
                Send(socket, "200 OK", LogonForm({}));
            }
            return;
        }
        Send(socket, "404 Not Found", Page("Not found"));
    }

    QTcpServer FServer;
    quint16 FPort = 0;
    QSet<QByteArray> FNonces;
    QSet<QByteArray> FSessions;
};
