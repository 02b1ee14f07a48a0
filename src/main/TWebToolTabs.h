// SPDX-License-Identifier: GPL-3.0-or-later
// The web tool tabs: one page of the window's page control per open web tool. This is the
// share that needs no web engine: numbering and counting the tabs, bringing an open tool to the
// front, closing and removing tabs, the header menu and the progress bar. Building a tab and
// whatever needs its browser is done by the web module (gui/WebTabs.h), loaded with the first
// tab, which gives the record of each tab's widgets.
#pragma once

#include "gui/WebTabs.h"
#include "model/Settings.h"
#include "model/uTypes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QMenu;
class QShortcut;
class QTabBar;
class QTabWidget;
class QTimer;
class QWidget;
class TKeyring;
class TSystemHealth;

// How long a web tab waits for the first answer of its server before it says that none came.
inline constexpr int DefaultNoAnswerLimitMs = 30000;

class TWebToolTabs : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWebToolTabs)

public:
    // Tabs go into pageControl after its fixed pages; a closed tab brings mainPage to the front.
    TWebToolTabs(QTabWidget* pageControl, QWidget* mainPage, QObject* parent = nullptr);
    ~TWebToolTabs() override;

    // What new tabs show: a status bar, a page-source button; where downloads go (empty: the
    // user's download folder); the padlock pictures of the status bar.
    void SetStatusBarVisible(bool on) { FStatusBarVisible = on; }
    bool StatusBarVisible() const { return FStatusBarVisible; }
    void SetShowSource(bool on) { FShowSource = on; }
    bool ShowSource() const { return FShowSource; }
    void SetDownloadPath(const QString& folder) { FDownloadPath = folder; }
    // Whether production tabs show their band; switching it shows or hides the bands of the
    // open tabs too.
    void SetProductionBandsShown(bool on);
    bool ProductionBandsShown() const { return FProductionBandsShown; }
    // The status bar's padlock pictures, made when the first web tab needs them (a start that
    // opens no web tool never decodes them).
    using tyLockPictures = std::function<std::pair<QPixmap, QPixmap>()>;
    void SetLockPictures(tyLockPictures pictures) { FLockPictures = std::move(pictures); }
    // Where the web module is looked for (the frame gives tyFolders::ModulePath); empty: beside
    // the executable.
    void SetModuleFolder(const QString& folder) { FModuleFolder = folder; }
    // The per-user folder the web module keeps per-profile certificate choices in.
    void SetUserPath(const QString& folder) { FUserPath = folder; }
    // How long a load waits for its server's first answer before the tab says none came
    // (tests shorten it); it applies to the loads that start afterwards.
    void SetNoAnswerLimit(int ms) { FNoAnswerLimitMs = ms; }
    int NoAnswerLimit() const { return FNoAnswerLimitMs; }
    // The settings file, which keeps the zoom of each system's tabs.
    void SetSettings(const TSettings& settings) { FSettings = settings; }
    // Whether a profile, when first shown in this window, opens again the web tabs it had when
    // its last session ended; while on, the settings keep the tabs open as they change.
    void SetReopenTabs(bool on);
    bool ReopenTabs() const { return FReopenTabs; }
    // The profile shown now (the frame passes on each profile shown): the first time, with
    // no tab open, it opens the tabs of its last session again when ReopenTabs is on, each
    // on its system as the profile now describes it (a tool whose system has no SID any more
    // stays closed).
    void ProfileShown(const tyProfil& profil);
    // Where the browser data of a tool's landscape profile lie: the tabs of one folder share a
    // browser session that the tabs of no other folder see (unset: one session in memory).
    void SetBrowserData(std::function<QString(const tyWebTool&)> folderOf) { FBrowserData = std::move(folderOf); }
    // Whether the web tabs' cookies, and so their sign-ins, survive a restart.
    void SetKeepSignIns(bool on);
    bool KeepSignIns() const { return FKeepSignIns; }
    // Signs the landscape whose browser data lie in folder out of all its systems: its web tabs
    // close, and its cookies, cache and the credentials its browser session keeps are dropped.
    // Gives the number of tabs closed.
    int SignOut(const QString& folder);
    // Imports a client certificate into the landscape profile (the web module does it).
    void ImportClientCertificate(QWidget* parent, const QString& profileName);
    // The health checks whose last result a tab's no-answer message gives.
    void SetHealth(const TSystemHealth* health) { FHealth = health; }
    // The keyring whose saved logons the tabs use and fill (null: none).
    void SetKeyring(TKeyring* keyring) { FKeyring = keyring; }

    // A tool that is open already comes to the front; otherwise a new tab, numbered
    // NbWebBrowser() + 1. A tool without URL opens nothing.
    void OpenToolWeb(const tyWebTool& tool);
    // Opens each tool as OpenToolWeb does, then places their tabs side by side in the order
    // given, where the leftmost of them was, and brings the first to the front.
    void OpenToolsSideBySide(const QList<tyWebTool>& tools);
    // The tool shown on a page of the page control; null for the fixed pages.
    const tyWebTool* ToolOfPage(const QWidget* page) const;
    void CloseToolWeb(int n);
    void PrintToolWeb(int n);
    void ShowSourceToolWeb(int n);
    void FormToolWeb(int n);
    // The header menu of tab n: "Page source", "Forms analysis", "Print preview", the browser's
    // commands with their keys, "Close".
    QMenu* CreateToolWebMenu(int n);
    // The number of the web tab in front, or 0 when a fixed page is.
    int CurrentTab() const;
    // What the keyboard or the menu asks of tab n's browser.
    void Act(int n, tyWebAction action);
    // Brings the next (step 1) or previous (step -1) tab of the bar to the front, past the last
    // back to the first; the fixed pages count.
    void ShowNextTab(int step);
    // Opens again the web tab closed last in this window, at the page it showed; the last
    // MaxClosedTabs are kept.
    static constexpr int MaxClosedTabs = 10;
    void ReopenClosedTab();
    int ClosedTabs() const { return int(FClosed.size()); }
    // Browser events of tab n (its progress, load start and load end).
    void WebBrowserProgressChange(int n, int progress, int progressMax);
    void WebBrowserDownloadBegin(int n);
    void WebBrowserDownloadComplete(int n);
    void WebBrowserDocumentComplete(int n);

    // Removes the closed tabs; runs on tmrDelTabSheet shortly after a close.
    void tmrDelTabSheetTimer();

    // Tabs opened so far (the number of the last one), and tabs open now.
    int NbWebBrowser() const { return FNbWebBrowser; }
    int NbWebBrowserOpened() const { return FNbWebBrowserOpened; }

signals:
    // The count of open tabs changed.
    void OpenedCountChanged(int opened);
    // The web module could not be loaded; text says why.
    void Failed(const QString& text);
    // A line for the window's status line (sign-in news of a tab).
    void Status(const QString& text);

private:
    IWebTabs* WebTabs();   // created with the first tab that needs it; null if the module fails
    void ForLoaded(void (IWebTabs::*action)(int), int n);   // the action on tab n, once loaded
    QString HealthLine(const tyWebTool& tool) const;
    // Every tab of the system of tab n takes its zoom, and the settings keep it.
    void ZoomChanged(int n, double factor);   // the last health check of the tool's system
    int OpenIndexOf(int toolId) const;   // the page of the open (not closing) tab of the tool, or -1
    int NumberOfPage(const QWidget* page) const;   // the number of the tab shown on page, or 0
    void UpdateShortcuts();   // the keys of a web tab work only while one is in front
    void UpdateMainButton();  // shows the Main button while the Main tab is scrolled out of the bar
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabWidget* FPageControl;
    QWidget* FMainPage;
    QTimer* tmrDelTabSheet;
    std::unique_ptr<IWebTabs> FWebTabs;
    bool FStatusBarVisible = false;
    bool FShowSource = false;
    bool FProductionBandsShown = true;
    QString FDownloadPath;
    QString FModuleFolder;
    QString FUserPath;
    int FNoAnswerLimitMs = DefaultNoAnswerLimitMs;
    const TSystemHealth* FHealth = nullptr;
    TKeyring* FKeyring = nullptr;
    TSettings FSettings{QString()};   // none while its file name is empty
    tyLockPictures FLockPictures;
    int FNbWebBrowser = 0;
    int FNbWebBrowserOpened = 0;
    QList<int> FTabsToDelete;   // closed tabs awaiting removal, oldest first
    struct tyTab {
        tyWebTool Tool;
        tyWebTabParts Parts;
    };
    QHash<int, tyTab> FTabs;   // each tab that exists, by tab number
    void SaveSession();   // the open tabs, as the profile's last session
    bool FReopenTabs = false;
    bool FKeepSignIns = false;
    std::function<QString(const tyWebTool&)> FBrowserData;
    QString FProfile;            // the name of the profile shown
    QStringList FProfilesShown;  // the profiles shown in this window so far
    QList<tyWebTool> FClosed;   // the tabs closed, the last one last, at the page they showed
    QList<QShortcut*> FWebTabKeys;   // the window's keys that act on the web tab in front
    QWidget* bbtMainTab = nullptr;   // stands for the Main tab at the left of the bar
    bool FMainButtonCheck = false;   // a check of the Main button is queued
    QPointer<QObject> FTabBar;       // the page control's tab bar, watched for paints and clicks
};
