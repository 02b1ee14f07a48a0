// SPDX-License-Identifier: GPL-3.0-or-later
// A proxy that asks for a user name and password: the sign-in dialog names the proxy, a refused
// answer asks again saying so, and the page comes through the proxy once it is answered.
#include "HttpRequest.h"
#include "TestEnv.h"
#include "keyring/SignInDriver.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "web/WebTest.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

const QByteArray ProxyUser = "proxyuser", ProxyPassword = "Pr0xy-pass!";

// A forward proxy on 127.0.0.1 that wants Basic credentials, and then answers every request
// itself with a page named after the address asked for.
class TAuthProxy : public QObject {
public:
    TAuthProxy()
    {
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = FServer.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    tyHttpRequest request;
                    if (!TakeHttpRequest(buffer.get(), &request))
                        return;
                    targets << request.Target;
                    const QByteArray wanted = "proxy-authorization: basic " + QByteArray(ProxyUser + ':' + ProxyPassword).toBase64();
                    const bool signedIn = request.Head.toLower().contains(wanted.toLower());
                    const QByteArray body = signedIn ? "<html><head><title>Through the proxy</title></head><body>ok</body></html>"
                                                     : "<html><head><title>Proxy sign-in</title></head><body>407</body></html>";
                    socket->write((signedIn ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 407 Proxy Authentication Required\r\n"
                                                                      "Proxy-Authenticate: Basic realm=\"Corporate proxy\"\r\n")
                                  + QByteArray("Content-Type: text/html\r\nContent-Length: ") + QByteArray::number(body.size())
                                  + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
        FServer.listen(QHostAddress::LocalHost);
    }
    quint16 Port() const { return FServer.serverPort(); }
    QList<QByteArray> targets;

private:
    QTcpServer FServer;
};

}  // namespace

class TstProxySignIn : public QObject {
    Q_OBJECT

    TAuthProxy proxy;

private slots:
    void initTestCase()
    {
        QVERIFY(proxy.Port() != 0);
        // Every address through the proxy; the engine starts with the first tab and reads the
        // flags then.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --proxy-server=http://127.0.0.1:"
                                                  + QByteArray::number(proxy.Port()));
    }

    void refusedThenSignedIn()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TDialogDriver driver;
        driver.answers << TDialogDriver::SignIn(ProxyUser, "wrong") << TDialogDriver::SignIn(ProxyUser, ProxyPassword);

        tyWebTool tool;
        tool.ID = 2031;
        tool.Tool.Name = QStringLiteral("DEV: SLD");
        // A name that only the proxy knows: the engine looks nothing up itself when it goes through one.
        tool.Tool.URL = QStringLiteral("http://pihost.invalid:50000/sld");
        tool.SID = QStringLiteral("DEV");
        tool.Profile = QStringLiteral("Customer A");
        w.WebToolTabs()->OpenToolWeb(tool);
        auto* view = w.findChild<QWebEngineView*>(QStringLiteral("NewWebBrowser1"));
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Through the proxy"), 30000);
        QCOMPARE(driver.shown, 2);
        QCOMPARE(driver.unexpected, 0);
        // The proxy, not the system, is named as the one asking.
        QCOMPARE(driver.hosts.value(0), QStringLiteral("127.0.0.1"));
        QVERIFY2(driver.realms.value(0).contains(QLatin1String("Corporate proxy")), qPrintable(driver.realms.value(0)));
        QVERIFY(driver.refusedLines.value(0).isEmpty());
        QVERIFY2(driver.refusedLines.value(1).contains(QLatin1String("refused")), qPrintable(driver.refusedLines.value(1)));
        QVERIFY(proxy.targets.contains("http://pihost.invalid:50000/sld"));
    }
};

WEB_TEST_MAIN(TstProxySignIn)
#include "tst_proxysignin.moc"
