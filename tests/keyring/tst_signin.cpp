// SPDX-License-Identifier: GPL-3.0-or-later
// Signing in to web tools against real servers on 127.0.0.1 (Basic, Digest, a logon form), with
// the sign-in dialog driven by the keyboard, and logons saved in a real Secret Service: this
// test runs inside keyring/run-with-keyring.sh, and checks what the keyring holds with
// secret-tool. A second run of the window, in a process of its own, uses what the first saved.
#include "FrameParts.h"
#include "TestEnv.h"
#include "TestProfiles.h"
#include "keyring/AuthServer.h"
#include "keyring/SignInDriver.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/ProfileSession.h"
#include "web/ClientIdentities.h"
#include "gui/Keyring.h"
#include "web/SignInDialog.h"
#include "web/TabSignIn.h"
#include "web/WebTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineScript>

namespace {

const QByteArray Secret = "Qx7-unusual-S3cret!";
const QString ProfileName = QStringLiteral("Customer A");

// The secret that the keyring holds under key, as secret-tool reads it; empty when none.
QByteArray KeyringHolds(const QString& key)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"), TKeyring::Service(),
                                               QStringLiteral("user"), key});
    if (!tool.waitForFinished(20000))
        return "secret-tool did not finish";
    return tool.readAllStandardOutput();
}

}  // namespace

class TstSignIn : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestEnv> env;
    std::unique_ptr<TAuthServer> server;
    std::unique_ptr<TfrmMain> w;
    std::unique_ptr<TDialogDriver> driver;

    tyWebTool Tool(int tag, const char* path)
    {
        tyWebTool tool;
        tool.ID = 1000 * 2 + tag;   // on the second main system
        tool.Tool.Name = QStringLiteral("DEV: ") + QLatin1String(path);
        tool.Tool.URL = server->Url(path);
        tool.Color = 0x40A020;
        tool.SID = QStringLiteral("DEV");
        tool.Role = QStringLiteral("Development");
        tool.Profile = ProfileName;
        return tool;
    }
    // Opens the tool; gives its tab's browser.
    QWebEngineView* Open(int tag, const char* path)
    {
        w->WebToolTabs()->OpenToolWeb(Tool(tag, path));
        const int n = w->WebToolTabs()->NbWebBrowser();
        return w->findChild<QWebEngineView*>(QStringLiteral("NewWebBrowser") + QString::number(n));
    }
    // Whether the tab watches the logon form its page shows (in the application's script world).
    static bool FormWatched(QWebEngineView* browser)
    {
        auto state = std::make_shared<std::pair<bool, bool>>();
        browser->page()->runJavaScript(QStringLiteral("window.torvalkLogonWatched === true"), QWebEngineScript::ApplicationWorld,
                                       [state](const QVariant& v) { *state = {true, v.toBool()}; });
        return QTest::qWaitFor([&state] { return state->first; }, 5000) && state->second;
    }
    int TabOf(QWebEngineView* browser) const { return browser->property("tag").toInt(); }
    QString Status() const { return Ctl<QLabel>(*w, "lblStatus")->toolTip(); }
    QString KeyOf(const char* kind, const QString& place) const
    {
        return TKeyring::Key(ProfileName, QStringLiteral("DEV"), QLatin1String(kind), place);
    }
    QString HttpPlace(const QByteArray& realm) const
    {
        return QStringLiteral("http://127.0.0.1:%1 ").arg(server->Port()) + QString::fromUtf8(realm);
    }
    QString FormPlace() const { return QStringLiteral("http://127.0.0.1:%1").arg(server->Port()); }
    // Types a logon into the form of the page as the user would, and submits it.
    static bool TypeLogon(QWebEngineView* browser, const QString& user, const QByteArray& password)
    {
        const auto literal = [](const QString& text) {
            return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
        };
        QVariant done;
        return RunJs(browser, QStringLiteral("document.getElementById('logonuidfield').value = %1;"
                                             "document.getElementById('logonpassfield').value = %2;"
                                             "document.querySelector('input[type=submit]').click(); true")
                                  .arg(literal(user), literal(QString::fromUtf8(password))),
                     &done);
    }
    QString IndexText() const { return QString::fromUtf8(FileText(env->userDir + QStringLiteral("SavedLogons.json"))); }

    // The window of a test, on a fresh user folder with the profile "Customer A" in it (or, in
    // the second run, on the folders of the first).
    bool Start(bool freshFolders = true)
    {
        const QByteArray user = qgetenv("TORVALK_USER_DIR"), common = qgetenv("TORVALK_COMMON_DIR");
        env = std::make_unique<TTestEnv>();
        if (freshFolders) {
            tyProfil profile = OneSystemProfile(ProfileName, QStringLiteral("DEV"));
            SaveTestProfile(profile, env->userDir);
        } else {
            qputenv("TORVALK_USER_DIR", user);
            qputenv("TORVALK_COMMON_DIR", common);
            env->userDir = QString::fromLocal8Bit(user);
            env->commonDir = QString::fromLocal8Bit(common);
        }
        if (!server) {
            const quint16 port = quint16(qEnvironmentVariableIntValue("SIGNIN_SERVER_PORT"));
            server = std::make_unique<TAuthServer>(Secret, port);
        }
        w = std::make_unique<TfrmMain>(nullptr, env->exeDir);
        w->show();
        driver = std::make_unique<TDialogDriver>();
        return (server->IsListening() || !freshFolders) && QTest::qWaitForWindowExposed(w.get());
    }

private slots:
    void cleanup()
    {
        driver.reset();
        w.reset();
        server.reset();
        env.reset();
    }
    void keyringKeepsLogonsPerProfile();
    void basicAndDigestOpenAfterSignIn_data();
    void basicAndDigestOpenAfterSignIn();
    void refusedAsksAgainAndCancelStopsTheLoop();
    void typedLogonIsOfferedOnlyOnceTaken();
    void savedLogonsOpenToolsWithoutPrompt();
    void secondRun();
    void clientCertificatePasswordsInTheKeyring();
};

// What is saved is in the keyring, found again by a later session, and gone once its profile's
// passwords are forgotten; the index beside the profiles holds keys, never a secret.
void TstSignIn::keyringKeepsLogonsPerProfile()
{
    TTestEnv folders;
    const QString keyA = TKeyring::Key(ProfileName, QStringLiteral("DEV"), QStringLiteral("http"), QStringLiteral("http://127.0.0.1:50100 SLD"));
    const QString keyB = TKeyring::Key(QStringLiteral("Customer B"), QStringLiteral("DEV"), QStringLiteral("http"), QStringLiteral("http://127.0.0.1:50100 SLD"));
    QVERIFY(keyA != keyB);
    // Parts are kept apart whatever they hold.
    QVERIFY(TKeyring::Key(QStringLiteral("a/b"), QStringLiteral("c"), QString(), QString())
            != TKeyring::Key(QStringLiteral("a"), QStringLiteral("b/c"), QString(), QString()));
    QVERIFY(TKeyring::Key(QStringLiteral("a%2Fb"), QStringLiteral("c"), QString(), QString())
            != TKeyring::Key(QStringLiteral("a/b"), QStringLiteral("c"), QString(), QString()));

    bool written = false;
    {
        TKeyring keyring(folders.userDir);
        QSignalSpy unavailable(&keyring, &TKeyring::Unavailable);
        bool done = false;
        keyring.Write(ProfileName, keyA, {QStringLiteral("piadmin"), QString::fromUtf8(Secret)}, [&](bool ok) { done = true; written = ok; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 20000));
        QVERIFY(written);
        keyring.Write(QStringLiteral("Customer B"), keyB, {QStringLiteral("other"), QStringLiteral("pw-of-B")});
        QTRY_VERIFY_WITH_TIMEOUT(keyring.IsListed(QStringLiteral("Customer B"), keyB), 20000);
        QCOMPARE(unavailable.size(), 0);
    }
    QVERIFY2(KeyringHolds(keyA).contains(Secret), KeyringHolds(keyA).constData());
    const QByteArray index = FileText(folders.userDir + QStringLiteral("SavedLogons.json"));
    QVERIFY2(index.contains(keyA.toUtf8()) && index.contains(keyB.toUtf8()), index.constData());
    QVERIFY(!index.contains(Secret) && !index.contains("pw-of-B"));

    // A later session finds it from the index.
    TKeyring later(folders.userDir);
    tyKeyringAnswer answer = tyKeyringAnswer::Unavailable;
    tySavedLogon logon;
    bool read = false;
    later.Read(ProfileName, keyA, [&](tyKeyringAnswer a, const tySavedLogon& l) { answer = a; logon = l; read = true; });
    QVERIFY(QTest::qWaitFor([&] { return read; }, 20000));
    QCOMPARE(int(answer), int(tyKeyringAnswer::Found));
    QCOMPARE(logon.User, QStringLiteral("piadmin"));
    QCOMPARE(logon.Password, QString::fromUtf8(Secret));
    // A key the profile never saved is not looked up: it answers at once.
    read = false;
    later.Read(QStringLiteral("Customer B"), keyA, [&](tyKeyringAnswer a, const tySavedLogon&) { answer = a; read = true; });
    QVERIFY(read);
    QCOMPARE(int(answer), int(tyKeyringAnswer::NotFound));

    // Forgetting one profile's passwords leaves the other's.
    int removed = -1;
    bool allRemoved = false;
    later.ForgetProfile(ProfileName, [&](int r, bool ok) { removed = r; allRemoved = ok; });
    QTRY_COMPARE_WITH_TIMEOUT(removed, 1, 20000);
    QVERIFY(allRemoved);
    QCOMPARE(KeyringHolds(keyA), QByteArray());
    QVERIFY(KeyringHolds(keyB).contains("pw-of-B"));
    QVERIFY(!FileText(folders.userDir + QStringLiteral("SavedLogons.json")).contains(keyA.toUtf8()));
    QVERIFY(TKeyring(folders.userDir).SavedKeys(ProfileName).isEmpty());
    QCOMPARE(TKeyring(folders.userDir).SavedKeys(QStringLiteral("Customer B")), QStringList{keyB});
}

void TstSignIn::basicAndDigestOpenAfterSignIn_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("realm");
    QTest::addColumn<QString>("title");
    QTest::newRow("Basic") << QByteArray(TAuthServer::BasicPath) << QByteArray("SLD Basic") << QStringLiteral("System Landscape Directory");
    QTest::newRow("Digest") << QByteArray(TAuthServer::DigestPath) << QByteArray("NWA Digest") << QStringLiteral("NetWeaver Administrator");
}

// The tool opens once the user has answered the dialog, which names system, server and realm.
void TstSignIn::basicAndDigestOpenAfterSignIn()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, realm);
    QFETCH(QString, title);
    QVERIFY(Start());
    driver->answers << TDialogDriver::SignIn("piadmin", Secret);
    QWebEngineView* browser = Open(31, path.constData());
    QVERIFY(browser);
    QTRY_COMPARE_WITH_TIMEOUT(browser->title(), title, 20000);
    QCOMPARE(driver->shown, 1);
    QCOMPARE(driver->realms.value(0), QString::fromUtf8(realm));
    QCOMPARE(driver->hosts.value(0), QStringLiteral("127.0.0.1:%1").arg(server->Port()));
    QCOMPARE(driver->systems.value(0), QStringLiteral("DEV \u2014 Development"));
    QCOMPARE(driver->refusedLines.value(0), QString());
    QCOMPARE(server->counts[path].Refused, 0);
    QVERIFY(server->counts[path].Admitted >= 1);
    // Not asked to remember: nothing saved.
    QVERIFY(!QFile::exists(env->userDir + QStringLiteral("SavedLogons.json")));
    QCOMPARE(KeyringHolds(KeyOf("http", HttpPlace(realm))), QByteArray());
}

// A wrong password asks again saying so; after Cancel the server's answer stays in the tab and
// a server asking again and again gets no further prompt, until the user reloads.
void TstSignIn::refusedAsksAgainAndCancelStopsTheLoop()
{
    QVERIFY(Start());
    driver->answers << TDialogDriver::SignIn("piadmin", "wrong") << TDialogDriver::SignIn("piadmin", Secret);
    QWebEngineView* sld = Open(31, TAuthServer::BasicPath);
    QTRY_COMPARE_WITH_TIMEOUT(sld->title(), QStringLiteral("System Landscape Directory"), 20000);
    QCOMPARE(driver->shown, 2);
    QCOMPARE(driver->refusedLines.value(0), QString());
    QVERIFY2(driver->refusedLines.value(1).contains(QLatin1String("refused")), qPrintable(driver->refusedLines.value(1)));
    QCOMPARE(server->counts[TAuthServer::BasicPath].Refused, 1);

    // The loop: its answer reloads itself every half second and always asks again.
    driver->answers << TDialogDriver::SignIn("piadmin", "wrong") << TDialogDriver::Cancel();
    QWebEngineView* loop = Open(32, TAuthServer::LoopPath);
    QTRY_COMPARE_WITH_TIMEOUT(driver->shown, 4, 20000);
    QVERIFY(driver->refusedLines.value(3).contains(QLatin1String("refused")));
    QTRY_COMPARE_WITH_TIMEOUT(loop->title(), QStringLiteral("Unauthorized"), 20000);
    const int challenges = server->counts[TAuthServer::LoopPath].Challenges;
    QTRY_VERIFY_WITH_TIMEOUT(server->counts[TAuthServer::LoopPath].Challenges >= challenges + 3, 20000);
    QCOMPARE(driver->shown, 4);
    QCOMPARE(driver->unexpected, 0);
    // The user reloads: asked once more.
    driver->answers << TDialogDriver::Cancel();
    w->WebToolTabs()->Act(TabOf(loop), tyWebAction::Reload);
    QTRY_COMPARE_WITH_TIMEOUT(driver->shown, 5, 20000);
    QTest::qWait(1500);
    QCOMPARE(driver->shown, 5);
    QCOMPARE(driver->unexpected, 0);
}

// The bar offers a logon typed into the form only once the server has taken it; "Not now" puts
// it away and saves nothing.
void TstSignIn::typedLogonIsOfferedOnlyOnceTaken()
{
    QVERIFY(Start());
    QWebEngineView* rwb = Open(41, TAuthServer::FormPath);
    QTRY_COMPARE_WITH_TIMEOUT(rwb->title(), QStringLiteral("Logon"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(FormWatched(rwb), 20000);
    QVariant marked;
    RUN_JS(rwb, QStringLiteral("window.firstForm = true"), marked);
    QVERIFY(TypeLogon(rwb, QStringLiteral("piadmin"), "mistyped"));
    QTRY_COMPARE_WITH_TIMEOUT(server->counts[TAuthServer::FormPath].Refused, 1, 20000);
    // The form again, in a page of its own, watched again.
    const auto secondForm = [rwb] {
        QVariant first;
        return RunJs(rwb, QStringLiteral("window.firstForm === undefined"), &first) && first.toBool();
    };
    QTRY_VERIFY_WITH_TIMEOUT(secondForm() && FormWatched(rwb), 20000);
    const QString n = QString::number(TabOf(rwb));
    auto bar = [this, &n] { return w->findChild<QFrame*>(QStringLiteral("pnlToolRemember") + n); };
    QVERIFY(!bar() || bar()->isHidden());

    QVERIFY(TypeLogon(rwb, QStringLiteral("piadmin"), Secret));
    QTRY_COMPARE_WITH_TIMEOUT(rwb->title(), QStringLiteral("Runtime Workbench"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(bar() && bar()->isVisible(), 20000);
    Ctl<QPushButton>(*bar(), qPrintable(QStringLiteral("bbtToolRememberNot") + n))->click();
    QVERIFY(bar()->isHidden());
    QTest::qWait(300);
    QVERIFY(!QFile::exists(env->userDir + QStringLiteral("SavedLogons.json")));
    QCOMPARE(KeyringHolds(KeyOf("form", FormPlace())), QByteArray());
    QCOMPARE(driver->shown, 0);
}

// Saved once, the Basic tool and the logon form open without a prompt in a later session; a
// saved password that the server refuses is not sent again; "Forget saved passwords of this
// profile" removes them. Afterwards no file written holds the password.
void TstSignIn::savedLogonsOpenToolsWithoutPrompt()
{
    QVERIFY(Start());
    const tyProfileEntry entry{QStringLiteral("Customer_A"), tyProfileKind::Own};
    QTRY_VERIFY(w->Session()->Entries().contains(entry));
    w->Session()->Pick(entry);
    QCOMPARE(w->Session()->Profile().ProfilName, ProfileName);
    const QString basicKey = KeyOf("http", HttpPlace(server->BasicRealm));
    const QString formKey = KeyOf("form", FormPlace());

    // The dialog, with "Remember in the keyring".
    driver->answers << TDialogDriver::SignIn("piadmin", Secret, true);
    QWebEngineView* sld = Open(31, TAuthServer::BasicPath);
    QTRY_COMPARE_WITH_TIMEOUT(sld->title(), QStringLiteral("System Landscape Directory"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(IndexText().contains(basicKey), 20000);
    QVERIFY2(KeyringHolds(basicKey).contains(Secret), KeyringHolds(basicKey).constData());

    // The logon form, typed into by the user: a bar offers to remember it.
    QWebEngineView* rwb = Open(41, TAuthServer::FormPath);
    QTRY_COMPARE_WITH_TIMEOUT(rwb->title(), QStringLiteral("Logon"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(FormWatched(rwb), 20000);
    QVERIFY(TypeLogon(rwb, QStringLiteral("piadmin"), Secret));
    QTRY_COMPARE_WITH_TIMEOUT(rwb->title(), QStringLiteral("Runtime Workbench"), 20000);
    const QString n = QString::number(TabOf(rwb));
    QFrame* bar = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((bar = w->findChild<QFrame*>(QStringLiteral("pnlToolRemember") + n)) && bar->isVisible(), 20000);
    QVERIFY(Ctl<QLabel>(*bar, qPrintable(QStringLiteral("lblToolRemember") + n))->text().contains(QLatin1String("piadmin")));
    QCOMPARE(driver->shown, 1);
    Ctl<QPushButton>(*bar, qPrintable(QStringLiteral("bbtToolRemember") + n))->click();
    QVERIFY(bar->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(IndexText().contains(formKey), 20000);
    QVERIFY(KeyringHolds(formKey).contains(Secret));

    // A later session, in a process of its own: no prompt for either tool.
    server->DropSessions();
    const int basicAdmitted = server->counts[TAuthServer::BasicPath].Admitted;
    const int formPosts = server->counts[TAuthServer::FormPath].FormPosts;
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SIGNIN_SECOND_RUN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("SIGNIN_SERVER_PORT"), QString::number(server->Port()));
    second.setProcessEnvironment(environment);
    second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("secondRun")});
    QVERIFY(QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, 180000));
    const QByteArray output = second.readAllStandardOutput() + second.readAllStandardError();
    QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : TstSignIn::secondRun()"), output.constData());
    QVERIFY(!output.contains(Secret));
    QVERIFY(server->counts[TAuthServer::BasicPath].Admitted > basicAdmitted);
    QCOMPARE(server->counts[TAuthServer::FormPath].FormPosts, formPosts + 1);

    // The server's password changes: the saved one is sent once, and the form is shown.
    server->Password = "changed-on-the-server";
    server->DropSessions();
    w->WebToolTabs()->CloseToolWeb(TabOf(rwb));
    w->WebToolTabs()->CloseToolWeb(TabOf(sld));
    QTest::qWait(200);
    rwb = Open(41, TAuthServer::FormPath);
    QTRY_VERIFY_WITH_TIMEOUT(Status().contains(QLatin1String("refused")), 20000);
    QVERIFY2(Status().contains(QLatin1String("piadmin")) && Status().contains(QLatin1String("DEV")), qPrintable(Status()));
    QTest::qWait(1500);
    QCOMPARE(rwb->title(), QStringLiteral("Logon"));
    QCOMPARE(server->counts[TAuthServer::FormPath].FormPosts, formPosts + 2);
    // The Basic tool: the saved password refused, the dialog says so.
    driver->answers << TDialogDriver::Cancel();
    sld = Open(31, TAuthServer::BasicPath);
    QTRY_COMPARE_WITH_TIMEOUT(driver->shown, 2, 20000);
    QVERIFY2(driver->refusedLines.value(1).contains(QLatin1String("saved password was refused")), qPrintable(driver->refusedLines.value(1)));
    QTRY_COMPARE_WITH_TIMEOUT(sld->title(), QStringLiteral("Unauthorized"), 20000);

    // Forget them.
    Ctl<QAction>(*w, "mnuForgetPasswords")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(Status(), QStringLiteral("2 saved passwords of this profile forgotten."), 20000);
    QCOMPARE(KeyringHolds(basicKey), QByteArray());
    QCOMPARE(KeyringHolds(formKey), QByteArray());
    QVERIFY(!IndexText().contains(basicKey) && !IndexText().contains(formKey));
    // A tab open since no longer sends what it had read: reloaded, it asks straight away.
    driver->answers << TDialogDriver::Cancel();
    w->WebToolTabs()->Act(TabOf(sld), tyWebAction::Reload);
    QTRY_COMPARE_WITH_TIMEOUT(driver->shown, 3, 20000);
    QCOMPARE(driver->refusedLines.value(2), QString());
    QCOMPARE(driver->unexpected, 0);

    // Nothing the window or the engine wrote holds the password.
    w.reset();
    const QStringList holding = FilesHolding({env->root.path(), QDir::homePath()}, "piadmin", Secret);
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(QLatin1Char('\n'))));
}

// The later session of savedLogonsOpenToolsWithoutPrompt, run by it in a process of its own.
void TstSignIn::secondRun()
{
    if (qEnvironmentVariableIsEmpty("SIGNIN_SECOND_RUN"))
        QSKIP("run by savedLogonsOpenToolsWithoutPrompt");
    QVERIFY(Start(false));
    QWebEngineView* sld = Open(31, TAuthServer::BasicPath);
    QTRY_COMPARE_WITH_TIMEOUT(sld->title(), QStringLiteral("System Landscape Directory"), 20000);
    QWebEngineView* rwb = Open(41, TAuthServer::FormPath);
    QTRY_COMPARE_WITH_TIMEOUT(rwb->title(), QStringLiteral("Runtime Workbench"), 20000);
    QCOMPARE(driver->shown, 0);
    w.reset();
    const QStringList holding = FilesHolding({env->userDir, env->commonDir, env->root.path(), QDir::homePath()}, "piadmin", Secret);
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(QLatin1Char('\n'))));
}


// The window keeps the password of an imported client certificate as the profile's other logons:
// in the keyring, recalled by a later session, for that profile only.
void TstSignIn::clientCertificatePasswordsInTheKeyring()
{
    QVERIFY(Start());
    // The web part keeps them, from its first tab on.
    QVERIFY(Open(1, TAuthServer::FormPath));
    const tySecretSeam& seam = TClientIdentities::Session().SecretSeam();
    QVERIFY(seam.Remember && seam.Recall);
    const QString key = Pkcs12SecretKey(ProfileName, QStringLiteral("0123456789abcdef.p12"));
    seam.Remember(ProfileName, key, "p12-" + Secret);
    QTRY_VERIFY_WITH_TIMEOUT(TKeyring(env->userDir).SavedKeys(ProfileName).contains(key), 20000);
    QVERIFY(KeyringHolds(key).contains(QByteArray("p12-" + Secret)));
    QVERIFY(!IndexText().contains(QString::fromUtf8(Secret)));

    w.reset();
    TClientIdentities::Session().SetSecretSeam({});
    w = std::make_unique<TfrmMain>(nullptr, env->exeDir);
    QVERIFY(Open(1, TAuthServer::FormPath));
    const tySecretSeam& later = TClientIdentities::Session().SecretSeam();
    QVERIFY(later.Recall);
    QCOMPARE(later.Recall(ProfileName, key), std::optional<QByteArray>("p12-" + Secret));
    QCOMPARE(later.Recall(QStringLiteral("Customer B"), key), std::optional<QByteArray>());
}

WEB_TEST_MAIN(TstSignIn)
#include "tst_signin.moc"
