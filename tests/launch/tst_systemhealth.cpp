// SPDX-License-Identifier: GPL-3.0-or-later
// System checks against servers on 127.0.0.1: one that answers, a port that refuses, one that
// accepts and never answers, one that refuses HEAD, one whose headers never end; the limit on
// checks at once; a change of targets during a check; the texts.
#include "launch/SystemHealth.h"
#include "model/uTypes.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Answers each request with the status given for its method; "hang" never answers.
class TServer : public QTcpServer {
public:
    QByteArray HeadAnswer = "200 OK", GetAnswer = "200 OK";
    bool Hang = false;
    QList<QByteArray> Methods;

    TServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray head = s->readAll();
                    const QByteArray method = head.left(head.indexOf(' '));
                    Methods.append(method);
                    if (Hang)
                        return;
                    const QByteArray status = method == "HEAD" ? HeadAnswer : GetAnswer;
                    const QByteArray body(100000, 'x');   // a GET's body is never read whole
                    s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                             + "\r\nSet-Cookie: s=1\r\n\r\n" + (method == "GET" ? body : QByteArray()));
                });
            }
        });
    }
    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(serverPort())); }
};

// Answers "200" and then header lines without end, as fast as they are taken, up to 64 MB.
class TEndlessHeaders : public QTcpServer {
public:
    qint64 Sent = 0;
    TEndlessHeaders()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    s->write("HTTP/1.1 200 OK\r\n");
                    More(s);
                });
                connect(s, &QTcpSocket::bytesWritten, s, [this, s] {
                    if (s->bytesToWrite() < 256 * 1024)
                        More(s);
                });
            }
        });
    }
    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(serverPort())); }

private:
    void More(QTcpSocket* s)
    {
        static const QByteArray lines = QByteArray("X-Filler: ").append(QByteArray(1000, 'a')).append("\r\n").repeated(512);
        if (Sent < 64 * 1024 * 1024) {
            Sent += lines.size();
            s->write(lines);
        }
    }
};

// The result for key once there is one (Unknown when none came within ten seconds).
tyHealth WaitFor(TSystemHealth& health, int key)
{
    (void)QTest::qWaitFor([&] { return health.Result(key).Status != tyHealth::State::Unknown; }, 10000);
    return health.Result(key);
}

}  // namespace

class TestSystemHealth : public QObject {
    Q_OBJECT

private slots:
    void url_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("url");
        QTest::newRow("instance 0") << "pi.example" << 0 << "http://pi.example:50000/";
        QTest::newRow("instance 42") << "10.0.0.5" << 42 << "http://10.0.0.5:54200/";
        QTest::newRow("blanks around the host") << " pi " << 1 << "http://pi:50100/";
        QTest::newRow("no host: nothing to check") << "" << 0 << "";
        QTest::newRow("instance out of range") << "pi" << 100 << "";
    }
    void url()
    {
        QFETCH(QString, host);
        QFETCH(int, nr);
        QFETCH(QString, url);
        QCOMPARE(HealthUrl(host, nr).toString(), url);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArrayList>("methods");
        QTest::newRow("answers") << "200" << int(tyHealth::State::Up) << 200 << QByteArrayList{"HEAD"};
        QTest::newRow("any status is an answer") << "500" << int(tyHealth::State::Up) << 500 << QByteArrayList{"HEAD"};
        QTest::newRow("HEAD refused: GET") << "405" << int(tyHealth::State::Up) << 200 << QByteArrayList{"HEAD", "GET"};
        QTest::newRow("refuses connections") << "closed" << int(tyHealth::State::Down) << 0 << QByteArrayList{};
        QTest::newRow("never answers") << "hang" << int(tyHealth::State::Down) << 0 << QByteArrayList{"HEAD"};
    }
    // The systems watched: main systems with a SID and the engines with one that their buttons
    // show (at most nine, whatever the file says), each under the key of its button.
    void targetsOfProfile()
    {
        tyProfil p;
        p.Systems[0].SID = QStringLiteral("DEV");
        p.Systems[0].HostName = QStringLiteral("127.0.0.1");
        p.Systems[0].SystemNr = 1;
        p.Systems[0].NbChild = 12;
        p.Systems[0].Child[0].SID = QStringLiteral("DA1");
        p.Systems[0].Child[0].HostName = QStringLiteral("127.0.0.2");
        p.Systems[0].Child[0].SystemNr = 2;
        p.Systems[0].Child[8].SID = QStringLiteral("DA9");
        p.Systems[0].Child[8].HostName = QStringLiteral("127.0.0.9");
        p.Systems[1].HostName = QStringLiteral("127.0.0.3");   // no SID: not watched
        p.Systems[2].SID = QStringLiteral("PRD");
        p.Systems[2].HostName = QStringLiteral("127.0.0.4");
        p.Systems[2].NbChild = 0;
        p.Systems[2].Child[0].SID = QStringLiteral("PA1");    // not shown: not watched
        QStringList got;
        for (const tyHealthTarget& t : HealthTargets(p))
            got.append(QStringLiteral("%1 %2").arg(t.Key).arg(t.Url.toString()));
        QCOMPARE(got, (QStringList{"10 http://127.0.0.1:50100/", "11 http://127.0.0.2:50200/", "19 http://127.0.0.9:50000/",
                                   "30 http://127.0.0.4:50000/"}));
    }

    void answers()
    {
        QFETCH(QString, kind);
        QFETCH(int, state);
        QFETCH(int, status);
        QFETCH(QByteArrayList, methods);
        TServer server;
        QUrl url = server.Url();
        if (kind == QLatin1String("500"))
            server.HeadAnswer = "500 Internal Server Error";
        if (kind == QLatin1String("405"))
            server.HeadAnswer = "405 Method Not Allowed";
        server.Hang = kind == QLatin1String("hang");
        if (kind == QLatin1String("closed"))
            server.close();
        TSystemHealth health;
        health.SetTimeLimit(300);
        health.SetTargets({{7, url}});
        QSignalSpy changed(&health, &TSystemHealth::ResultChanged);
        health.CheckAll();
        const tyHealth h = WaitFor(health, 7);
        QCOMPARE(int(h.Status), state);
        QCOMPARE(h.HttpStatus, status);
        QCOMPARE(server.Methods, methods);
        QCOMPARE(changed.size(), 1);
        QVERIFY(h.CheckedAt.isValid());
        const QString text = HealthText(h, url, h.CheckedAt.addSecs(12), health.TimeLimit());
        if (h.Status == tyHealth::State::Up)
            QVERIFY2(QRegularExpression(QStringLiteral("^answered HTTP %1 in \\d+ ms, 12 s ago$").arg(status)).match(text).hasMatch(),
                     qPrintable(text));
        else if (kind == QLatin1String("hang"))
            QCOMPARE(text, QStringLiteral("no answer from 127.0.0.1:%1 within 0.3 s, 12 s ago").arg(url.port()));
        else
            QVERIFY2(text.startsWith(QStringLiteral("no answer from 127.0.0.1:%1: ").arg(url.port())), qPrintable(text));
        QCOMPARE(health.InFlight(), 0);
    }

    // A server whose headers never end is checked first, beside healthy ones: they are found up
    // within their own limit, and it takes no more of the headers than a status line needs.
    void endlessHeadersHoldUpNobody()
    {
        TEndlessHeaders endless;
        TServer healthy;
        TSystemHealth health;
        health.SetTimeLimit(1500);
        QList<tyHealthTarget> targets{{1, endless.Url()}};
        for (int k = 2; k <= 7; ++k)
            targets.append({k, healthy.Url()});
        health.SetTargets(targets);
        health.CheckAll();
        for (int k = 2; k <= 7; ++k) {
            const tyHealth h = WaitFor(health, k);
            QVERIFY2(h.Status == tyHealth::State::Up, qPrintable(QStringLiteral("%1: %2").arg(k).arg(h.Detail)));
            QCOMPARE(h.HttpStatus, 200);
        }
        const tyHealth bad = WaitFor(health, 1);
        QCOMPARE(int(bad.Status), int(tyHealth::State::Up));
        QCOMPARE(bad.HttpStatus, 200);
        QTRY_COMPARE(health.InFlight(), 0);
        // What was sent is whatever the sockets took before the check hung up; far from all.
        QVERIFY2(endless.Sent < 16 * 1024 * 1024, qPrintable(QString::number(endless.Sent)));
    }

    // What is not an HTTP status line is no answer.
    void notHttp()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            while (QTcpSocket* s = server.nextPendingConnection())
                s->write(QByteArray(4096, 'z'));
        });
        TSystemHealth health;
        health.SetTimeLimit(1000);
        health.SetTargets({{1, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()))}});
        health.CheckAll();
        const tyHealth h = WaitFor(health, 1);
        QCOMPARE(int(h.Status), int(tyHealth::State::Down));
        QCOMPARE(h.Detail, QStringLiteral("the server answered something other than HTTP"));
    }

    // Six hanging systems: never more than four checks at once, and all end within the limit.
    void fewAtOnce()
    {
        TServer server;
        server.Hang = true;
        TSystemHealth health;
        health.SetTimeLimit(1000);
        QList<tyHealthTarget> targets;
        for (int k = 1; k <= 6; ++k)
            targets.append({k, server.Url()});
        health.SetTargets(targets);
        health.CheckAll();
        QCOMPARE(health.InFlight(), TSystemHealth::MaxInFlight);
        // The server sees four requests, and no fifth while they hang.
        QTRY_COMPARE(server.Methods.size(), 4);
        QTest::qWait(300);
        QCOMPARE(server.Methods.size(), 4);
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(int(WaitFor(health, k).Status), int(tyHealth::State::Down));
        QCOMPARE(server.Methods.size(), 6);
    }

    // New targets (a profile switch) during a check: the old check reports nothing.
    void switchCancels()
    {
        TServer slow;
        slow.Hang = true;
        TSystemHealth health;
        health.SetTimeLimit(300);
        health.SetTargets({{1, slow.Url()}});
        QSignalSpy changed(&health, &TSystemHealth::ResultChanged);
        health.CheckAll();
        QTRY_COMPARE(slow.Methods.size(), 1);
        health.SetTargets({{2, QUrl()}});
        QCOMPARE(health.InFlight(), 0);
        QTest::qWait(500);   // past the old check's limit: it must stay silent
        QCOMPARE(changed.size(), 0);
        QCOMPARE(int(health.Result(1).Status), int(tyHealth::State::Unknown));
    }

    // While active the targets are checked again each interval; inactive, nothing is sent.
    void activeRepeats()
    {
        TServer server;
        TSystemHealth health;
        health.SetInterval(50);
        health.SetTargets({{1, server.Url()}});
        health.SetActive(true);
        QTRY_VERIFY(server.Methods.size() >= 2);
        health.SetActive(false);
        QTRY_COMPARE(health.InFlight(), 0);
        const qsizetype sent = server.Methods.size();
        QTest::qWait(200);
        QCOMPARE(server.Methods.size(), sent);
    }
};

QTEST_MAIN(TestSystemHealth)
#include "tst_systemhealth.moc"
