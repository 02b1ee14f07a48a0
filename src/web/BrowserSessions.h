// SPDX-License-Identifier: GPL-3.0-or-later
// One browser session per landscape profile: the web tabs of a profile share an engine profile
// of their own, whose cookies, cache and site storage lie in that profile's browser data folder,
// so that the logons of one landscape never reach another, even on the same host.
//
// An engine profile lives while a page uses it, and the few used last stay alive without pages,
// so that going back to a landscape a moment later finds it still signed in; the others are
// released, so switching between many landscapes keeps the memory flat.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QWebEnginePage;
class QWebEngineProfile;

class TBrowserSessions {
public:
    // keepCookies: whether cookies, session cookies included, are written to disk and so
    // survive a restart; read as each engine profile is made. made: called with each engine
    // profile made, before any page uses it.
    TBrowserSessions(std::function<bool()> keepCookies, std::function<void(QWebEngineProfile*)> made);
    TBrowserSessions(const TBrowserSessions&) = delete;
    TBrowserSessions& operator=(const TBrowserSessions&) = delete;
    // Releases the engine profiles that no page uses; the others go with their last page.
    ~TBrowserSessions();

    // How many engine profiles stay alive without pages, the ones used last.
    static constexpr int KeptIdle = 2;

    // A new page on the engine profile of the landscape whose browser data lie in folder (empty:
    // one in memory only, shared by the tabs of no profile), made first when none is alive. The
    // page keeps its engine profile alive until the page is destroyed.
    QWebEnginePage* NewPage(const QString& folder, QObject* parent);

    // Signs the landscape out: its cookies, HTTP cache and visited links are cleared, and its
    // engine profile (with the credentials the engine keeps in memory) is released as soon as no
    // page uses it; the tabs should be closed first. With no engine profile alive, the data
    // folder is removed.
    void SignOut(const QString& folder);

    // The engine profiles that no page uses are released, so that the next ones are made with
    // the cookie policy now set.
    void CookiePolicyChanged();

    // The engine profile of folder while it is alive, else null.
    QWebEngineProfile* Alive(const QString& folder) const;

private:
    std::shared_ptr<QWebEngineProfile> Make(const QString& folder);
    void KeepRecent(const std::shared_ptr<QWebEngineProfile>& profile);

    std::function<bool()> FKeepCookies;
    std::function<void(QWebEngineProfile*)> FMade;
    QHash<QString, std::weak_ptr<QWebEngineProfile>> FAlive;   // by data folder
    std::deque<std::shared_ptr<QWebEngineProfile>> FRecent;    // used last first
};
