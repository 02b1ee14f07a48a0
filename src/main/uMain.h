// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: a frame of pages (PageControl), a bottom bar and a configuration menu. It
// owns the folders, the settings and the current profile, and the components that do the work:
//   TSystemSelector  the system buttons and the selection          (main/TSystemSelector)
//   TToolBoxes       the tool boxes of the selected system          (main/TToolBoxes)
//   TWebToolTabs     the web tool tabs                              (main/TWebToolTabs)
//   TJnlpLauncher    Java Web Start launches                        (launch/JnlpLauncher)
//   THintsPage       the Hints page                                 (links/THintsPage)
//   TWebLinksPage    the Web page with the user's links             (links/TWebLinksPage)
//   TSharedProfiles  the team's shared profiles, listed off-thread  (model/SharedProfiles)
// The frame wires their signals: a selection shows that system's tools, a tool click is resolved
// against the profile and goes to the web tabs or the launcher.
#pragma once

#include "launch/QuickOpen.h"
#include "model/Folders.h"
#include "model/ProfileStore.h"
#include "model/Settings.h"
#include "model/uTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TJnlpLauncher;
class TQuickOpen;
struct tyPaletteEntry;
class THintsPage;
class TSharedProfiles;
class TSystemHealth;
class TSystemSelector;
class TToolBoxes;
class TWebLinksPage;
class TWebToolTabs;
struct tyJnlpLaunch;
struct tyOpenRequest;
struct tyOpenTarget;
struct tyPublishResult;
struct tyToolClick;
struct tyToolResolution;

class TfrmMain : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    // Runs FormCreate. exeDir stands for the executable's folder (tests pass a temporary one).
    explicit TfrmMain(QWidget* parent = nullptr, const QString& exeDir = QString());
    // With the folders decided already (the program decides them before the window exists).
    explicit TfrmMain(const tyFolders& folders, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Reads the profile of that name and shows its systems: the own profile when there is one,
    // else the shared one of the last listing of the shared folder.
    void ReadProfil(const QString& pProfilName);
    // Shows the systems of the profile as the current one (a profile of no list entry).
    void ShowProfil(const tyProfil& profil);
    // Lists the own profiles and the shared ones of the last listing in cbxProfil, selecting
    // none. Without any, the Main page offers to create one.
    void FillProfilList();
    // Own profiles and the shared ones of the last listing, as cbxProfil lists them.
    QList<tyProfileEntry> ProfileEntries() const;
    // Shows the profile of an entry as if the user had picked it in cbxProfil: selects its entry,
    // keeps it as the last profile and shows its systems. A shared one is taken from the last
    // listing of the shared folder, so that this never waits on that folder.
    void PickProfile(const tyProfileEntry& entry);
    // The list entry of the profile shown; an empty name when it came from none.
    const tyProfileEntry& ProfilEntry() const { return FProfilEntry; }
    // A line in the bottom bar for what is under way or has just happened.
    void ShowStatus(const QString& text);
    void ShowTabSheet(QWidget* page);

    // A request from outside (the command line, a link, a second start) to open a tool. Check
    // finds what it names, against the profile shown when it is that one, and tells why it
    // cannot be carried out (the profile cannot change while web tabs are open); it changes
    // nothing. Open then picks the profile, selects the system and opens the tool as a click
    // on its label would; a Java Web Start tool asked for by a link asks for confirmation first.
    // OpenTool does both and returns Check's reason.
    QString CheckOpenTool(const tyOpenRequest& request, tyOpenTarget* target) const;
    void OpenTool(const tyOpenTarget& target, bool fromLink);
    QString OpenTool(const tyOpenRequest& request);
    // Runs then once the shared profile folder has been listed (at once when it has been, or
    // when it does not answer), so that a request naming a shared profile finds it.
    void WhenSharedListed(const std::function<void()>& then);
    // Brings the window in front of the others, restored when it was minimised.
    void BringToFront();
    // Opens the quick-open palette (Ctrl+K) over every tool of every profile, read afresh.
    void ShowQuickOpen();
    void HideTabSheet(QWidget* page, bool activateMain);

    // ---- read-only access for the components' neighbours and for tests ----
    const tyProfil& Profil() const { return FProfil; }
    const tyFolders& Folders() const { return FFolders; }
    const TSettings& Settings() const { return FSettings; }
    TSystemSelector* Systems() const { return FSystems; }
    TToolBoxes* ToolBoxes() const { return FToolBoxes; }
    TWebToolTabs* WebToolTabs() const { return FWebToolTabs; }
    TJnlpLauncher* JnlpLauncher() const { return FJnlpLauncher; }
    TSystemHealth* Health() const { return FHealth; }
    THintsPage* Hints() const { return FHints; }
    TWebLinksPage* WebLinks() const { return FWebLinks; }
    TSharedProfiles* SharedProfiles() const { return FShared; }
    const TProfileStore& Store() const { return FStore; }
    QTabWidget* PageControl() const { return FPageControl; }
    QWidget* tshMain() const { return FtshMain; }
    QComboBox* cbxProfil() const { return FcbxProfil; }
    QPushButton* bbtManageProfiles() const { return FbbtManageProfiles; }
    // The configuration menu, built on first use.
    QMenu* pmInformations();
    TQuickOpen* QuickOpen() const { return FQuickOpen; }   // none before its first use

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
    void CreateFirstProfilePanel();
    void bbtCreateProfileClick();
    void tshMainResize();
    void UpdateProfileControls();   // cbxProfil and bbtManageProfiles: only while no web tab is open
    void ToolClicked(const tyToolClick& click);
    // What a click does; a tool asked for by a link confirms a Java Web Start start first.
    void LaunchTool(const tyToolClick& click, bool fromLink);
    // The shown profile's name as the profile list spells it.
    QString ProfileListName() const;
    // A tool label's context menu: "Copy link", "Create desktop shortcut", then by the tool's
    // kind "Fetch the descriptor again" for a Java Web Start tool or "Open on every system" for
    // a web tool.
    void ToolMenuRequested(const tyToolClick& click, const QPoint& globalPos);
    // Opens the web tool of the click on every main system that has it, side by side.
    void OpenOnEverySystem(const tyToolClick& click);
    // Starts a Java Web Start tool, once the user agreed when it is a production one.
    void LaunchJavaWebStart(const tyToolResolution& r, bool forceFetch);
    // Asks before a tool of the production system starts, unless the safeguard is off or the
    // user said not to ask again for this profile; true to go ahead.
    bool ConfirmProductionLaunch(const tyToolResolution& r);
    void mnuProductionSafeguardClick(bool on);
    void mnuAskAgainForProductionClick();
    // The reset entry is there to use only when this profile's production launches go unasked.
    void UpdateProductionEntries();
    // The window title names the system of the tool tab in front.
    void UpdateWindowTitle();
    void JavawsFailed(const tyJnlpLaunch& launch, const QString& text);
    void QuickOpenChosen(const tyPaletteEntry& entry);
    void mnuCheckDescriptorsClick(bool on);
    // Shows a flag on its menu entry and keeps it in the settings.
    void SaveDisplayFlag(QAction* entry, bool on, bool (TSettings::*store)(bool, QString*) const);
    void cbxProfilChange();
    // The entry of a line of cbxProfil (an empty name for -1), and the line of an entry.
    tyProfileEntry EntryAt(int index) const;
    int IndexOf(const tyProfileEntry& entry) const;
    void AddEntry(const tyProfileEntry& entry);
    // The profile of an entry; for a shared one also the bytes it was read from.
    tyProfil ReadEntry(const tyProfileEntry& entry, QByteArray* sharedData = nullptr) const;
    // What a name means: the own profile when it has a file, else the shared one of the last
    // listing; and the names of ProfileEntries.
    tyProfileEntry EntryNamed(const QString& name) const;
    QStringList ProfileNames() const;
    void ShowEntry(tyProfileEntry entry);   // a copy: callers pass FProfilEntry
    // A new listing of the shared folder: its entries in cbxProfil, its failure in the status
    // line (once), the last profile when it is a shared one, the shown shared profile reloaded.
    void SharedProfilesListed();
    void SharedProfilesNotAnswering();
    void CheckShownSharedProfile();
    void UpdatePublishEntry();
    void mnuPublishProfileClick();
    void PublishFinished(const tyPublishResult& result);
    void bbtManageProfilesClick();
    void bbtInformationsClick();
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
    TProfileStore FStore{QString(), QString()};
    tyProfil FProfil;
    tyProfileEntry FProfilEntry;      // the entry FProfil was read for
    QByteArray FProfilData;           // a shared FProfil: the bytes it was read from
    QByteArray FProfilChangeShown;    // a shared FProfil: the changed bytes the status line named
    bool FProfilGoneShown = false;    // a shared FProfil: its removal was named
    QString FPendingLast;             // "LastProfil", when it may name a shared profile not listed yet
    bool FSharedProblemShown = false; // the shared folder's failure is in the status line
    struct {
        QString Name;
        QByteArray Data;
        QDateTime Modified;
    } FPublishing;                    // the own profile being published
    bool FShown = false;

    TSystemSelector* FSystems = nullptr;
    TToolBoxes* FToolBoxes = nullptr;
    TWebToolTabs* FWebToolTabs = nullptr;
    TJnlpLauncher* FJnlpLauncher = nullptr;
    TSystemHealth* FHealth = nullptr;
    THintsPage* FHints = nullptr;
    TWebLinksPage* FWebLinks = nullptr;
    TQuickOpen* FQuickOpen = nullptr;
    TPaletteCache FPaletteCache;
    TSharedProfiles* FShared = nullptr;

    QTabWidget* FPageControl = nullptr;
    QWidget* FtshMain = nullptr;
    QWidget* FpnlMain = nullptr;
    QWidget* FpnlNoProfile = nullptr;
    QLabel* FlblStatus = nullptr;
    QComboBox* FcbxProfil = nullptr;
    QPushButton* FbbtManageProfiles = nullptr;
    QPushButton* FbbtInformations = nullptr;
    QPushButton* FBitBtn3 = nullptr;
    QMenu* FpmInformations = nullptr;
    QList<QAction*> FMenuEntries;   // what pmInformations() shows, in order
    QAction* FmnuShowStatusbar = nullptr;
    QAction* FmnuShowSourceCode = nullptr;
    QAction* FmnuShowFormFields = nullptr;
    QAction* FmnuCheckSystems = nullptr;
    QAction* FmnuCheckDescriptors = nullptr;
    QAction* FmnuProductionSafeguard = nullptr;
    QAction* FmnuAskAgainForProduction = nullptr;
    QAction* FmnuPublishProfile = nullptr;
};

// The one application-wide event filter: swallows Ctrl+N before any window sees it.
class TCtrlNFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
