// SPDX-License-Identifier: GPL-3.0-or-later
// Main window: start-up, fixed pages, bottom bar, profile selection, configuration menu.
#include "main/uMain.h"

#include "about/uAbout.h"
#include "gui/EventHooks.h"
#include "gui/Fonts.h"
#include "gui/StatusLine.h"
#include "gui/Pictures.h"
#include "gui/uDialogs.h"
#include "gui/uShell.h"
#include "launch/JnlpLauncher.h"
#include "launch/OpenRequest.h"
#include "launch/QuickOpen.h"
#include "launch/SystemHealth.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TFirstProfilePanel.h"
#include "main/TProfileBox.h"
#include "main/TSystemSelector.h"
#include "main/TQuickOpenPalette.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/TToolLauncher.h"
#include "model/ProfileFile.h"
#include "model/ProfileSession.h"
#include "model/SharedProfiles.h"
#include "gui/Keyring.h"
#include "platform/ProgramFile.h"
#include "profiles/uManageProfiles.h"
#include "profiles/uWizard.h"
#include "setup/uNWDSsetup.h"
#include "setup/uSearchJavaws.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// The pictures live in a static library; without this the linker would drop them.
// (Outside any namespace: the macro declares the resource's init function.)
static void InitMainResources()
{
    Q_INIT_RESOURCE(main);
}

// With no exeDir the program's own folder is taken. FormCreate then derives the data folders from
// FExeDir, so these must not be set by hand here.
TfrmMain::TfrmMain(QWidget* parent, const QString& exeDir)
    : QMainWindow(parent), FExeDir(exeDir.isEmpty() ? ProgramFolder() : exeDir)
{
    InitMainResources();
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

// For a caller that brings its own folders: FExeDir is left unset, so FormCreate skips
// InitFolderPaths and works with the folders passed in.
TfrmMain::TfrmMain(const tyFolders& folders, QWidget* parent) : QMainWindow(parent), FFolders(folders)
{
    InitMainResources();
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

// Builds the window in dependency order: folders, settings, session, pages, bottom bar, menu,
// health checks, launcher. Each step uses objects of the earlier ones by pointer, so moving one up
// can hand a null or unset pointer to the next. No profile is shown yet; that waits for FormShow.
void TfrmMain::FormCreate()
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setFont(MakeFont("Tahoma", 11));

    // The folders come first: the pages and the profile list read them.
    if (!FExeDir.isEmpty())
        FFolders = InitFolderPaths(FExeDir);
    FSettings = TSettings(SettingsFileName(FFolders.UserPath));
    // Read once for the whole of FormCreate: the profile store, the launcher's safeguard and two
    // menu ticks use this copy. FormShow reads the settings again for the rest.
    const TSettings::tyCommon settings = FSettings.Common();
    const TProfileStore store(FFolders.UserPath, FFolders.CommonPath, settings.SharedProfiles);
    FSession = new TProfileSession(store, FSettings, this);
    FSession->setObjectName(QStringLiteral("ProfileSession"));
    // The shared profiles come in when their folder has been read, and again when it changes.
    auto* shared = new TSharedProfiles(FSession);
    FSession->SetShared(shared);
    connect(FSession, &TProfileSession::EntriesChanged, this, &TfrmMain::EntriesChanged);
    connect(FSession, &TProfileSession::ProfileShown, this, &TfrmMain::ProfileShown);
    connect(FSession, &TProfileSession::Status, this, &TfrmMain::ShowStatus);
    connect(FSession, &TProfileSession::Failed, this, [this](const QString& text) { Dlg::Error(this, text); });
    // The session cannot ask the user itself, so it sends the question and the window answers.
    // Choose gives the index of the button pressed: 0 is "Replace it"; on anything else nothing is
    // called.
    connect(FSession, &TProfileSession::ReplaceNewerAsked, this, [this](const QString& name, const QString& question) {
        const QStringList buttons{QStringLiteral("Replace it"), QStringLiteral("Cancel")};
        if (Dlg::Choose(this, Dlg::Kind::Warning, question, buttons) == 0)
            FSession->ReplaceNewer(name);
    });

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The pages come before the bottom bar, because CreateBottomBar hands its padlock pictures to
    // FWebToolTabs, which is made here. The stretch of 1 gives the pages all spare height, while
    // the bar keeps its fixed 35 pixels.
    CreatePages();
    layout->addWidget(FPageControl, 1);
    CreateBottomBar();
    layout->addWidget(FpnlMain);
    setCentralWidget(central);
    CreateMenu();

    FHealth = new TSystemHealth(this);
    // The key joins a result to its system: the same key fetches the address that was checked, and
    // the selector gets both together with the time limit.
    connect(FHealth, &TSystemHealth::ResultChanged, this, [this](int key, const tyHealth& health) {
        FSystems->SetHealth(key, health, FHealth->Url(key), FHealth->TimeLimit());
    });
    FWebToolTabs->SetHealth(FHealth);

    // The launcher takes its partners as plain pointers, so it is made only when the session,
    // selector, pages, web tabs and health object all exist. Handlers set up earlier in CreateMenu
    // reach it through FLauncher when they run, not when they are connected.
    FLauncher = new TToolLauncher({this, FSession, FSystems, FPageControl, FtshMain, FWebToolTabs, FHealth}, FFolders,
                                  FSettings, settings.ProductionSafeguard, this);
    FLauncher->setObjectName(QStringLiteral("ToolLauncher"));
    FWebToolTabs->SetBrowserData([this](const tyWebTool& tool) { return FLauncher->BrowserData(tool); });
    connect(FToolBoxes, &TToolBoxes::ToolClicked, FLauncher,
            [this](const tyToolClick& click) { FLauncher->Open(FLauncher->LabelTarget(click), tyOpenFrom::Label); });
    connect(FToolBoxes, &TToolBoxes::ToolMenuRequested, FLauncher, &TToolLauncher::PopupToolMenu);
    connect(FLauncher, &TToolLauncher::Status, this, &TfrmMain::ShowStatus);
    connect(FLauncher, &TToolLauncher::Busy, FToolBoxes, &TToolBoxes::SetBusy);
    // The menu tick follows the launcher's own state instead of the click, so it is right however
    // the safeguard was changed. setChecked does not emit triggered, so this does not call
    // SetSafeguard again. The title is redone because its PRODUCTION mark depends on the safeguard
    // while the page stays the same.
    connect(FLauncher, &TToolLauncher::SafeguardChanged, this, [this] {
        FmnuProductionSafeguard->setChecked(FLauncher->Safeguard());
        UpdateProductionEntries();
        UpdateWindowTitle();
    });
    FLauncher->Jnlp()->SetCheckDescriptors(settings.CheckDescriptors);
    FmnuCheckDescriptors->setChecked(settings.CheckDescriptors);
    FmnuProductionSafeguard->setChecked(settings.ProductionSafeguard);
    UpdateProductionEntries();

    // Alt+1 to Alt+6 pick the main systems shown, from the left.
    for (int k = 1; k <= MaxSystem; ++k) {
        // Qt's digit keys have consecutive codes, so Key_0 + 3 is Key_3. This holds for k up to 9.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + k)), this);
        // k is captured by value, since the loop variable is gone when the key is pressed. The
        // Main page comes forward first, so that the system picked can be seen even when the keys
        // are used from a web tab.
        connect(shortcut, &QShortcut::activated, this, [this, k] {
            FPageControl->setCurrentWidget(FtshMain);
            FSystems->SelectShown(k);
        });
    }

    auto* quickOpen = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(quickOpen, &QShortcut::activated, this, &TfrmMain::ShowQuickOpen);

    // Ctrl+N would open a second browser window from an embedded page: it is dropped for the
    // whole program, before any window sees it.
    qApp->installEventFilter(new TCtrlNFilter(this));

    // The minimum width follows from the bar: at 848 the Quit button starts at 848 - 8 - 75 = 765,
    // just where CreateBottomBar puts it. A new button or a wider one in the bar means working
    // this out again.
    resize(848, 590);
    // 864 pixels for the whole window with its frame, that is the client width of 848: below
    // it the bottom bar's buttons would run under the Quit button.
    setMinimumWidth(848);
    // Centres on the part of the screen left free by panels. On a free area of 1920 x 1080 the
    // centres are (959, 539) and (423, 294), which puts the window at (536, 245). Without a screen
    // the position is left to the system.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    InitFolders();
    HideTabSheet(FHints, true);
    HideTabSheet(FWebLinks, true);
    // The profiles are listed only now that the signals are connected and the pages exist, because
    // EntriesChanged works on FpnlNoProfile. The shared folder comes second, so that the own
    // profiles need not wait for it.
    FSession->ListOwn();
    shared->SetFolder(store.SharedPath(), store.SharedPathIsOptional());
}

// The start files: the link lists, and the Java Web Start list (searched for now when missing).
void TfrmMain::InitFolders()
{
    FWebLinks->InitLinkFiles();
    if (!QFileInfo::exists(FFolders.jws_list_file))
        SearchJavaws(this, FFolders.jws_list_file, FSettings.FileName());
}

void TfrmMain::CreatePages()
{
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    FtshMain = new QWidget(FPageControl);
    FtshMain->setObjectName(QStringLiteral("tshMain"));
    // The page paints its own background, so that its labels and pictures are made readable on
    // the colour they are drawn on, whatever the style draws around its pages.
    FtshMain->setBackgroundRole(QPalette::Base);
    FtshMain->setAutoFillBackground(true);
    FPageControl->addTab(FtshMain, QStringLiteral("Main"));
    FHints = new THintsPage(FPageControl, FFolders.Hints_file);
    FPageControl->addTab(FHints, QStringLiteral("Hints"));
    FWebLinks = new TWebLinksPage(FPageControl, FFolders.Web_common_file, FFolders.Web_user_file);
    FPageControl->addTab(FWebLinks, QStringLiteral("Web"));
    auto* tshTool0 = new QWidget(FPageControl);
    tshTool0->setObjectName(QStringLiteral("tshTool0"));
    FPageControl->addTab(tshTool0, QStringLiteral("tshTool0"));
    FPageControl->setTabVisible(FPageControl->indexOf(tshTool0), false);
    FPageControl->setCurrentWidget(FtshMain);
    // Closing only hides the tab. The page object stays alive and keeps its place, so FHints and
    // FWebLinks remain valid for the whole life of the window.
    connect(FHints, &THintsPage::CloseRequested, this, [this] { HideTabSheet(FHints, true); });
    connect(FWebLinks, &TWebLinksPage::CloseRequested, this, [this] { HideTabSheet(FWebLinks, true); });

    FpnlNoProfile = new TFirstProfilePanel(FtshMain);
    connect(FpnlNoProfile, &TFirstProfilePanel::CreateRequested, this, &TfrmMain::bbtCreateProfileClick);
    FSystems = new TSystemSelector(FtshMain);
    FToolBoxes = new TToolBoxes(FtshMain, FFolders.CommonPath);
    // The profile is fetched from the session at the time of the signal, not captured, so a pick
    // always shows tools of the profile now current. ProfileShown blocks this very signal when it
    // wants the buttons without the tools.
    connect(FSystems, &TSystemSelector::SystemSelected, this, [this](int noSystem, int noSubSystem) {
        FToolBoxes->SelectSystemTools(FSession->Profile(), noSystem, noSubSystem);
    });
    // The window's layout resizes tshMain with the window: this one hook re-centres the page.
    new TResizeHook(FtshMain, [this] { tshMainResize(); });

    FWebToolTabs = new TWebToolTabs(FPageControl, FtshMain, this);
    FWebToolTabs->SetModuleFolder(FFolders.ModulePath);
    FWebToolTabs->SetUserPath(FFolders.UserPath);
    FWebToolTabs->SetSettings(FSettings);
    // Opening or closing web tabs is what locks and unlocks the choice of profile;
    // UpdateProfileControls reads the new count itself.
    connect(FWebToolTabs, &TWebToolTabs::OpenedCountChanged, this, &TfrmMain::UpdateProfileControls);
    connect(FWebToolTabs, &TWebToolTabs::Failed, this, [this](const QString& text) { Dlg::Error(this, text); });
    connect(FWebToolTabs, &TWebToolTabs::Status, this, &TfrmMain::ShowStatus);
    FKeyring = new TKeyring(FFolders.UserPath, this);
    FWebToolTabs->SetKeyring(FKeyring);
    connect(FKeyring, &TKeyring::Unavailable, this, &TfrmMain::ShowStatus);
    // Connected last, so that the page changes caused by adding the fixed tabs above do not reach
    // UpdateWindowTitle while the window is half built.
    connect(FPageControl, &QTabWidget::currentChanged, this, &TfrmMain::UpdateWindowTitle);
}

// Lays the bar out at fixed positions from the left; only the Quit button and the status line
// follow the window's width. FSession and FWebToolTabs must exist already.
void TfrmMain::CreateBottomBar()
{
    FpnlMain = new QWidget(this);
    FpnlMain->setObjectName(QStringLiteral("pnlMain"));
    FpnlMain->setFixedHeight(35);

    FProfileBox = TProfileBox::InFrame(FSession, FpnlMain, MakeFont("Verdana", 12, true), QRect(4, 4, 150, 22));

    auto button = [this](const char* name, const char* caption, int x, int w) {
        auto* b = new QPushButton(QLatin1String(caption), FpnlMain);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 4, w, 25);
        return b;
    };
    FbbtManageProfiles = button("bbtManageProfiles", "", 164, 25);
    FbbtManageProfiles->setIcon(QIcon(PngPicture(QStringLiteral(":/main/bbtManageProfiles.png"))));
    FbbtManageProfiles->setIconSize(QSize(20, 20));
    FbbtManageProfiles->setToolTip(QStringLiteral("Manage profiles"));
    QPushButton* bbtHints = button("bbtHints", "Hints", 195, 60);
    bbtHints->setProperty("tag", 1);
    QPushButton* bbtWeb = button("BitBtn2", "Web", 263, 60);
    bbtWeb->setProperty("tag", 2);
    QPushButton* bbtNWDS = button("bbtNWDS", "NWDS", 329, 75);
    FbbtInformations = button("bbtInformations", "Configuration", 410, 100);
    QPushButton* bbtQuickOpen = button("bbtQuickOpen", "", 518, 25);
    bbtQuickOpen->setIcon(MagnifierIcon(bbtQuickOpen->palette().color(QPalette::ButtonText)));
    bbtQuickOpen->setToolTip(QStringLiteral("Quick open (Ctrl+K)"));
    bbtQuickOpen->setAccessibleName(QStringLiteral("Quick open"));
    FbbtQuit = button("BitBtn3", "&Quit", 765, 75);
    // A line for what is under way or has just happened, between the buttons.
    FlblStatus = new TStatusLine(FpnlMain);
    FlblStatus->setObjectName(QStringLiteral("lblStatus"));
    FlblStatus->setGeometry(551, 1, 207, 33);   // room for two lines
    // Keeps Quit 8 pixels from the right edge and lets the status line fill the gap up to 8 pixels
    // before it. The button moves first because the line's width is taken from its new position:
    // at a width of 848, Quit is at 765 and the line gets 765 - 8 - 551 = 206. std::max keeps a
    // very narrow bar from giving a negative width.
    new TResizeHook(FpnlMain, [this] {
        FbbtQuit->move(FpnlMain->width() - 8 - FbbtQuit->width(), 4);
        FlblStatus->resize(std::max(0, FbbtQuit->x() - 8 - FlblStatus->x()), FlblStatus->height());
    });

    connect(FbbtManageProfiles, &QPushButton::clicked, this, &TfrmMain::bbtManageProfilesClick);
    connect(bbtHints, &QPushButton::clicked, this, &TfrmMain::bbtHintsClick);
    connect(bbtWeb, &QPushButton::clicked, this, &TfrmMain::bbtWebClick);
    connect(bbtNWDS, &QPushButton::clicked, this, [this] { RunNWDS(this, FSettings, true); });
    // The point (0, height) is the button's lower left corner, so the menu opens directly below
    // it. popup returns at once; the entries act through their own connections.
    connect(FbbtInformations, &QPushButton::clicked, this,
            [this] { pmInformations()->popup(FbbtInformations->mapToGlobal(QPoint(0, FbbtInformations->height()))); });
    connect(FbbtQuit, &QPushButton::clicked, this, &QWidget::close);
    connect(bbtQuickOpen, &QPushButton::clicked, this, &TfrmMain::ShowQuickOpen);

    // The padlock pictures of the web tabs' status bars, read when the first web tab is made.
    auto picture = [this](const char* name, int x) {
        auto* l = new QLabel(FpnlMain);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, 22, 16, 16);
        l->hide();
        return l;
    };
    QLabel* const lock = picture("imgLock", 0);
    QLabel* const unlock = picture("imgUnLock", 22);
    // The lock's empty pixmap stands for both pictures, as the two are always set together. A
    // picture added here must be loaded in the same branch.
    FWebToolTabs->SetLockPictures([lock, unlock] {
        if (lock->pixmap().isNull()) {
            lock->setPixmap(PngPicture(QStringLiteral(":/main/imgLock.png")));
            unlock->setPixmap(PngPicture(QStringLiteral(":/main/imgUnLock.png")));
        }
        return std::make_pair(lock->pixmap(), unlock->pixmap());
    });
}

// The entries exist from the start and keep their states; the menu that shows them is built
// when it is first popped up (pmInformations()).
void TfrmMain::CreateMenu()
{
    // The order of the calls is the order in the menu, as each entry is appended to FMenuEntries.
    // The captions are read as UTF-8 because some end in a "…" character; a Latin-1 conversion
    // would garble it.
    auto entry = [this](const char* name, const char* caption) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QLatin1String(name));
        FMenuEntries.append(a);
        return a;
    };
    auto separator = [this] {
        auto* a = new QAction(this);
        a->setSeparator(true);
        FMenuEntries.append(a);
    };
    FmnuShowStatusbar = entry("mnuShowStatusbar", "Show status bar button");
    FmnuShowStatusbar->setCheckable(true);
    FmnuShowSourceCode = entry("mnuShowSourceCode", "Show source code button");
    FmnuShowSourceCode->setCheckable(true);
    FmnuShowFormFields = entry("mnuShowFormFields", "Show Forms analysis button");
    FmnuShowFormFields->setVisible(false);
    FmnuCheckSystems = entry("mnuCheckSystems", "Check systems");
    FmnuCheckSystems->setCheckable(true);
    FmnuProductionSafeguard = entry("mnuProductionSafeguard", "Production safeguard");
    FmnuProductionSafeguard->setCheckable(true);
    FmnuAskAgainForProduction = entry("mnuAskAgainForProduction", "Ask again before production tools of this profile start");
    FmnuSignOut = entry("mnuSignOutProfile", "Sign out of all systems of this profile");
    FmnuKeepSignIns = entry("mnuKeepWebSignIns", "Keep web sign-ins when Torvalk closes");
    FmnuKeepSignIns->setCheckable(true);
    FmnuImportCertificate = entry("mnuImportClientCertificate", "Import a client certificate (PKCS#12)…");
    FmnuForgetPasswords = entry("mnuForgetPasswords", "Forget saved passwords of this profile");
    separator();
    QAction* openCommon = entry("mnuOpenDirectoryCommon", "Open common directory");
    QAction* openUser = entry("mnuOpenDirectoryUser", "Open user directory");
    FmnuPublishProfile = entry("mnuPublishProfile", "Publish profile to the shared folder…");
    // Stays off until ProfileShown asks the session whether the profile on screen can be
    // published.
    FmnuPublishProfile->setEnabled(false);
    QAction* updateJavaws = entry("mnuUpdateJavaWebStartlist", "Update Java Web Start list");
    FmnuCheckDescriptors = entry("mnuCheckDescriptors", "Check descriptors on every launch");
    FmnuCheckDescriptors->setCheckable(true);
    FmnuReopenTabs = entry("mnuReopenTabs", "Reopen the web tabs of the profile's last session");
    FmnuReopenTabs->setCheckable(true);
    QAction* nwds = entry("mnuNWDSConfiguration", "NWDS Configuration");
    separator();
    QAction* about = entry("mnuAbout", "About ...");

    // The handlers listen to triggered, which comes from the user's choice and not from
    // setChecked. That is why FormCreate, FormShow and SaveDisplayFlag can set ticks freely
    // without running a handler or saving a setting.
    connect(FmnuShowStatusbar, &QAction::triggered, this, &TfrmMain::mnuShowStatusbarClick);
    connect(FmnuShowSourceCode, &QAction::triggered, this, &TfrmMain::mnuShowSourceCodeClick);
    connect(FmnuCheckSystems, &QAction::triggered, this, &TfrmMain::mnuCheckSystemsClick);
    connect(FmnuProductionSafeguard, &QAction::triggered, this, [this](bool on) { FLauncher->SetSafeguard(on); });
    connect(FmnuAskAgainForProduction, &QAction::triggered, this, [this] { FLauncher->AskAgainForProduction(); });
    connect(FmnuSignOut, &QAction::triggered, this, [this] { FLauncher->SignOut(); });   // the launcher is made after the menu
    // The choice takes effect at once and is then stored, so it holds for this run even if the
    // settings file cannot be written.
    connect(FmnuKeepSignIns, &QAction::triggered, this, [this](bool on) {
        FWebToolTabs->SetKeepSignIns(on);
        SaveDisplayFlag(FmnuKeepSignIns, on, &TSettings::SetKeepWebSignIns);
    });
    connect(FmnuImportCertificate, &QAction::triggered, this, [this] {
        FWebToolTabs->ImportClientCertificate(this, FSession->Profile().ProfilName);
    });
    // The result arrives through a callback with the number removed and whether it worked; the
    // text made from both goes to the status line.
    connect(FmnuForgetPasswords, &QAction::triggered, this, [this] {
        FKeyring->ForgetProfile(FSession->Profile().ProfilName,
                                [this](int removed, bool ok) { ShowStatus(TKeyring::ForgetText(removed, ok)); });
    });
    connect(openCommon, &QAction::triggered, this, [this] { ShellOpen(this, FFolders.CommonPath); });
    connect(openUser, &QAction::triggered, this, [this] { ShellOpen(this, FFolders.UserPath); });
    connect(FmnuPublishProfile, &QAction::triggered, FSession, &TProfileSession::Publish);
    connect(updateJavaws, &QAction::triggered, this, &TfrmMain::mnuUpdateJavaWebStartlistClick);
    connect(FmnuCheckDescriptors, &QAction::triggered, this, [this](bool on) {
        FLauncher->Jnlp()->SetCheckDescriptors(on);
        SaveDisplayFlag(FmnuCheckDescriptors, on, &TSettings::SetCheckDescriptors);
    });
    connect(FmnuReopenTabs, &QAction::triggered, this, [this](bool on) {
        FWebToolTabs->SetReopenTabs(on);
        SaveDisplayFlag(FmnuReopenTabs, on, &TSettings::SetReopenTabs);
    });
    connect(nwds, &QAction::triggered, this, [this] { RunNWDS(this, FSettings, false); });
    connect(about, &QAction::triggered, this, [this] { ShowAbout(this, QString()); });
}

// Builds the menu on the first call and returns the same one afterwards. The menu does not own the
// actions, which belong to the window, so ticks and enabled states set before the first popup show
// up in it. An entry appended to FMenuEntries after that call would not appear.
QMenu* TfrmMain::pmInformations()
{
    if (!FpmInformations) {
        FpmInformations = new QMenu(this);
        FpmInformations->setObjectName(QStringLiteral("pmInformations"));
        FpmInformations->addActions(FMenuEntries);
        // Whether the launcher can ask again for production may change without any signal to the
        // window, so the entries are brought up to date each time the menu opens.
        connect(FpmInformations, &QMenu::aboutToShow, this, &TfrmMain::UpdateProductionEntries);
    }
    return FpmInformations;
}

// Runs once, from the first showEvent. The settings must be in place before the session starts:
// Start shows the last profile, and ProfileShown then reads the "Check systems" tick and passes
// the profile to the web tabs, which need their reopen and sign-in settings by then.
void TfrmMain::FormShow()
{
    const TSettings::tyCommon settings = FSettings.Common();
    FWebToolTabs->SetStatusBarVisible(settings.StatusBarVisible);
    FmnuShowStatusbar->setChecked(settings.StatusBarVisible);
    FWebToolTabs->SetShowSource(settings.ShowSource);
    FmnuShowSourceCode->setChecked(settings.ShowSource);
    FmnuShowFormFields->setVisible(false);
    FmnuCheckSystems->setChecked(settings.CheckSystems);
    FWebToolTabs->SetReopenTabs(settings.ReopenTabs);
    FWebToolTabs->SetKeepSignIns(settings.KeepWebSignIns);
    FmnuKeepSignIns->setChecked(settings.KeepWebSignIns);
    FmnuReopenTabs->setChecked(settings.ReopenTabs);
    FSession->Start(settings.LastProfil);   // its systems are watched as it is shown
    UpdateHealthActive();
}

// Redraws everything that depends on the profile. withTools tells whether the tools of the
// selected system appear at once or only after the user picks one. The buttons are built before
// WatchSystems, which clears the health marks on them.
void TfrmMain::ProfileShown(bool withTools)
{
    if (withTools) {
        // Without a system to show, nothing of the previous profile's tools may stay on screen.
        if (!FSystems->BuildSystemButtons(FSession->Profile()))
            FToolBoxes->HideToolBoxes();
    } else {
        // The first system is selected, but its tools are shown only when a system is picked:
        // the tool boxes need not hear of it (and are built on that pick).
        {
            // The inner braces matter: they end the blocking right after the buttons are built, so
            // that the user's next pick reaches the tool boxes again.
            const QSignalBlocker quiet(FSystems);
            FSystems->BuildSystemButtons(FSession->Profile());
        }
        FToolBoxes->HideToolBoxes();
    }
    WatchSystems();
    UpdateProductionEntries();
    FmnuPublishProfile->setEnabled(FSession->CanPublish());
    FWebToolTabs->ProfileShown(FSession->Profile());
}

// The panel for creating a first profile depends on the whole list being empty, so it disappears
// as soon as any profile is listed.
void TfrmMain::EntriesChanged()
{
    FpnlNoProfile->ShowForNoProfile(FSession->Entries().isEmpty());
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FShown is set before FormShow because WatchSystems and UpdateHealthActive do nothing useful
    // without it. FShowing is true only during this call and tells WatchSystems to put off the
    // first checks. Later show events only switch the checks back on.
    if (!FShown) {
        FShown = true;
        FShowing = true;
        FormShow();
        FShowing = false;
    }
    UpdateHealthActive();
}

void TfrmMain::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    UpdateHealthActive();
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A minimised window still counts as visible in Qt and need not get a hide event, so the state
    // change has to be watched as well.
    if (event->type() == QEvent::WindowStateChange)
        UpdateHealthActive();
    // Network file systems do not always report changes: the shared folder is read again
    // whenever the user comes back to the window.
    if (event->type() == QEvent::ActivationChange && FShown && isActiveWindow() && FSession->Shared())
        FSession->Shared()->Refresh();
}

// The repeated checks run only while someone can see the results: after the first show, with the
// entry ticked, and with the window neither hidden nor minimised. It must be called after a change
// to any of these four.
void TfrmMain::UpdateHealthActive()
{
    FHealth->SetActive(FShown && FmnuCheckSystems->isChecked() && isVisible() && !isMinimized());
}

// The targets are set even when checking is switched off, so that the old profile's systems are
// dropped in every case. Only then is it decided whether to check now, later or not at all.
void TfrmMain::WatchSystems()
{
    // The old profile's checks end here, and its results with them.
    FHealth->SetTargets(HealthTargets(FSession->Profile()));
    FSystems->ClearHealth();
    if (!FShown || !FmnuCheckSystems->isChecked())
        return;
    // The first checks wait until the window is up: they load the network code.
    if (FShowing)
        QTimer::singleShot(FirstCheckDelayMs, FHealth, &TSystemHealth::CheckAll);
    else
        FHealth->CheckAll();
}

// Qt has already flipped the tick when this runs, so the state is read, not inverted. If saving
// fails the choice still holds for this run. WatchSystems clears the marks in both cases, and when
// switched on it checks at once instead of waiting for the next round.
void TfrmMain::mnuCheckSystemsClick()
{
    const bool on = FmnuCheckSystems->isChecked();
    QString error;
    if (!FSettings.SetCheckSystems(on, &error))
        Dlg::Error(this, error);
    WatchSystems();
    UpdateHealthActive();
}

// The tab is made visible before it is made current, so that the page does not come forward
// without a tab. The page must be one of FPageControl's.
void TfrmMain::ShowTabSheet(QWidget* page)
{
    const int i = FPageControl->indexOf(page);
    FPageControl->setTabVisible(i, true);
    FPageControl->setCurrentIndex(i);
}

// With activateMain the user lands on Main. Otherwise, if the page hidden is the current one, Qt
// chooses which tab comes next.
void TfrmMain::HideTabSheet(QWidget* page, bool activateMain)
{
    if (activateMain)
        FPageControl->setCurrentWidget(FtshMain);
    FPageControl->setTabVisible(FPageControl->indexOf(page), false);
}

// Cancelling the dialog, or a name of blanks only, ends here with nothing written. A failed save
// is reported and leaves the list and the profile shown as they were.
void TfrmMain::bbtCreateProfileClick()
{
    tyProfil fresh;
    if (!EditProfile(this, fresh, FFolders.jws_list_file, FSession->Store()) || fresh.ProfilName.trimmed().isEmpty())
        return;
    QString error;
    if (!FSession->Store().Save(fresh, &error)) {
        Dlg::Error(this, error);
        return;
    }
    FSession->ListOwn();
    // The new profile is picked, as if chosen in the list.
    const tyProfileEntry entry{QFileInfo(fresh.ProfilFile).completeBaseName(), tyProfileKind::Own};
    if (FSession->Entries().contains(entry))
        FSession->Pick(entry);
}

void TfrmMain::ShowStatus(const QString& text)
{
    FlblStatus->SetMessage(text);
}

// Changes only horizontal positions; the selector keeps its height on the page and the panel stays
// at 150. A 300 pixel wide panel on a page of 848 goes to x = 274. Something wider than the page
// gets a negative x and is cut equally on both sides.
void TfrmMain::tshMainResize()
{
    const int w = FtshMain->width();
    FSystems->move((w - FSystems->width()) / 2, FSystems->y());
    FToolBoxes->CenterOn(w);
    FpnlNoProfile->move((w - FpnlNoProfile->width()) / 2, 150);
}

// While a web tab is open the profile cannot be changed, since the tabs belong to the profile
// shown. The session is told as well as the controls, because profiles are also picked in code.
void TfrmMain::UpdateProfileControls()
{
    const bool noTab = FWebToolTabs->NbWebBrowserOpened() == 0;
    FSession->SetTabsOpen(!noTab);
    FProfileBox->setEnabled(noTab);
    FbbtManageProfiles->setEnabled(noTab);
}

void TfrmMain::ShowQuickOpen()
{
    // The palette is made on first use and kept. Its entries and the recent tools are passed anew
    // at each popup, so they match the profile then shown.
    if (!FQuickOpen) {
        FQuickOpen = new TQuickOpenPalette(centralWidget(), FFolders.CommonPath);
        connect(FQuickOpen, &TQuickOpenPalette::Chosen, this, [this](const tyPaletteEntry& entry) {
            tyOpenTarget target;
            // The entry is resolved while the palette is still open: on an error the message
            // appears in it and the user can choose again. Only a resolved target closes the
            // palette and is opened.
            const QString error = FLauncher->ResolvePaletteEntry(entry, &target);
            if (!error.isEmpty()) {
                FQuickOpen->ShowMessage(error);
                return;
            }
            FQuickOpen->Close();
            FLauncher->OpenPaletteEntry(entry, target);
        });
    }
    FQuickOpen->Popup(FLauncher->PaletteEntries(), FSettings.RecentTools());
}

// A minimised window needs showNormal, since show alone would leave it minimised. raise puts it
// above other windows and activateWindow asks for the keyboard, which the window system may
// refuse.
void TfrmMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Can be called before the launcher exists; the entry for asking again is then simply off.
void TfrmMain::UpdateProductionEntries()
{
    FmnuAskAgainForProduction->setEnabled(FLauncher && FLauncher->CanAskAgainForProduction());
    // What acts on the profile shown waits for one.
    const bool shown = !FSession->ShownName().isEmpty();
    FmnuSignOut->setEnabled(shown);
    FmnuImportCertificate->setEnabled(shown);
    FmnuForgetPasswords->setEnabled(shown);
}

// Fixed pages have no tool, so they show the program's name. A production tool named "Admin" gives
// "PRODUCTION — Admin" with the safeguard on and "Admin" with it off. The launcher is asked only
// when a tool page is current, which cannot be before it is made.
void TfrmMain::UpdateWindowTitle()
{
    const tyWebTool* tool = FWebToolTabs ? FWebToolTabs->ToolOfPage(FPageControl->currentWidget()) : nullptr;
    if (!tool)
        setWindowTitle(QGuiApplication::applicationDisplayName());
    else if (tool->Production && FLauncher->Safeguard())
        setWindowTitle(QStringLiteral("PRODUCTION \u2014 ") + tool->Tool.Name);
    else
        setWindowTitle(tool->Tool.Name);
}

// The dialog works on the profile files themselves, so the list is read again when it returns,
// whatever was done in it.
void TfrmMain::bbtManageProfilesClick()
{
    ShowManageProfiles(this, FSession->Store(), FFolders.jws_list_file, FSession->Shared());
    FSession->ListOwn();
}

// The hints are loaded only when the tab is hidden, so reopening it reads them again while a
// visible page is left as it is. If loading fails the tab stays hidden.
void TfrmMain::bbtHintsClick()
{
    if (FPageControl->isTabVisible(FPageControl->indexOf(FHints)))
        FPageControl->setCurrentWidget(FHints);
    else if (FHints->LoadHints())
        ShowTabSheet(FHints);
    else
        Dlg::Error(this, QStringLiteral("Hints file \"Hints.rtf\" not found."));
}

void TfrmMain::bbtWebClick()
{
    if (!FPageControl->isTabVisible(FPageControl->indexOf(FWebLinks))) {
        // Filled before the tab is shown, and again each time it comes back after being closed.
        FWebLinks->FillWebList();
        ShowTabSheet(FWebLinks);
    }
}

// The new state is the opposite of what the web tabs use now, not the tick's. SaveDisplayFlag then
// sets the tick to match, so the two cannot drift apart.
void TfrmMain::mnuShowStatusbarClick()
{
    const bool on = !FWebToolTabs->StatusBarVisible();
    FWebToolTabs->SetStatusBarVisible(on);
    SaveDisplayFlag(FmnuShowStatusbar, on, &TSettings::SetStatusBarVisible);
}

void TfrmMain::mnuShowSourceCodeClick()
{
    const bool on = !FWebToolTabs->ShowSource();
    FWebToolTabs->SetShowSource(on);
    SaveDisplayFlag(FmnuShowSourceCode, on, &TSettings::SetShowSource);
}

// Shared by the display entries: store is the TSettings setter to call, such as
// &TSettings::SetShowSource. The tick is set before saving, and a failed save is reported without
// undoing it, so the choice lasts for this run but may not be there at the next start.
void TfrmMain::SaveDisplayFlag(QAction* entry, bool on, bool (TSettings::*store)(bool, QString*) const)
{
    entry->setChecked(on);
    QString error;
    if (!(FSettings.*store)(on, &error))
        Dlg::Error(this, error);
}

// The same search as at start-up, but run on request even when the list exists, hence the question
// first.
void TfrmMain::mnuUpdateJavaWebStartlistClick()
{
    if (Dlg::Confirm(this, QStringLiteral("Search again all instances of \"javaws.exe\" on your computer ?")))
        SearchJavaws(this, FFolders.jws_list_file, FSettings.FileName());
}
