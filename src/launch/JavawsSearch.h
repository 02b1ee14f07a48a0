// SPDX-License-Identifier: GPL-3.0-or-later
// The disk search for Java Web Start executables: which mounts count as local disks, the walk
// itself, and a runner that walks on a worker thread so that the windows never wait on the disk.
#pragma once

#include "platform/Drives.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>

class QThread;

// Mount points of local disk file systems on non-removable devices, sorted, each once.
QStringList LocalDiskRoots(const QList<tyMountEntry>& mounts, const QString& sysRoot);
// LocalDiskRoots of this machine's mount table.
QStringList LocalDiskRoots();

// Walks each root for executable files named "javaws" (a link to an executable counts) and
// returns their paths in the order found: a folder's own match before those of its subfolders,
// subfolders depth first. Hidden folders (leading "."), directory links, other mounts and
// unreadable folders are passed over. onDirectory gets each folder walked (with a trailing "/"),
// at most once per minIntervalMs when that is above 0. A set cancel flag ends the walk early.
QStringList WalkForJavaws(const QStringList& roots,
                          const std::function<void(const QString&)>& onDirectory = {},
                          const std::atomic<bool>* cancel = nullptr, int minIntervalMs = 0);

// One path per program among those found: paths that lead to the same file (links such as
// /usr/bin/javaws -> /etc/alternatives/javaws -> the JRE's own) count once, under the name a user
// knows: the one in a folder of the command search path (pathFolders, each without a trailing
// separator), else the shortest. Kept in the order of each program's first path.
QStringList OnePerProgram(const QStringList& found, const QStringList& pathFolders);
// The same with the folders of this process's PATH.
QStringList OnePerProgram(const QStringList& found);

// Shortens a folder path until fits accepts it: leading folders give way one at a time to
// ".../", then the root goes; the last folder stays. Returns the shortest form when none fits.
QString MinimizePath(const QString& path, const std::function<bool(const QString&)>& fits);

// Runs WalkForJavaws on a worker thread; signals arrive on the thread that owns this object.
class TJavawsSearch : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJavawsSearch)
public:
    explicit TJavawsSearch(QObject* parent = nullptr);
    ~TJavawsSearch() override;   // cancels a running walk and waits for it

    void Start(const QStringList& roots);

signals:
    void DirectoryChanged(const QString& directory);   // a few times per second at most
    void Finished(const QStringList& found);

private:
    QThread* FThread = nullptr;
    std::atomic<bool> FCancel{false};
    QStringList FFound;
};
