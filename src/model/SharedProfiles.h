// SPDX-License-Identifier: GPL-3.0-or-later
// The team's shared profiles: a folder of profile files that every member reads and nobody edits
// from here. The folder may lie on a network file system that is slow, hangs or goes away, so
// windows never touch it themselves: TSharedProfiles lists and reads it on a thread of its own,
// keeps the last listing (with each file's bytes) and publishes into it there as well.
#pragma once

#include "model/ProfileFile.h"
#include "platform/lite/LiteFolders.h"   // RunWithin

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QThread;
class QTimer;
class TSharedWorker;

// A larger file is no profile of ours and is not read whole.
inline constexpr qint64 MaxSharedProfileBytes = 1024 * 1024;

struct tySharedProfile {
    QString Name;         // the file's base name, as lists spell it
    QString File;         // its full path
    QDateTime Modified;   // its modification time when it was read
    qint64 Size = -1;     // its size and modification time (ns) as read: whether it changed since
    qint64 StampNs = 0;
    QByteArray Data;      // its bytes as read

    // The profile its bytes hold, ProfilFile being File. Read from Data at each call: a listing
    // keeps the bytes only, a few kilobytes a profile where the record would take tens.
    tyProfil Profil() const;
};

enum class tySharedState {
    None,          // no shared folder: the default one does not exist
    Listed,        // the folder was read
    Unreachable,   // the folder is missing, no folder, or cannot be read
};

struct tySharedListing {
    tySharedState State = tySharedState::None;
    QString Folder;                   // the folder looked at, with a trailing separator
    QString Error;                    // with Unreachable: why, as a sentence ending with the folder
    QList<tySharedProfile> Profiles;  // in folder order

    const tySharedProfile* Find(const QString& name) const;
    QStringList Names() const;
};

// Why folder cannot be listed, as a sentence that ends with its path; empty when it can.
QString SharedFolderProblem(const QString& folder);
// Base names of the profile files (*.prf) of folder, in folder order: regular files, or links
// to them. A pipe, a device or a socket is no profile, and is never opened.
QStringList ListSharedNames(const QString& folder);
// Whether path is a regular file once links are followed.
bool IsRegularFile(const QString& path);
// Reads folder + name + ".prf" into out; false with the reason in *error when it is no regular
// file, cannot be read, is too large or takes longer than SharedReadTimeMs between its start
// and its last piece. The open never waits for a writer; a file system that hangs in a read
// still holds up the caller, which is why windows list on a thread of their own.
bool ReadSharedProfile(const QString& folder, const QString& name, tySharedProfile& out, QString* error = nullptr);
inline constexpr int SharedReadTimeMs = 2000;
// Test seam: called on the reading thread with each shared file's path once it is open and
// before it is read, so that a test can make a read hang. Empty: none (the default).
void SetSharedReadHook(std::function<void(const QString& file)> hook);
// Lists and reads the whole folder on the calling thread. optional: a folder that does not
// exist means no shared profiles (State None) rather than a failure. With the previous listing
// of the same folder, a file whose size and modification time are as they were then is taken
// from it instead of being read again.
tySharedListing ScanSharedProfiles(const QString& folder, bool optional, const tySharedListing* previous = nullptr);
// Up to this many files, each is watched as well as the folder, so that one written in place is
// noticed; a larger folder is watched as a folder only (adding, removing or replacing a file),
// and a file written in place there is noticed at the next listing.
inline constexpr int MaxWatchedSharedFiles = 256;

struct tyPublishResult {
    enum class tyOutcome { Published, SharedIsNewer, Failed };
    tyOutcome Outcome = tyOutcome::Failed;
    QString Name;               // the profile's base name
    QString File;               // the shared file
    QDateTime SharedModified;   // with SharedIsNewer: when the shared file was last changed
    QString Error;              // with Failed
};

// Modification times closer than this count as the same: file systems keep them coarser.
inline constexpr int PublishTimeSlackSeconds = 2;

// Writes data, the bytes of the own profile name, to folder + name + ".prf" (atomically), with
// its "FullPath" set to that file and its modification time set to ownModified, so that the
// shared copy is as new as the profile it came from. A shared file changed after ownModified is
// left alone (SharedIsNewer) unless replaceNewer.
tyPublishResult PublishProfile(const QString& folder, const QString& name, const QByteArray& data,
                               const QDateTime& ownModified, bool replaceNewer);

// The shared folder, listed off the calling thread. Listings and publications are done one
// after the other on a thread of this object; their results arrive as signals on the thread
// that owns it. A listing that hangs holds up only that thread, and only NotAnswering tells.
// Changes in the folder are watched while it can be listed and lead to a new listing; a network
// file system may not report them, so owners also call Refresh when they have cause to.
class TSharedProfiles : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSharedProfiles)

public:
    explicit TSharedProfiles(QObject* parent = nullptr);
    // Leaves a hung thread behind rather than wait for it: it ends when its read returns.
    ~TSharedProfiles() override;

    // The folder to list (a trailing separator is added); lists it at once. optional as for
    // ScanSharedProfiles. An empty folder lists nothing.
    void SetFolder(const QString& folder, bool optional);
    const QString& Folder() const { return FFolder; }
    bool FolderIsOptional() const { return FOptional; }

    // Lists the folder again. A request while a listing is under way runs once it is done.
    void Refresh();
    // The last listing of the current folder; State None until the first one arrives.
    const tySharedListing& Listing() const { return FListing; }
    bool HasListing() const { return FHasListing; }
    bool Busy() const { return FScanning; }
    // How long a listing may take before NotAnswering (test seam; default 3 s). A listing under
    // way is given that time from now.
    void SetAnswerTime(int ms);
    static constexpr int DefaultAnswerMs = 3000;

    // PublishProfile into the current folder, off this thread; the answer comes as Published.
    void Publish(const QString& name, const QByteArray& data, const QDateTime& ownModified, bool replaceNewer);

signals:
    // Listing() holds a new listing.
    void Listed();
    // The listing under way has taken longer than the answer time; sent once per listing.
    void NotAnswering();
    void Published(const tyPublishResult& result);

private:
    void Scanned(const tySharedListing& listing);

    QThread* FThread;
    TSharedWorker* FWorker;
    QTimer* FAnswerTimer;
    QString FFolder;
    bool FOptional = false;
    tySharedListing FListing;
    bool FHasListing = false;
    bool FScanning = false;
    bool FAgain = false;
    int FAnswerMs = DefaultAnswerMs;
};

Q_DECLARE_METATYPE(tySharedListing)
Q_DECLARE_METATYPE(tyPublishResult)
