// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/JnlpLauncher.h"

#include "launch/JnlpStore.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

TJnlpLauncher::TJnlpLauncher(QObject* parent) : QObject(parent), FFetchTimeLimitMs(DescriptorTimeoutMs) {}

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
    // Without a javaws nothing could run the descriptor, so it is not fetched either.
    if (launch.JavaWebStart.trimmed().isEmpty()) {
        emit Failed(NoJavaWebStartMessage());
        return;
    }
    tyJnlpPaths paths;
    if (!JnlpPaths(launch.UserPath, launch.ProfilName, launch.SID, launch.Url, &paths))
        return;
    QDir().mkpath(paths.Folder);

    // A stored descriptor is used as it is; it is never fetched again.
    if (QFileInfo::exists(paths.File)) {
        Run(launch, paths.File, paths.Folder);
        return;
    }
    const QString what = launch.ToolName.isEmpty() ? JnlpDescriptorName(launch.Url) : launch.ToolName;
    if (FFetching.contains(paths.File)) {
        emit AlreadyFetching(what);
        return;
    }
    FFetching.insert(paths.File);
    emit FetchStarted(what);
    QNetworkReply* reply = Http()->get(DescriptorRequest(QUrl(launch.Url)));
    LimitDescriptorReply(reply, FFetchTimeLimitMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply, launch, paths, what] {
        reply->deleteLater();
        FFetching.remove(paths.File);
        QString error;
        const bool stored = StoreDescriptorReply(reply, paths.File, &error);
        emit FetchFinished(what, stored);
        if (!stored)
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
