// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ProfileSession.h"

#include "model/DateTimeText.h"
#include "model/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

// Keeps the merged list of own and shared profiles, the selected entry and the shown profile in
// step and tells listeners by signal. ListOwn has to run before Start, because Start searches the
// list it builds for the last profile. Listings of the shared folder come in through SharedListed,
// which merges them with the own names, may pick the profile Start left pending, and compares the
// shown shared profile with its new bytes. Picks and re-reads end in ShowEntry, which replaces
// profile, entry and source bytes together. Publish keeps what it sent, so that ReplaceNewer can
// send the same again.
TProfileSession::TProfileSession(const TProfileStore& store, const TSettings& settings, QObject* parent)
    : QObject(parent), FStore(store), FSettings(settings)
{
}

void TProfileSession::SetShared(TSharedProfiles* shared)
{
    // Without this, a late signal of the former lister would still reach the session, whose
    // handlers read FShared, by then another object or null.
    if (FShared)
        disconnect(FShared, nullptr, this, nullptr);
    FShared = shared;
    if (!FShared)
        return;
    connect(FShared, &TSharedProfiles::Listed, this, &TProfileSession::SharedListingArrived);
    // With this as the context object, the disconnect above covers the lambda too, and the
    // connection ends with the session.
    connect(FShared, &TSharedProfiles::NotAnswering, this, [this] { SharedNotAnswering(FShared->Folder()); });
    connect(FShared, &TSharedProfiles::Published, this, &TProfileSession::Published);
}

QStringList TProfileSession::AllNames() const
{
    // Reads the folder anew instead of taking FOwn, so a file added since ListOwn is named here
    // before it is in FEntries.
    QStringList names;
    for (const tyProfileEntry& e : MergeProfileEntries(FStore.List(), FListing.Names()))
        names.append(e.Name);
    return names;
}

// A file without a profile name inside still has a base name, so ListName alone would name a
// profile although nothing is shown.
QString TProfileSession::ShownName() const { return FProfile.ProfilName.isEmpty() ? QString() : ListName(); }

void TProfileSession::SetEntries(const QList<tyProfileEntry>& entries)
{
    FEntries = entries;
    if (!FEntries.contains(FSelected))
        FSelected = tyProfileEntry();
    emit EntriesChanged();
}

void TProfileSession::ListOwn()
{
    FOwn = FStore.List();
    // Only names with a problem get a key, so a lookup that finds none means no problem is known.
    // Clearing also drops files that have gone.
    FOwnProblems.clear();
    for (const QString& name : std::as_const(FOwn)) {
        // At the start, for every file: a glance at each one's head.
        const QString problem = FStore.Problem({name, tyProfileKind::Own}, true);
        if (!problem.isEmpty())
            FOwnProblems.insert(name, problem);
    }
    FSelected = tyProfileEntry();   // listing selects nothing; the caller decides
    // The selection is emptied before this emits EntriesChanged, so listeners see the new list and
    // the empty selection together.
    SetEntries(MergeProfileEntries(FOwn, FListing.Names()));
}

tyProfileEntry TProfileSession::EntryNamed(const QString& name) const
{
    // A name found nowhere comes back as an own entry, so the result does not prove that a file
    // exists.
    tyProfileEntry entry{name, tyProfileKind::Own};
    if (!name.isEmpty() && !QFileInfo(FStore.OwnFile(SafeFileComponent(name))).isFile() && FListing.Find(name))
        entry.Kind = tyProfileKind::Shared;
    return entry;
}

// For an own entry, or a shared one gone from the listing, sharedData is left as it was. ShowEntry
// and Start therefore clear FData before they call this.
tyProfil TProfileSession::Read(const tyProfileEntry& entry, QByteArray* sharedData) const
{
    if (!entry.IsShared())
        return FStore.Read(entry.Name);
    const tySharedProfile* shared = FListing.Find(entry.Name);
    if (!shared)
        return tyProfil();
    if (sharedData)
        *sharedData = shared->Data;
    return shared->Profil();
}

const tySharedProfile* TProfileSession::SharedProfile(const QString& name) const { return FListing.Find(name); }

QString TProfileSession::EntryProblem(const tyProfileEntry& entry) const
{
    // FSharedProblems also holds shared profiles hidden by an own one of the same name, so the
    // kind has to choose the map.
    return (entry.IsShared() ? FSharedProblems : FOwnProblems).value(entry.Name);
}

QString TProfileSession::ProblemInUse(const tyProfileEntry& entry)
{
    // Names outside FOwn get no key in FOwnProblems; for them and for shared entries the stored
    // answer is all there is.
    if (entry.IsShared() || entry.Name.isEmpty() || !FOwn.contains(entry.Name))
        return EntryProblem(entry);
    // The listing only glanced at the file; the one used is looked at whole.
    const QString problem = FStore.Problem(entry);
    // A file whose head passed in ListOwn can fail here, for instance through a NUL byte further
    // down. Storing the result makes EntryText mark it from now on, or drops a mark that no longer
    // holds.
    if (problem.isEmpty())
        FOwnProblems.remove(entry.Name);
    else
        FOwnProblems.insert(entry.Name, problem);
    return problem;
}

QString TProfileSession::UnusableMessage(const tyProfileEntry& entry, const QString& problem)
{
    return QStringLiteral("%1 cannot be used as a profile: %2.").arg(entry.Name, problem);
}

QString TProfileSession::EntryText(const tyProfileEntry& entry) const
{
    // A shared entry with a problem carries both marks: "Team — shared — unreadable".
    const QString text = ProfileEntryText(entry);
    return EntryProblem(entry).isEmpty() ? text : text + QStringLiteral(" \u2014 unreadable");
}

QString TProfileSession::EntryTip(const tyProfileEntry& entry) const
{
    QString tip = EntryText(entry);
    if (entry.IsShared())
        if (const tySharedProfile* shared = FListing.Find(entry.Name))
            tip += QStringLiteral(", read-only: %1").arg(QDir::toNativeSeparators(shared->File));
    const QString problem = EntryProblem(entry);
    if (!problem.isEmpty())
        tip += QStringLiteral(": ") + problem;
    return tip;
}

QString TProfileSession::ListName() const
{
    // Only the last suffix is cut, so "a.b.prf" is listed as "a.b". The name inside the file may
    // differ from this one.
    return FProfile.ProfilFile.isEmpty() ? FProfile.ProfilName : QFileInfo(FProfile.ProfilFile).completeBaseName();
}

void TProfileSession::Start(const QString& lastProfile)
{
    FEntry = tyProfileEntry();
    FData.clear();
    FSelected = tyProfileEntry();
    if (!lastProfile.isEmpty()) {
        // Own entries stand first in FEntries, so when an own "Prod" and a shared "prod" are both
        // listed, the own one is taken.
        for (const tyProfileEntry& e : FEntries)
            if (e.Name.compare(lastProfile, Qt::CaseInsensitive) == 0) {
                FSelected = e;
                break;
            }
        // File names differ in letter case here: the file is read under the spelling it has.
        if (!FSelected.Name.isEmpty()) {
            FEntry = FSelected;
            FProfile = Read(FEntry, &FData);
        } else {
            FProfile = FStore.Read(lastProfile);
            // Once a listing has come, a shared profile of that name would have been found in
            // FEntries, so waiting only makes sense before the first one.
            if (!FHasListing)
                FPendingLast = lastProfile;
        }
    } else {
        FProfile = tyProfil();
    }
    // Asked before EntriesChanged goes out, because it can change the mark that EntryText gives
    // the entry.
    const QString problem = ProblemInUse(FEntry);
    if (!problem.isEmpty())
        FProfile = tyProfil();
    emit EntriesChanged();
    emit ProfileShown(false);
    if (!problem.isEmpty())
        emit Status(UnusableMessage(FEntry, problem));
}

void TProfileSession::Pick(const tyProfileEntry& entry)
{
    // An entry that is not in the list is still shown and kept as the last profile, but nothing is
    // selected for it.
    FSelected = FEntries.contains(entry) ? entry : tyProfileEntry();
    FPendingLast.clear();
    emit EntriesChanged();
    QString error;
    // A failure to store the name is reported but does not stop the pick.
    if (!FSettings.SetLastProfil(entry.Name, &error))
        emit Failed(error);
    ShowEntry(entry, true);
}

void TProfileSession::ShowUnlisted(const tyProfil& profil)
{
    FProfile = profil;
    // With an empty entry CanPublish is false and CheckShownSharedProfile returns at once, so
    // listings leave this profile alone.
    FEntry = tyProfileEntry();
    FData.clear();
    FChangeShown.clear();
    FGoneShown = false;
    emit ProfileShown(true);
}

void TProfileSession::ShowEntry(const tyProfileEntry& entry, bool withTools)
{
    FData.clear();
    FProfile = Read(entry, &FData);
    FEntry = entry;
    // What was said about the former profile no longer counts; a change or removal of the one
    // shown now is to be named again.
    FChangeShown.clear();
    FGoneShown = false;
    // A file that is no profile shows nothing, and says why.
    const QString problem = ProblemInUse(entry);
    if (!problem.isEmpty())
        FProfile = tyProfil();
    emit ProfileShown(withTools);
    if (!problem.isEmpty())
        emit Status(UnusableMessage(entry, problem));
}

void TProfileSession::SharedListingArrived() { SharedListed(FShared->Listing()); }

void TProfileSession::SharedListed(const tySharedListing& listing)
{
    FListing = listing;
    FHasListing = true;
    // The old problems are kept for the comparison below while the map is filled afresh.
    const QHash<QString, QString> problemsBefore = std::exchange(FSharedProblems, {});
    for (const tySharedProfile& p : std::as_const(FListing.Profiles)) {
        const QString problem = ProfileDataProblem(p.Data);
        if (!problem.isEmpty())
            FSharedProblems.insert(p.Name, problem);
    }
    const QList<tyProfileEntry> entries = MergeProfileEntries(FOwn, FListing.Names());
    // The entries can be equal while a file became unreadable or readable again; its text in the
    // list changes then, so the problems are compared too.
    if (entries != FEntries || problemsBefore != FSharedProblems)
        SetEntries(entries);

    // A folder that fails is named once, until it has been read again.
    if (FListing.State == tySharedState::Unreachable) {
        // The flag is shared with SharedNotAnswering: a folder first reported as not answering and
        // then as unreachable is named once. Unreachable, unreachable, listed, unreachable gives
        // two messages.
        if (!FProblemShown)
            emit Status(FListing.Error);
        FProblemShown = true;
    } else {
        FProblemShown = false;
    }

    // The last profile of the previous run, when it is a shared one: picked now, unless the user
    // has picked another meanwhile. As at start, its tools show once a system is picked.
    if (!FPendingLast.isEmpty()) {
        const QString name = FPendingLast;
        // Cleared whether or not the name is found, so only the first listing after Start can
        // bring the profile in.
        FPendingLast.clear();
        if (FEntry.Name.isEmpty() && FSelected.Name.isEmpty())
            for (const tyProfileEntry& e : FEntries)
                if (e.IsShared() && e.Name.compare(name, Qt::CaseInsensitive) == 0) {
                    FSelected = e;
                    emit EntriesChanged();
                    ShowEntry(e, false);
                    break;
                }
    }
    // For a profile picked just above, FData already equals the listed bytes, so nothing more is
    // said about it.
    CheckShownSharedProfile();
}

void TProfileSession::SharedNotAnswering(const QString& folder)
{
    if (FProblemShown)
        return;
    FProblemShown = true;
    emit Status(QStringLiteral("The shared profile folder does not answer; its profiles are added when it does: %1")
                    .arg(QDir::toNativeSeparators(folder)));
}

void TProfileSession::CheckShownSharedProfile()
{
    // A folder that cannot be read says nothing about the profile shown.
    if (!FEntry.IsShared() || FListing.State != tySharedState::Listed)
        return;
    // A copy, because ShowEntry emits signals whose receivers may change FEntry before the message
    // is put together.
    const QString name = FEntry.Name;
    const tySharedProfile* shared = FListing.Find(name);
    if (!shared) {
        if (!FGoneShown)
            emit Status(QStringLiteral("The shared profile %1 was removed from the shared folder; it stays shown until "
                                       "another profile is picked.")
                            .arg(name));
        FGoneShown = true;
        return;
    }
    FGoneShown = false;
    // The bytes decide, not the file time: a file saved again with the same content is no change.
    if (shared->Data == FData)
        return;
    // While web tabs are open, the profile under them stays as it is.
    if (!FTabsOpen) {
        ShowEntry(FEntry, true);
        emit Status(QStringLiteral("The shared profile %1 changed and was read again.").arg(name));
    } else if (shared->Data != FChangeShown) {
        // FData keeps the bytes of the profile shown, so while tabs are open later listings differ
        // from it as well. Remembering the bytes already named gives one message for each new
        // content: shown A, then listings B, B, C give two.
        FChangeShown = shared->Data;
        emit Status(QStringLiteral("The shared profile %1 changed; it is read again when it is next picked.").arg(name));
    }
}

void TProfileSession::WhenSharedListed(const std::function<void()>& then)
{
    if (FHasListing || !FShared || FShared->Folder().isEmpty()) {
        then();
        return;
    }
    // Whichever comes first, once: both connections go with the object that holds them. The
    // session's own connections were made first, so it has taken the listing in by then.
    auto* waiter = new QObject(this);
    const auto finish = [waiter, then] {
        delete waiter;
        then();
    };
    connect(FShared, &TSharedProfiles::Listed, waiter, finish);
    connect(FShared, &TSharedProfiles::NotAnswering, waiter, finish);
}

void TProfileSession::Publish()
{
    if (!CanPublish() || !FShared)
        return;
    // Only a finished listing can tell that the optional folder is absent; before one, the attempt
    // goes ahead and its outcome decides.
    if (FShared->FolderIsOptional() && FShared->HasListing() && FShared->Listing().State == tySharedState::None) {
        emit Failed(QStringLiteral("There is no shared profile folder. Create the folder %1, or name one as "
                                   "\"SharedProfiles\" in the [Common] section of %2.")
                        .arg(QDir::toNativeSeparators(FShared->Folder()), QDir::toNativeSeparators(FSettings.FileName())));
        return;
    }
    const QString file = FStore.OwnFile(FEntry.Name);
    QFile own(file);
    if (!own.open(QIODevice::ReadOnly)) {
        emit Failed(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(file)));
        return;
    }
    FPublishing.Name = FEntry.Name;
    // The bytes come from the file and not from FProfile, so what is published is the profile as
    // it is on disk now.
    FPublishing.Data = own.readAll();
    FPublishing.Modified = own.fileTime(QFileDevice::FileModificationTime);
    emit Status(QStringLiteral("Publishing %1 to the shared folder…").arg(FPublishing.Name));
    // With false, a newer shared copy is not replaced but comes back as SharedIsNewer, which leads
    // to the question in Published.
    FShared->Publish(FPublishing.Name, FPublishing.Data, FPublishing.Modified, false);
}

void TProfileSession::ReplaceNewer(const QString& name)
{
    // The answer may come after another Publish has refilled FPublishing; the name check keeps it
    // from sending the wrong profile. The bytes sent are those the question was about, not a new
    // read of the file.
    if (!FShared || name != FPublishing.Name)
        return;
    emit Status(QStringLiteral("Publishing %1 to the shared folder…").arg(name));
    FShared->Publish(FPublishing.Name, FPublishing.Data, FPublishing.Modified, true);
}

void TProfileSession::Published(const tyPublishResult& result)
{
    switch (result.Outcome) {
    case tyPublishResult::tyOutcome::Published:
        emit Status(QStringLiteral("%1 is published in the shared folder.").arg(result.Name));
        // The new file gets into the list only through a listing, which then arrives by way of
        // SharedListed.
        FShared->Refresh();
        break;
    case tyPublishResult::tyOutcome::SharedIsNewer:
        // Takes the "Publishing" line off the status bar before the question is asked.
        emit Status(QString());
        emit ReplaceNewerAsked(result.Name, QStringLiteral("The shared profile %1 was changed on %2, after your profile "
                                                           "was saved (%3). Replace it with yours?")
                                                .arg(result.Name, LocaleDateTimeText(result.SharedModified),
                                                     LocaleDateTimeText(FPublishing.Modified)));
        break;
    case tyPublishResult::tyOutcome::Failed:
        emit Status(QString());
        emit Failed(result.Error);
        break;
    }
}

#include "moc_ProfileSession.cpp"
