// SPDX-License-Identifier: GPL-3.0-or-later
// Java Web Start launch: descriptor naming, fetching from a real HTTP server on 127.0.0.1,
// storing with CR LF lines, and starting a stand-in javaws.
#include "TestFiles.h"
#include "launch/JnlpLauncher.h"
#include "launch/JnlpStore.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

QByteArray Response(const QByteArray& status, const QByteArray& body, const QByteArray& extra = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// Answers GET requests from a table of paths; unknown paths get 404. Every answer sets a cookie
// so that a request carrying one shows that the client kept it.
class TTestServer : public QTcpServer {
public:
    QHash<QByteArray, QByteArray> Routes;
    QHash<QByteArray, int> DelaysMs;   // answers held back this long after the request
    QHash<QByteArray, int> Hits;
    QList<QByteArray> Heads;

    TTestServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection())
                Serve(s);
        });
    }
    QString Url(const QByteArray& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()) + QString::fromLatin1(path);
    }
    int TotalHits() const
    {
        int n = 0;
        for (int h : Hits)
            n += h;
        return n;
    }

private:
    void Serve(QTcpSocket* s)
    {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            const QByteArray buffer = s->property("buffer").toByteArray() + s->readAll();
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                s->setProperty("buffer", buffer);
                return;
            }
            const QByteArray head = buffer.left(end);
            Heads.append(head);
            const QByteArray path = head.split(' ').value(1);
            ++Hits[path];
            const QByteArray answer = Routes.value(path, Response("404 Not Found", "no such page"));
            QTimer::singleShot(DelaysMs.value(path), s, [s, answer] {
                s->write(answer);
                s->disconnectFromHost();
            });
        });
    }
};

// Accepts a request, promises a large descriptor and then sends one byte every 50 ms, for as
// long as the client listens: never idle, never done.
class TTrickleServer : public QTcpServer {
public:
    int Requests = 0;
    qint64 Trickled = 0;   // bytes sent after the head

    TTrickleServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    if (s->property("answered").toBool())
                        return;
                    s->setProperty("answered", true);
                    ++Requests;
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n<jnlp>");
                    auto* timer = new QTimer(s);
                    connect(timer, &QTimer::timeout, s, [this, s] {
                        if (s->state() == QAbstractSocket::ConnectedState && s->write(" ") == 1)
                            ++Trickled;
                    });
                    timer->start(50);
                });
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/rep/repository.jnlp").arg(serverPort()); }
};

const QByteArray Descriptor = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<jnlp codebase=\"http://x/rep\">\n"
                              "  <information><title>Enterprise Services Builder</title></information>\n</jnlp>\n";

QString Header(const QByteArray& head, const QByteArray& name)
{
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith(QByteArray(name.toLower() + ':')))
            return QString::fromLatin1(line.mid(name.size() + 1).trimmed());
    return QString();
}

// A launcher over a temporary per-user folder, with the failures it reported.
struct TLaunchEnv {
    QTemporaryDir root;
    QString userPath = root.filePath(QStringLiteral("user")) + QLatin1Char('/');
    TJnlpLauncher launcher;
    QSignalSpy failed{&launcher, &TJnlpLauncher::Failed};

    TLaunchEnv() { QDir().mkpath(userPath); }
    void Launch(const QString& url, const QString& sid, const QString& profilName, const QString& javaws,
                const QString& toolName = QString())
    {
        launcher.LaunchJavaWebStart({url, sid, profilName, javaws, userPath, toolName});
    }
    // The texts reported since the last call.
    QStringList TakeFailures()
    {
        QStringList texts;
        for (const QList<QVariant>& args : std::as_const(failed))
            texts.append(args.at(0).toString());
        failed.clear();
        return texts;
    }
};

}  // namespace

class TestJnlp : public QObject {
    Q_OBJECT

private:
    // A stand-in for javaws that writes its arguments and working folder, one per line.
    QString MakeJavaws(const TLaunchEnv& env)
    {
        const QString path = env.root.filePath(QStringLiteral("jre bin/javaws"));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd -P; } > \"$0.tmp\" && mv \"$0.tmp\" \"$0.record\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return path;
    }
    static void WaitForFetches(TJnlpLauncher& launcher)
    {
        QTRY_VERIFY_WITH_TIMEOUT(launcher.FetchesUnderWay() == 0 && launcher.Http()->findChildren<QNetworkReply*>().isEmpty(), 15000);
    }

private slots:
    void paths_data()
    {
        QTest::addColumn<QString>("profil");
        QTest::addColumn<QString>("sid");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("file");   // relative to the per-user folder; empty: refused
        QTest::newRow("built-in tool") << "Customer 1" << "DEV" << "http://h:50000/rep/start/repository.jnlp"
                                       << "Customer_1/DEV_repository.jnlp";
        QTest::newRow("other SID, own file") << "Customer 1" << "QAS" << "http://h:50000/rep/start/repository.jnlp"
                                             << "Customer_1/QAS_repository.jnlp";
        QTest::newRow("name after backslash") << "Customer" << "DEV" << "http://h:50000/dir\\directory.jnlp"
                                              << "Customer/DEV_directory.jnlp";
        QTest::newRow("name after colon") << "Customer" << "DEV" << "jnlp:directory.jnlp" << "Customer/DEV_directory.jnlp";
        QTest::newRow("SID with separators") << "Customer" << "../../etc" << "http://h/a.jnlp"
                                             << "Customer/.._.._etc_a.jnlp";
        QTest::newRow("SID dot dot") << "Customer" << ".." << "http://h/a.jnlp" << "Customer/.._a.jnlp";
        QTest::newRow("profile with separators") << "../up" << "DEV" << "http://h/a.jnlp" << ".._up/DEV_a.jnlp";
        QTest::newRow("profile dot dot") << ".." << "DEV" << "http://h/a.jnlp" << "__/DEV_a.jnlp";
        QTest::newRow("no profile") << "" << "DEV" << "http://h/a.jnlp" << "";
    }
    void paths()
    {
        QFETCH(QString, profil);
        QFETCH(QString, sid);
        QFETCH(QString, url);
        QFETCH(QString, file);
        tyJnlpPaths p;
        const bool ok = JnlpPaths(QStringLiteral("/data/user/"), profil, sid, url, &p);
        QCOMPARE(ok, !file.isEmpty());
        if (!ok)
            return;
        QCOMPARE(p.File, QStringLiteral("/data/user/") + file);
        QCOMPARE(p.Folder, QStringLiteral("/data/user/") + file.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/'));
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR LF kept") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR only") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("mixed, empty lines") << QByteArray("a\n\r\n\rb") << QByteArray("a\r\n\r\n\r\nb\r\n");
        QTest::newRow("last line ended") << QByteArray("<jnlp/>") << QByteArray("<jnlp/>\r\n");
    }
    void lines()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, stored);
        QCOMPARE(ToCrLfLines(body), stored);
    }

    void rootElement_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("jnlp");
        QTest::newRow("descriptor") << Descriptor << true;
        QTest::newRow("doctype and comment first") << QByteArray("<!DOCTYPE jnlp><!-- x --><jnlp><x/></jnlp>") << true;
        QTest::newRow("HTML page") << QByteArray("<!DOCTYPE html><html><body>Logon</body></html>") << false;
        QTest::newRow("jnlp inside another root") << QByteArray("<html><jnlp/></html>") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("jnlp") << false;
    }
    void rootElement()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, jnlp);
        QCOMPARE(IsJnlpDocument(body), jnlp);
    }

    // First launch fetches once (a click during the fetch adds nothing), stores CR LF lines and
    // runs javaws with the descriptor as its one argument in the descriptor's folder; a later
    // launch sends no request.
    void firstLaunch()
    {
        TLaunchEnv env;
        TTestServer server;
        server.Routes["/rep/start/repository.jnlp"] = Response("200 OK", Descriptor, "Content-Type: application/x-java-jnlp-file\r\n");
        const QString javaws = MakeJavaws(env);
        const QString record = javaws + QStringLiteral(".record");
        const QString url = server.Url("/rep/start/repository.jnlp");

        env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer 1"), javaws);
        env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer 1"), javaws);
        WaitForFetches(env.launcher);
        QCOMPARE(server.TotalHits(), 1);
        QCOMPARE(Header(server.Heads.first(), "Accept"), QStringLiteral("text/html, */*"));
        QCOMPARE(Header(server.Heads.first(), "User-Agent"), QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));

        const QString folder = env.userPath + QStringLiteral("Customer_1/");
        const QString file = folder + QStringLiteral("DEV_repository.jnlp");
        QCOMPARE(ReadAll(file), ToCrLfLines(Descriptor));
        QVERIFY(ReadAll(file).contains("?>\r\n<jnlp"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        const QList<QByteArray> lines = ReadAll(record).split('\n');
        QCOMPARE(lines.value(0), QFile::encodeName(file));
        QCOMPARE(lines.value(1), QFile::encodeName(QFileInfo(folder).canonicalFilePath()));
        QCOMPARE(lines.size(), 3);   // two lines and the final line break
        QCOMPARE(env.TakeFailures().size(), 0);

        QFile::remove(record);
        env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer 1"), javaws);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        QCOMPARE(server.TotalHits(), 1);
        QCOMPARE(env.TakeFailures().size(), 0);
    }

    void redirectFollowed()
    {
        TLaunchEnv env;
        TTestServer server;
        server.Routes["/old/repository.jnlp"] = Response("302 Found", "", "Location: /new/repository.jnlp\r\n");
        server.Routes["/new/repository.jnlp"] = Response("200 OK", Descriptor);
        env.Launch(server.Url("/old/repository.jnlp"), QStringLiteral("DEV"), QStringLiteral("Customer"),
                             env.root.filePath(QStringLiteral("none/javaws")));
        WaitForFetches(env.launcher);
        QCOMPARE(ReadAll(env.userPath + QStringLiteral("Customer/DEV_repository.jnlp")), ToCrLfLines(Descriptor));
        // No cookie from the first answer went back with the second request.
        QCOMPARE(server.Heads.size(), 2);
        QVERIFY(Header(server.Heads.at(1), "Cookie").isEmpty());
    }

    // Each failed fetch shows one message, stores nothing, runs nothing, and the next click
    // tries again.
    void fetchFails_data()
    {
        QTest::addColumn<QByteArray>("answer");   // empty: nobody listens on the port
        QTest::addColumn<QString>("message");     // a part of the text; "URL" stands for the URL
        const QByteArray login = "<!DOCTYPE html>\n<html><head><title>Logon</title></head><body><form/></body></html>\n";
        QTest::newRow("404") << Response("404 Not Found", "gone") << "Not Found";
        QTest::newRow("unreachable port") << QByteArray() << "Cannot fetch URL: Connection refused";
        QTest::newRow("HTML page with 200")
            << Response("200 OK", login, "Set-Cookie: JSESSIONID=1\r\n") << "URL is not a Java Web Start descriptor";
        QTest::newRow("redirect to a logon page")
            << Response("302 Found", "", "Location: /logon.html\r\nSet-Cookie: JSESSIONID=2\r\n")
            << "URL is not a Java Web Start descriptor";
        QTest::newRow("redirect loop") << Response("302 Found", "", "Location: /rep/repository.jnlp\r\n")
                                       << "Cannot fetch URL: Too many redirects";
        QTest::newRow("over 10 MB") << Response("200 OK", "<jnlp>" + QByteArray(MaxDescriptorSize, ' ') + "</jnlp>")
                                    << "The answer of URL is larger than 10 MB";
    }
    void fetchFails()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        TLaunchEnv env;
        TTestServer server;
        server.Routes["/rep/repository.jnlp"] = answer;
        server.Routes["/logon.html"] = Response("200 OK", "<html><body>Logon</body></html>");
        QString url = server.Url("/rep/repository.jnlp");
        if (answer.isEmpty()) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            url = QStringLiteral("http://127.0.0.1:%1/rep/repository.jnlp").arg(closed.serverPort());
        }
        message.replace(QStringLiteral("URL"), url);
        const QString folder = env.userPath + QStringLiteral("Customer/");

        for (int click = 1; click <= 2; ++click) {
            env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer"),
                                 env.root.filePath(QStringLiteral("none/javaws")));
            WaitForFetches(env.launcher);
            const QStringList shown = env.TakeFailures();
            QCOMPARE(shown.size(), 1);   // no launch-failure message: nothing was run
            QVERIFY2(shown.first().contains(message, Qt::CaseInsensitive), qPrintable(shown.first()));
            QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
            if (!answer.isEmpty())
                QVERIFY(server.Hits.value("/rep/repository.jnlp") >= click);
        }
        for (const QByteArray& head : std::as_const(server.Heads))
            QVERIFY(Header(head, "Cookie").isEmpty());
    }

    // A stored descriptor whose program cannot start gives the message of the shell's code.
    void launchFails_data()
    {
        QTest::addColumn<QString>("program");   // relative to the test folder; its folder exists unless named "gone"
        QTest::addColumn<bool>("create");       // a file without the run bit
        QTest::addColumn<QString>("message");   // "PROGRAM" and "DOCUMENT" stand for the paths
        QTest::newRow("missing program") << "bin/javaws" << false << "The specified file (\"PROGRAM\") was not found.";
        // The program is what is missing, not the descriptor's folder.
        QTest::newRow("program in a missing folder") << "gone/bin/javaws" << false
                                                     << "The specified file (\"PROGRAM\") was not found.";
        QTest::newRow("not runnable") << "bin/javaws" << true
                                      << "The operating system denied access to the specified file (\"DOCUMENT\").";
    }
    void launchFails()
    {
        QFETCH(QString, program);
        QFETCH(bool, create);
        QFETCH(QString, message);
        TLaunchEnv env;
        const bool folderMissing = program.startsWith(QLatin1String("gone/"));
        program = env.root.filePath(program);
        if (!folderMissing)
            QDir().mkpath(QFileInfo(program).path());
        if (create) {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString document = env.userPath + QStringLiteral("Customer/DEV_directory.jnlp");
        QDir().mkpath(QFileInfo(document).path());
        QVERIFY(WriteDescriptor(document, Descriptor));
        env.Launch(QStringLiteral("http://127.0.0.1:1/dir/directory.jnlp"), QStringLiteral("DEV"),
                             QStringLiteral("Customer"), program);
        const QStringList shown = env.TakeFailures();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first(), QString(message).replace(QStringLiteral("PROGRAM"), program)
                                         .replace(QStringLiteral("DOCUMENT"), document));
    }

    // A profile made without a javaws: the click says what is missing, the wizard's text, and
    // nothing is fetched or run.
    void noJavaWebStart_data()
    {
        QTest::addColumn<QString>("javaws");
        QTest::addColumn<bool>("stored");   // the descriptor is there already
        QTest::newRow("descriptor not fetched yet") << "" << false;
        QTest::newRow("descriptor stored") << "" << true;
        QTest::newRow("blanks only") << "  " << false;
    }
    void noJavaWebStart()
    {
        QFETCH(QString, javaws);
        QFETCH(bool, stored);
        TLaunchEnv env;
        TTestServer server;
        server.Routes["/rep/repository.jnlp"] = Response("200 OK", Descriptor);
        const QString document = env.userPath + QStringLiteral("Customer/DEV_repository.jnlp");
        if (stored) {
            QDir().mkpath(QFileInfo(document).path());
            QVERIFY(WriteDescriptor(document, Descriptor));
        }
        QSignalSpy started(&env.launcher, &TJnlpLauncher::FetchStarted);
        env.Launch(server.Url("/rep/repository.jnlp"), QStringLiteral("DEV"), QStringLiteral("Customer"), javaws);
        WaitForFetches(env.launcher);
        QCOMPARE(env.TakeFailures(), QStringList{NoJavaWebStartMessage()});
        QVERIFY(NoJavaWebStartMessage().contains(QStringLiteral("icedtea-netx")));
        QCOMPARE(started.size(), 0);
        QCOMPARE(server.TotalHits(), 0);
        QCOMPARE(QFileInfo::exists(document), stored);
    }

    // The time limit bounds the whole fetch: a server that keeps sending a byte now and then is
    // given up, said so with the URL, and the next click fetches afresh.
    void trickleGivenUp()
    {
        TLaunchEnv env;
        TTrickleServer server;
        env.launcher.SetFetchTimeLimit(1000);
        QSignalSpy started(&env.launcher, &TJnlpLauncher::FetchStarted);
        QSignalSpy finished(&env.launcher, &TJnlpLauncher::FetchFinished);
        const QString javaws = MakeJavaws(env);
        for (int click = 1; click <= 2; ++click) {
            env.Launch(server.Url(), QStringLiteral("DEV"), QStringLiteral("Customer"), javaws);
            QCOMPARE(started.size(), click);
            QVERIFY(finished.wait(10000));
            QCOMPARE(finished.size(), click);
            QCOMPARE(finished.last().at(1).toBool(), false);
            QCOMPARE(env.TakeFailures(),
                     QStringList{QStringLiteral("No answer from %1 within 1 seconds.").arg(server.Url())});
            QCOMPARE(env.launcher.FetchesUnderWay(), 0);
            QCOMPARE(server.Requests, click);
        }
        QVERIFY(server.Trickled >= 5);   // the answer kept flowing, so an idle limit never fired
        QVERIFY(!QFileInfo::exists(env.userPath + QStringLiteral("Customer/DEV_repository.jnlp")));
        QVERIFY(!QFileInfo::exists(javaws + QStringLiteral(".record")));
    }

    // A window learns when a fetch starts and ends, and when the same tool is clicked again
    // meanwhile; each names the tool. The server holds the answer back, so the second click
    // falls inside the fetch.
    void busySignals_data()
    {
        QTest::addColumn<QString>("toolName");
        QTest::addColumn<bool>("answered");   // false: 404
        QTest::addColumn<QString>("what");
        QTest::newRow("named tool") << "Enterprise Services Builder" << true << "Enterprise Services Builder";
        QTest::newRow("no name: the descriptor's") << "" << true << "repository.jnlp";
        QTest::newRow("fetch fails") << "Integration Builder" << false << "Integration Builder";
    }
    void busySignals()
    {
        QFETCH(QString, toolName);
        QFETCH(bool, answered);
        QFETCH(QString, what);
        TLaunchEnv env;
        TTestServer server;
        if (answered)
            server.Routes["/rep/repository.jnlp"] = Response("200 OK", Descriptor);
        server.DelaysMs["/rep/repository.jnlp"] = 500;
        const QString javaws = MakeJavaws(env);
        QStringList log;
        TJnlpLauncher& l = env.launcher;
        connect(&l, &TJnlpLauncher::FetchStarted, this, [&log](const QString& w) { log << QStringLiteral("started ") + w; });
        connect(&l, &TJnlpLauncher::AlreadyFetching, this, [&log](const QString& w) { log << QStringLiteral("again ") + w; });
        connect(&l, &TJnlpLauncher::FetchFinished, this, [&log](const QString& w, bool stored) {
            log << QStringLiteral("finished %1 %2").arg(w, stored ? QStringLiteral("stored") : QStringLiteral("not stored"));
        });
        connect(&l, &TJnlpLauncher::Failed, this, [&log](const QString&) { log << QStringLiteral("failed"); });
        connect(&l, &TJnlpLauncher::FetchesFinished, this, [&log] { log << QStringLiteral("all done"); });

        const QString url = server.Url("/rep/repository.jnlp");
        env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer"), javaws, toolName);
        QCOMPARE(log, QStringList{QStringLiteral("started ") + what});
        QTRY_COMPARE(server.TotalHits(), 1);   // the request is in; its answer is not
        env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer"), javaws, toolName);
        QCOMPARE(log, (QStringList{QStringLiteral("started ") + what, QStringLiteral("again ") + what}));

        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("all done")), 10000);
        QStringList expected{QStringLiteral("started ") + what, QStringLiteral("again ") + what};
        if (answered)
            expected << QStringLiteral("finished %1 stored").arg(what);
        else
            expected << QStringLiteral("finished %1 not stored").arg(what) << QStringLiteral("failed");
        expected << QStringLiteral("all done");
        QCOMPARE(log, expected);
        QCOMPARE(server.TotalHits(), 1);

        // Once stored, a click runs the tool without a fetch and so without a sign of one.
        if (answered) {
            const QString record = javaws + QStringLiteral(".record");
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
            QVERIFY(QFile::remove(record));
            log.clear();
            env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer"), javaws, toolName);
            QVERIFY(log.isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        }
    }

    void failureTexts()
    {
        const QString doc = QStringLiteral("/u/Customer/DEV_repository.jnlp");
        QCOMPARE(LaunchFailureMessage(3, QStringLiteral("/j/javaws"), doc),
                 QStringLiteral("The specified path (\"/u/Customer/\") was not found."));
        QCOMPARE(LaunchFailureMessage(31, QStringLiteral("/j/javaws"), doc),
                 QStringLiteral("There is no application associated with the given file name extension (\".jnlp\")."));
        QCOMPARE(LaunchFailureMessage(7, QStringLiteral("/j/javaws"), doc), QStringLiteral("Execution error 7"));
    }

    void writeIsAtomic()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/DEV_a.jnlp"));
        QString error;
        QVERIFY(!WriteDescriptor(path, Descriptor, &error));
        QCOMPARE(error, QStringLiteral("Cannot create file ") + path);
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
};

QTEST_MAIN(TestJnlp)
#include "tst_jnlp.moc"
