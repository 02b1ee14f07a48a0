// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/BrowserSessions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <algorithm>
#include <utility>

namespace {

// Rides on a page, as its child, and keeps the page's engine profile alive: children go after
// their parent's own teardown, so the engine profile outlives the page, as the engine wants.
class TProfileHold : public QObject {
public:
    TProfileHold(QWebEnginePage* page, std::shared_ptr<QWebEngineProfile> profile)
        : QObject(page), FProfile(std::move(profile))
    {
    }

private:
    std::shared_ptr<QWebEngineProfile> FProfile;
};

// The engine wants a storage name of its own for each profile on disk; the folder's digest gives
// one that stays the same from run to run.
QString StorageName(const QString& folder)
{
    return QStringLiteral("landscape-")
           + QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

// Cookies are as good as passwords: the folders that hold them are the user's alone.
void MakePrivateFolder(const QString& folder)
{
    QDir().mkpath(folder);
    QDir up(folder);
    if (up.cdUp())
        QFile::setPermissions(up.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

TBrowserSessions::TBrowserSessions(std::function<bool()> keepCookies, std::function<void(QWebEngineProfile*)> made)
    : FKeepCookies(std::move(keepCookies)), FMade(std::move(made))
{
}

TBrowserSessions::~TBrowserSessions() = default;

std::shared_ptr<QWebEngineProfile> TBrowserSessions::Make(const QString& folder)
{
    QWebEngineProfile* profile = nullptr;
    if (folder.isEmpty()) {
        profile = new QWebEngineProfile();   // in memory only
    } else {
        MakePrivateFolder(folder);
        profile = new QWebEngineProfile(StorageName(folder));
        profile->setPersistentStoragePath(QDir::cleanPath(folder));
        profile->setCachePath(QDir::cleanPath(folder + QStringLiteral("/Cache")));
        profile->setPersistentCookiesPolicy(FKeepCookies && FKeepCookies() ? QWebEngineProfile::ForcePersistentCookies
                                                                          : QWebEngineProfile::NoPersistentCookies);
    }
    if (FMade)
        FMade(profile);
    // Released through the event loop, never from inside the teardown of its last page.
    return std::shared_ptr<QWebEngineProfile>(profile, [](QWebEngineProfile* p) { p->deleteLater(); });
}

void TBrowserSessions::KeepRecent(const std::shared_ptr<QWebEngineProfile>& profile)
{
    const auto it = std::find(FRecent.begin(), FRecent.end(), profile);
    if (it != FRecent.end())
        FRecent.erase(it);
    FRecent.push_front(profile);
    while (FRecent.size() > static_cast<size_t>(KeptIdle))
        FRecent.pop_back();
}

QWebEnginePage* TBrowserSessions::NewPage(const QString& folder, QObject* parent)
{
    std::shared_ptr<QWebEngineProfile> profile = FAlive.value(folder).lock();
    if (!profile) {
        profile = Make(folder);
        FAlive.insert(folder, profile);
    }
    // Engine profiles that are gone leave no entry behind.
    for (auto it = FAlive.begin(); it != FAlive.end();)
        it = it->expired() ? FAlive.erase(it) : std::next(it);
    KeepRecent(profile);
    auto* page = new QWebEnginePage(profile.get(), parent);
    new TProfileHold(page, profile);
    return page;
}

QWebEngineProfile* TBrowserSessions::Alive(const QString& folder) const
{
    return FAlive.value(folder).lock().get();
}

void TBrowserSessions::SignOut(const QString& folder)
{
    if (const std::shared_ptr<QWebEngineProfile> profile = FAlive.value(folder).lock()) {
        profile->cookieStore()->deleteAllCookies();
        profile->clearHttpCache();
        profile->clearAllVisitedLinks();
        // Still found by its folder until its pages are gone: two engine profiles on one folder
        // would fight over its files.
        FRecent.erase(std::remove(FRecent.begin(), FRecent.end(), profile), FRecent.end());
        return;
    }
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

void TBrowserSessions::CookiePolicyChanged()
{
    const auto policy = FKeepCookies && FKeepCookies() ? QWebEngineProfile::ForcePersistentCookies
                                                       : QWebEngineProfile::NoPersistentCookies;
    // Held by the list of the ones used last only: no page uses it.
    FRecent.erase(std::remove_if(FRecent.begin(), FRecent.end(),
                                 [](const std::shared_ptr<QWebEngineProfile>& p) { return p.use_count() == 1; }),
                  FRecent.end());
    for (const std::weak_ptr<QWebEngineProfile>& alive : std::as_const(FAlive))
        if (const auto profile = alive.lock(); profile && !profile->isOffTheRecord())
            profile->setPersistentCookiesPolicy(policy);
}
