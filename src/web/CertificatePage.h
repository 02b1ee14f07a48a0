// SPDX-License-Identifier: GPL-3.0-or-later
// The certificate questions of one web tab. A server certificate the engine does not trust
// stops the load with a panel inside the tab, in place of the page: the host, what is wrong,
// the certificate (subject, issuer, validity, SHA-256 fingerprint) and three ways on: go back,
// continue this time, or always trust this certificate for the host (kept per landscape
// profile, see model/TrustStore). A server that asks for a client certificate gets the user's
// choice among those that match, the ones imported into the profile among them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineCertificateError>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPixmap;
class QPushButton;
class QSslCertificate;
class QWebEngineClientCertificateSelection;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

// What a tab's certificate questions need of the tab.
struct tyCertificateContext {
    QString Num;                              // the tab number, for the object names
    QString ProfileName;                      // the landscape profile the tab belongs to
    std::function<QString()> UserPath;        // the per-user folder
    std::function<void()> SecurityChanged;    // a certificate was accepted: the padlock may change
};

class TCertificateGuard : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCertificateGuard)

public:
    // Watches browser's page; the panel is made in browser's parent, hidden, for the caller to
    // lay out beside the browser.
    TCertificateGuard(QWebEngineView* browser, tyCertificateContext context);

    QWidget* Panel() const { return FPanel; }
    // The address the panel asks about while it is shown.
    QUrl PendingUrl() const;

    // Whether the page's host was let through with a certificate the engine does not trust
    // (this time or always), in this engine profile.
    static bool AcceptedByException(QWebEngineProfile* profile, const QUrl& url);

protected:
    // Return and Enter press the panel's button that has the focus, as Space does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CertificateError(const QWebEngineCertificateError& error);
    void SelectClientCertificate(QWebEngineClientCertificateSelection selection);
    void Answer(bool accept, bool always);
    void ShowPanel(bool shown);
    void SyncIdentities();

    QPointer<QWebEngineView> FBrowser;
    tyCertificateContext FContext;
    QWidget* FPanel = nullptr;
    QLabel* FTitle = nullptr;
    QLabel* FText = nullptr;
    QPlainTextEdit* FDetails = nullptr;
    QPushButton* FBack = nullptr;
    QPushButton* FContinue = nullptr;
    QPushButton* FAlways = nullptr;
    std::optional<QWebEngineCertificateError> FPending;
    QString FPendingHost;
    QByteArray FPendingFingerprint;
};

// Reads the profile's imported client certificates once a session (asking their passwords as
// needed) and adds those of the session to the engine profile's store.
void PrepareClientIdentities(QWidget* parent, QWebEngineProfile* engineProfile, const QString& userPath,
                             const QString& profileName);

// The padlock of a page let through with a certificate that is not trusted: the closed padlock
// with a warning mark over its corner.
QPixmap ExceptionLockPicture(const QPixmap& lock);

// The certificate as the panel shows it: subject, issuer, validity and fingerprint, a line each.
QString CertificateText(const QSslCertificate& certificate);
