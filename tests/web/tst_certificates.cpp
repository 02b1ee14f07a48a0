// SPDX-License-Identifier: GPL-3.0-or-later
// Certificates in the web tabs, with the real window and engine against TLS servers on
// 127.0.0.1 whose certificates are made at test time: the panel in place of a page whose
// certificate is not trusted (go back, continue this time, always), a changed certificate, a
// spoilt list of trusted certificates, the padlock of a page let through by exception, and a
// server that asks for a client certificate imported into the profile.
#include "../TlsServer.h"
#include "FrameParts.h"
#include "TestEnv.h"
#include "TestProfiles.h"
#include "gui/PasswordPrompt.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "model/ProfileSession.h"
#include "web/ClientIdentities.h"
#include "model/TrustStore.h"
#include "net/Fingerprint.h"
#include "model/uTypes.h"
#include "web/CertificatePage.h"
#include "web/WebTest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

const QString Profile = QStringLiteral("Customer A");
const QString P12Password = QStringLiteral("cl1ent-Pw-97");

}  // namespace

class TstCertificates : public QObject {
    Q_OBJECT

    TTestEnv env;
    QTemporaryDir made;
    std::unique_ptr<TfrmMain> w;
    // Four self-signed certificates for 127.0.0.1; "markup" has markup in its organisation.
    TTlsServer back, once, always, changed, markup, clientOnly;

    QString Made(const QString& name) const { return made.filePath(name); }

    // A part of tab n by its name; the test fails when there is none.
    template <class T>
    T* Part(const char* role, int n) const
    {
        T* part = w->findChild<T*>(QLatin1String(role) + QString::number(n));
        if (!part)
            qFatal("tab %d has no %s", n, role);
        return part;
    }

    int Open(int id, const QString& url, const QString& profile = Profile)
    {
        tyWebTool tool;
        tool.ID = id;
        tool.Tool.Name = QStringLiteral("DEV: Tool %1").arg(id);
        tool.Tool.URL = url;
        tool.SID = QStringLiteral("DEV");
        tool.Profile = profile;
        w->WebToolTabs()->OpenToolWeb(tool);
        return w->WebToolTabs()->NbWebBrowser();
    }

    // The panel of tab n, once it shows.
    QWidget* WaitForPanel(int n)
    {
        QWidget* panel = Part<QWidget>("pnlToolCertificate", n);
        if (!panel || !QTest::qWaitFor([panel] { return panel->isVisible(); }, 20000))
            return nullptr;
        return panel;
    }

    bool WaitLoaded(int n)
    {
        auto* view = Part<QWebEngineView>("NewWebBrowser", n);
        return view && QTest::qWaitFor([view] { return view->isVisible() && view->property(LoadedProperty).toBool(); }, 20000);
    }

    // How many requests the server had for path (the engine asks for a favicon besides).
    static int RequestsFor(const TTlsServer& server, const QByteArray& path)
    {
        return int(std::count_if(server.Requests.begin(), server.Requests.end(),
                                 [&path](const QByteArray& line) { return line.startsWith(QByteArray("GET " + path + ' ')); }));
    }

    QString TrustFile(const QString& profile = Profile) const { return TrustFilePath(env.userDir, profile); }

    // A key as the keyboard sends it, to the widget with the focus.
    static void Press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, key);
    }

private slots:
    void initTestCase()
    {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")
                                                  + " --host-resolver-rules=\"MAP * ~NOTFOUND , EXCLUDE 127.0.0.1\"");
        QString error;
        for (const char* name : {"a", "b", "c", "d"})
            QVERIFY2(MakeServerCertificate(made.path(), QLatin1String(name), QStringLiteral("127.0.0.1"), &error), qPrintable(error));
        QVERIFY2(RunOpenssl(made.path(),
                            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                             QStringLiteral("-keyout"), QStringLiteral("m.key"), QStringLiteral("-out"), QStringLiteral("m.pem"),
                             QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                             QStringLiteral("/O=<b>Bold<b><img src=x onerror=alert(1)>/CN=127.0.0.1"),
                             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")},
                            &error),
                 qPrintable(error));
        QVERIFY2(MakeClientCertificate(made.path(), P12Password, &error), qPrintable(error));
        QVERIFY(back.Start(Made("a.pem"), Made("a.key")));
        QVERIFY(once.Start(Made("a.pem"), Made("a.key")));
        QVERIFY(always.Start(Made("b.pem"), Made("b.key")));
        QVERIFY(changed.Start(Made("c.pem"), Made("c.key")));
        QVERIFY(markup.Start(Made("m.pem"), Made("m.key")));
        // Its own certificate is let through before it is used, so that only the client
        // certificate is asked there.
        QVERIFY(clientOnly.Start(Made("d.pem"), Made("d.key"), Made("ca.pem")));

        SaveTestProfile(OneSystemProfile(Profile, QStringLiteral("DEV")), env.userDir);
        w = std::make_unique<TfrmMain>(nullptr, env.exeDir);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->WebToolTabs()->SetStatusBarVisible(true);   // the padlocks are in the status bar
        w->Session()->Pick(w->Session()->EntryNamed(QStringLiteral("Customer_A")));
        QCOMPARE(w->Session()->Profile().ProfilName, Profile);
    }

    void cleanupTestCase() { w.reset(); }

    // The panel names the host and the error and shows the certificate; "Go back", from the
    // keyboard, lets nothing through and keeps nothing.
    void goBack()
    {
        const int n = Open(101, back.Url(QStringLiteral("/tool")));
        QWidget* panel = WaitForPanel(n);
        QVERIFY(panel);
        QVERIFY(!Part<QWebEngineView>("NewWebBrowser", n)->isVisible());
        auto* title = Part<QLabel>("lblToolCertificateTitle", n);
        QCOMPARE(title->text(), QStringLiteral("The certificate of 127.0.0.1 is not trusted"));
        const QString text = Part<QLabel>("lblToolCertificate", n)->text();
        QVERIFY2(text.contains(back.Url(QStringLiteral("/tool"))), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("not signed by an authority")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("changed")));
        const QString details = Part<QPlainTextEdit>("txtToolCertificate", n)->toPlainText();
        QVERIFY2(details.contains(QStringLiteral("Subject: CN=127.0.0.1, O=Test servers\n")), qPrintable(details));
        QVERIFY2(details.contains(QStringLiteral("Issuer: CN=127.0.0.1, O=Test servers\n")), qPrintable(details));
        QVERIFY(details.contains(QStringLiteral("Valid from ")));
        QVERIFY(details.contains(QStringLiteral("SHA-256 fingerprint: ") + ShownFingerprint(CertificateFingerprint(back.Certificate()))));
        QCOMPARE(Part<QPushButton>("bbtToolCertificateAlways", n)->text(), QStringLiteral("&Always trust this certificate for 127.0.0.1"));

        // The focus waits on "Go back".
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), Part<QPushButton>("bbtToolCertificateBack", n));
        Press(Qt::Key_Space);
        QTRY_VERIFY(!panel->isVisible());
        QTest::qWait(300);
        QVERIFY(back.Requests.isEmpty());
        QVERIFY(!QFile::exists(TrustFile()));
        QVERIFY(!Part<QWebEngineView>("NewWebBrowser", n)->property(LoadedProperty).toBool());
    }

    // "Continue this time": the page loads, under the padlock of an exception, and nothing is
    // kept for a later session.
    void continueOnce()
    {
        const int n = Open(102, once.Url(QStringLiteral("/tool")));
        QVERIFY(WaitForPanel(n));
        // From the keyboard: Tab from "Go back" to "Continue this time", then Return.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_COMPARE(QApplication::focusWidget(), Part<QPushButton>("bbtToolCertificateBack", n));
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Part<QPushButton>("bbtToolCertificateContinue", n));
        Press(Qt::Key_Return);
        QVERIFY(WaitLoaded(n));
        QCOMPARE(RequestsFor(once, "/tool"), 1);
        QVERIFY(!QFile::exists(TrustFile()));
        QTRY_VERIFY(Part<QLabel>("imgToolLockException", n)->isVisible());
        QVERIFY(!Part<QLabel>("imgToolLock", n)->isVisible());
        QVERIFY(!Part<QLabel>("imgToolUnLock", n)->isVisible());
    }

    // "Always": kept as host and fingerprint in the profile's list; a fresh engine session (a
    // restart) then loads the page without a question.
    void alwaysTrust()
    {
        const int n = Open(103, always.Url(QStringLiteral("/tool")));
        QVERIFY(WaitForPanel(n));
        QTest::mouseClick(Part<QPushButton>("bbtToolCertificateAlways", n), Qt::LeftButton);
        QVERIFY(WaitLoaded(n));
        QCOMPARE(RequestsFor(always, "/tool"), 1);
        TTrustStore store(TrustFile());
        QVERIFY(store.Load());
        QCOMPARE(store.Entries(), (QList<tyTrustedCertificate>{{QStringLiteral("127.0.0.1"), CertificateFingerprint(always.Certificate())}}));
        QTRY_VERIFY(Part<QLabel>("imgToolLockException", n)->isVisible());
        QVERIFY(!Part<QLabel>("imgToolLock", n)->isVisible());

        // An engine profile of its own knows nothing of this session's answers.
        QWebEngineProfile fresh;
        QWidget holder;
        auto* view = new QWebEngineView(&holder);
        view->setPage(new QWebEnginePage(&fresh, view));
        auto* guard = new TCertificateGuard(view, {QStringLiteral("99"), Profile, [this] { return env.userDir; }, {}});
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        view->load(QUrl(always.Url(QStringLiteral("/again"))));
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.last().at(0).toBool());
        QVERIFY(guard->Panel()->isHidden());
        QCOMPARE(RequestsFor(always, "/again"), 1);
        QVERIFY(TCertificateGuard::AcceptedByException(&fresh, QUrl(always.Url())));
        // Another profile trusts nothing of this one's list.
        QWebEngineProfile other;
        QWidget otherHolder;
        auto* otherView = new QWebEngineView(&otherHolder);
        otherView->setPage(new QWebEnginePage(&other, otherView));
        auto* otherGuard = new TCertificateGuard(otherView, {QStringLiteral("98"), QStringLiteral("Customer B"), [this] { return env.userDir; }, {}});
        otherView->load(QUrl(always.Url(QStringLiteral("/other"))));
        QTRY_VERIFY_WITH_TIMEOUT(otherGuard->Panel()->isVisibleTo(&otherHolder), 20000);
        QTest::qWait(300);
        QCOMPARE(RequestsFor(always, "/other"), 0);
        QVERIFY(!TCertificateGuard::AcceptedByException(&other, QUrl(always.Url())));
    }

    // Another certificate for a host trusted always asks again and says it changed.
    void changedCertificate()
    {
        QVERIFY(QFile::exists(TrustFile()));
        const int n = Open(104, changed.Url(QStringLiteral("/tool")));
        QVERIFY(WaitForPanel(n));
        const QString text = Part<QLabel>("lblToolCertificate", n)->text();
        QVERIFY2(text.contains(QStringLiteral("has changed since you chose to trust it always")), qPrintable(text));
        QVERIFY(Part<QPlainTextEdit>("txtToolCertificate", n)->toPlainText().contains(
            ShownFingerprint(CertificateFingerprint(changed.Certificate()))));
        QTest::qWait(300);
        QVERIFY(changed.Requests.isEmpty());
        QTest::mouseClick(Part<QPushButton>("bbtToolCertificateBack", n), Qt::LeftButton);
        // The list still holds the certificate chosen before.
        TTrustStore store(TrustFile());
        QVERIFY(store.Load());
        QCOMPARE(store.Check(QStringLiteral("127.0.0.1"), CertificateFingerprint(always.Certificate())), tyTrust::Trusted);
    }

    // A spoilt list is set aside with a message and trusts nothing, not even a line of it that
    // names the very certificate; fields with markup show as text.
    void spoiltListAndMarkup()
    {
        const QString file = TrustFile(QStringLiteral("Customer C"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# Trusted server certificates: host and SHA-256 fingerprint\n127.0.0.1 "
                    + CertificateFingerprint(markup.Certificate()) + "\n\x01garbage<b>\n");
        }
        const int n = Open(105, markup.Url(QStringLiteral("/tool")), QStringLiteral("Customer C"));
        QVERIFY(WaitForPanel(n));
        const QString text = Part<QLabel>("lblToolCertificate", n)->text();
        QVERIFY2(text.contains(QStringLiteral("set aside")), qPrintable(text));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("Customer_C.trust.unreadable-*")}).size(), 1);
        QVERIFY(markup.Requests.isEmpty());
        for (const char* role : {"lblToolCertificateTitle", "lblToolCertificate"})
            QCOMPARE(Part<QLabel>(role, n)->textFormat(), Qt::PlainText);
        QVERIFY(Part<QPlainTextEdit>("txtToolCertificate", n)->toPlainText().contains(
            QStringLiteral("O=<b>Bold<b><img src=x onerror=alert(1)>")));
        QTest::mouseClick(Part<QPushButton>("bbtToolCertificateBack", n), Qt::LeftButton);
    }

    // The configuration entry imports the PKCS#12 file (a wrong password asks again); a server
    // that asks for a client certificate then gets the imported one, chosen with the keyboard.
    void clientCertificate()
    {
        Dlg::TakePasswordQuestions();
        Dlg::TakeShown();
        auto* import = w->findChild<QAction*>(QStringLiteral("mnuImportClientCertificate"));
        QVERIFY(import);
        Dlg::PushFileName(Made("client.p12"));
        Dlg::PushPassword(QByteArray("wrong"));
        Dlg::PushPassword(P12Password.toUtf8());
        import->trigger();
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("Test user")), qPrintable(shown[0].text));
        const QStringList questions = Dlg::TakePasswordQuestions();
        QCOMPARE(questions.size(), 2);
        QVERIFY(!questions[0].contains(QLatin1Char('|')));
        QVERIFY(questions[1].contains(QStringLiteral("password is wrong")));
        QCOMPARE(StoredPkcs12Files(ClientCertificateFolder(env.userDir, Profile)).size(), 1);

        // The server's own certificate is trusted always beforehand: only the client
        // certificate is asked.
        TTrustStore store(TrustFile());
        QVERIFY(store.Load());
        QVERIFY(store.Trust(QStringLiteral("127.0.0.1"), CertificateFingerprint(clientOnly.Certificate())));

        const int n = Open(106, clientOnly.Url(QStringLiteral("/tool")));
        QDialog* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&dialog] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("dlgClientCertificate") && top->isVisible())
                    dialog = qobject_cast<QDialog*>(top);
            return dialog != nullptr;
        }, 20000));
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbxClientCertificates"));
        QVERIFY(list);
        QCOMPARE(list->count(), 1);
        QVERIFY(list->item(0)->text().contains(QStringLiteral("Test user")));
        QVERIFY(list->item(0)->text().contains(QStringLiteral("imported into this profile")));
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(WaitLoaded(n));
        QCOMPARE(RequestsFor(clientOnly, "/tool"), 1);
        QVERIFY(!clientOnly.ClientCertificates.isEmpty());
        QCOMPARE(clientOnly.ClientCertificates.last(), QSslCertificate(ReadAll(Made("client.pem"))));
        QTRY_VERIFY(Part<QLabel>("imgToolLockException", n)->isVisible());

        // A new session (the keyring seam not wired: nothing recalled) asks the file's password
        // once, with the first tab of the profile, and not with the next ones.
        TClientIdentities::Session().Clear();
        Dlg::TakePasswordQuestions();
        Dlg::PushPassword(P12Password.toUtf8());
        Open(107, once.Url(QStringLiteral("/second")));
        Open(108, once.Url(QStringLiteral("/third")));
        const QStringList asked = Dlg::TakePasswordQuestions();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(Profile), qPrintable(asked[0]));
        QCOMPARE(TClientIdentities::Session().Of(Profile).size(), 1);

        // No file of the user's folder holds the password.
        QDirIterator it(env.userDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            QVERIFY2(!ReadAll(f).contains(P12Password.toUtf8()), qPrintable(f));
        }
    }
};

WEB_TEST_MAIN(TstCertificates)
#include "tst_certificates.moc"
