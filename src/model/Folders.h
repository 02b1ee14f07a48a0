// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files: per-user and shared folders, portable or installed.
#pragma once

#include <QString>

#include <functional>

struct tyFolders {
    QString ExePath;          // folder of the executable, with a trailing separator
    QString DataPath;         // where Hints.rtf and the shared URL.ini lie (FindProgramFiles)
    QString ModulePath;       // where the web module lies (FindProgramFiles)
    QString UserPath;         // FUserPath
    QString CommonPath;       // FCommonPath
    QString Hints_file;       // DataPath + "Hints.rtf"
    QString Web_common_file;  // DataPath + "URL.ini"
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

// Where an installed program finds the files that come with it, relative to its executable's
// folder.
struct tyInstallLayout {
    QString DataFromExe;     // Hints.rtf and the shared URL.ini
    QString ModuleFromExe;   // the web module's folder
    QString ModuleName;      // the web module's file name
    static tyInstallLayout Built();   // the layout of this build's install rules
};

// The folders of the files that come with the program, each with a trailing separator:
// - the hints and the shared links lie in the installed data folder when it exists and the
//   program is not portable, else beside the executable (a build tree, a portable folder);
// - the web module lies in the installed module folder when it is there, else beside the
//   executable.
// exists tells whether a path exists; only it looks at the disk.
struct tyProgramFiles {
    QString DataPath;
    QString ModulePath;
};
tyProgramFiles FindProgramFiles(const QString& exePath, bool portable, const tyInstallLayout& layout,
                                const std::function<bool(const QString&)>& exists);

// Decides the folders for an executable in exeDir and creates UserPath and CommonPath. Does not
// touch the start files. TORVALK_USER_DIR and TORVALK_COMMON_DIR, when set, win in both modes.
tyFolders InitFolderPaths(const QString& exeDir, const tySystemView& view);
inline tyFolders InitFolderPaths(const QString& exeDir) { return InitFolderPaths(exeDir, tySystemView::Current()); }

// Plain copy in blocks of 8192 bytes. Failure texts: "Cannot open file %s" / "Cannot create file %s".
// A destination that is an existing folder receives the file under the source's name. The
// destination is replaced only by a whole copy (see platform/AtomicFile.h).
bool CopyFileBlocks(const QString& source, const QString& destination, QString* error = nullptr);
