// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced.
#include "model/Folders.h"

#include <QDir>

QString GetSpecialFolder(tySpecialFolder) { return QString(); }
tyFolders InitFolderPaths(const QString& exeDir)
{
    tyFolders f;
    f.ExePath = QDir(exeDir).absolutePath() + QLatin1Char('/');
    f.UserPath = qEnvironmentVariable("TORVALK_USER_DIR", QDir::tempPath()) + QLatin1Char('/');
    f.CommonPath = qEnvironmentVariable("TORVALK_COMMON_DIR", QDir::tempPath()) + QLatin1Char('/');
    f.Hints_file = f.ExePath + QStringLiteral("Hints.rtf");
    f.Web_common_file = f.ExePath + QStringLiteral("URL.ini");
    f.Web_user_file = f.UserPath + QStringLiteral("URL.ini");
    f.jws_list_file = f.CommonPath + QStringLiteral("Javaws.lst");
    return f;
}
bool CopyFileBlocks(const QString&, const QString&, QString*) { return false; }
