// SPDX-License-Identifier: GPL-3.0-or-later
// What kind of drive a folder lies on, read from the mount table and sysfs. The mount table is
// parsed as plain text so that its rules can be checked against fixed samples.
#pragma once

#include <QList>
#include <QString>

struct tyMountEntry {
    QString MajorMinor;   // "8:17"; "0:NN" for file systems without a block device
    QString MountPoint;   // unescaped, without a trailing "/" (except the root "/")
    QString FsType;       // "ext4", "nfs4", "fuse.sshfs", ...
    QString Source;       // "/dev/sdb1", "server:/export", ...
};

// This process's mount table (/proc/self/mountinfo) as text; empty when it cannot be read.
QString ReadMountInfo();

// Lines of /proc/self/mountinfo; malformed lines are skipped.
QList<tyMountEntry> ParseMountInfo(const QString& text);

// The mount that holds path (absolute, cleaned): the longest mount point that is path itself or
// one of its parents; of equal ones the last, because a later mount hides an earlier one.
// Null when the table has no match.
const tyMountEntry* FindMount(const QList<tyMountEntry>& mounts, const QString& path);

// nfs, cifs/smb3 and their kin, and the fuse file systems that reach other machines.
bool IsNetworkFileSystem(const tyMountEntry& mount);

// The block device behind the mount, or its whole disk when it is a partition, has sysfs
// "removable" set to 1. sysRoot is "/sys" outside tests.
bool IsRemovableMount(const tyMountEntry& mount, const QString& sysRoot);

// The portable-mode rule: path lies on a removable device or on a network file system.
bool IsPortableLocation(const QString& path, const QString& mountInfoText, const QString& sysRoot);
