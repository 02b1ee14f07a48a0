// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: a frame of pages (PageControl), a bottom bar and a configuration menu. It
// owns the folders and the settings, and the components that do the work:
//   TProfileSession  the profiles listed and the one shown         (model/ProfileSession)
//   TProfileBox      the profile list of the bottom bar            (main/ProfileBox)
//   TToolLauncher    every way of opening a tool, one route        (main/ToolLauncher)
//   TSystemSelector  the system buttons and the selection          (main/TSystemSelector)
//   TToolBoxes       the tool boxes of the selected system          (main/TToolBoxes)
//   TWebToolTabs     the web tool tabs                              (main/TWebToolTabs)
//   TSystemHealth    whether the systems answer                     (launch/SystemHealth)
//   THintsPage       the Hints page                                 (links/THintsPage)
//   TWebLinksPage    the Web page with the user's links             (links/TWebLinksPage)
// The frame wires their signals: a profile shown gets its system buttons, a selection shows
// that system's tools, a tool click goes to the launcher.
#pragma once

#include "model/Folders.h"
#include "model/Settings.h"

#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TProfileBox;
class TFirstProfilePanel;
class TKeyring;
class TStatusLine;
class TProfileSession;
class TQuickOpenPalette;
class THintsPage;
class TSystemHealth;
class TSystemSelector;
class TToolBoxes;
class TToolLauncher;
class TWebLinksPage;
class TWebToolTabs;

class TfrmMain : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    // Runs FormCreate. exeDir stands for the executable's folder (tests pass a temporary one).
    explicit TfrmMain(QWidget* parent = nullptr, const QString& exeDir = QString());
    // With the folders decided already (the program decides them before the window exists).
    explicit TfrmMain(const tyFolders& folders, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // A line in the bottom bar for what is under way or has just happened.
    void ShowStatus(const QString& text);
    // Brings the window in front of the others, restored when it was minimised.
    void BringToFront();
    // Opens the quick-open palette (Ctrl+K) over every tool of every profile, read afresh.
    void ShowQuickOpen();
    // The configuration menu, built on first use.
    QMenu* pmInformations();
    // Shows a page of the page control in front; hides one, with the Main page in front.
    void ShowTabSheet(QWidget* page);
    void HideTabSheet(QWidget* page, bool activateMain);

    // ---- read-only access for main(), the probes and tests; the other components are found
    // with findChild ----
    const tyFolders& Folders() const { return FFolders; }
    TProfileSession* Session() const { return FSession; }
    TToolLauncher* Launcher() const { return FLauncher; }
    QTabWidget* PageControl() const { return FPageControl; }
    TWebToolTabs* WebToolTabs() const { return FWebToolTabs; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void InitFolders();
    void CreatePages();
    void CreateBottomBar();
    void CreateMenu();
    void bbtCreateProfileClick();
    void tshMainResize();
    // The profile shown changed: its system buttons, its health checks, the menu entries.
    void ProfileShown(bool withTools);
    void EntriesChanged();
    void UpdateProfileControls();   // cbxProfil and bbtManageProfiles: only while no web tab is open
    // The reset entry is there to use only when this profile's production launches go unasked.
    void UpdateProductionEntries();
    // The window title names the system of the tool tab in front.
    void UpdateWindowTitle();
    // Shows a flag on its menu entry and keeps it in the settings.
    void SaveDisplayFlag(QAction* entry, bool on, bool (TSettings::*store)(bool, QString*) const);
    void bbtManageProfilesClick();
    void bbtHintsClick();
    void bbtWebClick();
    void mnuShowStatusbarClick();
    void mnuShowSourceCodeClick();
    void mnuUpdateJavaWebStartlistClick();
    void mnuCheckSystemsClick();
    // The systems of the current profile to check, checked at once when checks are on.
    void WatchSystems();
    // Checks repeat only while they are on and the window can be seen.
    void UpdateHealthActive();

    QString FExeDir;           // empty when the folders were given
    tyFolders FFolders;
    TSettings FSettings{QString()};
    bool FShown = false;
    bool FShowing = false;   // within the first show
    static constexpr int FirstCheckDelayMs = 200;

    TProfileSession* FSession = nullptr;
    TProfileBox* FProfileBox = nullptr;
    TToolLauncher* FLauncher = nullptr;
    TSystemSelector* FSystems = nullptr;
    TToolBoxes* FToolBoxes = nullptr;
    TWebToolTabs* FWebToolTabs = nullptr;
    TSystemHealth* FHealth = nullptr;
    THintsPage* FHints = nullptr;
    TWebLinksPage* FWebLinks = nullptr;
    TQuickOpenPalette* FQuickOpen = nullptr;

    QTabWidget* FPageControl = nullptr;
    QWidget* FtshMain = nullptr;
    QWidget* FpnlMain = nullptr;
    TFirstProfilePanel* FpnlNoProfile = nullptr;
    TStatusLine* FlblStatus = nullptr;
    TKeyring* FKeyring = nullptr;   // the saved logons
    QPushButton* FbbtManageProfiles = nullptr;
    QPushButton* FbbtInformations = nullptr;
    QPushButton* FbbtQuit = nullptr;
    QMenu* FpmInformations = nullptr;
    QList<QAction*> FMenuEntries;   // what pmInformations() shows, in order
    QAction* FmnuShowStatusbar = nullptr;
    QAction* FmnuShowSourceCode = nullptr;
    QAction* FmnuShowFormFields = nullptr;
    QAction* FmnuCheckSystems = nullptr;
    QAction* FmnuCheckDescriptors = nullptr;
    QAction* FmnuReopenTabs = nullptr;
    QAction* FmnuSignOut = nullptr;
    QAction* FmnuKeepSignIns = nullptr;
    QAction* FmnuImportCertificate = nullptr;
    QAction* FmnuForgetPasswords = nullptr;
    QAction* FmnuProductionSafeguard = nullptr;
    QAction* FmnuAskAgainForProduction = nullptr;
    QAction* FmnuPublishProfile = nullptr;
};
