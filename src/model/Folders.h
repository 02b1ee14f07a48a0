// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files: per-user and shared folders, portable or installed.
#pragma once

#include <QString>

struct tyFolders {
    QString ExePath;          // folder of the executable, with a trailing separator
    QString UserPath;         // FUserPath
    QString CommonPath;       // FCommonPath
    QString Hints_file;       // ExePath + "Hints.rtf"
    QString Web_common_file;  // ExePath + "URL.ini"
    QString Web_user_file;    // UserPath + "URL.ini"
    QString jws_list_file;    // CommonPath + "Javaws.lst"
    bool Portable = false;
};

enum class tySpecialFolder { LocalAppData, CommonAppData };
// LocalAppData: $XDG_DATA_HOME, else ~/.local/share. CommonAppData: /var/lib.
// Empty when the system cannot tell.
QString GetSpecialFolder(tySpecialFolder which);

// What the folder rule looks at; tests replace the system's files with their own.
struct tySystemView {
    QString MountInfo;       // text of the mount table
    QString SysRoot;         // root of sysfs
    QString LocalAppData;    // GetSpecialFolder(LocalAppData)
    QString CommonAppData;   // GetSpecialFolder(CommonAppData)
    static tySystemView Current();
};

// Decides the folders for an executable in exeDir and creates UserPath and CommonPath. Does not
// touch the start files. TORVALK_USER_DIR and TORVALK_COMMON_DIR, when set, win in both modes.
tyFolders InitFolderPaths(const QString& exeDir, const tySystemView& view);
inline tyFolders InitFolderPaths(const QString& exeDir) { return InitFolderPaths(exeDir, tySystemView::Current()); }

// Plain copy in blocks of 8192 bytes. Failure texts: "Cannot open file %s" / "Cannot create file %s".
// A destination that is an existing folder receives the file under the source's name.
bool CopyFileBlocks(const QString& source, const QString& destination, QString* error = nullptr);
