// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: the executable's name with ".ini", in the per-user folder. Every key the
// program keeps there is named in Settings.cpp and nowhere else; windows ask for a value by its
// meaning. Each read opens the file afresh and each write saves it at once (atomically), so two
// windows never overwrite each other's keys with stale copies.
#pragma once

#include "model/uTypes.h"

#include <QDateTime>
#include <QString>

#include <utility>
#include <QStringList>

QString SettingsFileName(const QString& userPath);
// The same for the executable file given, when there is no application object yet.
QString SettingsFileName(const QString& userPath, const QString& executable);

// The timings of the last search for Java Web Start executables.
struct tyJavawsSearchTimes {
    QDateTime Start;
    QDateTime Stop;
    qint64 Milliseconds = 0;
};

// What per-profile settings are kept by: an own profile by its name (where its answers have
// always been kept), a shared one by the base name of its file in a list of its own, so that no
// shared file can take on an own profile's answers by the name written inside it.
struct tyProfileKey {
    tyProfileKey(QString name = QString(), bool shared = false) : Name(std::move(name)), Shared(shared) {}
    QString Name;
    bool Shared;
};

class TSettings {
public:
    explicit TSettings(QString fileName) : FFileName(std::move(fileName)) {}

    const QString& FileName() const { return FFileName; }

    // Every write returns false, with "Unable to write to <path>" in *error, when the file
    // cannot be saved; the file on disk is then unchanged.

    // The [Common] values below that the window reads when it starts, from one read of the
    // file; each is what its own function returns.
    struct tyCommon {
        QString LastProfil, SharedProfiles;
        bool StatusBarVisible = false, ShowSource = false, CheckDescriptors = false;
        bool CheckSystems = true, ProductionSafeguard = true;
        bool ReopenTabs = false;
        bool KeepWebSignIns = false;
    };
    tyCommon Common() const;

    // [Common] LastProfil: the profile picked last, as the list spelled it.
    QString LastProfil() const;
    bool SetLastProfil(const QString& name, QString* error = nullptr) const;
    // [Common] StatutVisible, ShowSource: the web tabs' status bar and page-source button (off
    // unless switched on; read through Common()).
    bool SetStatusBarVisible(bool on, QString* error = nullptr) const;
    bool SetShowSource(bool on, QString* error = nullptr) const;
    // [Common] CheckDescriptors: ask the server on every Java Web Start launch whether the
    // stored descriptor changed (off by default).
    bool CheckDescriptors() const;
    bool SetCheckDescriptors(bool on, QString* error = nullptr) const;

    // [Common] CheckSystems: whether the system buttons show if their systems answer (on
    // unless switched off).
    bool CheckSystems() const;
    bool SetCheckSystems(bool on, QString* error = nullptr) const;

    // [QuickOpen] Recent1, Recent2, …: the tools opened last from the quick-open palette, most
    // recent first, written in one save.
    QStringList RecentTools() const;
    bool SetRecentTools(const QStringList& keys, QString* error = nullptr) const;

    // [Common] ProductionSafeguard: production tabs carry a band and production Java Web Start
    // tools ask before they start (on unless switched off).
    bool ProductionSafeguard() const;
    bool SetProductionSafeguard(bool on, QString* error = nullptr) const;
    // [Common] ProductionNoConfirm: the own profiles, by name, whose production Java Web Start
    // tools start without asking; ProductionNoConfirmShared: the same for shared profiles, by
    // the base name of their file. Names are compared exactly, letter case included.
    bool AskBeforeProduction(const tyProfileKey& profile) const;
    bool SetAskBeforeProduction(const tyProfileKey& profile, bool ask, QString* error = nullptr) const;

    // [Common] SharedProfiles: the folder of the team's shared profiles; empty (the default)
    // means the folder "Profiles" in the shared data folder, when there is one.
    QString SharedProfiles() const;
    bool SetSharedProfiles(const QString& folder, QString* error = nullptr) const;

    // [Zoom] the zoom of the web tabs of one system (profile and SID), in percent: 100 when
    // none is kept or the value is not a zoom between MinWebZoom and MaxWebZoom. Setting 100
    // forgets it. Profiles and SIDs are told apart by letter case.
    static constexpr int MinWebZoom = 25, MaxWebZoom = 500;
    int WebZoom(const QString& profile, const QString& sid) const;
    bool SetWebZoom(const QString& profile, const QString& sid, int percent, QString* error = nullptr) const;

    // [Common] ReopenTabs: the web tabs a profile had open when its last session ended open
    // again when it is first picked (off unless switched on; read through Common()).
    bool SetReopenTabs(bool on, QString* error = nullptr) const;
    // [Common] KeepWebSignIns: the cookies of the web tabs (and so their sign-ins) are kept on disk,
    // session cookies too, and survive a restart (off unless switched on: they end with the program).
    bool SetKeepWebSignIns(bool on, QString* error = nullptr) const;
    // [Session] the web tabs of each profile's last session, from the left: the tool's ID, its
    // name and the address of its page. At most MaxSessionTabs are kept.
    struct tySessionTab {
        int ID = 0;
        QString Name;
        QString URL;
        bool operator==(const tySessionTab&) const = default;
    };
    static constexpr int MaxSessionTabs = 50;
    QList<tySessionTab> SessionTabs(const QString& profile) const;
    bool SetSessionTabs(const QString& profile, const QList<tySessionTab>& tabs, QString* error = nullptr) const;

    // [NWDS] Executable, Java, both written in one save.
    tyNWDSConfig NWDS() const;
    bool SetNWDS(const tyNWDSConfig& config, QString* error = nullptr) const;

    // [DODE] how long the last javaws search took, in whole seconds (0 when never searched).
    int JavawsSearchSeconds() const;
    bool SetJavawsSearchTimes(const tyJavawsSearchTimes& times, QString* error = nullptr) const;

private:
    QString FFileName;
};
