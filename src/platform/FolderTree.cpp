// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>

bool DeleteFolderTree(const QString& folder)
{
    QDir dir(folder);
    const QFileInfo self(folder);
    // Tested first because exists() follows a link and would accept one that leads to a folder.
    if (self.isSymLink() || !dir.exists())
        return false;
    // Without QDir::Hidden and QDir::System, hidden entries and special files are not matched.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (e.isDir() && !e.isSymLink())
            DeleteFolderTree(e.absoluteFilePath());
        else
            QFile::remove(e.absoluteFilePath());
    }
    // Failures in the loop are not checked there: rmdir refuses a folder that still holds
    // anything, so they show up in this result.
    return QDir().rmdir(dir.absolutePath());
}

int FolderOpenError(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return errno ? errno : EIO;
    ::closedir(dir);
    return 0;
}
