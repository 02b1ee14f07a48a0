// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

// Checks what a user asks to start or open before the system is involved, and turns failures into
// result codes and texts. ShellRun goes through ShellCheckRun first and starts the path found
// there, so its own start can add just one more code. CheckOpenTarget and IsValidLink only examine
// a string, while ShellOpenErrorText falls back on ShellErrorText for codes it has no special text
// for. No state is kept between calls.
int ShellCheckRun(const QString& program, const QString& workingFolder, QString* path)
{
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir())
        return ShellPathNotFound;
    QString found = program;
    // A bare name is searched for on PATH, where only executable files match, so one without
    // execute permission gives 2, not 5. A name with a slash is used as it stands.
    if (!program.contains(QLatin1Char('/'))) {
        found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            return ShellFileNotFound;
    }
    const QFileInfo info(found);
    if (!info.exists())
        return ShellFileNotFound;
    // Folders usually carry the execute bit too, so isExecutable alone would let one through.
    if (info.isDir() || !info.isExecutable())
        return ShellAccessDenied;
    if (path)
        *path = found;
    return ShellOk;
}

int ShellRun(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QString path;
    if (const int code = ShellCheckRun(program, workingFolder, &path); code != ShellOk)
        return code;

    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // The detached program reads end-of-file at once instead of sharing this program's input.
    process.setStandardInputFile(QProcess::nullDevice());
    // The file exists and may be run, so a refusal now means the system cannot execute it.
    return process.startDetached() ? ShellOk : ShellBadFormat;
}

int CheckOpenTarget(const QString& target)
{
    const QUrl url(target);
    // An absolute path is tested first because QUrl would read the drive letter of "C:/x" as a
    // scheme.
    const bool localPath = QDir::isAbsolutePath(target) || url.scheme().isEmpty();
    if (!localPath)
        return ShellOk;
    const QFileInfo info(target);
    if (info.exists())
        return ShellOk;
    // With /a present but /a/b missing, "/a/b" gives 2, while "/a/b/" and "/a/b/c" give 3.
    if (target.endsWith(QLatin1Char('/')) || !info.absoluteDir().exists())
        return ShellPathNotFound;
    return ShellFileNotFound;
}

QString ShellErrorText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Error: The operating system is out of memory or resources.");
    case ShellFileNotFound: return QStringLiteral("Error: The specified file was not found");
    case ShellPathNotFound: return QStringLiteral("Error: The specified path was not found.");
    case ShellBadFormat:
        return QStringLiteral("Error: The .exe file is invalid (non-Win32 .exe or error in .exe image).");
    // Codes without a case land here: 5 becomes "Error #5 with ShellExecute".
    default: return QStringLiteral("Error #") + QString::number(code) + QStringLiteral(" with ShellExecute");
    }
}

QString ShellOpenErrorText(int code, const QString& target)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop services of Qt open links, files and folders through xdg-open here; without it
    // only a browser named in the environment is tried, and folders cannot be opened at all.
    if (code == ShellNoAssociation) {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            return QStringLiteral("Unable to open %1: there is no program on this computer to open links, "
                                  "files and folders (xdg-open). Install the package xdg-utils.")
                .arg(target);
        return QStringLiteral("Unable to open %1: the desktop has no program for it.").arg(target);
    }
#else
    Q_UNUSED(target);
#endif
    return ShellErrorText(code);
}

bool IsValidLink(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    // "http:page" has a scheme but no host and is refused; a mailto link needs none.
    const bool needsHost = scheme == QLatin1String("http") || scheme == QLatin1String("https")
                        || scheme == QLatin1String("ftp");
    return !needsHost || !url.host().isEmpty();
}
