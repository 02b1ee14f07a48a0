// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/TabSignIn.h"

#include "gui/WebTabs.h"
#include "gui/uColors.h"
#include "launch/ToolTable.h"
#include "web/LogonForm.h"
#include "web/SignInDialog.h"

#include <QAuthenticator>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

namespace {

// Signs one browser tab in to servers, proxies and logon forms, from saved logons where it can and
// by asking where it cannot. Load fills FSaved from the keyring before the page starts.
// Authenticate answers challenges during the load, and LoadFinished then settles those answers and
// looks for a logon form. FormFound fills that form, watches it, or offers to remember a typed
// logon once the form is gone. The steps share state held per key, and their order carries
// meaning: a challenge repeated before the load ends counts as a refusal.
constexpr quint32 OwnWorld = QWebEngineScript::ApplicationWorld;

// What the page's watch script may call: nothing but this.
class TLogonChannel : public QObject {
    Q_OBJECT

public:
    // A child of the tab's object, so the owner pointer stays valid for the channel's whole life.
    TLogonChannel(TTabSignIn* owner) : QObject(owner), FOwner(owner) {}
    Q_INVOKABLE void Submitted(const QString& user, const QString& password) { FOwner->Submitted(user, password); }

private:
    TTabSignIn* FOwner;
};

QString HostAndPort(const QUrl& url)
{
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    return url.host() + QLatin1Char(':') + QString::number(port);
}

QString Origin(const QUrl& url) { return url.scheme() + QStringLiteral("://") + HostAndPort(url); }

}  // namespace

// Being a child of the browser, the object goes when the browser does. The keyring may be null:
// nothing is then read or saved, but the dialog still works.
TTabSignIn::TTabSignIn(QWebEngineView* browser, const tyWebTool& tool, TKeyring* keyring,
                       std::function<void(const QString&)> status)
    : QObject(browser), FBrowser(browser), FTool(tool), FKeyring(keyring), FStatus(std::move(status))
{
    QWebEnginePage* page = browser->page();
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) { Authenticate(url, authenticator, false, QString()); });
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
        Authenticate(url, authenticator, true, proxyHost);
    });
    connect(browser, &QWebEngineView::loadFinished, this, &TTabSignIn::LoadFinished);
    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("logon"), new TLogonChannel(this));
    // The channel is installed in the same script world that the logon scripts run in, otherwise
    // they would find no transport to connect to.
    page->setWebChannel(channel, OwnWorld);
}

// Engine 0 is the system itself and gives the plain SID; engine 2 of ABC gives ABC/2, so each
// engine has logons of its own.
QString TTabSignIn::SystemOf(const tyWebTool& tool)
{
    const int engine = ToolSubSystem(tool.ID);
    return engine == 0 ? tool.SID : tool.SID + QLatin1Char('/') + QString::number(engine);
}

QString TTabSignIn::KeyOf(const tyWebTool& tool, const QString& kind, const QString& place)
{
    return TKeyring::Key(tool.Profile, SystemOf(tool), kind, place);
}

void TTabSignIn::Load(const QUrl& url)
{
    QStringList keys;
    if (FKeyring) {
        // A key with empty kind and place, less its last character, serves as the prefix that
        // picks this system's keys out of the profile's.
        const QString prefix = KeyOf(FTool, QString(), QString()).chopped(1);
        for (const QString& key : FKeyring->SavedKeys(FTool.Profile))
            if (key.startsWith(prefix))
                keys << key;
    }
    if (keys.isEmpty()) {
        FBrowser->load(url);
        return;
    }
    // The page loads once every saved logon of the system is known, or after the time limit.
    auto left = std::make_shared<int>(int(keys.size()));
    // Shared by the callbacks and the timer, which outlive this call. With three keys the counter
    // goes from 3 to 0 and the third answer starts the load; if the time limit came first, started
    // keeps the page from loading twice.
    auto started = std::make_shared<bool>(false);
    QPointer<TTabSignIn> self = this;
    auto start = [self, url, started] {
        if (!self || *started || !self->FBrowser)
            return;
        *started = true;
        self->FBrowser->load(url);
    };
    // Answers that arrive after the limit still go into FSaved and serve later challenges.
    QTimer::singleShot(ReadLimitMs, this, start);
    for (const QString& key : keys)
        FKeyring->Read(FTool.Profile, key, [self, key, left, start](tyKeyringAnswer answer, const tySavedLogon& logon) {
            if (self && answer == tyKeyringAnswer::Found)
                self->FSaved.insert(key, logon);
            // Counts each answer, found or not; a key without a logon would otherwise hold the
            // page until the time limit.
            if (--*left == 0)
                start();
        });
}

// The authenticator must be filled in before this returns, which is why the dialog runs its own
// event loop here. The key includes the realm, so two realms of one server keep separate logons.
void TTabSignIn::Authenticate(const QUrl& url, QAuthenticator* authenticator, bool proxy, const QString& proxyHost)
{
    const QString realm = authenticator->realm();
    const QString host = proxy ? proxyHost : HostAndPort(url);
    const QString key = proxy ? KeyOf(FTool, QStringLiteral("proxy"), proxyHost + QLatin1Char(' ') + realm)
                              : KeyOf(FTool, QStringLiteral("http"), Origin(url) + QLatin1Char(' ') + realm);
    // Asked again before the load ended: the last answer was refused.
    const bool refused = FAnswered.contains(key);
    // The value in FAnswered tells where the refused answer came from: true for a saved logon,
    // false for a typed one.
    const bool savedRefused = refused && FAnswered.value(key);
    // The dialog's event loop can deliver another challenge while it is open; that one is turned
    // down instead of opening a second dialog. An empty authenticator cancels the request.
    if (FCancelled.contains(key) || FAsking || !FBrowser) {
        *authenticator = QAuthenticator();
        return;
    }
    // A saved logon is tried once per load. When the challenge returns, refused is true and the
    // user is asked, so a wrong password is not sent over and over.
    if (!refused && HasSaved(key)) {
        authenticator->setUser(FSaved.value(key).User);
        authenticator->setPassword(FSaved.value(key).Password);
        FAnswered.insert(key, true);
        return;
    }
    tySignInPrompt prompt;
    prompt.SID = SystemOf(FTool);
    prompt.Role = FTool.Role;
    prompt.Color = ColorToQColor(FTool.Color);
    prompt.Host = host;
    prompt.Realm = realm;
    prompt.Proxy = proxy;
    // Prefers the name typed in this load over the saved one; with neither, the default value
    // leaves the field empty.
    prompt.User = FToSave.contains(key) ? FToSave.value(key).User : FSaved.value(key).User;
    if (savedRefused)
        prompt.Refused = QStringLiteral("The saved password was refused. Enter the password again.");
    else if (refused)
        prompt.Refused = QStringLiteral("The last attempt was refused: check the user name and the password.");
    prompt.CanRemember = FKeyring && !FKeyring->IsUnavailable();
    FAsking = true;
    TSignInDialog dialog(prompt, FBrowser->window());
    const bool signIn = dialog.exec() == QDialog::Accepted;
    FAsking = false;
    if (!signIn) {
        // The server's answer stays in the tab, and the tab stops asking.
        FCancelled.insert(key);
        // Drops what an earlier attempt left, so LoadFinished does not save a logon the user gave
        // up on.
        FAnswered.remove(key);
        FToSave.remove(key);
        *authenticator = QAuthenticator();
        return;
    }
    authenticator->setUser(dialog.User());
    authenticator->setPassword(dialog.Password());
    // A ticked logon only waits in FToSave, because the server has not judged it yet. Unticking
    // the box on a later attempt removes the one an earlier attempt left there.
    FAnswered.insert(key, false);
    if (dialog.Remember())
        FToSave.insert(key, {dialog.User(), dialog.Password()});
    else
        FToSave.remove(key);
}

void TTabSignIn::LoadFinished(bool ok)
{
    // Answers that were not asked for again were taken.
    for (auto it = FToSave.cbegin(); it != FToSave.cend(); ++it)
        if (FAnswered.contains(it.key()) && FKeyring) {
            // Also kept in FSaved, so the next challenge for this key is answered without the
            // dialog.
            FSaved.insert(it.key(), it.value());
            FKeyring->Write(FTool.Profile, it.key(), it.value());
        }
    // Refusal is judged within one load: with FAnswered emptied, the first challenge of the next
    // load may use the saved logon again.
    FToSave.clear();
    FAnswered.clear();
    // A failed load says nothing about the form, so the flag is dropped and a form on a later page
    // is not taken for a refusal.
    if (!ok || !FBrowser) {
        FFormSubmitted = false;
        return;
    }
    // The script answers later, when the tab may be closed; the QPointer is then null and the
    // answer is ignored.
    QPointer<TTabSignIn> self = this;
    FBrowser->page()->runJavaScript(LogonForm::FindScript(), OwnWorld, [self](const QVariant& found) {
        if (self)
            self->FormFound(found);
    });
}

// Only scheme, host and port count, not the path, so all logon pages of one server share a saved
// logon.
QString TTabSignIn::FormKey() const
{
    return KeyOf(FTool, QStringLiteral("form"), Origin(FBrowser ? FBrowser->url() : QUrl()));
}

// Decides from what FindScript answered. No form means a typed logon was taken; a form right after
// an automatic submit means the saved one was refused; otherwise a saved logon is filled in or the
// form is watched.
void TTabSignIn::FormFound(const QVariant& found)
{
    if (!FBrowser)
        return;
    const QVariantMap form = found.toMap();
    // Reads and clears the flag together, so one submit is judged by one load only.
    const bool submitted = std::exchange(FFormSubmitted, false);
    if (form.isEmpty()) {
        // A typed logon that the server took: offer to remember it.
        if (FTyped && FKeyring && !FKeyring->IsUnavailable())
            ShowRememberBar(FTyped->first, FTyped->second);
        FTyped.reset();
        return;
    }
    // The form is still there, so a logon typed before this load was not taken and must not be
    // offered.
    FTyped.reset();
    const QString key = FormKey();
    if (submitted) {
        // The form came back: the saved logon was refused. It is shown, not submitted again.
        FFormRefused.insert(key);
        if (FStatus)
            FStatus(QStringLiteral("The saved password of %1 for %2 was refused by %3: log on in the tab.")
                        .arg(FSaved.value(key).User, SystemOf(FTool), HostAndPort(FBrowser->url())));
    } else if (HasSaved(key) && !FFormRefused.contains(key)) {
        const tySavedLogon logon = FSaved.value(key);
        QPointer<TTabSignIn> self = this;
        // Set before the script runs, since its submit starts the load whose FormFound reads the
        // flag. It is taken back when the script reports that nothing was submitted.
        FFormSubmitted = true;
        FBrowser->page()->runJavaScript(LogonForm::FillScript(form.value(QStringLiteral("index")).toInt(), logon.User, logon.Password),
                                        OwnWorld, [self](const QVariant& done) {
            if (self && !done.toBool())
                self->FFormSubmitted = false;
        });
        return;
    }
    WatchForm();
}

// The page reports a logon typed into its form through the web channel.
void TTabSignIn::WatchForm()
{
    // Read once per process. If the resource cannot be opened the text stays empty, and typed
    // logons are not watched.
    static const QString channelScript = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    if (channelScript.isEmpty() || !FBrowser)
        return;
    // The channel library goes first because the watch script constructs a QWebChannel as it runs.
    FBrowser->page()->runJavaScript(channelScript + QLatin1Char('\n') + LogonForm::WatchScript(), OwnWorld);
}

// Called as the form is submitted, before the server has answered, so the logon is only held in
// FTyped until FormFound sees the next page. The key is taken now, while the browser is still on
// the form's page.
void TTabSignIn::Submitted(const QString& user, const QString& password)
{
    if (!FBrowser || !FKeyring)
        return;
    const QString key = FormKey();
    // Nothing to offer when that very logon is saved already.
    if (HasSaved(key) && FSaved.value(key).User == user && FSaved.value(key).Password == password)
        return;
    FTyped = std::make_pair(key, tySavedLogon{user, password});
}

void TTabSignIn::ShowRememberBar(const QString& key, const tySavedLogon& logon)
{
    if (!FBrowser)
        return;
    FOffered = std::make_pair(key, logon);
    // The bar needs the vertical layout that holds the browser, to sit directly above it; in any
    // other layout no bar appears.
    auto* sheetLayout = FBrowser->parentWidget() ? qobject_cast<QVBoxLayout*>(FBrowser->parentWidget()->layout()) : nullptr;
    if (!sheetLayout)
        return;
    const QString num = FBrowser->property(TagProperty).toString();
    // Built at the first offer and reused afterwards. The Remember button therefore reads FOffered
    // when clicked instead of capturing a logon, which would go stale with the second offer.
    if (!FRememberBar) {
        auto* bar = new QFrame(FBrowser->parentWidget());
        bar->setObjectName(QStringLiteral("pnlToolRemember") + num);
        bar->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        bar->setAutoFillBackground(true);
        bar->setBackgroundRole(QPalette::AlternateBase);
        auto* layout = new QHBoxLayout(bar);
        layout->setContentsMargins(6, 2, 6, 2);
        auto* text = new QLabel(bar);
        text->setObjectName(QStringLiteral("lblToolRemember") + num);
        text->setTextFormat(Qt::PlainText);
        // Ignored width lets a long text be cut off rather than force the tab wider.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* yes = new QPushButton(QStringLiteral("&Remember"), bar);
        yes->setObjectName(QStringLiteral("bbtToolRemember") + num);
        auto* no = new QPushButton(QStringLiteral("&Not now"), bar);
        no->setObjectName(QStringLiteral("bbtToolRememberNot") + num);
        layout->addWidget(text, 1);
        layout->addWidget(yes);
        layout->addWidget(no);
        connect(yes, &QPushButton::clicked, this, [this] {
            if (FOffered && FKeyring) {
                const auto offered = *FOffered;
                FSaved.insert(offered.first, offered.second);
                // Lifts the earlier refusal, so FormFound fills the form again with the new
                // password.
                FFormRefused.remove(offered.first);
                FKeyring->Write(FTool.Profile, offered.first, offered.second);
                if (FStatus)
                    FStatus(QStringLiteral("The password of %1 for %2 is saved in the keyring.").arg(offered.second.User, SystemOf(FTool)));
            }
            HideRememberBar();
        });
        connect(no, &QPushButton::clicked, this, &TTabSignIn::HideRememberBar);
        sheetLayout->insertWidget(sheetLayout->indexOf(FBrowser), bar);
        FRememberBar = bar;
    }
    // Set on each call, since a reused bar still shows the user of the last offer.
    if (auto* text = FRememberBar->findChild<QLabel*>(QStringLiteral("lblToolRemember") + num))
        text->setText(QStringLiteral("Remember the password of %1 for %2 in the keyring?").arg(logon.User, SystemOf(FTool)));
    FRememberBar->show();
}

// Forgets the offered password along with hiding the bar; the widget itself stays for the next
// offer.
void TTabSignIn::HideRememberBar()
{
    FOffered.reset();
    if (FRememberBar)
        FRememberBar->hide();
}

#include "TabSignIn.moc"
