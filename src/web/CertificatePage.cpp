// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/CertificatePage.h"

#include "gui/PasswordPrompt.h"
#include "web/ClientIdentities.h"
#include "model/TrustStore.h"
#include "net/Fingerprint.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QPushButton>
#include <QSslCertificate>
#include <QVBoxLayout>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineClientCertificateStore>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// The hosts let through with an untrusted certificate, host -> fingerprint, kept on the engine
// profile itself: the engine lets such a host through for as long as the profile lives.
constexpr const char* AcceptedProperty = "torvalkAcceptedCertificates";

// Longest piece of a certificate field or host name shown on one line of a button or title;
// the details field shows them whole.
constexpr int ShortText = 80;

// Text of up to 80 characters comes back as it is; 81 characters become the first 79 plus an
// ellipsis, so the result is never longer than ShortText.
QString Short(const QString& text)
{
    return text.size() <= ShortText ? text : text.left(ShortText - 1) + QChar(0x2026);
}

// EncodeUnicode gives the ASCII form of an international name, so bücher.example becomes
// xn--bcher-kva.example. The accepted hosts are both written and looked up in this form; a key
// made in another way would miss its entry.
QString HostOf(const QUrl& url) { return url.host(QUrl::EncodeUnicode); }

void RememberAccepted(QWebEngineProfile* profile, const QString& host, const QByteArray& fingerprint)
{
    // The property holds a map by value, so it is read, changed and set again as a whole. A second
    // certificate accepted for the same host replaces the fingerprint of the first.
    if (!profile)
        return;
    QVariantMap accepted = profile->property(AcceptedProperty).toMap();
    accepted.insert(host, fingerprint);
    profile->setProperty(AcceptedProperty, accepted);
}

// An attribute may occur several times in one name, and each value gets an entry of its own, as in
// "OU=Sales, OU=Berlin".
QString Names(const QSslCertificate& certificate, bool subject)
{
    QStringList parts;
    const QList<QByteArray> attributes = subject ? certificate.subjectInfoAttributes() : certificate.issuerInfoAttributes();
    for (const QByteArray& attribute : attributes) {
        const QStringList values = subject ? certificate.subjectInfo(attribute) : certificate.issuerInfo(attribute);
        for (const QString& value : values)
            parts << QString::fromLatin1(attribute) + QLatin1Char('=') + value;
    }
    return parts.isEmpty() ? QStringLiteral("(none)") : parts.join(QStringLiteral(", "));
}

// Only the three usual causes have a wording of their own. For the rest the sentence stays
// general, and CertificateError adds the engine's own description below it.
QString WhyUntrusted(const QWebEngineCertificateError& error)
{
    switch (error.type()) {
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        return QStringLiteral("The certificate is not signed by an authority this machine trusts (self-signed, or "
                              "from a company's own authority).");
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
        return QStringLiteral("The certificate was made for another host name.");
    case QWebEngineCertificateError::CertificateDateInvalid:
        return QStringLiteral("The certificate has expired or is not valid yet.");
    default:
        return QStringLiteral("The engine does not trust the certificate.");
    }
}

// Puts the identities of the session's profile into the engine profile's store (in memory,
// for the session), each once.
void AddSessionIdentities(QWebEngineProfile* engineProfile, const QString& profileName)
{
    if (!engineProfile)
        return;
    QWebEngineClientCertificateStore* store = engineProfile->clientCertificateStore();
    // The store belongs to the engine profile, which several tabs may share, and each of their
    // guards syncs it. Without this check the same identity would be added again each time.
    const QList<QSslCertificate> present = store->certificates();
    for (const tyClientIdentity& identity : TClientIdentities::Session().Of(profileName))
        if (!present.contains(identity.Certificate))
            store->add(identity.Certificate, identity.Key);
}

}  // namespace

QPixmap ExceptionLockPicture(const QPixmap& lock)
{
    // A painter cannot work on a null pixmap, so a missing lock gives way to an empty 16 by 16
    // picture that bears the mark alone. Painting detaches the copy, so the caller's lock stays
    // unchanged.
    QPixmap picture = lock.isNull() ? QPixmap(16, 16) : lock;
    // The pixels of a new pixmap are undefined until it is filled.
    if (lock.isNull())
        picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The mark takes the lower right 60 percent: on a 16 pixel picture the box starts at 6.4 and
    // is 9.6 wide.
    const QRectF box = QRectF(picture.rect()).adjusted(picture.width() * 0.4, picture.height() * 0.4, 0, 0);
    QPolygonF triangle;
    triangle << QPointF(box.center().x(), box.top()) << box.bottomRight() << box.bottomLeft();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xF5, 0xA6, 0x23));
    painter.drawPolygon(triangle);
    // The exclamation mark scales with the box but is at least one pixel thick: 9.6 / 8 gives a
    // pen of 1.2. The stroke runs from 35 to 70 percent of the height, with the dot at 85.
    painter.setPen(QPen(Qt::black, std::max(1.0, box.width() / 8)));
    painter.drawLine(QPointF(box.center().x(), box.top() + box.height() * 0.35), QPointF(box.center().x(), box.top() + box.height() * 0.7));
    painter.drawPoint(QPointF(box.center().x(), box.top() + box.height() * 0.85));
    return picture;
}

QString CertificateText(const QSslCertificate& certificate)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm t");
    QStringList lines;
    lines << QStringLiteral("Subject: ") + Names(certificate, true);
    lines << QStringLiteral("Issuer: ") + Names(certificate, false);
    QString validity = QStringLiteral("Valid from %1 to %2").arg(certificate.effectiveDate().toLocalTime().toString(format),
                                                                   certificate.expiryDate().toLocalTime().toString(format));
    // Dates are compared as points in time, so the local time used for display has no influence on
    // the verdict.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (certificate.expiryDate() < now)
        validity += QStringLiteral(" (expired)");
    else if (certificate.effectiveDate() > now)
        validity += QStringLiteral(" (not valid yet)");
    lines << validity;
    lines << QStringLiteral("SHA-256 fingerprint: ") + ShownFingerprint(CertificateFingerprint(certificate));
    return lines.join(QLatin1Char('\n'));
}

// The guard is a child of the browser, but its panel is a child of the browser's parent: a panel
// inside the browser would vanish with it when ShowPanel hides the browser.
TCertificateGuard::TCertificateGuard(QWebEngineView* browser, tyCertificateContext context)
    : QObject(browser), FBrowser(browser), FContext(std::move(context))
{
    // Taken from the member, since the parameter has been moved from by now.
    const QString& num = FContext.Num;
    FPanel = new QWidget(browser->parentWidget());
    FPanel->setObjectName(QStringLiteral("pnlToolCertificate") + num);
    FPanel->setAutoFillBackground(true);
    FPanel->setBackgroundRole(QPalette::Base);
    auto* outer = new QVBoxLayout(FPanel);
    outer->setContentsMargins(24, 24, 24, 24);
    FTitle = new QLabel(FPanel);
    FTitle->setObjectName(QStringLiteral("lblToolCertificateTitle") + num);
    // Host names and engine messages come from outside, and a label left to detect the format
    // itself could render them as markup.
    FTitle->setTextFormat(Qt::PlainText);
    FTitle->setForegroundRole(QPalette::Text);
    FTitle->setWordWrap(true);
    QFont titleFont = FTitle->font();
    titleFont.setBold(true);
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead, in
    // whole numbers: 15 becomes 21.
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    else
        titleFont.setPixelSize(titleFont.pixelSize() * 7 / 5);
    FTitle->setFont(titleFont);
    FText = new QLabel(FPanel);
    FText->setObjectName(QStringLiteral("lblToolCertificate") + num);
    FText->setTextFormat(Qt::PlainText);
    FText->setWordWrap(true);
    FText->setForegroundRole(QPalette::Text);
    FText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Fields of any length, in a box of their own that scrolls.
    FDetails = new QPlainTextEdit(FPanel);
    FDetails->setObjectName(QStringLiteral("txtToolCertificate") + num);
    FDetails->setReadOnly(true);
    FDetails->setAccessibleName(QStringLiteral("Certificate"));
    // Keeps the box out of the Tab order, so that Tab moves between the buttons, while a click
    // still allows selecting and copying.
    FDetails->setFocusPolicy(Qt::ClickFocus);
    FDetails->setMaximumHeight(FDetails->fontMetrics().lineSpacing() * 8);
    // num is captured by reference, which holds because the lambda is used only within this
    // constructor.
    auto button = [this, &num](const char* role, const QString& text) {
        auto* b = new QPushButton(text, FPanel);
        b->setObjectName(QLatin1String(role) + num);
        return b;
    };
    FBack = button("bbtToolCertificateBack", QStringLiteral("&Go back"));
    FContinue = button("bbtToolCertificateContinue", QStringLiteral("&Continue this time"));
    FAlways = button("bbtToolCertificateAlways", QStringLiteral("&Always trust this certificate"));
    for (QPushButton* b : {FBack, FContinue, FAlways})
        b->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FBack);
    buttons->addWidget(FContinue);
    buttons->addWidget(FAlways);
    buttons->addStretch(1);
    outer->addWidget(FTitle);
    outer->addSpacing(8);
    outer->addWidget(FText);
    outer->addSpacing(8);
    outer->addWidget(FDetails);
    outer->addSpacing(12);
    outer->addLayout(buttons);
    outer->addStretch(1);
    FPanel->hide();

    connect(FBack, &QPushButton::clicked, this, [this] { Answer(false, false); });
    connect(FContinue, &QPushButton::clicked, this, [this] { Answer(true, false); });
    connect(FAlways, &QPushButton::clicked, this, [this] { Answer(true, true); });
    // The signals are those of the page the browser has now: the page must be set before the guard
    // is made, and one set later would not be watched.
    connect(browser->page(), &QWebEnginePage::certificateError, this, &TCertificateGuard::CertificateError);
    connect(browser->page(), &QWebEnginePage::selectClientCertificate, this, &TCertificateGuard::SelectClientCertificate);
    // An identity that arrives while the tab is open, for example through an import, reaches the
    // engine's store at once. Other profiles' identities are passed over.
    connect(&TClientIdentities::Session(), &TClientIdentities::Added, this, [this](const QString& profileName) {
        if (profileName == FContext.ProfileName)
            SyncIdentities();
    });
}

// Qt sends ShortcutOverride before the key press; accepting it makes the key arrive as an ordinary
// KeyPress instead of firing a shortcut of the window.
bool TCertificateGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QPushButton*>(watched);
    // Enter on the number pad carries KeypadModifier, which is therefore masked out. With Ctrl,
    // Shift or Alt held, the key keeps its usual meaning.
    if (!button || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
        return QObject::eventFilter(watched, event);
    // Taken before the window's shortcuts see it; pressed on the key press.
    event->accept();
    // Both events pass through here for one stroke, so clicking on the first as well would press
    // the button twice.
    if (event->type() == QEvent::KeyPress)
        button->animateClick();
    return true;
}

// Empty when no question is open; Answer resets FPending before it calls SecurityChanged, so a
// caller asking from there already gets the empty address.
QUrl TCertificateGuard::PendingUrl() const { return FPending ? FPending->url() : QUrl(); }

// Looks at the host only, so all addresses of an accepted host give the same answer in every tab
// that uses this engine profile.
bool TCertificateGuard::AcceptedByException(QWebEngineProfile* profile, const QUrl& url)
{
    return profile && profile->property(AcceptedProperty).toMap().contains(HostOf(url));
}

// Decides at once if the trust store knows this certificate for the host. Otherwise the load is
// held, the error is kept in FPending with its host and fingerprint, and the panel stays up until
// Answer settles it.
void TCertificateGuard::CertificateError(const QWebEngineCertificateError& error)
{
    const QList<QSslCertificate> chain = error.certificateChain();
    // The server's own certificate comes first in the chain. value(0) yields a null certificate
    // for an empty chain, where an index would be out of range.
    const QSslCertificate leaf = chain.value(0);
    const QString host = HostOf(error.url());
    const QByteArray fingerprint = CertificateFingerprint(leaf);
    QWebEngineProfile* profile = FBrowser ? FBrowser->page()->profile() : nullptr;

    // The store is loaded anew for each error, so that a certificate another tab chose to trust
    // always in the meantime counts here too.
    TTrustStore store(TrustFilePath(FContext.UserPath ? FContext.UserPath() : QString(), FContext.ProfileName));
    QString setAside;
    store.Load(&setAside);
    const tyTrust trust = store.Check(host, fingerprint);
    // Stored trust does not help against an error the engine will not let pass: that one falls
    // through to the panel, which then offers only the way back.
    if (trust == tyTrust::Trusted && error.isOverridable()) {
        // Recorded before SecurityChanged is called, because AcceptedByException, which tells such
        // a page from an ordinary one, reads this record.
        RememberAccepted(profile, host, fingerprint);
        // Accepting is not a const operation, and copies of the error stand for the same decision,
        // so answering the copy answers the engine.
        auto accepted = error;
        accepted.acceptCertificate();
        if (FContext.SecurityChanged)
            FContext.SecurityChanged();
        return;
    }
    // A question still open for an earlier load is answered no: only the last one is asked.
    if (FPending)
        FPending->rejectCertificate();
    FPending = error;
    // Pauses the request until it is accepted or rejected. Without it the engine would not wait
    // for the user once this handler returns.
    FPending->defer();
    // Kept so that Answer stores exactly the pair that was checked here, whatever address the
    // browser shows by then.
    FPendingHost = host;
    FPendingFingerprint = fingerprint;

    FTitle->setText(QStringLiteral("The certificate of %1 is not trusted").arg(Short(host)));
    QStringList lines;
    if (trust == tyTrust::Changed)
        lines << QStringLiteral("The certificate of this host has changed since you chose to trust it always: this is a "
                                "different certificate. Trust it only if you know why it changed.")
              << QString();
    lines << WhyUntrusted(error);
    if (!error.description().isEmpty())
        lines << QStringLiteral("The engine says: ") + error.description();
    lines << QStringLiteral("Address: ") + error.url().toString();
    // Trust is bound to a fingerprint, so without a certificate there is nothing to accept, even
    // if the engine would allow it.
    const bool overridable = error.isOverridable() && !leaf.isNull();
    if (!overridable)
        lines << QStringLiteral("This error cannot be passed over.");
    if (!setAside.isEmpty())
        lines << QString() << setAside;
    FText->setText(lines.join(QLatin1Char('\n')));
    FDetails->setPlainText(leaf.isNull() ? QStringLiteral("The server sent no certificate that can be shown.")
                                         : CertificateText(leaf));
    FAlways->setText(QStringLiteral("&Always trust this certificate for %1").arg(Short(host)));
    FContinue->setVisible(overridable);
    // Lasting trust is filed under the profile's name, so a tab without a profile can only
    // continue this time.
    FAlways->setVisible(overridable && !FContext.ProfileName.isEmpty());
    ShowPanel(true);
}

// All three buttons end here: go back is (false, false), continue is (true, false) and always is
// (true, true). With no question open, a click does nothing.
void TCertificateGuard::Answer(bool accept, bool always)
{
    if (!FPending)
        return;
    // The error is copied out and the question closed before anything is decided, so an error
    // raised by what follows starts a fresh question instead of meeting this one.
    QWebEngineCertificateError error = *FPending;
    FPending.reset();
    ShowPanel(false);
    QWebEngineProfile* profile = FBrowser ? FBrowser->page()->profile() : nullptr;
    if (!accept) {
        error.rejectCertificate();
        // A tab whose very first load was stopped has no history and just shows the browser again.
        if (FBrowser && FBrowser->history()->canGoBack())
            FBrowser->back();
        return;
    }
    if (always) {
        // Loaded again rather than kept from CertificateError: the question may have stood open
        // while another tab stored a choice, which must not be lost.
        TTrustStore store(TrustFilePath(FContext.UserPath ? FContext.UserPath() : QString(), FContext.ProfileName));
        store.Load();
        QString problem;
        if (!store.Trust(FPendingHost, FPendingFingerprint, &problem))
            FText->setText(problem);   // the load goes on, trusted for this session
    }
    RememberAccepted(profile, FPendingHost, FPendingFingerprint);
    error.acceptCertificate();
    if (FContext.SecurityChanged)
        FContext.SecurityChanged();
}

void TCertificateGuard::ShowPanel(bool shown)
{
    // The panel belongs to the browser's parent and is held by a plain pointer, so once the
    // browser is gone the panel may be gone as well and is not touched.
    if (!FBrowser)
        return;
    FPanel->setVisible(shown);
    FBrowser->setVisible(!shown);
    // With the focus on the way back, a Return pressed out of habit refuses the certificate rather
    // than accepting it.
    if (shown)
        FBack->setFocus(Qt::OtherFocusReason);
}

void TCertificateGuard::SyncIdentities()
{
    if (FBrowser)
        AddSessionIdentities(FBrowser->page()->profile(), FContext.ProfileName);
}

void TCertificateGuard::SelectClientCertificate(QWebEngineClientCertificateSelection selection)
{
    const QList<QSslCertificate> offered = selection.certificates();
    // With nothing to choose from, the server is answered at once, without an empty dialog.
    if (offered.isEmpty()) {
        selection.selectNone();
        return;
    }
    // Serves only to mark rows in the list; the choice itself is among the certificates the engine
    // offers.
    QList<QSslCertificate> imported;
    for (const tyClientIdentity& identity : TClientIdentities::Session().Of(FContext.ProfileName))
        imported << identity.Certificate;

    auto* dialog = new QDialog(FBrowser ? FBrowser->window() : nullptr);
    dialog->setObjectName(QStringLiteral("dlgClientCertificate"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Client certificate"));
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(QStringLiteral("%1 asks for a client certificate. Choose the one to sign in with:")
                       .arg(Short(selection.host().host(QUrl::EncodeUnicode))));
    auto* list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("lbxClientCertificates"));
    label->setBuddy(list);
    // Rows are added in the order of offered, since the row number is later used as its index.
    // Sorting the list would make the wrong certificate be sent.
    for (const QSslCertificate& certificate : offered) {
        QString text = Short(certificate.subjectDisplayName());
        if (imported.contains(certificate))
            text += QStringLiteral("  (imported into this profile)");
        text += QStringLiteral("\nissued by %1, valid to %2")
                    .arg(Short(certificate.issuerDisplayName()), certificate.expiryDate().toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
        auto* item = new QListWidgetItem(text, list);
        item->setToolTip(CertificateText(certificate));
    }
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("&Sign in with this certificate"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("bbtClientCertificateUse"));
    buttons->addButton(QStringLiteral("Continue &without"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("bbtClientCertificateNone"));
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(list, &QListWidget::itemActivated, dialog, &QDialog::accept);
    // Answered once, whichever way the dialog ends.
    connect(dialog, &QDialog::finished, dialog, [selection, list, offered](int result) mutable {
        // Without a current row currentRow() is -1; that case, like Escape or closing the dialog,
        // continues without a certificate.
        const int row = list->currentRow();
        if (result == QDialog::Accepted && row >= 0 && row < offered.size())
            selection.select(offered[row]);
        else
            selection.selectNone();
    });
    // Returns at once, so this method ends before the user has chosen; the copy of selection held
    // by the finished handler carries the answer back.
    dialog->open();
    list->setFocus();
}

void PrepareClientIdentities(QWidget* parent, QWebEngineProfile* engineProfile, const QString& userPath, const QString& profileName)
{
    if (profileName.isEmpty())
        return;
    // The callback runs only during this call, so capturing profileName by reference is enough.
    // failure is empty at the first question and then tells why the last password was refused.
    LoadClientIdentities(userPath, profileName, [parent, &profileName](const QString& file, const QString& failure, QByteArray* password) {
        return Dlg::AskPassword(parent, QStringLiteral("Client certificate"),
                                QStringLiteral("The profile %1 has a client certificate: the password of its file %2 "
                                               "makes it available in this session.")
                                    .arg(profileName, QDir::toNativeSeparators(file)),
                                failure, password);
    });
    // Needed even when no file was read: files are handled once a session, but an engine profile
    // made later starts with a store that lacks the session's identities.
    AddSessionIdentities(engineProfile, profileName);
}
