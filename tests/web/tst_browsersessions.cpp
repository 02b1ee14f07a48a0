// SPDX-License-Identifier: GPL-3.0-or-later
// One browser session per landscape profile, in the real window with the real engine: cookies
// of one landscape never reach another on the same host, signing out drops them, the sessions
// of many landscapes do not pile up, and kept sign-ins outlive their session.
#include "FrameParts.h"
#include "TestEnv.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/ProfileFile.h"
#include "web/BrowserSessions.h"
#include "web/WebTest.h"

#include <QDir>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

tyWebTool LandscapeTool(const QString& profile, int id, const QString& url)
{
    tyWebTool tool;
    tool.ID = id;
    tool.Tool.Name = QStringLiteral("DEV: Tool %1").arg(id);
    tool.Tool.URL = url;
    tool.Color = 0x0000FF;
    tool.SID = QStringLiteral("DEV");
    tool.Profile = profile;
    return tool;
}

}  // namespace

class TstBrowserSessions : public QObject {
    Q_OBJECT

    TTestEnv env;
    TPageServer server;
    std::unique_ptr<TfrmMain> w;
    int nextId = 1001;

    // Opens a tool of the landscape on path and waits for its page; gives its browser.
    QWebEngineView* Open(const QString& profile, const QString& path)
    {
        TWebToolTabs* tabs = w->WebToolTabs();
        const int before = tabs->NbWebBrowser();
        tabs->OpenToolWeb(LandscapeTool(profile, nextId++, server.Url(path)));
        if (tabs->NbWebBrowser() == before)
            return nullptr;
        auto* view = w->findChild<QWebEngineView*>(QStringLiteral("NewWebBrowser%1").arg(tabs->NbWebBrowser()));
        if (!view)
            return nullptr;
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        return loaded.wait(20000) ? view : nullptr;
    }

    void CloseAll()
    {
        for (int n = 1; n <= w->WebToolTabs()->NbWebBrowser(); ++n)
            w->WebToolTabs()->CloseToolWeb(n);
        QTRY_COMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 0);
    }

    // The Cookie header of the last request for /echo; empty when it had none.
    QByteArray LastEchoCookie() const
    {
        for (auto it = server.requests.crbegin(); it != server.requests.crend(); ++it)
            if (it->path == "/echo") {
                for (const QByteArray& line : it->head.split('\n'))
                    if (line.toLower().startsWith("cookie:"))
                        return line.mid(7).trimmed();
                return QByteArray();
            }
        return "(no request)";
    }

    QString Folder(const QString& profile) const { return BrowserDataFolder(env.userDir, profile, false); }

private slots:
    void initTestCase()
    {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")
                                                  + " --host-resolver-rules=\"MAP * ~NOTFOUND , EXCLUDE 127.0.0.1\"");
        // Each landscape's logon answers with a session cookie of its own name.
        for (const char* name : {"A", "B", "K"})
            server.SetPage(QByteArray("/login") + name,
                           TServedPage{"text/html", "<html><body>signed in</body></html>",
                                       QByteArray("Set-Cookie: sid=") + name + "; Path=/\r\n"});
        server.SetPage("/echo", "<html><body>echo</body></html>");
        server.SetPage("/page", "<html><body>page</body></html>");
        w = std::make_unique<TfrmMain>(nullptr, env.exeDir);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void cookiesStayWithTheirLandscape()
    {
        QWebEngineView* a = Open(QStringLiteral("A"), QStringLiteral("/loginA"));
        QVERIFY(a);
        // The session's data lie in the landscape's own folder below the user's.
        QCOMPARE(a->page()->profile()->persistentStoragePath() + QLatin1Char('/'), Folder(QStringLiteral("A")));
        QVERIFY(!a->page()->profile()->isOffTheRecord());
        QVERIFY(Open(QStringLiteral("A"), QStringLiteral("/echo")));
        QCOMPARE(LastEchoCookie(), QByteArray("sid=A"));
        CloseAll();

        // Same host, another landscape: nothing of A's logon goes along.
        QWebEngineView* b = Open(QStringLiteral("B"), QStringLiteral("/echo"));
        QVERIFY(b);
        QCOMPARE(LastEchoCookie(), QByteArray());
        QVERIFY(Open(QStringLiteral("B"), QStringLiteral("/loginB")));
        QVERIFY(Open(QStringLiteral("B"), QStringLiteral("/echo")));
        QCOMPARE(LastEchoCookie(), QByteArray("sid=B"));
        CloseAll();

        // Back to A a moment later: still signed in, with its own cookie only.
        QVERIFY(Open(QStringLiteral("A"), QStringLiteral("/echo")));
        QCOMPARE(LastEchoCookie(), QByteArray("sid=A"));
        CloseAll();
    }

    // Kept on disk or not, the signed-out landscape's cookies are gone for good.
    void signOutDropsOnlyThatLandscape_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("sign-ins end with the program") << false;
        QTest::newRow("sign-ins kept") << true;
    }
    void signOutDropsOnlyThatLandscape()
    {
        QFETCH(bool, keep);
        w->WebToolTabs()->SetKeepSignIns(keep);
        QVERIFY(Open(QStringLiteral("A"), QStringLiteral("/loginA")));
        QVERIFY(Open(QStringLiteral("B"), QStringLiteral("/loginB")));
        QPointer<QWebEngineProfile> profileA =
            w->findChild<QWebEngineView*>(QStringLiteral("NewWebBrowser%1").arg(w->WebToolTabs()->NbWebBrowser() - 1))
                ->page()->profile();
        QCOMPARE(w->WebToolTabs()->SignOut(Folder(QStringLiteral("A"))), 1);
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);   // B's tab stays
        // The session goes with its pages, and the credentials it kept with it.
        QTRY_VERIFY(profileA.isNull());

        QVERIFY(Open(QStringLiteral("A"), QStringLiteral("/echo")));
        QCOMPARE(LastEchoCookie(), QByteArray());
        QVERIFY(Open(QStringLiteral("B"), QStringLiteral("/echo")));
        QCOMPARE(LastEchoCookie(), QByteArray("sid=B"));
        CloseAll();
        w->WebToolTabs()->SetKeepSignIns(false);
    }

    void signOutWithoutSessionRemovesItsData()
    {
        const QString folder = Folder(QStringLiteral("Gone"));
        QDir().mkpath(folder + QStringLiteral("Cache"));
        QFile cookies(folder + QStringLiteral("Cookies"));
        QVERIFY(cookies.open(QIODevice::WriteOnly));
        cookies.close();
        QCOMPARE(w->WebToolTabs()->SignOut(folder), 0);
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(Folder(QStringLiteral("A"))));
    }

    void manyLandscapesDoNotPileUp()
    {
        QList<QPointer<QWebEngineProfile>> made;
        for (int i = 0; i < 100; ++i) {
            QWebEngineView* view = Open(QStringLiteral("P%1").arg(i % 25), QStringLiteral("/page"));
            QVERIFY(view);
            if (!made.contains(view->page()->profile()))
                made << view->page()->profile();
            CloseAll();
        }
        // The ones used last stay for a quick return; the others are released.
        const auto alive = [&made] { return std::count_if(made.cbegin(), made.cend(), [](const auto& p) { return !p.isNull(); }); };
        QTRY_VERIFY2(alive() <= TBrowserSessions::KeptIdle, qPrintable(QString::number(alive())));
        QVERIFY(made.size() >= 25);
    }

    void keptSignInsOutliveTheirSession_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("not kept") << false;
    }
    void keptSignInsOutliveTheirSession()
    {
        QFETCH(bool, keep);
        w->WebToolTabs()->SetKeepSignIns(keep);
        const QString landscape = keep ? QStringLiteral("K") : QStringLiteral("L");
        QWebEngineView* k = Open(landscape, QStringLiteral("/loginK"));
        QVERIFY(k);
        QPointer<QWebEngineProfile> session = k->page()->profile();
        QCOMPARE(session->persistentCookiesPolicy(),
                 keep ? QWebEngineProfile::ForcePersistentCookies : QWebEngineProfile::NoPersistentCookies);
        CloseAll();
        // Other landscapes push it out of the few kept alive, as after a restart.
        for (int i = 0; i <= TBrowserSessions::KeptIdle; ++i) {
            QVERIFY(Open(QStringLiteral("Other%1").arg(i), QStringLiteral("/page")));
            CloseAll();
        }
        QTRY_VERIFY(session.isNull());
        QVERIFY(Open(landscape, QStringLiteral("/echo")));
        QCOMPARE(LastEchoCookie(), keep ? QByteArray("sid=K") : QByteArray());
        CloseAll();
        w->WebToolTabs()->SetKeepSignIns(false);
    }

    void cleanupTestCase() { w.reset(); }
};

WEB_TEST_MAIN(TstBrowserSessions)
#include "tst_browsersessions.moc"
