// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a Java Web Start tool: fetches its descriptor once (stored per profile and SID), then
// hands it to the profile's javaws and watches it for a while. It owns the HTTP access of the
// launches, the fetches under way and the watched javaws starts, and reports every failure as a
// text; it never shows a window.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QNetworkAccessManager;

// What a launch needs to know of the tool and the profile.
struct tyJnlpLaunch {
    QString Url;            // the descriptor's URL
    QString SID;            // the system's SID, part of the stored file's name
    QString ProfilName;     // names the profile's descriptor folder
    QString JavaWebStart;   // the javaws program chosen in the profile
    QString UserPath;       // the per-user folder, with a trailing separator
    QString ToolName;       // what the user clicked, for the texts about a fetch
    bool ForceFetch = false;   // fetch the descriptor again even when one is stored
    bool SharedProfile = false;   // ProfilName is a shared profile's file (see JnlpPaths)
};

class TJnlpLauncher : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJnlpLauncher)

public:
    explicit TJnlpLauncher(QObject* parent = nullptr);

    // A profile without a javaws fails at once. A stored descriptor is used as it is (checked
    // with the server first when SetCheckDescriptors is on). Otherwise, or with ForceFetch, it is
    // fetched first; a second launch of the same descriptor while its fetch is under way starts
    // nothing more (AlreadyFetching), as the first one runs the tool when the descriptor has
    // arrived. A forced fetch that fails keeps the stored copy and runs nothing.
    void LaunchJavaWebStart(const tyJnlpLaunch& launch);

    // On: each launch of a stored descriptor asks the server whether it changed (a conditional
    // request); a changed one replaces it, and without a usable answer the stored copy runs.
    void SetCheckDescriptors(bool on) { FCheckDescriptors = on; }
    bool CheckDescriptors() const { return FCheckDescriptors; }

    // Test seams: the time limit of each later fetch (DescriptorTimeoutMs by default), of each
    // later check (DescriptorCheckTimeoutMs), and how long a started javaws is watched.
    void SetFetchTimeLimit(int ms) { FFetchTimeLimitMs = ms; }
    void SetCheckTimeLimit(int ms) { FCheckTimeLimitMs = ms; }
    void SetWatchTime(int ms) { FWatchMs = ms; }

    // Started javaws still watched.
    int RunsWatched() const;

    // Descriptor fetches under way.
    int FetchesUnderWay() const { return int(FFetching.size()); }
    // The HTTP client of the launches, created on first use (null when the network module cannot
    // be loaded).
    QNetworkAccessManager* Http();

signals:
    // A fetch or a start failed; text says why, ready to be shown.
    void Failed(const QString& text);
    // A descriptor fetch has begun. what names the tool (its name, else the descriptor's).
    void FetchStarted(const QString& what);
    // That fetch has ended, the descriptor stored or not; sent before its Failed, so that a
    // window ends its sign of work before it shows the failure.
    void FetchFinished(const QString& what, bool stored);
    // The tool was launched again while its descriptor is still being fetched.
    void AlreadyFetching(const QString& what);
    // All fetches under way have ended.
    void FetchesFinished();
    // A line for the status area: the check of a stored descriptor had no usable answer.
    void Status(const QString& text);
    // javaws ended with a non-zero exit code within the watch; text says so with its last
    // lines. launch is what was started, for a retry with ForceFetch.
    void JavawsFailed(const tyJnlpLaunch& launch, const QString& text);

private:
    void Run(const tyJnlpLaunch& launch, const QString& descriptor, const QString& folder);

    QNetworkAccessManager* FHttp = nullptr;
    int FFetchTimeLimitMs;
    int FCheckTimeLimitMs;
    int FWatchMs;
    bool FCheckDescriptors = false;
    QSet<QString> FFetching;   // descriptor paths whose fetch is under way
};
