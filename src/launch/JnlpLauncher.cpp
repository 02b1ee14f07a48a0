// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/JnlpLauncher.h"

#include "launch/JnlpStore.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

TJnlpLauncher::TJnlpLauncher(QObject* parent) : QObject(parent) {}

QNetworkAccessManager* TJnlpLauncher::Http()
{
    if (!FHttp) {
        FHttp = new QNetworkAccessManager(this);
        ConfigureDescriptorClient(FHttp);
    }
    return FHttp;
}

void TJnlpLauncher::LaunchJavaWebStart(const tyJnlpLaunch& launch)
{
    tyJnlpPaths paths;
    if (!JnlpPaths(launch.UserPath, launch.ProfilName, launch.SID, launch.Url, &paths))
        return;
    QDir().mkpath(paths.Folder);

    // A stored descriptor is used as it is; it is never fetched again.
    if (QFileInfo::exists(paths.File)) {
        Run(launch, paths.File, paths.Folder);
        return;
    }
    if (FFetching.contains(paths.File))
        return;
    FFetching.insert(paths.File);
    QNetworkReply* reply = Http()->get(DescriptorRequest(QUrl(launch.Url)));
    LimitDescriptorReply(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, launch, paths] {
        reply->deleteLater();
        FFetching.remove(paths.File);
        QString error;
        if (!StoreDescriptorReply(reply, paths.File, &error))
            emit Failed(error);
        if (QFileInfo::exists(paths.File))
            Run(launch, paths.File, paths.Folder);
        if (FFetching.isEmpty())
            emit FetchesFinished();
    });
}

void TJnlpLauncher::Run(const tyJnlpLaunch& launch, const QString& descriptor, const QString& folder)
{
    const int code = ShellRun(launch.JavaWebStart, {descriptor}, folder);
    if (code <= 32)
        emit Failed(LaunchFailureMessage(code, launch.JavaWebStart, descriptor));
}
