// SPDX-License-Identifier: GPL-3.0-or-later
// The stored profiles of the user, the team's shared profiles beside them, and the pictures of
// custom tool groups in the shared folder. Windows ask the store; it returns every failure as
// text and never shows anything itself.
#pragma once

#include "model/ProfileFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// Whose a listed profile is: the user's own (in the user folder, changed through the wizard) or
// the team's (in the shared profile folder, read-only here).
enum class tyProfileKind { Own, Shared };

struct tyProfileEntry {
    QString Name;                               // the file's base name, as lists spell it
    tyProfileKind Kind = tyProfileKind::Own;
    bool IsShared() const { return Kind == tyProfileKind::Shared; }
    friend bool operator==(const tyProfileEntry&, const tyProfileEntry&) = default;
};

// The text a list shows for an entry: the name, marked when the profile is shared.
QString ProfileEntryText(const tyProfileEntry& entry);
// Own profiles first, then the shared ones that no own profile of the same file name hides;
// each part in the order given.
QList<tyProfileEntry> MergeProfileEntries(const QStringList& own, const QStringList& shared);

class TProfileStore {
public:
    // userPath holds the profiles (*.prf) and one descriptor folder per profile; commonPath the
    // group pictures. Both end with a separator, as the folders are kept. sharedSetting is the
    // "SharedProfiles" setting (see SharedPath).
    TProfileStore(QString userPath, QString commonPath, QString sharedSetting = QString())
        : FUserPath(std::move(userPath)), FCommonPath(std::move(commonPath)), FSharedSetting(std::move(sharedSetting))
    {
    }

    const QString& UserPath() const { return FUserPath; }
    const QString& CommonPath() const { return FCommonPath; }

    // The folder of the team's profiles, with a trailing separator: the "SharedProfiles"
    // setting (relative to the user folder when it is relative), or when that is empty the
    // folder "Profiles" in the shared folder, which need not exist (SharedPathIsOptional).
    QString SharedPath() const;
    bool SharedPathIsOptional() const { return FSharedSetting.trimmed().isEmpty(); }

    // Base names of the stored profiles, in folder order.
    QStringList List() const { return ListProfiles(FUserPath); }
    // The profile of that name; an empty record when there is no such file.
    tyProfil Read(const QString& name) const;

    // Own and shared profiles together (MergeProfileEntries). This and the two below look at
    // the shared folder from a thread of their own and wait at most SharedWaitMs for it; once
    // it has not answered in time, this store (and its copies) leave it out. Windows take the
    // shared part from a TSharedProfiles listing instead.
    QList<tyProfileEntry> ListAll() const;
    // What a name means: the own profile when there is one, else the shared one; an entry with
    // an empty name when neither exists.
    tyProfileEntry Find(const QString& name) const;
    // The profile of an entry, own or shared; an empty record when it cannot be read, with the
    // reason for a shared one in *error. A shared profile's ProfilFile is where it lies in the
    // shared folder.
    tyProfil Read(const tyProfileEntry& entry, QString* error = nullptr) const;
    // How long a look at the shared folder may take (test seam; default DefaultSharedWaitMs).
    void SetSharedWaitMs(int ms) { FSharedWaitMs = ms; }
    static constexpr int DefaultSharedWaitMs = 3000;

    // Why the entry's file cannot be used as a profile (ProfileDataProblem, or that an own one
    // cannot be read); empty when it can, and for a shared file that cannot be read, whose reason
    // Read gives. headOnly (own files): a glance for a listing, at the first ListingGlanceBytes,
    // read further only while no [DODE] section has shown; a file that is damaged past them is
    // found when it is used.
    QString Problem(const tyProfileEntry& entry, bool headOnly = false) const;
    static constexpr qint64 ListingGlanceBytes = 4096;

    // Writes data, the bytes of a shared profile, as the own profile name (atomically, with its
    // "FullPath" set to the new file). Refuses when the user has a profile of that name.
    bool CopyToOwn(const QString& name, const QByteArray& data, QString* error = nullptr) const;
    // The file of the own profile name.
    QString OwnFile(const QString& name) const;
    // Writes the profile (atomically); a profile without a name is not written and counts as
    // saved. Fills in its ProfilFile.
    bool Save(tyProfil& profil, QString* error = nullptr) const;
    // Removes the profile's file and its descriptor folder. A name that would reach outside the
    // user folder removes nothing of the folders.
    bool Delete(const QString& name, QString* error = nullptr) const;

    // Copies a picture into the shared folder under its own file name, unless it is that file
    // already. Returns the name to store in the group, or an empty text with the reason.
    QString CopyGroupPicture(const QString& source, QString* error = nullptr) const;

private:
    QString FUserPath;
    QString FCommonPath;
    QString FSharedSetting;
    int FSharedWaitMs = DefaultSharedWaitMs;
    // Set once the shared folder has not answered in time.
    std::shared_ptr<std::atomic<bool>> FSharedHung = std::make_shared<std::atomic<bool>>(false);

    // Runs work (which must own what it touches) within the wait; false when the folder hangs.
    bool WithShared(std::function<void()> work) const;
};
