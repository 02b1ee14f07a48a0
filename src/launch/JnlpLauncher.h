// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a Java Web Start tool: fetches its descriptor once (stored per profile and SID), then
// hands it to the profile's javaws. It owns the HTTP access of the launches and the fetches
// under way, and reports every failure as a text; it never shows a window.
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
};

class TJnlpLauncher : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJnlpLauncher)

public:
    explicit TJnlpLauncher(QObject* parent = nullptr);

    // A profile without a javaws fails at once. A stored descriptor is used as it is. Otherwise
    // it is fetched first; a second launch of the same descriptor while its fetch is under way
    // starts nothing more (AlreadyFetching), as the first one runs the tool when the descriptor
    // has arrived.
    void LaunchJavaWebStart(const tyJnlpLaunch& launch);

    // Test seam: the time limit of each later fetch (DescriptorTimeoutMs by default).
    void SetFetchTimeLimit(int ms) { FFetchTimeLimitMs = ms; }

    // Descriptor fetches under way.
    int FetchesUnderWay() const { return int(FFetching.size()); }
    // The HTTP client of the launches, created on first use.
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

private:
    void Run(const tyJnlpLaunch& launch, const QString& descriptor, const QString& folder);

    QNetworkAccessManager* FHttp = nullptr;
    int FFetchTimeLimitMs;
    QSet<QString> FFetching;   // descriptor paths whose fetch is under way
};
