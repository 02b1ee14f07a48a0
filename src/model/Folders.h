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
QString GetSpecialFolder(tySpecialFolder which);

// Decides the folders for an executable in exeDir (environment overrides, portable rule from the
// mount table) and creates UserPath and CommonPath. Does not touch the start files.
tyFolders InitFolderPaths(const QString& exeDir);

// Plain copy in blocks of 8192 bytes. Failure texts: "Cannot open file %s" / "Cannot create file %s".
bool CopyFileBlocks(const QString& source, const QString& destination, QString* error = nullptr);
