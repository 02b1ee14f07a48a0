// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Folders.h"

#include "platform/AtomicFile.h"
#include "platform/Drives.h"
#include "platform/lite/LiteFolders.h"

#include "InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// An empty path comes back as "/", the root, so callers whose value may be unset test it for empty
// first.
QString WithSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Relative, and already ending in a separator, so a path built with it needs no further
// WithSeparator.
const QString kVendorFolders = QStringLiteral("Quenmark/Torvane/");

}  // namespace

QString GetSpecialFolder(tySpecialFolder which)
{
    switch (which) {
    case tySpecialFolder::LocalAppData: {
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
            return xdg;
        // Without HOME the answer is empty rather than a path that would start at the root.
        const QString home = qEnvironmentVariable("HOME");
        return home.isEmpty() ? QString() : WithSeparator(home) + QStringLiteral(".local/share");
    }
    case tySpecialFolder::CommonAppData:
        return QStringLiteral("/var/lib");
    }
    return QString();
}

// Gathers what InitFolderPaths needs from the system in one go. The two TORVALK_ override
// variables are not part of it: InitFolderPaths reads those itself, even when a test supplies the
// view.
tySystemView tySystemView::Current()
{
    tySystemView v;
    v.MountInfo = ReadMountInfo();
    v.SysRoot = QStringLiteral("/sys");
    v.LocalAppData = GetSpecialFolder(tySpecialFolder::LocalAppData);
    v.CommonAppData = GetSpecialFolder(tySpecialFolder::CommonAppData);
    return v;
}

tyInstallLayout tyInstallLayout::Built()
{
    return {QStringLiteral(TORVALK_DATA_FROM_BIN), QStringLiteral(TORVALK_MODULE_FROM_BIN), QStringLiteral(TORVALK_WEB_MODULE)};
}

tyProgramFiles FindProgramFiles(const QString& exePath, bool portable, const tyInstallLayout& layout,
                                const std::function<bool(const QString&)>& exists)
{
    const QString exe = WithSeparator(exePath);
    // cleanPath resolves the ".." steps but drops a trailing slash, hence the separator added
    // afterwards: "/usr/bin/" with "../share/x" gives "/usr/share/x/".
    auto below = [&exe](const QString& relative) { return WithSeparator(QDir::cleanPath(exe + relative)); };
    tyProgramFiles files;
    const QString installedData = below(layout.DataFromExe);
    files.DataPath = !portable && exists(installedData) ? installedData : exe;
    const QString installedModule = below(layout.ModuleFromExe);
    // The module file itself is looked for, since its folder may exist without it. Unlike the data
    // folder, this choice does not depend on portable.
    files.ModulePath = exists(installedModule + layout.ModuleName) ? installedModule : exe;
    return files;
}

// The order matters: the portable decision needs ExePath, the user folder needs that decision, and
// the common folder may fall back on the user folder.
tyFolders InitFolderPaths(const QString& exeDir, const tySystemView& view)
{
    tyFolders f;
    f.ExePath = WithSeparator(QDir(exeDir).absolutePath());
    // The plain reading of the mount table is the quicker; the two agree wherever it is sure.
    bool portable = false;
    // The quick reading returns whether it could decide, and the answer itself goes into portable,
    // which is used only on true. Otherwise IsPortableLocation decides.
    if (LitePortable(QFile::encodeName(f.ExePath).toStdString(), view.MountInfo.toStdString(),
                     QFile::encodeName(view.SysRoot).toStdString(), &portable))
        f.Portable = portable;
    else
        f.Portable = IsPortableLocation(f.ExePath, view.MountInfo, view.SysRoot);

    const QString userOverride = qEnvironmentVariable("TORVALK_USER_DIR");
    if (!userOverride.isEmpty())
        f.UserPath = WithSeparator(userOverride);
    else if (f.Portable)
        f.UserPath = f.ExePath + QStringLiteral("UserData/");
    else
        f.UserPath = WithSeparator(view.LocalAppData) + kVendorFolders;
    // A folder that cannot be made is not reported: later reads find nothing, writes fail there.
    QDir().mkpath(f.UserPath);

    const QString commonOverride = qEnvironmentVariable("TORVALK_COMMON_DIR");
    if (!commonOverride.isEmpty()) {
        f.CommonPath = WithSeparator(commonOverride);
        QDir().mkpath(f.CommonPath);
    } else if (f.Portable) {
        f.CommonPath = f.ExePath + QStringLiteral("Common/");
        QDir().mkpath(f.CommonPath);
    } else {
        // Only an administrator can usually make the shared folder; without it each user
        // shares with nobody but themselves.
        const QString shared = WithSeparator(view.CommonAppData) + kVendorFolders;
        // mkpath also succeeds for a folder that exists already, perhaps made by another account,
        // so being writable is tested separately.
        const bool usable = QDir().mkpath(shared) && QFileInfo(shared).isWritable();
        f.CommonPath = usable ? shared : f.UserPath;
    }

    const tyProgramFiles files = FindProgramFiles(f.ExePath, f.Portable, tyInstallLayout::Built(),
                                                  [](const QString& path) { return QFileInfo::exists(path); });
    f.DataPath = files.DataPath;
    f.ModulePath = files.ModulePath;
    f.Hints_file = f.DataPath + QStringLiteral("Hints.rtf");
    f.Web_common_file = f.DataPath + QStringLiteral("URL.ini");
    f.Web_user_file = f.UserPath + QStringLiteral("URL.ini");
    // Lies in CommonPath, so it becomes a per-user file when the shared folder is not usable.
    f.jws_list_file = f.CommonPath + QStringLiteral("Javaws.lst");
    return f;
}

bool CopyFileBlocks(const QString& source, const QString& destination, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QString target = QFileInfo(destination).absoluteFilePath();
    // A source "/a/URL.ini" copied to an existing folder "/b" is written to "/b/URL.ini".
    if (QFileInfo(target).isDir())
        target = WithSeparator(target) + QFileInfo(source).fileName();

    QFile in(source);
    // The source is opened before the temporary file, so a missing source leaves nothing behind at
    // the destination.
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot open file ") + source);
    // The copy is made under a temporary name and renamed into place when whole: a user's link
    // list is copied only while the user has none, so a part of it must never stand in for it.
    TAtomicFile out(target);
    if (!out.Open())
        return fail(QStringLiteral("Cannot create file ") + target);

    constexpr qint64 kBlock = 8192;
    char buffer[kBlock];
    for (;;) {
        const qint64 n = in.read(buffer, kBlock);
        if (n < 0)
            return fail(in.errorString());
        if (n > 0 && !out.Write(buffer, n))
            return fail(out.ErrorString());
        // A block that is not full ends the copy: 20000 bytes are read as 8192, 8192 and 3616.
        // With exactly 16384 bytes a third read returns 0, and nothing more is written.
        if (n < kBlock)
            break;
    }
    // Only here does the copy take the target's name; each failure above returns before it,
    // leaving an existing target as it was.
    if (!out.Commit())
        return fail(out.ErrorString());
    return true;
}
