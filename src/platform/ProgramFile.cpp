// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Keeps the path taken from the environment for the whole process; ProgramFile prefers it, so
// TakeProgramFile has to run before any query meant to see it.
QString& TakenFile()
{
    static QString file;
    return file;
}

}  // namespace

QString ProgramFile()
{
    if (!TakenFile().isEmpty())
        return TakenFile();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ProgramFolder() { return QFileInfo(ProgramFile()).absolutePath(); }

bool TakeProgramFile()
{
    const QString file = qEnvironmentVariable(ProgramFileVariable);
    // Removed before the check, so that a rejected relative path is not inherited either.
    qunsetenv(ProgramFileVariable);
    if (file.isEmpty() || !QFileInfo(file).isAbsolute())
        return false;
    TakenFile() = file;
    return true;
}
