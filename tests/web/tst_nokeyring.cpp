// SPDX-License-Identifier: GPL-3.0-or-later
// Signing in while no keyring answers (the session bus leads nowhere): the tool still opens
// after the dialog, the status line says once that nothing can be saved, "Remember" is then
// off, and no password lands in any file.
#include "TestEnv.h"
#include "keyring/AuthServer.h"
#include "keyring/SignInDriver.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "gui/Keyring.h"
#include "web/WebTest.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
const QByteArray Secret = "Zr4-no-keyring-pw#";
}

class TstNoKeyring : public QObject {
    Q_OBJECT

    QTemporaryDir FNoBus;

private slots:
    void initTestCase()
    {
        // A session bus address where nothing listens, and no display to start one on.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + FNoBus.filePath(QStringLiteral("no-bus")).toLocal8Bit());
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
    }
    void asksAndNeverStoresInTheClear();
};

void TstNoKeyring::asksAndNeverStoresInTheClear()
{
    TTestEnv env;
    TAuthServer server(Secret);
    QVERIFY(server.IsListening());
    TfrmMain w(nullptr, env.exeDir);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* keyring = w.findChild<TKeyring*>();
    QVERIFY(keyring);
    QSignalSpy unavailable(keyring, &TKeyring::Unavailable);
    TDialogDriver driver;

    auto tool = [&server](int tag, const char* path) {
        tyWebTool t;
        t.ID = 2000 + tag;
        t.Tool.Name = QStringLiteral("DEV: ") + QLatin1String(path);
        t.Tool.URL = server.Url(path);
        t.SID = QStringLiteral("DEV");
        t.Role = QStringLiteral("Development");
        t.Profile = QStringLiteral("Customer A");
        return t;
    };
    driver.answers << TDialogDriver::SignIn("piadmin", Secret, true);
    w.WebToolTabs()->OpenToolWeb(tool(31, TAuthServer::BasicPath));
    auto* sld = w.findChild<QWebEngineView*>(QStringLiteral("NewWebBrowser1"));
    QVERIFY(sld);
    QTRY_COMPARE_WITH_TIMEOUT(sld->title(), QStringLiteral("System Landscape Directory"), 20000);
    QCOMPARE(driver.canRemember.value(0), true);
    // Told once, in the status line.
    QTRY_COMPARE_WITH_TIMEOUT(unavailable.size(), 1, 30000);
    const QString status = Ctl<QLabel>(w, "lblStatus")->toolTip();
    QVERIFY2(status.contains(QLatin1String("keyring does not answer")), qPrintable(status));

    // Asked again on the next tool, with nothing to remember it in.
    driver.answers << TDialogDriver::SignIn("piadmin", Secret, true);
    w.WebToolTabs()->OpenToolWeb(tool(42, TAuthServer::DigestPath));
    auto* nwa = w.findChild<QWebEngineView*>(QStringLiteral("NewWebBrowser2"));
    QVERIFY(nwa);
    QTRY_COMPARE_WITH_TIMEOUT(nwa->title(), QStringLiteral("NetWeaver Administrator"), 20000);
    QCOMPARE(driver.shown, 2);
    QCOMPARE(driver.canRemember.value(1), false);

    // Another failure says nothing more.
    bool done = false, ok = true;
    keyring->Write(QStringLiteral("Customer A"), QStringLiteral("k"), {QStringLiteral("u"), QString::fromUtf8(Secret)},
                   [&](bool written) { done = true; ok = written; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    QVERIFY(!ok);
    QCOMPARE(unavailable.size(), 1);
    QVERIFY(keyring->SavedKeys(QStringLiteral("Customer A")).isEmpty());
    QVERIFY(!QFile::exists(keyring->IndexFile()));

    QCOMPARE(driver.unexpected, 0);
    const QStringList holding = FilesHolding({env.root.path(), QDir::homePath()}, "piadmin", Secret);
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(QLatin1Char('\n'))));
}

WEB_TEST_MAIN(TstNoKeyring)
#include "tst_nokeyring.moc"
