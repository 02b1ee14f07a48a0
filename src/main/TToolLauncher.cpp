// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TToolLauncher.h"

#include "gui/uDialogs.h"
#include "launch/JnlpLauncher.h"
#include "launch/SystemHealth.h"
#include "launch/ToolTable.h"
#include "main/TSystemSelector.h"
#include "main/TWebToolTabs.h"
#include "model/DesktopShortcut.h"
#include "platform/ProgramFile.h"
#include "model/ProfileFile.h"
#include "model/ProfileSession.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTabWidget>

#include <utility>

// The pointers in parts are copied and not owned, so the objects behind them must outlive the
// launcher. WebTabs is used right here and has to be set before construction; the other parts are
// first needed by later calls. FJnlp is a child of this object and is deleted with it.
TToolLauncher::TToolLauncher(const tyParts& parts, const tyFolders& folders, const TSettings& settings, bool safeguardOn,
                             QObject* parent)
    : QObject(parent), P(parts), FFolders(folders), FSettings(settings), FSafeguard(settings, safeguardOn),
      FJnlp(new TJnlpLauncher(this))
{
    // Sets the bands to the state FSafeguard starts with; later changes go through SetSafeguard,
    // which keeps the two in step.
    P.WebTabs->SetProductionBandsShown(safeguardOn);
    // The palette's entries are kept across starts beside the other per-user files.
    if (!FFolders.UserPath.isEmpty())
        FPaletteCache.SetIndexFile(FFolders.UserPath + PaletteIndexFileName);
    connect(FJnlp, &TJnlpLauncher::Failed, this, &TToolLauncher::LaunchFailed);
    // A descriptor fetch can take a while: the tool boxes show it, and the status bar names it.
    connect(FJnlp, &TJnlpLauncher::FetchStarted, this, [this](const QString& what) {
        emit Busy(true);
        emit Status(QStringLiteral("Fetching the descriptor of %1…").arg(what));
    });
    connect(FJnlp, &TJnlpLauncher::FetchFinished, this, [this](const QString&, bool) {
        // Fetches can overlap: with two under way, the end of the first still counts one and
        // leaves the boxes busy, and the end of the second clears them. This relies on a finished
        // fetch being out of the count before its signal arrives.
        if (FJnlp->FetchesUnderWay() > 0)
            return;
        emit Busy(false);
        emit Status(QString());
    });
    connect(FJnlp, &TJnlpLauncher::AlreadyFetching, this, [this](const QString& what) {
        emit Status(QStringLiteral("%1 starts as soon as its descriptor has arrived.").arg(what));
    });
    connect(FJnlp, &TJnlpLauncher::Status, this, &TToolLauncher::Status);
    connect(FJnlp, &TJnlpLauncher::JavawsFailed, this, &TToolLauncher::JavawsFailed);
}

TToolLauncher::~TToolLauncher() = default;

void TToolLauncher::Error(const QString& text) { Dlg::Error(P.Window, text); }

// The two flags keep at most one ShowLaunchFailures call pending or running. A text that arrives
// meanwhile is only appended, because that call will pick it up.
void TToolLauncher::LaunchFailed(const QString& text)
{
    FLaunchFailures.append(text);
    if (FLaunchFailuresQueued || FShowingLaunchFailures)
        return;
    FLaunchFailuresQueued = true;
    // Queued, so the message box opens from the event loop after the signal that reported the
    // failure has returned. Three failures in one go thus become one message of three paragraphs.
    QMetaObject::invokeMethod(this, &TToolLauncher::ShowLaunchFailures, Qt::QueuedConnection);
}

void TToolLauncher::ShowLaunchFailures()
{
    FLaunchFailuresQueued = false;
    // Set before the first box opens, as failures can arrive while it is up. The exchange empties
    // the list before Error runs, so such a text lands in a fresh list and the loop finds it on
    // its next turn.
    FShowingLaunchFailures = true;
    // What fails while a message is on screen waits for the next one, never a second box on top.
    while (!FLaunchFailures.isEmpty())
        Error(std::exchange(FLaunchFailures, {}).join(QStringLiteral("\n\n")));
    // Reset only once the list is empty; from here on the next failure has to queue a call of its
    // own.
    FShowingLaunchFailures = false;
}

// A label that cannot be resolved still gives a target: the reason is in its Resolution.Error,
// which callers have to check.
tyOpenTarget TToolLauncher::LabelTarget(const tyToolClick& click) const
{
    tyOpenTarget t;
    t.ProfileName = P.Session->ListName();
    t.Profil = P.Session->Profile();
    t.NoSystem = P.Systems->NoSystem();
    t.NoSubSystem = P.Systems->NoSubSystem();
    t.Tool.Tag = click.Tag;
    t.Tool.Label = click.Caption;
    t.Tool.LabelName = click.ComponentName;
    t.Tool.Click = click;
    t.Resolution = ResolveTool(t.Profil, t.NoSystem, t.NoSubSystem, click);
    return t;
}

// An empty result means success, and only then is the target meant to be used. Names are compared
// without regard to case throughout, so "work" finds the shown profile "Work".
QString TToolLauncher::Resolve(const tyOpenRequest& request, tyOpenTarget* target) const
{
    const QString current = P.Session->ShownName();
    const auto read = [this, &current](const QString& name) {
        return !current.isEmpty() && name.compare(current, Qt::CaseInsensitive) == 0
                   ? P.Session->Profile()
                   : P.Session->Read(P.Session->EntryNamed(name));
    };
    QString error;
    const auto problemOf = [this](const QString& name) { return P.Session->EntryProblem(P.Session->EntryNamed(name)); };
    if (!ResolveOpenRequest(request, P.Session->AllNames(), read, target, &error, problemOf))
        return error;
    // Compares the resolved name, not the one in the request. Open makes no such test itself, so a
    // target that may name another profile has to come through here first.
    const bool sameProfile = !current.isEmpty() && target->ProfileName.compare(current, Qt::CaseInsensitive) == 0;
    if (!sameProfile && P.Session->TabsOpen())
        return QStringLiteral("The profile %1 cannot be picked while web tabs of %2 are open: close them first")
            .arg(target->ProfileName, current);
    return QString();
}

// Gives up without a message when the profile is no longer listed or the system cannot be
// selected. The profile comes before the system, since the system numbers only mean something
// within their profile.
void TToolLauncher::Open(const tyOpenTarget& target, tyOpenFrom from)
{
    if (from != tyOpenFrom::Label) {
        const QString current = P.Session->ShownName();
        if (current.isEmpty() || target.ProfileName.compare(current, Qt::CaseInsensitive) != 0) {
            // By the name the list gives it: a shared one too.
            const auto find = [this, &target]() -> const tyProfileEntry* {
                for (const tyProfileEntry& e : P.Session->Entries())
                    if (e.Name.compare(target.ProfileName, Qt::CaseInsensitive) == 0)
                        return &e;
                return nullptr;
            };
            if (!find())   // saved since the list was made
                P.Session->ListOwn();
            // Looked up again rather than kept from the first search: ListOwn may rebuild the
            // entries, and a pointer taken before it could dangle.
            const tyProfileEntry* entry = find();
            if (!entry)
                return;
            P.Session->Pick(*entry);
        }
        P.PageControl->setCurrentWidget(P.MainPage);
        if (!P.Systems->Select(target.NoSystem, target.NoSubSystem))
            return;
    }
    Launch(target, from);
}

void TToolLauncher::Launch(const tyOpenTarget& target, tyOpenFrom from)
{
    const tyToolResolution& r = target.Resolution;
    // The section call drops what stands before the first ": ", so "A01: Monitor" is asked about
    // as "Monitor". A production tool started by a link can bring a second question, from
    // ConfirmProduction.
    if (from == tyOpenFrom::Link && r.Error.isEmpty() && r.Launch == tyLaunchKind::JavaWebStart
        && !Dlg::Confirm(P.Window, QStringLiteral("A link asks to start %1 of %2 in the profile %3 with Java Web Start.\n\n"
                                                  "Start it?")
                                       .arg(r.WebTool.Tool.Name.section(QStringLiteral(": "), 1), r.SID,
                                            P.Session->ListName())))
        return;
    // The check may be wrong: the tool opens anyway, with a word.
    if (r.Error.isEmpty()
        && P.Health->Result(TSystemSelector::HealthKey(target.NoSystem, target.NoSubSystem)).Status == tyHealth::State::Down)
        emit Status(QStringLiteral("%1 did not answer at the last check; %2 opens anyway.").arg(r.SID, r.WebTool.Tool.Name));
    if (!r.Error.isEmpty())
        Error(r.Error);
    // A plain start does not force a fetch; only the context menu entry and the retry after a
    // failed javaws do.
    if (r.Launch == tyLaunchKind::JavaWebStart)
        StartJavaWebStart(r, false);
    else
        P.WebTabs->OpenToolWeb(r.WebTool);
}

void TToolLauncher::Request(const tyOpenRequest& request, const std::function<void(const QString& error)>& answer)
{
    // The profile may be a shared one, which the session has once the shared folder was read.
    P.Session->WhenSharedListed([this, request, answer] {
        // Resolved in here, not before the wait, so that the answer reflects the profile shown and
        // the tabs open at this moment. Both request and answer are captured by value, as the
        // caller may have returned long ago. Each path through this lambda calls answer exactly
        // once.
        tyOpenTarget target;
        const QString error = Resolve(request, &target);
        if (!error.isEmpty()) {
            emit Status(error);
            answer(error);
            // A link was clicked somewhere: the start that handed it over may have no terminal to
            // show the error in.
            if (request.FromLink)
                QMetaObject::invokeMethod(this, [this, error] { Dlg::Error(P.Window, LinkErrorMessage(error)); }, Qt::QueuedConnection);
            return;
        }
        const tyOpenFrom from = request.FromLink ? tyOpenFrom::Link : tyOpenFrom::Request;
        // A web tab opens before the answer; what may ask the user goes on after it, so that the
        // other start need not wait for the user.
        if (target.Resolution.Launch == tyLaunchKind::WebTab) {
            Open(target, from);
            answer(QString());
        } else {
            answer(QString());
            // The target is copied into the lambda, as the local one is gone when the event loop
            // runs it. With this as context, Qt drops the call if the launcher is destroyed first.
            QMetaObject::invokeMethod(this, [this, target, from] { Open(target, from); }, Qt::QueuedConnection);
        }
    });
}

void TToolLauncher::StartJavaWebStart(const tyToolResolution& r, bool forceFetch)
{
    if (!ConfirmProduction(r))
        return;
    // The Java Web Start settings and the key come from the profile shown now, not from r. The
    // resolution must therefore belong to that profile, which Open sees to by picking it before
    // Launch.
    const tyProfil& profil = P.Session->Profile();
    const tyProfileKey key = ProfileKey();
    FJnlp->LaunchJavaWebStart(
        {r.WebTool.Tool.URL, r.SID, key.Name, profil.JavaWebStart, FFolders.UserPath, r.WebTool.Tool.Name, forceFetch, key.Shared});
}

// The flag keeps equal names apart: an own profile "Work" gives {Work, false}, a shared one listed
// as "Work" gives {Work, true}.
tyProfileKey TToolLauncher::ProfileKey() const
{
    // A shared profile goes by its file, never by the name written inside it; an own one by its
    // name, where its answers and descriptors have always been kept.
    const tyProfileEntry& entry = P.Session->Entry();
    if (entry.IsShared())
        return {entry.Name, true};
    return {P.Session->Profile().ProfilName, false};
}

QString TToolLauncher::BrowserData(const tyWebTool& tool) const
{
    const QString shown = P.Session->ShownName();
    // The tool carries the name written inside the profile, so that is what is compared; ShownName
    // only tells whether a profile is shown at all. For a shared profile listed as "Team" but
    // named "Work" inside, a tool of "Work" gets the folder of {Team, true}.
    if (!shown.isEmpty() && tool.Profile.compare(P.Session->Profile().ProfilName, Qt::CaseInsensitive) == 0) {
        const tyProfileKey key = ProfileKey();
        return BrowserDataFolder(FFolders.UserPath, key.Name, key.Shared);
    }
    return BrowserDataFolder(FFolders.UserPath, tool.Profile, false);
}

void TToolLauncher::SignOut()
{
    const QString shown = P.Session->ShownName();
    const tyProfileKey key = ProfileKey();
    if (shown.isEmpty() || key.Name.isEmpty())
        return;
    // The folder has to be built exactly as BrowserData builds it for the shown profile, or the
    // tabs to close would not be matched.
    const int closed = P.WebTabs->SignOut(BrowserDataFolder(FFolders.UserPath, key.Name, key.Shared));
    emit Status(closed > 0 ? QStringLiteral("Signed out of all systems of %1; its web tabs were closed.").arg(shown)
                           : QStringLiteral("Signed out of all systems of %1.").arg(shown));
}

// True means go ahead, either because no question is due or because the user agreed.
bool TToolLauncher::ConfirmProduction(const tyToolResolution& r)
{
    const tyProfileKey profile = ProfileKey();
    if (!FSafeguard.MustAsk(r.WebTool.Production, profile))
        return true;
    // Without a caption there is nothing to tick for a profile whose answer cannot be remembered;
    // CanRemember is checked again before anything is stored.
    const QString dontAsk =
        TProductionSafeguard::CanRemember(profile) ? QStringLiteral("Don't ask again for this profile") : QString();
    bool ticked = false;
    const bool yes = Dlg::ConfirmChecked(P.Window,
                                         QStringLiteral("Start %1 on %2?\n\n%2 is a production system.").arg(r.ToolName, r.SID),
                                         dontAsk, &ticked, QStringLiteral("Production"));
    // Declining with the box ticked remembers nothing: the next start asks again.
    if (yes && ticked && TProductionSafeguard::CanRemember(profile)) {
        QString error;
        // A failure to store the answer is shown but does not stop the start, which the user has
        // already agreed to.
        if (!FSafeguard.SetAsk(profile, false, &error))
            Error(error);
        emit SafeguardChanged();
    }
    return yes;
}

void TToolLauncher::SetSafeguard(bool on)
{
    QString error;
    if (!FSafeguard.SetOn(on, &error))
        Error(error);
    P.WebTabs->SetProductionBandsShown(on);
    // Sent after SetOn, so that a listener calling Safeguard() reads the state it left.
    emit SafeguardChanged();
}

bool TToolLauncher::CanAskAgainForProduction() const
{
    return FSafeguard.CanAskAgain(ProfileKey());
}

void TToolLauncher::AskAgainForProduction()
{
    QString error;
    // Undoes the SetAsk(false) of ConfirmProduction, and reaches the same stored answer because
    // both use ProfileKey().
    if (!FSafeguard.SetAsk(ProfileKey(), true, &error))
        Error(error);
    emit SafeguardChanged();
}

void TToolLauncher::JavawsFailed(const tyJnlpLaunch& launch, const QString& text)
{
    const QStringList buttons{QStringLiteral("Fetch the descriptor again and retry"), QStringLiteral("Close")};
    // Only the first button, index 0, retries; every other result leaves the failure as it is.
    if (Dlg::Choose(P.Window, Dlg::Kind::Error, text, buttons) != 0)
        return;
    // The retry reuses the failed launch with its own profile and settings, whatever is shown by
    // now. It goes straight to FJnlp, so the production question is not asked a second time.
    tyJnlpLaunch again = launch;
    again.ForceFetch = true;
    FJnlp->LaunchJavaWebStart(again);
}

TPaletteEntries TToolLauncher::PaletteEntries()
{
    const TProfileSession& session = *P.Session;
    return FPaletteCache.EntriesByStamp(
        session.AllNames(),
        [&session](const QString& name) {
            const tyProfileEntry entry = session.EntryNamed(name);
            // A shared profile is stamped by its modification time, size and file from the last
            // listing, so a rewrite of the same length still shows by its time. One that the
            // listing does not hold falls through to the stamp of the own file.
            if (const tySharedProfile* shared = entry.IsShared() ? session.SharedProfile(name) : nullptr)
                return tyProfileStamp{shared->Modified, shared->Data.size(), shared->File};
            return FileStamp(session.Store().OwnFile(SafeFileComponent(name)));
        },
        [&session](const QString& name) { return session.Read(session.EntryNamed(name)); });
}

QString TToolLauncher::ResolvePaletteEntry(const tyPaletteEntry& entry, tyOpenTarget* target) const
{
    // The tag travels as text, 42 as "42", so a palette entry passes the same checks as a link or
    // a command line.
    return Resolve({entry.Profile, entry.System, QString::number(entry.Tool.Tag)}, target);
}

void TToolLauncher::OpenPaletteEntry(const tyPaletteEntry& entry, const tyOpenTarget& target)
{
    QString error;
    // Recorded before Open, so the entry counts as recent even if Open gives up. A failed write
    // only reaches the status bar and does not keep the tool from opening.
    if (!FSettings.SetRecentTools(WithRecent(FSettings.RecentTools(), entry.Key()), &error))
        emit Status(error);
    Open(target, tyOpenFrom::Palette);
}

void TToolLauncher::PopupToolMenu(const tyToolClick& click, const QPoint& globalPos)
{
    const tyOpenTarget target = LabelTarget(click);
    const tyToolResolution& r = target.Resolution;
    if (!r.Error.isEmpty())
        return;
    // On the heap, because popup returns at once while the menu is still open; it deletes itself
    // when it closes.
    auto* menu = new QMenu(P.Window);
    menu->setObjectName(QStringLiteral("pmTool"));
    menu->setAttribute(Qt::WA_DeleteOnClose);

    const tyProfil& profil = target.Profil;
    const QString profile = target.ProfileName;
    const QString system = SystemNameForLink(profil, target.NoSystem, target.NoSubSystem);
    const QString tool = ToolNameForLink(profil, target.NoSystem, target.NoSubSystem, click.Tag);
    // A link needs both names, so without either of them the menu has neither the link nor the
    // shortcut entry. The actions hold copies and keep naming the system selected when the menu
    // opened.
    if (!profile.isEmpty() && !system.isEmpty()) {
        QAction* copy = menu->addAction(QStringLiteral("Copy link"));
        copy->setObjectName(QStringLiteral("mnuCopyLink"));
        connect(copy, &QAction::triggered, this, [this, profile, system, tool] {
            QGuiApplication::clipboard()->setText(MakeOpenLink(profile, system, tool));
            emit Status(QStringLiteral("Link copied."));
        });
        QAction* shortcut = menu->addAction(QStringLiteral("Create desktop shortcut"));
        shortcut->setObjectName(QStringLiteral("mnuCreateDesktopShortcut"));
        // A caption of blanks only falls back to the tool's link name; " Monitor " becomes
        // "Monitor".
        const QString caption = click.Caption.trimmed().isEmpty() ? tool : click.Caption.trimmed();
        connect(shortcut, &QAction::triggered, this, [this, profile, system, tool, caption] {
            QString error;
            const QString path = WriteDesktopShortcut(UserApplicationsFolder(), ProgramFile(),
                                                      QGuiApplication::desktopFileName(), profile, system, tool, caption,
                                                      &error);
            if (path.isEmpty())
                Error(error);
            else
                emit Status(QStringLiteral("Shortcut created: %1").arg(path));
        });
    }
    // Without the link entries the menu is still empty here, and a separator would be its first
    // item.
    if (!menu->isEmpty())
        menu->addSeparator();
    if (r.Launch == tyLaunchKind::JavaWebStart) {
        QAction* fetch = menu->addAction(QStringLiteral("Fetch the descriptor again"));
        fetch->setObjectName(QStringLiteral("mnuFetchDescriptorAgain"));
        // Captures a copy of the resolution, as r refers to a local that is gone when the entry is
        // chosen. A production tool still asks first.
        connect(fetch, &QAction::triggered, this, [this, r] { StartJavaWebStart(r, true); });
    } else {
        QAction* every = menu->addAction(QStringLiteral("Open on every system"));
        every->setObjectName(QStringLiteral("mnuOpenOnEverySystem"));
        // Greyed out when no system of the profile offers the tool. The list is worked out again
        // on the click, not kept from here.
        every->setEnabled(!ResolveOnEverySystem(profil, click).isEmpty());
        connect(every, &QAction::triggered, this, [this, click] { OpenOnEverySystem(click); });
    }
    menu->popup(globalPos);
}

// Goes to the web tabs directly, past Open, so the selected system stays as it is. Both lists are
// filled in step, so the status line names the systems in tab order, such as "Opened on A01, B01."
void TToolLauncher::OpenOnEverySystem(const tyToolClick& click)
{
    QList<tyWebTool> tools;
    QStringList sids;
    for (const tyToolResolution& r : ResolveOnEverySystem(P.Session->Profile(), click)) {
        tools.append(r.WebTool);
        sids.append(r.SID);
    }
    if (tools.isEmpty())
        return;
    P.WebTabs->OpenToolsSideBySide(tools);
    emit Status(QStringLiteral("Opened on %1.").arg(sids.join(QStringLiteral(", "))));
}
