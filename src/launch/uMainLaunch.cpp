// SPDX-License-Identifier: GPL-3.0-or-later
// Java Web Start launch and NWDS start of the main window.
#include "main/uMain.h"

#include "platform/IniFile.h"

#include "launch/JnlpStore.h"
#include "launch/uNWDSsetup.h"
#include "main/uDialogs.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace {

const QString NWDSSection = QStringLiteral("NWDS");
const QString NWDSExecutableKey = QStringLiteral("Executable");
const QString NWDSJavaKey = QStringLiteral("Java");

bool IsExistingFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

QNetworkAccessManager* TfrmMain::Http()
{
    if (!FHttp) {
        FHttp = new QNetworkAccessManager(this);
        ConfigureDescriptorClient(FHttp);
    }
    return FHttp;
}

void TfrmMain::LaunchJavaWebStart(const QString& url, const QString& sid, const QString& profilName,
                                  const QString& javaWebStart, const QString& userPath)
{
    tyJnlpPaths paths;
    if (!JnlpPaths(userPath, profilName, sid, url, &paths))
        return;
    QDir().mkpath(paths.Folder);

    const auto run = [this, javaWebStart, paths] {
        const int code = ShellRun(javaWebStart, {paths.File}, paths.Folder);
        if (code <= 32)
            Dlg::Error(this, LaunchFailureMessage(code, javaWebStart, paths.File));
    };
    // A stored descriptor is used as it is; it is never fetched again.
    if (QFileInfo::exists(paths.File)) {
        run();
        return;
    }
    // A second click while the descriptor is on its way starts nothing more: the first one
    // runs the tool when the descriptor has arrived.
    if (FFetching.contains(paths.File))
        return;
    FFetching.insert(paths.File);
    QNetworkReply* reply = Http()->get(DescriptorRequest(QUrl(url)));
    LimitDescriptorReply(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, paths, run] {
        reply->deleteLater();
        FFetching.remove(paths.File);
        QString error;
        if (!StoreDescriptorReply(reply, paths.File, &error))
            Dlg::Error(this, error);
        if (QFileInfo::exists(paths.File))
            run();
    });
}

void TfrmMain::RunNWDS(bool launch)
{
    tyNWDSConfig config;
    {
        const TIniFile settings(FSettingsFile);
        config.Executable = settings.ReadString(NWDSSection, NWDSExecutableKey);
        config.Java = settings.ReadString(NWDSSection, NWDSJavaKey);
    }

    // The menu entry always shows the dialog; the button only when the program is missing.
    if (!launch || !IsExistingFile(config.Executable))
        EditNWDSConfig(this, config);
    // A path that names no program is not kept.
    if (!IsExistingFile(config.Executable))
        return;

    // Read afresh after the dialog, then both keys in one save.
    TIniFile settings(FSettingsFile);
    settings.WriteString(NWDSSection, NWDSExecutableKey, config.Executable);
    settings.WriteString(NWDSSection, NWDSJavaKey, config.Java);
    QString error;
    if (!settings.UpdateFile(&error))
        Dlg::Error(this, error);
    if (!launch)
        return;
    QStringList arguments;
    if (IsExistingFile(config.Java))
        arguments << QStringLiteral("-vm") << config.Java;
    ShellRun(config.Executable, arguments, QFileInfo(config.Executable).absolutePath() + QLatin1Char('/'));
}
