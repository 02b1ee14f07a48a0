// SPDX-License-Identifier: GPL-3.0-or-later
// Java Web Start launch: descriptor naming, fetching from a real HTTP server on 127.0.0.1,
// storing with CR LF lines, and starting a stand-in javaws.
#include "TestFiles.h"
#include "launch/JnlpLauncher.h"
#include "launch/JnlpStore.h"
#include "platform/WatchedRun.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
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
                const QString& toolName = QString(), bool forceFetch = false)
    {
        launcher.LaunchJavaWebStart({url, sid, profilName, javaws, userPath, toolName, forceFetch});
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
    // A stand-in for javaws running the given shell lines.
    QString MakeScript(const TLaunchEnv& env, const QByteArray& lines)
    {
        const QString path = env.root.filePath(QStringLiteral("jre bin/javaws"));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n" + lines + "\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return path;
    }
    // A descriptor stored by an earlier fetch, with the marks the server gave it then.
    static QString StoreOld(const TLaunchEnv& env, const QByteArray& body, const tyDescriptorValidators& marks)
    {
        const QString file = env.userPath + QStringLiteral("Customer/DEV_repository.jnlp");
        QDir().mkpath(QFileInfo(file).path());
        if (!WriteDescriptor(file, body) || !WriteValidators(file + QStringLiteral(".validators"), marks))
            return QString();
        return file;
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
        // A shared profile's folder of the same name lies apart, where no own profile's can.
        tyJnlpPaths shared;
        QVERIFY(JnlpPaths(QStringLiteral("/data/user/"), profil, sid, url, &shared, true));
        QCOMPARE(shared.File, QStringLiteral("/data/user/Shared profiles/") + file);
        tyJnlpPaths own;
        QVERIFY(JnlpPaths(QStringLiteral("/data/user/"), SharedDescriptorFolder, sid, url, &own));
        QVERIFY(!shared.Folder.startsWith(own.Folder));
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
        // A missing javaws says where to get one.
        QTest::newRow("missing program") << "bin/javaws" << false
                                         << "The specified file (\"PROGRAM\") was not found.\n\nADVICE";
        // The program is what is missing, not the descriptor's folder.
        QTest::newRow("program in a missing folder") << "gone/bin/javaws" << false
                                                     << "The specified file (\"PROGRAM\") was not found.\n\nADVICE";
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
                                         .replace(QStringLiteral("DOCUMENT"), document)
                                         .replace(QStringLiteral("ADVICE"), MissingJavawsAdvice()));
        const bool advised = shown.first().contains(QLatin1String("icedtea-netx"))
                             && shown.first().contains(QLatin1String("\"Update Java Web Start list\""));
        QCOMPARE(advised, !create);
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
            QTRY_COMPARE(env.failed.size(), 1);   // said once the fetch's handler has returned
            QCOMPARE(env.TakeFailures(),
                     QStringList{QStringLiteral("No answer from %1 within 1 seconds.").arg(server.Url())});
            QCOMPARE(env.launcher.FetchesUnderWay(), 0);
            QCOMPARE(server.Requests, click);
        }
        QVERIFY(server.Trickled >= 5);   // the answer kept flowing, so an idle limit never fired
        QVERIFY(!QFileInfo::exists(env.userPath + QStringLiteral("Customer/DEV_repository.jnlp")));
        QVERIFY(!QFileInfo::exists(javaws + QStringLiteral(".record")));
    }

    // A failed fetch is said once its reply, and the connection it held, are gone: a message on
    // screen must not keep a stalled connection open.
    void failureSaidAfterTheReplyIsGone()
    {
        TLaunchEnv env;
        TTrickleServer server;
        env.launcher.SetFetchTimeLimit(300);
        QPointer<QNetworkReply> reply;
        bool seen = false, goneWhenSaid = false;
        connect(env.launcher.Http(), &QNetworkAccessManager::finished, &env.launcher, [&](QNetworkReply* r) {
            reply = r;
            seen = true;
        });
        connect(&env.launcher, &TJnlpLauncher::Failed, &env.launcher, [&] { goneWhenSaid = seen && reply.isNull(); });
        env.Launch(server.Url(), QStringLiteral("DEV"), QStringLiteral("Customer"), MakeJavaws(env));
        QTRY_COMPARE(env.failed.size(), 1);
        QVERIFY(goneWhenSaid);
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
            expected << QStringLiteral("finished %1 stored").arg(what) << QStringLiteral("all done");
        else   // the failure is said after the fetch has ended, its busy signs gone
            expected << QStringLiteral("finished %1 not stored").arg(what) << QStringLiteral("all done") << QStringLiteral("failed");
        QTRY_COMPARE(log, expected);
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


    // The marks beside the descriptor: written and read back, removed when the server gave none,
    // never written into the descriptor, and a line break in a header cannot add a line.
    void validatorsFile_data()
    {
        QTest::addColumn<QByteArray>("etag");
        QTest::addColumn<QByteArray>("lastModified");
        QTest::addColumn<bool>("exists");
        QTest::newRow("both") << QByteArray("\"v2-abc\"") << QByteArray("Tue, 15 Dec 2026 07:00:00 GMT") << true;
        QTest::newRow("weak ETag only") << QByteArray("W/\"17\"") << QByteArray() << true;
        QTest::newRow("date only") << QByteArray() << QByteArray("Mon, 14 Dec 2026 10:00:00 GMT") << true;
        QTest::newRow("none") << QByteArray() << QByteArray() << false;
    }
    void validatorsFile()
    {
        QFETCH(QByteArray, etag);
        QFETCH(QByteArray, lastModified);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DEV_a.jnlp.validators"));
        QVERIFY(WriteValidators(path, {"\"old\"", "Sun, 01 Nov 2026 00:00:00 GMT"}));
        QVERIFY(WriteValidators(path, {etag, lastModified}));
        QCOMPARE(QFileInfo::exists(path), exists);
        const tyDescriptorValidators read = ReadValidators(path);
        QCOMPARE(read.ETag, etag);
        QCOMPARE(read.LastModified, lastModified);
    }

    // A side file spoilt on disk: a mark that is no valid header value (a control byte, a line
    // break, overlong) makes the whole file count as none, and the check asks unconditionally
    // without sending a byte of it.
    void corruptValidators_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("valid");
        QTest::newRow("good") << QByteArray("ETag: \"abc\"\r\nLast-Modified: Sun, 01 Nov 2026 00:00:00 GMT\r\n") << true;
        QTest::newRow("CR inside the ETag") << QByteArray("ETag: \"abc\"\rX-Injected: yes\r\n") << false;
        QTest::newRow("NUL inside the ETag") << QByteArray("ETag: \"a\0bc\"\r\n", 14) << false;
        QTest::newRow("escape inside the date") << QByteArray("Last-Modified: Sun,\x1b 01 Nov 2026\r\n") << false;
        QTest::newRow("DEL") << QByteArray("ETag: \"a\x7f\"\r\n") << false;
        QTest::newRow("20 KB ETag") << "ETag: \"" + QByteArray(20 * 1024, 'a') + "\"\r\n" << false;
        QTest::newRow("good ETag, bad date") << QByteArray("ETag: \"abc\"\r\nLast-Modified: \x01\r\n") << false;
        // Fit for a header but no date: the network library's date parser must never see it.
        QTest::newRow("a date that is none") << QByteArray("ETag: \"abc\"\r\nLast-Modified:   Mon,17\"\r\n") << false;
        QTest::newRow("a date of another form") << QByteArray("Last-Modified: Sunday, 01-Nov-26 00:00:00 GMT\r\n") << false;
    }
    void corruptValidators()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, valid);
        TLaunchEnv env;
        TTestServer server;
        server.Routes["/rep/repository.jnlp"] = QByteArray("HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n");
        env.launcher.SetCheckDescriptors(true);
        env.launcher.SetCheckTimeLimit(2000);
        const QString javaws = MakeJavaws(env);
        const QString stored = StoreOld(env, Descriptor, {"\"v1\"", {}});
        QVERIFY(WriteAll(stored + QStringLiteral(".validators"), file));
        const tyDescriptorValidators read = ReadValidators(stored + QStringLiteral(".validators"));
        QCOMPARE(read.ETag.isEmpty() && read.LastModified.isEmpty(), !valid);

        env.Launch(server.Url("/rep/repository.jnlp"), QStringLiteral("DEV"), QStringLiteral("Customer"), javaws,
                   QStringLiteral("DEV: Enterprise Services Builder"));
        WaitForFetches(env.launcher);
        QCOMPARE(server.Heads.size(), 1);
        const QByteArray head = server.Heads.first();
        QCOMPARE(Header(head, "If-None-Match"), valid ? QStringLiteral("\"abc\"") : QString());
        QCOMPARE(Header(head, "If-Modified-Since"), valid ? QStringLiteral("Sun, 01 Nov 2026 00:00:00 GMT") : QString());
        QVERIFY2(!head.contains("X-Injected") && !head.contains('\0') && head.size() < 4096, head.constData());
    }

    // Setting off: a stored descriptor runs without a request, even with marks beside it.
    // "Fetch the descriptor again" asks unconditionally, replaces the descriptor and its marks,
    // and runs the new one.
    void fetchAgain()
    {
        TLaunchEnv env;
        TTestServer server;
        const QByteArray fresh = "<jnlp codebase=\"http://x/rep\"><resources><jar href=\"v2.jar\"/></resources></jnlp>\n";
        server.Routes["/rep/repository.jnlp"] = Response("200 OK", fresh, "ETag: \"v2\"\r\n");
        const QString javaws = MakeJavaws(env);
        const QString record = javaws + QStringLiteral(".record");
        const QString file = StoreOld(env, Descriptor, {"\"v1\"", "Sun, 01 Nov 2026 00:00:00 GMT"});
        QVERIFY(!file.isEmpty());
        const QString url = server.Url("/rep/repository.jnlp");

        env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer"), javaws);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        QCOMPARE(server.TotalHits(), 0);
        QCOMPARE(ReadAll(file), ToCrLfLines(Descriptor));
        QVERIFY(QFile::remove(record));

        env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer"), javaws, QString(), true);
        WaitForFetches(env.launcher);
        QCOMPARE(server.TotalHits(), 1);
        QVERIFY(Header(server.Heads.first(), "If-None-Match").isEmpty());
        QVERIFY(Header(server.Heads.first(), "If-Modified-Since").isEmpty());
        QCOMPARE(ReadAll(file), ToCrLfLines(fresh));
        QCOMPARE(ReadValidators(file + QStringLiteral(".validators")), (tyDescriptorValidators{"\"v2\"", {}}));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        QCOMPARE(ReadAll(record).split('\n').value(0), QFile::encodeName(file));
        QCOMPARE(env.TakeFailures().size(), 0);
    }

    // A forced fetch that fails keeps the stored copy, says why and runs nothing.
    void fetchAgainFails()
    {
        TLaunchEnv env;
        TTestServer server;
        server.Routes["/rep/repository.jnlp"] = Response("200 OK", "<html><body>Logon</body></html>");
        const QString javaws = MakeJavaws(env);
        const QString file = StoreOld(env, Descriptor, {"\"v1\"", {}});
        env.Launch(server.Url("/rep/repository.jnlp"), QStringLiteral("DEV"), QStringLiteral("Customer"), javaws,
                   QString(), true);
        WaitForFetches(env.launcher);
        const QStringList shown = env.TakeFailures();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QStringLiteral("is not a Java Web Start descriptor")), qPrintable(shown.first()));
        QCOMPARE(ReadAll(file), ToCrLfLines(Descriptor));
        QCOMPARE(ReadValidators(file + QStringLiteral(".validators")).ETag, QByteArray("\"v1\""));
        QCOMPARE(env.launcher.RunsWatched(), 0);
        QVERIFY(!QFileInfo::exists(javaws + QStringLiteral(".record")));
    }

    // Setting on: every launch asks with the stored marks. Unchanged runs the stored copy; a new
    // descriptor replaces it; anything else runs the stored copy and says so in the status line.
    void checkOnLaunch_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("status");   // a part of the status line; empty: none
        const QByteArray changed = "<jnlp codebase=\"http://x/rep\"><resources><jar href=\"v2.jar\"/></resources></jnlp>\n";
        QTest::newRow("304 unchanged") << QByteArray("HTTP/1.1 304 Not Modified\r\nETag: \"v1\"\r\nConnection: close\r\n\r\n")
                                       << 0 << false << QString();
        QTest::newRow("200 changed") << Response("200 OK", changed, "ETag: \"v2\"\r\nLast-Modified: Tue, 15 Dec 2026 07:00:00 GMT\r\n")
                                     << 0 << true << QString();
        QTest::newRow("200 HTML page") << Response("200 OK", "<!DOCTYPE html><html><body>Logon</body></html>") << 0
                                       << false << "is not a Java Web Start descriptor";
        QTest::newRow("500") << Response("500 Internal Server Error", "oops") << 0 << false << "Internal Server Error";
        QTest::newRow("no answer in time") << Response("200 OK", changed) << 5000 << false << "No answer from";
    }
    void checkOnLaunch()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, delayMs);
        QFETCH(bool, replaced);
        QFETCH(QString, status);
        TLaunchEnv env;
        TTestServer server;
        server.Routes["/rep/repository.jnlp"] = answer;
        server.DelaysMs["/rep/repository.jnlp"] = delayMs;
        env.launcher.SetCheckDescriptors(true);
        env.launcher.SetCheckTimeLimit(500);
        QSignalSpy statusSpy(&env.launcher, &TJnlpLauncher::Status);
        const QString javaws = MakeJavaws(env);
        const QString record = javaws + QStringLiteral(".record");
        const tyDescriptorValidators old{"\"v1\"", "Sun, 01 Nov 2026 00:00:00 GMT"};
        const QString file = StoreOld(env, Descriptor, old);
        const QByteArray before = ReadAll(file);

        env.Launch(server.Url("/rep/repository.jnlp"), QStringLiteral("DEV"), QStringLiteral("Customer"), javaws,
                   QStringLiteral("DEV: Enterprise Services Builder"));
        WaitForFetches(env.launcher);
        QCOMPARE(server.Heads.size(), 1);
        QCOMPARE(Header(server.Heads.first(), "If-None-Match"), QStringLiteral("\"v1\""));
        QCOMPARE(Header(server.Heads.first(), "If-Modified-Since"), QStringLiteral("Sun, 01 Nov 2026 00:00:00 GMT"));

        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        QCOMPARE(ReadAll(record).split('\n').value(0), QFile::encodeName(file));
        QCOMPARE(env.TakeFailures(), QStringList());
        if (replaced) {
            QVERIFY(ReadAll(file) != before);
            QCOMPARE(ReadAll(file), ToCrLfLines(answer.mid(answer.indexOf("\r\n\r\n") + 4)));
            QCOMPARE(ReadValidators(file + QStringLiteral(".validators")),
                     (tyDescriptorValidators{"\"v2\"", "Tue, 15 Dec 2026 07:00:00 GMT"}));
        } else {
            QCOMPARE(ReadAll(file), before);
            QCOMPARE(ReadValidators(file + QStringLiteral(".validators")), old);
        }
        if (status.isEmpty()) {
            QCOMPARE(statusSpy.size(), 0);
        } else {
            QCOMPARE(statusSpy.size(), 1);
            const QString line = statusSpy.first().at(0).toString();
            QVERIFY2(line.startsWith(QStringLiteral("DEV: Enterprise Services Builder: the stored descriptor was used.")),
                     qPrintable(line));
            QVERIFY2(line.contains(status), qPrintable(line));
        }
    }

    // A javaws that ends badly within the watch is reported with the tool, its exit code and its
    // last lines; one that ends well, or runs past the watch, is not. The kept output stays
    // within its bound however much is written, and a program let go runs on to its end.
    void javawsWatched_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("watchMs");
        QTest::addColumn<QStringList>("message");   // parts of the text; empty: no message
        QTest::newRow("error at once")
            << QByteArray("echo 'starting' ; echo 'net.sourceforge.jnlp.LaunchException: Could not read or parse the JNLP file.' >&2; exit 1")
            << 60000
            << QStringList{"DEV: Enterprise Services Builder: Java Web Start (javaws) ended with exit code 1.",
                           "starting\nnet.sourceforge.jnlp.LaunchException: Could not read or parse the JNLP file."};
        QTest::newRow("runs 2 s and ends well") << QByteArray("echo hello >&2; sleep 2; exit 0") << 60000 << QStringList();
        QTest::newRow("10 MB of output")
            << QByteArray("head -c 10485760 /dev/zero | tr '\\000' x; echo; echo 'the last line' >&2; exit 3") << 60000
            << QStringList{"ended with exit code 3.", "\nthe last line"};
        QTest::newRow("ends badly after the watch")
            << QByteArray("echo early; sleep 1; echo late > \"$0.late\"; exit 1") << 200 << QStringList();
    }
    void javawsWatched()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, watchMs);
        QFETCH(QStringList, message);
        TLaunchEnv env;
        const QString javaws = MakeScript(env, script);
        QVERIFY(!StoreOld(env, Descriptor, {}).isEmpty());
        env.launcher.SetWatchTime(watchMs);
        QSignalSpy failedRun(&env.launcher, &TJnlpLauncher::JavawsFailed);

        env.Launch(QStringLiteral("http://127.0.0.1:1/rep/repository.jnlp"), QStringLiteral("DEV"),
                   QStringLiteral("Customer"), javaws, QStringLiteral("DEV: Enterprise Services Builder"));
        auto* run = env.launcher.findChild<TWatchedRun*>();
        QVERIFY(run);
        qint64 peak = -1;
        connect(run, &TWatchedRun::Exited, this, [&peak, run] { peak = run->PeakKept(); });
        QTRY_COMPARE_WITH_TIMEOUT(env.launcher.RunsWatched(), 0, 20000);
        QCOMPARE(env.TakeFailures(), QStringList());
        if (message.isEmpty()) {
            QCOMPARE(failedRun.size(), 0);
        } else {
            QCOMPARE(failedRun.size(), 1);
            const QString text = failedRun.first().at(1).toString();
            for (const QString& part : std::as_const(message))
                QVERIFY2(text.contains(part), qPrintable(text));
            QVERIFY(text.size() < 4096);
            QVERIFY(peak > 0 && peak <= TWatchedRun::MaxKeptOutput);
            // The launch comes back as it was, for a retry.
            const auto launch = failedRun.first().at(0).value<tyJnlpLaunch>();
            QCOMPARE(launch.Url, QStringLiteral("http://127.0.0.1:1/rep/repository.jnlp"));
            QCOMPARE(launch.JavaWebStart, javaws);
        }
        if (watchMs < 1000) {
            QVERIFY(peak < 0);   // let go, never reported as ended
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(javaws + QStringLiteral(".late")), 10000);
            QCOMPARE(failedRun.size(), 0);
        }
    }

    // The retry after a failed javaws fetches again even though a descriptor is stored.
    void retryFetchesAgain()
    {
        TLaunchEnv env;
        TTestServer server;
        const QByteArray fresh = "<jnlp codebase=\"http://x/rep2\"/>\n";
        server.Routes["/rep/repository.jnlp"] = Response("200 OK", fresh);
        const QString javaws = MakeScript(env, "echo 'jar not found' >&2; exit 1");
        const QString file = StoreOld(env, Descriptor, {});
        QSignalSpy failedRun(&env.launcher, &TJnlpLauncher::JavawsFailed);
        env.Launch(server.Url("/rep/repository.jnlp"), QStringLiteral("DEV"), QStringLiteral("Customer"), javaws);
        QTRY_COMPARE_WITH_TIMEOUT(failedRun.size(), 1, 10000);
        QCOMPARE(server.TotalHits(), 0);

        auto launch = failedRun.first().at(0).value<tyJnlpLaunch>();
        launch.ForceFetch = true;
        env.launcher.LaunchJavaWebStart(launch);
        WaitForFetches(env.launcher);
        QCOMPARE(server.TotalHits(), 1);
        QCOMPARE(ReadAll(file), ToCrLfLines(fresh));
        // The stand-in fails again, now on the new descriptor; that may have happened while the
        // fetch was waited for, so the count is watched rather than the next signal.
        QTRY_COMPARE_WITH_TIMEOUT(failedRun.size(), 2, 10000);
    }

    // What the check adds to a launch on this machine: from the click to javaws's start, with
    // the setting on and a 304 answer, against the setting off.
    void checkAddedTime()
    {
        TLaunchEnv env;
        TTestServer server;
        server.Routes["/rep/repository.jnlp"] = "HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n";
        const QString javaws = MakeScript(env, "exit 0");
        QVERIFY(!StoreOld(env, Descriptor, {"\"v1\"", {}}).isEmpty());
        const QString url = server.Url("/rep/repository.jnlp");
        const int rounds = 20;
        QSignalSpy finished(&env.launcher, &TJnlpLauncher::FetchFinished);
        auto measure = [&](bool check) {
            env.launcher.SetCheckDescriptors(check);
            QElapsedTimer clock;
            qint64 total = 0;
            for (int i = 0; i < rounds; ++i) {
                clock.start();
                env.Launch(url, QStringLiteral("DEV"), QStringLiteral("Customer"), javaws);
                // Without the check javaws starts inside the call; with it, once the answer is in.
                if (check && !finished.wait(5000))
                    return qint64(-1);
                total += clock.nsecsElapsed();
                if (env.launcher.RunsWatched() != 1 || !QTest::qWaitFor([&] { return env.launcher.RunsWatched() == 0; }, 5000))
                    return qint64(-1);
            }
            return total / rounds;
        };
        const qint64 off = measure(false);
        const qint64 on = measure(true);
        QVERIFY(off >= 0 && on >= 0);
        QCOMPARE(server.TotalHits(), rounds);
        QCOMPARE(finished.size(), rounds);
        qInfo("launch to javaws start: %.2f ms without the check, %.2f ms with a 304 check (added %.2f ms)",
              off / 1e6, on / 1e6, (on - off) / 1e6);
        QVERIFY2(on - off < 50 * 1000 * 1000, "the check adds more than 50 ms");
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
