// SPDX-License-Identifier: GPL-3.0-or-later
// The profiles a window offers and the one it shows: the user's own profiles and the team's
// shared ones, which entry is selected and which profile is shown, how a listing of the shared
// folder changes them, and the rules of publishing an own profile there. No widgets: the profile
// box and the main window show what the session decides and hand it what the user picks.
#pragma once

#include "model/ProfileStore.h"
#include "model/Settings.h"
#include "model/SharedProfiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TProfileSession : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProfileSession)

public:
    // store: the own profiles and where the shared ones lie; settings: where the last profile
    // picked is kept.
    TProfileSession(const TProfileStore& store, const TSettings& settings, QObject* parent = nullptr);

    // The shared folder's lister, whose listings and publications the session follows; null for
    // none (a session can be fed listings through SharedListed as well).
    void SetShared(TSharedProfiles* shared);
    TSharedProfiles* Shared() const { return FShared; }
    const TProfileStore& Store() const { return FStore; }

    // ---- the list ----
    // Own profiles first, then the shared ones of the last listing that no own one hides.
    const QList<tyProfileEntry>& Entries() const { return FEntries; }
    // The names of the own profiles as their folder holds them now, and of the shared ones of the
    // last listing that no own one hides: what a name given from outside may mean.
    QStringList AllNames() const;
    // The entry selected in the list; an empty name when none is (after ListOwn, or when the
    // profile shown came from no entry).
    const tyProfileEntry& Selected() const { return FSelected; }
    // Lists the own profiles again; the shared ones stay as last listed, and nothing is selected.
    void ListOwn();
    // What a name means: the own profile when it has a file, else the shared one of the last
    // listing of that name.
    tyProfileEntry EntryNamed(const QString& name) const;
    // The profile of an entry: an own one from its file, a shared one from the last listing (so
    // that this never waits on the shared folder), with the bytes it was read from.
    tyProfil Read(const tyProfileEntry& entry, QByteArray* sharedData = nullptr) const;
    // The shared profile of that name in the last listing, or null.
    const tySharedProfile* SharedProfile(const QString& name) const;
    // What a list shows for an entry: its name, marked when shared, and when its file is no
    // profile (EntryProblem).
    QString EntryText(const tyProfileEntry& entry) const;
    // What a list shows as an entry's tooltip: its text, where a shared one is read from, and
    // why an unreadable one cannot be used.
    QString EntryTip(const tyProfileEntry& entry) const;
    // Why the entry's file cannot be used as a profile, as last listed; empty when it can.
    QString EntryProblem(const tyProfileEntry& entry) const;

    // ---- the profile shown ----
    const tyProfil& Profile() const { return FProfile; }
    // The entry the profile was read for; an empty name when it came from none.
    const tyProfileEntry& Entry() const { return FEntry; }
    // The shown profile's name as the list spells it: the file's base name, or the name inside
    // it for a profile of no file.
    QString ListName() const;
    // The same, but empty while the profile shown has no name (nothing is shown).
    QString ShownName() const;

    // Shows the last profile of the previous run, by the name the list spelt it with, without
    // its tools. A name not listed may be a shared profile whose folder has not been read yet:
    // it is picked when the listing brings it, unless something else was picked meanwhile.
    void Start(const QString& lastProfile);
    // A pick in the list: selects the entry, keeps it as the last profile and shows it.
    void Pick(const tyProfileEntry& entry);
    // Shows a profile of no list entry.
    void ShowUnlisted(const tyProfil& profil);

    // Whether web tabs of the profile shown are open: then no other profile may be picked, and
    // a changed shared profile is not read again until it is next picked.
    void SetTabsOpen(bool open) { FTabsOpen = open; }
    bool TabsOpen() const { return FTabsOpen; }

    // ---- the shared folder ----
    // A new listing of the shared folder: its entries in the list (the one selected stays
    // selected), its failure named once, the pending last profile picked, the shown shared
    // profile read again when it changed.
    void SharedListed(const tySharedListing& listing);
    // The listing under way takes long; folder is the one being read.
    void SharedNotAnswering(const QString& folder);
    bool HasSharedListing() const { return FHasListing; }
    // Runs then once the shared folder has been listed (at once when it has been, when there is
    // none, or when it does not answer), so that a name of a shared profile is found.
    void WhenSharedListed(const std::function<void()>& then);

    // ---- publishing ----
    // Only an own profile that was picked from the list can be published.
    bool CanPublish() const { return !FEntry.Name.isEmpty() && !FEntry.IsShared(); }
    // Publishes the own profile shown to the shared folder, off this thread. The outcome comes
    // as Status, Failed, or ReplaceNewerAsked (then ReplaceNewer publishes anyway).
    void Publish();
    void ReplaceNewer(const QString& name);

signals:
    // Entries() or Selected() changed.
    void EntriesChanged();
    // Another profile (or the same, read again) is shown. withTools: the tools of its first
    // system may show; false at start, where tools show only once a system is picked.
    void ProfileShown(bool withTools);
    // A line for the status bar (empty: clear it).
    void Status(const QString& text);
    // Something went wrong that the user must read.
    void Failed(const QString& text);
    // The shared copy of the profile name is newer than the own one: question asks whether to
    // replace it.
    void ReplaceNewerAsked(const QString& name, const QString& question);

private:
    void SharedListingArrived();
    void Published(const tyPublishResult& result);
    void ShowEntry(const tyProfileEntry& entry, bool withTools);
    static QString UnusableMessage(const tyProfileEntry& entry, const QString& problem);
    void CheckShownSharedProfile();
    void SetEntries(const QList<tyProfileEntry>& entries);

    TProfileStore FStore;
    TSettings FSettings;
    TSharedProfiles* FShared = nullptr;
    QStringList FOwn;                 // the own profiles as last listed
    // Why the entry's file cannot be used, looked at whole for an own one (and so kept).
    QString ProblemInUse(const tyProfileEntry& entry);
    QHash<QString, QString> FOwnProblems;      // own files that are no profile, and why
    QHash<QString, QString> FSharedProblems;   // the same for the last listing
    QList<tyProfileEntry> FEntries;
    tyProfileEntry FSelected;
    tySharedListing FListing;         // the last listing of the shared folder
    bool FHasListing = false;
    bool FProblemShown = false;       // the shared folder's failure is in the status bar

    tyProfil FProfile;
    tyProfileEntry FEntry;            // the entry FProfile was read for
    QByteArray FData;                 // a shared FProfile: the bytes it was read from
    QByteArray FChangeShown;          // a shared FProfile: the changed bytes the status bar named
    bool FGoneShown = false;          // a shared FProfile: its removal was named
    QString FPendingLast;             // the last profile, when it may be a shared one not listed yet
    bool FTabsOpen = false;

    struct {
        QString Name;
        QByteArray Data;
        QDateTime Modified;
    } FPublishing;                    // the own profile being published
};
