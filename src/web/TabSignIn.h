// SPDX-License-Identifier: GPL-3.0-or-later
// Signing in, for one web tab: answers the server's (or a proxy's) request for a user name
// and password, from the logons saved in the keyring for the tab's profile and system or with
// the sign-in dialog; fills and submits the standard logon form once per load when a logon is
// saved for it; and after a logon typed into such a form offers, in a bar over the page, to
// remember it.
//
// A saved logon is used once: when the server refuses it, the user is asked (saying that it was
// refused), and a logon form that comes back is shown, not submitted again. After the user
// cancels a prompt, the tab stops asking for that server and realm until the user reloads.
#pragma once

#include "model/uTypes.h"
#include "gui/Keyring.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QAuthenticator;
class QFrame;
class QWebEngineView;

class TTabSignIn : public QObject {
    Q_OBJECT

public:
    // keyring may be null: nothing is then saved or looked up. status puts a line in the
    // window's status line.
    TTabSignIn(QWebEngineView* browser, const tyWebTool& tool, TKeyring* keyring,
               std::function<void(const QString&)> status);

    // Loads url once the logons saved for the tab's system have been read (or after
    // ReadLimitMs, when the keyring is slow).
    void Load(const QUrl& url);
    // The user reloads: a prompt cancelled before may come again.
    void UserAskedAgain() { FCancelled.clear(); }

    static constexpr int ReadLimitMs = 3000;
    // The system part of a tab's keys: its SID, or SID/n for its n-th adapter engine.
    static QString SystemOf(const tyWebTool& tool);
    // The key of a logon of the tool's system.
    static QString KeyOf(const tyWebTool& tool, const QString& kind, const QString& place);

    // A logon typed into a logon form of the page, reported by the page's watch script.
    void Submitted(const QString& user, const QString& password);

private:
    void Authenticate(const QUrl& url, QAuthenticator* authenticator, bool proxy, const QString& proxyHost);
    void LoadFinished(bool ok);
    void FormFound(const QVariant& found);
    void WatchForm();
    void ShowRememberBar(const QString& key, const tySavedLogon& logon);
    void HideRememberBar();
    QString FormKey() const;
    // Whether a logon of key was read and is still saved (not forgotten since).
    bool HasSaved(const QString& key) const
    {
        return FSaved.contains(key) && FKeyring && FKeyring->IsListed(FTool.Profile, key);
    }

    QPointer<QWebEngineView> FBrowser;
    tyWebTool FTool;
    QPointer<TKeyring> FKeyring;
    std::function<void(const QString&)> FStatus;
    QHash<QString, tySavedLogon> FSaved;    // the system's logons read from the keyring
    QHash<QString, bool> FAnswered;         // key -> answered from the keyring, since the last load ended
    QSet<QString> FCancelled;               // prompts the user cancelled
    QHash<QString, tySavedLogon> FToSave;   // remembered once the server has taken them
    bool FAsking = false;
    // The logon form.
    bool FFormSubmitted = false;            // submitted with a saved logon; its answer not yet seen
    QSet<QString> FFormRefused;             // form keys whose saved logon was refused
    std::optional<std::pair<QString, tySavedLogon>> FTyped;   // a logon typed into a form
    QPointer<QFrame> FRememberBar;
    std::optional<std::pair<QString, tySavedLogon>> FOffered;   // what the bar offers to remember
};
