// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/JnlpLauncher.h"

#include "launch/JnlpStore.h"
#include "model/TrustStore.h"
#include "launch/NetworkParts.h"
#include "platform/Shell.h"
#include "platform/WatchedRun.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

TJnlpLauncher::TJnlpLauncher(QObject* parent)
    : QObject(parent), FFetchTimeLimitMs(DescriptorTimeoutMs), FCheckTimeLimitMs(DescriptorCheckTimeoutMs),
      FWatchMs(TWatchedRun::DefaultWatchMs)
{
}

QNetworkAccessManager* TJnlpLauncher::Http()
{
    if (!FHttp) {
        if (INetworkParts* net = NetworkParts())
            FHttp = net->NewDescriptorClient(this);
    }
    return FHttp;
}

int TJnlpLauncher::RunsWatched() const
{
    return int(findChildren<TWatchedRun*>(Qt::FindDirectChildrenOnly).size());
}

void TJnlpLauncher::LaunchJavaWebStart(const tyJnlpLaunch& launch)
{
    // Without a javaws nothing could run the descriptor, so it is not fetched either.
    if (launch.JavaWebStart.trimmed().isEmpty()) {
        emit Failed(NoJavaWebStartMessage());
        return;
    }
    tyJnlpPaths paths;
    if (!JnlpPaths(launch.UserPath, launch.ProfilName, launch.SID, launch.Url, &paths, launch.SharedProfile))
        return;
    QDir().mkpath(paths.Folder);

    // By default a stored descriptor is used as it is; it is never fetched again.
    const bool stored = QFileInfo::exists(paths.File);
    if (stored && !launch.ForceFetch && !FCheckDescriptors) {
        Run(launch, paths.File, paths.Folder);
        return;
    }
    const bool check = stored && !launch.ForceFetch;
    const QString what = launch.ToolName.isEmpty() ? JnlpDescriptorName(launch.Url) : launch.ToolName;
    if (FFetching.contains(paths.File)) {
        emit AlreadyFetching(what);
        return;
    }
    FFetching.insert(paths.File);
    emit FetchStarted(what);
    QString error;
    INetworkParts* net = NetworkParts(&error);
    if (!net) {
        FFetching.remove(paths.File);
        emit FetchFinished(what, false);
        emit Failed(error);
        if (FFetching.isEmpty())
            emit FetchesFinished();
        return;
    }
    // A server certificate the machine does not trust goes on only when the user chose to trust
    // exactly that one for the host, always, in this profile.
    const auto trusted = [userPath = launch.UserPath, profile = launch.ProfilName](const QString& host, const QByteArray& fingerprint) {
        TTrustStore store(TrustFilePath(userPath, profile));
        return store.Load() && store.Check(host, fingerprint) == tyTrust::Trusted;
    };
    net->FetchDescriptor(Http(), this, launch.Url, check, paths.File, paths.Validators, check ? FCheckTimeLimitMs : FFetchTimeLimitMs, trusted,
                         [this, launch, paths, what, check](const tyDescriptorFetched& fetched) {
        FFetching.remove(paths.File);
        const bool unchanged = fetched.Unchanged, replaced = fetched.Stored;
        const QString error = fetched.Error;
        emit FetchFinished(what, unchanged || replaced);
        if (check && !unchanged && !replaced)
            emit Status(QStringLiteral("%1: the stored descriptor was used. %2").arg(what, error));
        else if (!unchanged && !replaced)
            // Said once this handler has returned and the reply, with its connection, is gone:
            // a message box must not hold a stalled connection open while it is read.
            QMetaObject::invokeMethod(this, [this, error] { emit Failed(error); }, Qt::QueuedConnection);
        // A failed forced fetch runs nothing: the stored copy is what the user wanted replaced.
        if (replaced || check)
            Run(launch, paths.File, paths.Folder);
        if (FFetching.isEmpty())
            emit FetchesFinished();
    });
}

void TJnlpLauncher::Run(const tyJnlpLaunch& launch, const QString& descriptor, const QString& folder)
{
    QString program;
    int code = ShellCheckRun(launch.JavaWebStart, folder, &program);
    auto* run = new TWatchedRun(this);
    if (code == ShellOk && !run->Start(program, {descriptor}, folder, FWatchMs))
        code = ShellBadFormat;   // the file exists and may be run, so the system cannot execute it
    if (code != ShellOk) {
        delete run;
        QString message = LaunchFailureMessage(code, launch.JavaWebStart, descriptor);
        if (code == ShellFileNotFound)
            message += QStringLiteral("\n\n") + MissingJavawsAdvice();
        emit Failed(message);
        return;
    }
    const QString tool = launch.ToolName.isEmpty() ? JnlpDescriptorName(launch.Url) : launch.ToolName;
    connect(run, &TWatchedRun::Exited, this, [this, launch, tool](int exitCode, const QByteArray& output) {
        if (exitCode != 0)
            emit JavawsFailed(launch, JavawsExitMessage(tool, exitCode, output));
    });
}

#include "moc_JnlpLauncher.cpp"
