// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Deletes the folder and everything below it. Hidden entries (names starting with ".") are left
// alone, and then so is the folder that holds them. A symbolic link is removed as a link, never
// followed. Returns whether the folder itself was removed; false when it did not exist.
bool DeleteFolderTree(const QString& folder);

// Whether the folder's entries can be listed now (it is opened for reading, as a listing does):
// 0 when they can, else the system's error number. Listings themselves do not report failures,
// and the permission bits do not tell what this process may do.
int FolderOpenError(const QString& folder);
