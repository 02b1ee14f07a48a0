// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the web tool tabs that needs the web engine (the browser, page source, forms,
// print preview and zone icons) lives in the web module, libtorvalk_web.so, so that the program
// starts without mapping the engine. The host (TWebToolTabs) loads the module with its first web
// tab; the module registers its factory, with the interface version it was built for, as it is
// loaded. Tests and benchmarks link the web code in, which registers the factory before main().
//
// The module sees only what the context below hands it, never a window class of the host.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QTabWidget;
class TKeyring;
struct tyWebTool;

// Raised whenever IWebTabs or tyWebTabsContext change: a module built for another version is
// refused instead of being loaded.
inline constexpr int WebTabsInterfaceVersion = 13;

// What the module may use of its host.
struct tyWebTabsContext {
    QTabWidget* PageControl = nullptr;        // the tabs are pages of this control
    std::function<bool()> StatusBarVisible;   // a status bar under each new tab
    std::function<bool()> ShowSource;         // a page-source button in each new tab's header
    std::function<bool()> ProductionBands;    // a production tab shows its band
    std::function<QString()> DownloadPath;    // empty: the user's download folder
    QPixmap LockPicture, UnLockPicture;       // the status bar's padlock
    // The host's share of tab n: its header buttons and menu, and its browser's events.
    std::function<void(int n)> Close;
    std::function<void(int n, const QPoint& globalPos)> PopupMenu;
    std::function<void(int n, int progress, int progressMax)> ProgressChange;
    std::function<void(int n)> DownloadBegin;
    // How long a load of tab n may go without any answer before the tab says so (ms).
    std::function<int()> NoAnswerLimitMs;
    // A line on the last health check of tab n's system; empty when there is none.
    std::function<QString(int n)> HealthText;
    // The user zoomed tab n (by key or menu) to factor.
    std::function<void(int n, double factor)> ZoomChanged;
    // The browser data folder of the tool's landscape profile (cookies, cache, site storage):
    // the tabs of one folder share one browser session, which no other folder's tabs see. Empty
    // (or not set): a session in memory only.
    std::function<QString(const tyWebTool& tool)> BrowserData;
    // Whether cookies, session cookies too, are kept on disk and survive a restart.
    std::function<bool()> KeepSignIns;
    // The per-user folder, with a trailing separator: the certificates trusted and imported per
    // landscape profile are kept below it.
    std::function<QString()> UserPath;
    // The logons saved in the desktop's keyring; null: none are looked up or saved.
    TKeyring* Keyring = nullptr;
    // A line for the window's status line.
    std::function<void(const QString& text)> StatusMessage;
};

// The widgets of one tab, kept by the module and its host alike. The sheet owns the others; a
// part that the tab was built without (no status bar, no production band) stays null, and every
// part reads null once the sheet is gone.
struct tyWebTabParts {
    QPointer<QWidget> Sheet;             // the page of PageControl
    QPointer<QWidget> Browser;           // the browser (a QWebEngineView)
    QPointer<QProgressBar> Progress;     // the thin bar under the header
    QPointer<QWidget> ProductionBand;    // only in a tab of the production system
    QPointer<QWidget> StatusBar;         // only when StatusBarVisible() was on at the start
    QPointer<QLabel> StatusTitle, Lock, UnLock, Zone;   // the status bar's parts
    QPointer<QWidget> FindBar;           // the find bar over the page, hidden until asked for
    QPointer<QWidget> NoAnswer;          // in place of the page when its server does not answer
    QPointer<QLabel> StatusProgress;     // the status bar's percentage, while loading
    QPointer<QLabel> StatusZoom;         // the status bar's zoom, while it is not 100 %
};

// What the keyboard and the tab's menu ask of a tab's browser.
enum class tyWebAction {
    Back,
    Forward,
    Reload,
    ReloadBypassingCache,
    Stop,
    Find,          // shows the find bar and puts the cursor in its field
    ZoomIn,
    ZoomOut,
    ZoomReset,
    CopyAddress,   // the page's address to the clipboard
};

class IWebTabs {
public:
    IWebTabs() = default;
    IWebTabs(const IWebTabs&) = delete;
    IWebTabs& operator=(const IWebTabs&) = delete;
    virtual ~IWebTabs() = default;

    // Builds tab n for the tool in PageControl and gives its parts; the host brings it to the
    // front once it has recorded them. A
    // tool of the production system gets a band across the top of its tab, above the page, shown
    // while ProductionBands() is on.
    virtual tyWebTabParts Open(const tyWebTool& tool, int n) = 0;
    // What TWebToolTabs' members of the same meaning do for tab n.
    virtual void Print(int n) = 0;
    virtual void ShowSource(int n) = 0;
    virtual void ShowForms(int n) = 0;
    virtual void DownloadComplete(int n) = 0;
    virtual void DocumentComplete(int n) = 0;
    // Does what the keyboard or the menu asked in tab n; nothing for a tab that is gone.
    virtual void Act(int n, tyWebAction action) = 0;
    // The zoom factor of tab n's page (1 for a tab that is gone).
    virtual double ZoomFactor(int n) const = 0;
    // Zooms tab n's page to factor, whatever page it shows later; ZoomChanged is not called.
    virtual void SetZoomFactor(int n, double factor) = 0;
    // The address of the page tab n shows or is loading; empty for a tab that is gone.
    virtual QUrl CurrentUrl(int n) const = 0;
    // Signs the landscape whose browser data lie in folder out of all its systems: its cookies,
    // cache and the credentials the browser keeps are dropped (close its tabs first: its browser
    // session ends with them). Its folder is removed when no session of it is alive.
    virtual void SignOut(const QString& folder) = 0;
    // KeepSignIns() changed: sessions made from now on follow it, and so do the live ones.
    virtual void KeepSignInsChanged() = 0;
    // Asks for a client certificate (a PKCS#12 file) and imports it into the landscape profile,
    // whose tabs offer it from then on.
    virtual void ImportClientCertificate(QWidget* parent, const QString& profileName) = 0;
};

// Every part of tab n is named by its role followed by n (for the user's tools, such as
// accessibility and style sheets); its buttons and browser carry n, its sheet the tool ID, in
// this property.
inline constexpr const char* TagProperty = "tag";
// The production band of tab n: a widget of the tab itself, not of the page, so that nothing
// the page does covers it. The host shows and hides it when the bands are switched.
inline constexpr const char* ProductionBandRole = "pnlToolProduction";
// A tab's browser carries in this property whether its last load ended with its document
// rather than an error page.
inline constexpr const char* LoadedProperty = "loaded";

using WebTabsFactory = std::unique_ptr<IWebTabs> (*)(const tyWebTabsContext& context);
// Called by the web code as it is loaded, with the version it was built for. A factory of
// another version is not taken.
void RegisterWebTabsFactory(int interfaceVersion, WebTabsFactory factory);
// The factory registered, loading the module first (from the folder given, or beside the
// executable) when none is; null, with the reason in *error, when the module cannot be
// loaded, is of another interface version, or registers nothing.
WebTabsFactory LoadWebModule(const QString& folder, QString* error);
