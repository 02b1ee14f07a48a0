// SPDX-License-Identifier: GPL-3.0-or-later
// Systems served over TLS: how their tool URLs are rewritten, the health check's URL and its
// result against a real TLS server on 127.0.0.1 with a certificate made at test time, and a
// descriptor fetched from such a server only once its certificate is trusted in the profile.
#include "../TlsServer.h"
#include "launch/JnlpLauncher.h"
#include "launch/SystemHealth.h"
#include "launch/ToolTable.h"
#include "model/TrustStore.h"
#include "net/Fingerprint.h"
#include "model/uTypes.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A profile with DEV (PO 7.4, instance 01 on devhost) and its engine 1 (instance 02 on aehost).
tyProfil Landscape(bool devHttps, bool engineHttps)
{
    // Only the two Https flags vary. Everything else is fixed, so a difference in a resolved URL
    // between rows comes from a flag, the sub number or the tool clicked.
    tyProfil p;
    p.ProfilName = QStringLiteral("Customer 1");
    p.LandscapeType.DEV = true;
    // The tests address this entry as system 2 with sub 0, and its first child as sub 1; the index
    // used here is one lower than that number.
    tyMainSytem& dev = p.Systems[1];
    dev.SystemType = QStringLiteral("Development");
    dev.ApplicationType = QStringLiteral("PO74");
    dev.SID = QStringLiteral("DEV");
    dev.HostName = QStringLiteral("devhost");
    // The number fills the <sys#> place of a port as two digits: 1 gives 50100 over plain HTTP and
    // 50101 over TLS.
    dev.SystemNr = 1;
    dev.Https = devHttps;
    // Goes with the one filled Child entry below; healthUrls expects exactly two targets, the main
    // system and this engine.
    dev.NbChild = 1;
    tyChildSystem& ae = dev.Child[0];
    ae.ApplicationType = QStringLiteral("PO74");
    ae.SID = QStringLiteral("AE1");
    ae.HostName = QStringLiteral("aehost");
    // Differs from the main system's number, as the host does, so a URL built from the wrong
    // system shows up: the engine's ports are 50200 and 50201.
    ae.SystemNr = 2;
    ae.Https = engineHttps;
    return p;
}

// A click on a tool. The hint carries a URL template in the rows with tag 51; the rows with other
// tags leave it empty and expect a path that follows from the tag.
tyToolClick Click(int tag, const QString& hint = QString())
{
    tyToolClick c;
    c.Tag = tag;
    c.Caption = QStringLiteral("Tool");
    c.ComponentName = QStringLiteral("lblTool");
    c.Hint = hint;
    return c;
}

}  // namespace

// Qt Test calls each _data slot first and then the slot of the same name once per row. The
// certificate folder is a member because several tests start servers from it; it is deleted with
// the test object.
class TstHttps : public QObject {
    Q_OBJECT

    QTemporaryDir certs;
    QString certError;

private slots:
    void initTestCase()
    {
        QVERIFY(certs.isValid());
        QVERIFY2(MakeServerCertificate(certs.path(), QStringLiteral("server"), QStringLiteral("127.0.0.1"), &certError),
                 qPrintable(certError));
    }

    void secureTemplates_data()
    {
        // A template changes only when its host is the <host> placeholder and its port is exactly
        // 5<sys#>00, followed by a slash, a question mark or the end. Scheme and port then change
        // together: http with 00 becomes https with 01.
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("standard path") << "http://<host>:5<sys#>00/sld" << "https://<host>:5<sys#>01/sld";
        QTest::newRow("descriptor") << "http://<host>:5<sys#>00/rep/start/repository.jnlp"
                                    << "https://<host>:5<sys#>01/rep/start/repository.jnlp";
        QTest::newRow("query right after port") << "http://<host>:5<sys#>00?x=1" << "https://<host>:5<sys#>01?x=1";
        QTest::newRow("no path") << "http://<host>:5<sys#>00" << "https://<host>:5<sys#>01";
        // Matching ignores case, and the rewritten part comes out in lower case.
        QTest::newRow("other case") << "HTTP://<HOST>:5<SYS#>00/nwa" << "https://<host>:5<sys#>01/nwa";
        QTest::newRow("blanks kept") << "  http://<host>:5<sys#>00/x " << "  https://<host>:5<sys#>01/x ";
        QTest::newRow("management console port") << "http://<host>:5<sys#>13" << "http://<host>:5<sys#>13";
        // The port has one more digit here, so 5<sys#>00 is only its beginning; a plain text
        // replacement would wrongly yield 010.
        QTest::newRow("port goes on") << "http://<host>:5<sys#>000/x" << "http://<host>:5<sys#>000/x";
        QTest::newRow("own port") << "http://<host>:8080/x" << "http://<host>:8080/x";
        QTest::newRow("other host") << "http://other:5<sys#>00/x" << "http://other:5<sys#>00/x";
        QTest::newRow("fixed address") << "http://pihost:50000/sld" << "http://pihost:50000/sld";
        // A template that is already secure passes unchanged, so rewriting twice does no harm.
        QTest::newRow("https already") << "https://<host>:5<sys#>01/x" << "https://<host>:5<sys#>01/x";
        QTest::newRow("user in the address") << "http://u@<host>:5<sys#>00/x" << "http://u@<host>:5<sys#>00/x";
        QTest::newRow("empty") << "" << "";
    }
    void secureTemplates()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(SecureUrlTemplate(in), out);
    }

    // The option of each system decides for its own tools only; off, every URL is as before.
    void resolvedUrls_data()
    {
        QTest::addColumn<bool>("devHttps");
        QTest::addColumn<bool>("engineHttps");
        QTest::addColumn<int>("sub");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("javaWebStart");
        QTest::newRow("off: SLD") << false << false << 0 << 31 << "" << "http://devhost:50100/sld" << false;
        QTest::newRow("on: SLD") << true << false << 0 << 31 << "" << "https://devhost:50101/sld" << false;
        // The only row that expects Java Web Start: its URL ends in a .jnlp descriptor, and the
        // https rewrite must not alter how the tool is launched.
        QTest::newRow("on: builder descriptor") << true << false << 0 << 11 << ""
                                                << "https://devhost:50101/rep/start/repository.jnlp" << true;
        QTest::newRow("on: catalogue tool") << true << false << 0 << 51 << "http://<host>:5<sys#>00/nwa/logs"
                                            << "https://devhost:50101/nwa/logs" << false;
        QTest::newRow("on: own port stays") << true << false << 0 << 51 << "http://<host>:8443/x"
                                            << "http://devhost:8443/x" << false;
        // Sub 1 is the engine, so its own flag counts and the main system's is ignored.
        QTest::newRow("on main, engine off") << true << false << 1 << 42 << "" << "http://aehost:50200/nwa" << false;
        QTest::newRow("engine on, main off") << false << true << 1 << 42 << "" << "https://aehost:50201/nwa" << false;
        QTest::newRow("engine on: main stays") << false << true << 0 << 42 << "" << "http://devhost:50100/nwa" << false;
    }
    void resolvedUrls()
    {
        QFETCH(bool, devHttps);
        QFETCH(bool, engineHttps);
        QFETCH(int, sub);
        QFETCH(int, tag);
        QFETCH(QString, hint);
        QFETCH(QString, url);
        QFETCH(bool, javaWebStart);
        const tyToolResolution r = ResolveTool(Landscape(devHttps, engineHttps), 2, sub, Click(tag, hint));
        // Checked before the URL, so a click that could not be resolved fails here and not as a
        // puzzling URL mismatch.
        QVERIFY(r.Error.isEmpty());
        QCOMPARE(r.WebTool.Tool.URL, url);
        QCOMPARE(r.Launch == tyLaunchKind::JavaWebStart, javaWebStart);
    }

    void healthUrls_data()
    {
        QTest::addColumn<bool>("devHttps");
        QTest::addColumn<bool>("engineHttps");
        QTest::addColumn<QString>("dev");
        QTest::addColumn<QString>("engine");
        QTest::newRow("both off") << false << false << "http://devhost:50100/" << "http://aehost:50200/";
        QTest::newRow("main on") << true << false << "https://devhost:50101/" << "http://aehost:50200/";
        QTest::newRow("engine on") << false << true << "http://devhost:50100/" << "https://aehost:50201/";
        QTest::newRow("both on") << true << true << "https://devhost:50101/" << "https://aehost:50201/";
    }
    void healthUrls()
    {
        QFETCH(bool, devHttps);
        QFETCH(bool, engineHttps);
        QFETCH(QString, dev);
        QFETCH(QString, engine);
        const QList<tyHealthTarget> targets = HealthTargets(Landscape(devHttps, engineHttps));
        // Guards the indexing below, as a failed QCOMPARE leaves the function. The main system is
        // expected first, its engine second.
        QCOMPARE(targets.size(), 2);
        QCOMPARE(targets[0].Key, HealthKey(2, 0));
        QCOMPARE(targets[0].Url, QUrl(dev));
        QCOMPARE(targets[1].Key, HealthKey(2, 1));
        QCOMPARE(targets[1].Url, QUrl(engine));
        // The highest two-digit number: 5, 99 and 01 join to 59901, still within the range of
        // valid ports.
        QCOMPARE(HealthUrl(QStringLiteral("h"), 99, true), QUrl(QStringLiteral("https://h:59901/")));
    }

    // A server whose certificate this machine does not trust answers, and is reported so; the
    // check sends it nothing at all over that connection, credentials least of all.
    void healthOfUntrustedServer()
    {
        TTlsServer server;
        QVERIFY(server.Start(certs.filePath(QStringLiteral("server.pem")), certs.filePath(QStringLiteral("server.key"))));
        TSystemHealth health;
        // Shorter than the 15 s wait below, so a check that runs into its limit can still report
        // and fail on its status rather than on the wait.
        health.SetTimeLimit(10000);
        const QUrl url(server.Url());
        health.SetTargets({{21, url}});
        // Connected before CheckAll so that no result can slip by unseen.
        QSignalSpy changed(&health, &TSystemHealth::ResultChanged);
        health.CheckAll();
        QVERIFY(changed.wait(15000));
        const tyHealth h = health.Result(21);
        QCOMPARE(h.Status, tyHealth::State::Up);
        QVERIFY(h.Untrusted);
        QVERIFY(!h.Detail.isEmpty());
        const QString text = HealthText(h, url, QDateTime::currentDateTime(), health.TimeLimit());
        QVERIFY2(text.startsWith(QStringLiteral("answering with an untrusted certificate")), qPrintable(text));
        QTest::qWait(200);   // anything the check still sent would have arrived by now
        QVERIFY(server.Requests.isEmpty());
        QCOMPARE(health.InFlight(), 0);
    }

    // Over TLS a closed port is still no answer.
    void healthOfClosedTlsPort()
    {
        TTlsServer server;
        QVERIFY(server.Start(certs.filePath(QStringLiteral("server.pem")), certs.filePath(QStringLiteral("server.key"))));
        // Read while the server still runs, so the URL holds the port it really had; after Stop
        // nobody listens there.
        const QUrl url(server.Url());
        server.Stop();
        TSystemHealth health;
        health.SetTargets({{21, url}});
        QSignalSpy changed(&health, &TSystemHealth::ResultChanged);
        health.CheckAll();
        QVERIFY(changed.wait(15000));
        QCOMPARE(health.Result(21).Status, tyHealth::State::Down);
        // No certificate was ever presented, so the result must not blame one.
        QVERIFY(!health.Result(21).Untrusted);
    }

    // A descriptor on a host with an untrusted certificate is not fetched; once the user trusts
    // exactly that certificate for the host in the profile, it is.
    void descriptorFromTrustedHostOnly()
    {
        QTemporaryDir user;
        const QString userPath = user.path() + QLatin1Char('/');
        TTlsServer server;
        // The root element has to be jnlp, or the last fetch would be turned down as no descriptor
        // even with the certificate trusted.
        server.Page = "<?xml version=\"1.0\"?>\n<jnlp><information><title>t</title></information></jnlp>\n";
        QVERIFY(server.Start(certs.filePath(QStringLiteral("server.pem")), certs.filePath(QStringLiteral("server.key"))));
        const QString javaws = user.filePath(QStringLiteral("javaws"));
        {
            // The inner block closes the file before it is run: the destructor flushes the script,
            // and Linux can refuse to execute a file still open for writing.
            QFile f(javaws);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nexit 0\n");
        }
        QFile::setPermissions(javaws, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        TJnlpLauncher launcher;
        launcher.SetWatchTime(100);
        // The profile name and user folder must match those given to TrustFilePath below, or the
        // launcher would look for trust in another file.
        const tyJnlpLaunch launch{server.Url(QStringLiteral("/rep/start/repository.jnlp")), QStringLiteral("DEV"),
                                  QStringLiteral("Customer 1"), javaws, userPath, QStringLiteral("Builder")};
        QSignalSpy failed(&launcher, &TJnlpLauncher::Failed);
        QSignalSpy finished(&launcher, &TJnlpLauncher::FetchFinished);
        launcher.LaunchJavaWebStart(launch);
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.last().at(1).toBool(), false);
        // Retried because the failure is reported only after FetchFinished, once the fetch's
        // handler has returned.
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(server.Requests.isEmpty());

        // Another certificate trusted for the host does not let this one through.
        TTrustStore store(TrustFilePath(userPath, QStringLiteral("Customer 1")));
        // The host is right but the fingerprint is not the server's, so trust has to depend on the
        // certificate and not on the host alone.
        QVERIFY(store.Trust(QStringLiteral("127.0.0.1"), QByteArray(64, 'a')));
        launcher.LaunchJavaWebStart(launch);
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.last().at(1).toBool(), false);
        QVERIFY(server.Requests.isEmpty());

        QVERIFY(store.Trust(QStringLiteral("127.0.0.1"), CertificateFingerprint(server.Certificate())));
        // The same launcher is used again, so trust added since the last click must take effect
        // without a new one. The refused fetches stored no descriptor, which is why this click
        // goes to the server at all.
        launcher.LaunchJavaWebStart(launch);
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.last().at(1).toBool(), true);
        // One request in total: the two refused launches added none to the list.
        QCOMPARE(server.Requests.size(), 1);
        QVERIFY(server.Requests[0].startsWith("GET /rep/start/repository.jnlp"));
    }
};

// Runs with a QCoreApplication, which gives the sockets and signal spies their event loop without
// needing a display.
QTEST_GUILESS_MAIN(TstHttps)
#include "tst_https.moc"
