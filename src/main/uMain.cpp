// SPDX-License-Identifier: GPL-3.0-or-later
// Main window: start-up, fixed pages, bottom bar, profile selection, configuration menu.
#include "main/uMain.h"

#include "about/uAbout.h"
#include "gui/Fonts.h"
#include "gui/Pictures.h"
#include "gui/uDialogs.h"
#include "gui/uShell.h"
#include "launch/JnlpLauncher.h"
#include "launch/OpenRequest.h"
#include "launch/QuickOpen.h"
#include "launch/SystemHealth.h"
#include "launch/ToolCatalog.h"
#include "launch/ToolTable.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TQuickOpen.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "model/DateTimeText.h"
#include "model/DesktopShortcut.h"
#include "model/SharedProfiles.h"
#include "profiles/uManageProfiles.h"
#include "profiles/uWizard.h"
#include "setup/uNWDSsetup.h"
#include "setup/uSearchJavaws.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// What a line of cbxProfil holds besides its text.
constexpr int EntryNameRole = Qt::UserRole;
constexpr int EntryKindRole = Qt::UserRole + 1;

// Runs a function whenever the watched widget changes size: keeps children placed by hand
// (the right-anchored Quit button, the centred boxes of the Main page) where they belong.
class TResizeHook : public QObject {
public:
    TResizeHook(QWidget* watched, std::function<void()> onResize)
        : QObject(watched), FOnResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            FOnResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnResize;
};

// A magnifying glass in the colour of the button's text.
QIcon MagnifierIcon(const QColor& color)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal u = size / 16.0;
        painter.setPen(QPen(color, 1.6 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(QRectF(2 * u, 2 * u, 8 * u, 8 * u));
        painter.drawLine(QPointF(9.2 * u, 9.2 * u), QPointF(14 * u, 14 * u));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

// The pictures live in a static library; without this the linker would drop them.
// (Outside any namespace: the macro declares the resource's init function.)
static void InitMainResources()
{
    Q_INIT_RESOURCE(main);
}

TfrmMain::TfrmMain(QWidget* parent, const QString& exeDir)
    : QMainWindow(parent), FExeDir(exeDir.isEmpty() ? QCoreApplication::applicationDirPath() : exeDir)
{
    InitMainResources();
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::TfrmMain(const tyFolders& folders, QWidget* parent) : QMainWindow(parent), FFolders(folders)
{
    InitMainResources();
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate()
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setFont(MakeFont("Tahoma", 11));

    // The folders come first: the pages and the profile list read them.
    if (!FExeDir.isEmpty())
        FFolders = InitFolderPaths(FExeDir);
    FSettings = TSettings(SettingsFileName(FFolders.UserPath));
    const TSettings::tyCommon settings = FSettings.Common();
    FStore = TProfileStore(FFolders.UserPath, FFolders.CommonPath, settings.SharedProfiles);
    // The shared profiles come in when their folder has been read, and again when it changes.
    FShared = new TSharedProfiles(this);
    connect(FShared, &TSharedProfiles::Listed, this, &TfrmMain::SharedProfilesListed);
    connect(FShared, &TSharedProfiles::NotAnswering, this, &TfrmMain::SharedProfilesNotAnswering);
    connect(FShared, &TSharedProfiles::Published, this, &TfrmMain::PublishFinished);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreatePages();
    layout->addWidget(FPageControl, 1);
    CreateBottomBar();
    layout->addWidget(FpnlMain);
    setCentralWidget(central);
    CreateMenu();

    FHealth = new TSystemHealth(this);
    connect(FHealth, &TSystemHealth::ResultChanged, this, [this](int key, const tyHealth& health) {
        FSystems->SetHealth(key, health, FHealth->Url(key), FHealth->TimeLimit());
    });

    FJnlpLauncher = new TJnlpLauncher(this);
    connect(FJnlpLauncher, &TJnlpLauncher::Failed, this, [this](const QString& text) { Dlg::Error(this, text); });
    // A descriptor fetch can take a while: the tool boxes show it, and the status line names it.
    connect(FJnlpLauncher, &TJnlpLauncher::FetchStarted, this, [this](const QString& what) {
        FToolBoxes->SetBusy(true);
        ShowStatus(QStringLiteral("Fetching the descriptor of %1…").arg(what));
    });
    connect(FJnlpLauncher, &TJnlpLauncher::FetchFinished, this, [this](const QString&, bool) {
        if (FJnlpLauncher->FetchesUnderWay() > 0)
            return;
        FToolBoxes->SetBusy(false);
        ShowStatus(QString());
    });
    connect(FJnlpLauncher, &TJnlpLauncher::AlreadyFetching, this, [this](const QString& what) {
        ShowStatus(QStringLiteral("%1 starts as soon as its descriptor has arrived.").arg(what));
    });
    connect(FJnlpLauncher, &TJnlpLauncher::Status, this, &TfrmMain::ShowStatus);
    connect(FJnlpLauncher, &TJnlpLauncher::JavawsFailed, this, &TfrmMain::JavawsFailed);
    FJnlpLauncher->SetCheckDescriptors(settings.CheckDescriptors);
    FmnuCheckDescriptors->setChecked(settings.CheckDescriptors);
    FWebToolTabs->SetSafeguard(settings.ProductionSafeguard);
    FmnuProductionSafeguard->setChecked(settings.ProductionSafeguard);
    UpdateProductionEntries();

    // Alt+1 to Alt+6 pick the main systems shown, from the left.
    for (int k = 1; k <= MaxSystem; ++k) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + k)), this);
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

    resize(848, 590);
    // 864 pixels for the whole window with its frame, that is the client width of 848: below
    // it the bottom bar's buttons would run under the Quit button.
    setMinimumWidth(848);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    InitFolders();
    HideTabSheet(FHints, true);
    HideTabSheet(FWebLinks, true);
    FillProfilList();
    FShared->SetFolder(FStore.SharedPath(), FStore.SharedPathIsOptional());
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
    connect(FHints, &THintsPage::CloseRequested, this, [this] { HideTabSheet(FHints, true); });
    connect(FWebLinks, &TWebLinksPage::CloseRequested, this, [this] { HideTabSheet(FWebLinks, true); });

    CreateFirstProfilePanel();
    FSystems = new TSystemSelector(FtshMain);
    FToolBoxes = new TToolBoxes(FtshMain, FFolders.CommonPath);
    connect(FSystems, &TSystemSelector::SystemSelected, this,
            [this](int noSystem, int noSubSystem) { FToolBoxes->SelectSystemTools(FProfil, noSystem, noSubSystem); });
    connect(FToolBoxes, &TToolBoxes::ToolClicked, this, &TfrmMain::ToolClicked);
    connect(FToolBoxes, &TToolBoxes::ToolMenuRequested, this, &TfrmMain::ToolMenuRequested);
    // The window's layout resizes tshMain with the window: this one hook re-centres the page.
    new TResizeHook(FtshMain, [this] { tshMainResize(); });

    FWebToolTabs = new TWebToolTabs(FPageControl, FtshMain, this);
    FWebToolTabs->SetModuleFolder(FFolders.ModulePath);
    connect(FWebToolTabs, &TWebToolTabs::OpenedCountChanged, this, &TfrmMain::UpdateProfileControls);
    connect(FWebToolTabs, &TWebToolTabs::Failed, this, [this](const QString& text) { Dlg::Error(this, text); });
    connect(FPageControl, &QTabWidget::currentChanged, this, &TfrmMain::UpdateWindowTitle);
}

void TfrmMain::CreateBottomBar()
{
    FpnlMain = new QWidget(this);
    FpnlMain->setObjectName(QStringLiteral("pnlMain"));
    FpnlMain->setFixedHeight(35);

    FcbxProfil = new QComboBox(FpnlMain);
    FcbxProfil->setObjectName(QStringLiteral("cbxProfil"));
    FcbxProfil->setEditable(false);
    FcbxProfil->setFont(MakeFont("Verdana", 12, true));
    FcbxProfil->setGeometry(4, 4, 150, 22);
    // Only a pick by the user counts, as filling the list must not load a profile.
    connect(FcbxProfil, &QComboBox::activated, this, [this] { cbxProfilChange(); });
    connect(FcbxProfil, &QComboBox::currentIndexChanged, this,
            [this](int index) { FcbxProfil->setToolTip(FcbxProfil->itemData(index, Qt::ToolTipRole).toString()); });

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
    FBitBtn3 = button("BitBtn3", "&Quit", 765, 75);
    // A line for what is under way or has just happened, between the buttons.
    FlblStatus = new QLabel(FpnlMain);
    FlblStatus->setObjectName(QStringLiteral("lblStatus"));
    FlblStatus->setTextFormat(Qt::PlainText);
    FlblStatus->setGeometry(551, 4, 207, 25);
    new TResizeHook(FpnlMain, [this] {
        FBitBtn3->move(FpnlMain->width() - 8 - FBitBtn3->width(), 4);
        FlblStatus->resize(std::max(0, FBitBtn3->x() - 8 - FlblStatus->x()), FlblStatus->height());
    });

    connect(FbbtManageProfiles, &QPushButton::clicked, this, &TfrmMain::bbtManageProfilesClick);
    connect(bbtHints, &QPushButton::clicked, this, &TfrmMain::bbtHintsClick);
    connect(bbtWeb, &QPushButton::clicked, this, &TfrmMain::bbtWebClick);
    connect(bbtNWDS, &QPushButton::clicked, this, [this] { RunNWDS(this, FSettings, true); });
    connect(FbbtInformations, &QPushButton::clicked, this, &TfrmMain::bbtInformationsClick);
    connect(FBitBtn3, &QPushButton::clicked, this, &QWidget::close);
    connect(bbtQuickOpen, &QPushButton::clicked, this, &TfrmMain::ShowQuickOpen);

    // The padlock pictures of the web tabs' status bars.
    auto picture = [this](const char* name, const char* file, int x) {
        auto* l = new QLabel(FpnlMain);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, 22, 16, 16);
        l->setPixmap(PngPicture(QLatin1String(file)));
        l->hide();
        return l->pixmap();
    };
    const QPixmap lock = picture("imgLock", ":/main/imgLock.png", 0);
    const QPixmap unlock = picture("imgUnLock", ":/main/imgUnLock.png", 22);
    FWebToolTabs->SetLockPictures(lock, unlock);
}

// The entries exist from the start and keep their states; the menu that shows them is built
// when it is first popped up (pmInformations()).
void TfrmMain::CreateMenu()
{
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
    separator();
    QAction* openCommon = entry("mnuOpenDirectoryCommon", "Open common directory");
    QAction* openUser = entry("mnuOpenDirectoryUser", "Open user directory");
    FmnuPublishProfile = entry("mnuPublishProfile", "Publish profile to the shared folder…");
    FmnuPublishProfile->setEnabled(false);
    QAction* updateJavaws = entry("mnuUpdateJavaWebStartlist", "Update Java Web Start list");
    FmnuCheckDescriptors = entry("mnuCheckDescriptors", "Check descriptors on every launch");
    FmnuCheckDescriptors->setCheckable(true);
    QAction* nwds = entry("mnuNWDSConfiguration", "NWDS Configuration");
    separator();
    QAction* about = entry("mnuAbout", "About ...");

    connect(FmnuShowStatusbar, &QAction::triggered, this, &TfrmMain::mnuShowStatusbarClick);
    connect(FmnuShowSourceCode, &QAction::triggered, this, &TfrmMain::mnuShowSourceCodeClick);
    connect(FmnuCheckSystems, &QAction::triggered, this, &TfrmMain::mnuCheckSystemsClick);
    connect(FmnuProductionSafeguard, &QAction::triggered, this, &TfrmMain::mnuProductionSafeguardClick);
    connect(FmnuAskAgainForProduction, &QAction::triggered, this, &TfrmMain::mnuAskAgainForProductionClick);
    connect(openCommon, &QAction::triggered, this, [this] { ShellOpen(this, FFolders.CommonPath); });
    connect(openUser, &QAction::triggered, this, [this] { ShellOpen(this, FFolders.UserPath); });
    connect(FmnuPublishProfile, &QAction::triggered, this, &TfrmMain::mnuPublishProfileClick);
    connect(updateJavaws, &QAction::triggered, this, &TfrmMain::mnuUpdateJavaWebStartlistClick);
    connect(FmnuCheckDescriptors, &QAction::triggered, this, &TfrmMain::mnuCheckDescriptorsClick);
    connect(nwds, &QAction::triggered, this, [this] { RunNWDS(this, FSettings, false); });
    connect(about, &QAction::triggered, this, [this] { ShowAbout(this, QString()); });
}

QMenu* TfrmMain::pmInformations()
{
    if (!FpmInformations) {
        FpmInformations = new QMenu(this);
        FpmInformations->setObjectName(QStringLiteral("pmInformations"));
        FpmInformations->addActions(FMenuEntries);
        connect(FpmInformations, &QMenu::aboutToShow, this, &TfrmMain::UpdateProductionEntries);
    }
    return FpmInformations;
}

void TfrmMain::FormShow()
{
    const TSettings::tyCommon settings = FSettings.Common();
    const QString& name = settings.LastProfil;
    FProfilEntry = tyProfileEntry();
    FProfilData.clear();
    if (!name.isEmpty()) {
        int found = -1;
        for (int i = 0; i < FcbxProfil->count() && found < 0; ++i)
            if (EntryAt(i).Name.compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        FcbxProfil->setCurrentIndex(found);
        // File names differ in letter case here: read the file under the spelling it has.
        if (found >= 0) {
            FProfilEntry = EntryAt(found);
            FProfil = ReadEntry(FProfilEntry, &FProfilData);
        } else {
            FProfil = FStore.Read(name);
            // It may be a shared profile whose folder has not been read yet.
            if (!FShared->HasListing())
                FPendingLast = name;
        }
    } else {
        FProfil = tyProfil();
    }
    UpdatePublishEntry();
    {
        // The first system is selected, but its tools are shown only when a system is picked:
        // the tool boxes need not hear of it (and are built on that pick).
        const QSignalBlocker quiet(FSystems);
        FSystems->BuildSystemButtons(FProfil);
    }
    FToolBoxes->HideToolBoxes();
    FWebToolTabs->SetStatutVisible(settings.StatutVisible);
    FmnuShowStatusbar->setChecked(settings.StatutVisible);
    FWebToolTabs->SetShowSource(settings.ShowSource);
    FmnuShowSourceCode->setChecked(settings.ShowSource);
    FmnuShowFormFields->setVisible(false);
    FmnuCheckSystems->setChecked(settings.CheckSystems);
    WatchSystems();
    UpdateHealthActive();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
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
    if (event->type() == QEvent::WindowStateChange)
        UpdateHealthActive();
    // Network file systems do not always report changes: the shared folder is read again
    // whenever the user comes back to the window.
    if (event->type() == QEvent::ActivationChange && FShown && isActiveWindow())
        FShared->Refresh();
}

void TfrmMain::UpdateHealthActive()
{
    FHealth->SetActive(FShown && FmnuCheckSystems->isChecked() && isVisible() && !isMinimized());
}

void TfrmMain::WatchSystems()
{
    QList<tyHealthTarget> targets;
    for (int m = 1; m <= MaxSystem; ++m) {
        const tyMainSytem& sys = FProfil.Systems[size_t(m - 1)];
        if (sys.SID.isEmpty())
            continue;
        targets.append({TSystemSelector::HealthKey(m, 0), HealthUrl(sys.HostName, sys.SystemNr)});
        const int children = std::clamp(int(sys.NbChild), 0, MaxShownChild);
        for (int c = 1; c <= children; ++c) {
            const tyChildSystem& child = sys.Child[size_t(c - 1)];
            if (!child.SID.isEmpty())
                targets.append({TSystemSelector::HealthKey(m, c), HealthUrl(child.HostName, child.SystemNr)});
        }
    }
    // The old profile's checks end here, and its results with them.
    FHealth->SetTargets(targets);
    FSystems->ClearHealth();
    if (FShown && FmnuCheckSystems->isChecked())
        FHealth->CheckAll();
}

void TfrmMain::mnuCheckSystemsClick()
{
    const bool on = FmnuCheckSystems->isChecked();
    QString error;
    if (!FSettings.SetCheckSystems(on, &error))
        Dlg::Error(this, error);
    WatchSystems();
    UpdateHealthActive();
}

void TfrmMain::ShowTabSheet(QWidget* page)
{
    const int i = FPageControl->indexOf(page);
    FPageControl->setTabVisible(i, true);
    FPageControl->setCurrentIndex(i);
}

void TfrmMain::HideTabSheet(QWidget* page, bool activateMain)
{
    if (activateMain)
        FPageControl->setCurrentWidget(FtshMain);
    FPageControl->setTabVisible(FPageControl->indexOf(page), false);
}

void TfrmMain::ReadProfil(const QString& pProfilName) { ShowEntry(EntryNamed(pProfilName)); }

tyProfileEntry TfrmMain::EntryNamed(const QString& name) const
{
    tyProfileEntry entry{name, tyProfileKind::Own};
    if (!name.isEmpty() && !QFileInfo(FStore.OwnFile(SafeFileComponent(name))).isFile() && FShared->Listing().Find(name))
        entry.Kind = tyProfileKind::Shared;
    return entry;
}

QStringList TfrmMain::ProfileNames() const
{
    QStringList names;
    for (const tyProfileEntry& e : ProfileEntries())
        names.append(e.Name);
    return names;
}

void TfrmMain::ShowProfil(const tyProfil& profil)
{
    FProfil = profil;
    FProfilEntry = tyProfileEntry();
    FProfilData.clear();
    FProfilChangeShown.clear();
    FProfilGoneShown = false;
    // Without a system to show, nothing of the previous profile's tools may stay on screen.
    if (!FSystems->BuildSystemButtons(FProfil))
        FToolBoxes->HideToolBoxes();
    WatchSystems();
    UpdateProductionEntries();
    UpdatePublishEntry();
}

void TfrmMain::ShowEntry(tyProfileEntry entry)
{
    QByteArray data;
    const tyProfil profil = ReadEntry(entry, &data);
    ShowProfil(profil);
    FProfilEntry = entry;
    FProfilData = data;
    UpdatePublishEntry();
}

tyProfil TfrmMain::ReadEntry(const tyProfileEntry& entry, QByteArray* sharedData) const
{
    if (!entry.IsShared())
        return FStore.Read(entry.Name);
    const tySharedProfile* shared = FShared->Listing().Find(entry.Name);
    if (!shared)
        return tyProfil();
    if (sharedData)
        *sharedData = shared->Data;
    return shared->Profil;
}

QList<tyProfileEntry> TfrmMain::ProfileEntries() const
{
    return MergeProfileEntries(FStore.List(), FShared->Listing().Names());
}

void TfrmMain::FillProfilList()
{
    FcbxProfil->clear();
    for (const tyProfileEntry& entry : ProfileEntries())
        AddEntry(entry);
    FcbxProfil->setCurrentIndex(-1);   // filling selects nothing; the caller decides
    FpnlNoProfile->setVisible(FcbxProfil->count() == 0);
}

void TfrmMain::AddEntry(const tyProfileEntry& entry)
{
    FcbxProfil->addItem(ProfileEntryText(entry));
    const int i = FcbxProfil->count() - 1;
    FcbxProfil->setItemData(i, entry.Name, EntryNameRole);
    FcbxProfil->setItemData(i, int(entry.Kind), EntryKindRole);
    // The box is too narrow for a long name with its mark: its tooltip tells the whole entry.
    QString tip = ProfileEntryText(entry);
    if (entry.IsShared())
        if (const tySharedProfile* shared = FShared->Listing().Find(entry.Name))
            tip += QStringLiteral(", read-only: %1").arg(QDir::toNativeSeparators(shared->File));
    FcbxProfil->setItemData(i, tip, Qt::ToolTipRole);
}

tyProfileEntry TfrmMain::EntryAt(int index) const
{
    if (index < 0 || index >= FcbxProfil->count())
        return {};
    return {FcbxProfil->itemData(index, EntryNameRole).toString(),
            tyProfileKind(FcbxProfil->itemData(index, EntryKindRole).toInt())};
}

int TfrmMain::IndexOf(const tyProfileEntry& entry) const
{
    for (int i = 0; i < FcbxProfil->count(); ++i)
        if (EntryAt(i) == entry)
            return i;
    return -1;
}

void TfrmMain::SharedProfilesListed()
{
    // The shared lines of cbxProfil follow the listing; the line picked stays picked.
    QStringList own, sharedShown;
    for (int i = 0; i < FcbxProfil->count(); ++i)
        (EntryAt(i).IsShared() ? sharedShown : own).append(EntryAt(i).Name);
    const tySharedListing& listing = FShared->Listing();
    const QList<tyProfileEntry> entries = MergeProfileEntries(own, listing.Names());
    QStringList sharedNow;
    for (const tyProfileEntry& e : entries)
        if (e.IsShared())
            sharedNow.append(e.Name);
    if (sharedNow != sharedShown) {
        const tyProfileEntry current = EntryAt(FcbxProfil->currentIndex());
        for (int i = FcbxProfil->count() - 1; i >= 0; --i)
            if (EntryAt(i).IsShared())
                FcbxProfil->removeItem(i);
        for (const QString& name : sharedNow)
            AddEntry({name, tyProfileKind::Shared});
        FcbxProfil->setCurrentIndex(IndexOf(current));
        FpnlNoProfile->setVisible(FcbxProfil->count() == 0);
    }

    // A folder that fails is named once, until it has been read again.
    if (listing.State == tySharedState::Unreachable) {
        if (!FSharedProblemShown)
            ShowStatus(listing.Error);
        FSharedProblemShown = true;
    } else {
        FSharedProblemShown = false;
    }

    // The last profile of the previous run, when it is a shared one: picked now, unless the
    // user has picked another meanwhile.
    if (!FPendingLast.isEmpty()) {
        const QString name = FPendingLast;
        FPendingLast.clear();
        if (FProfilEntry.Name.isEmpty() && FcbxProfil->currentIndex() < 0) {
            for (int i = 0; i < FcbxProfil->count(); ++i)
                if (EntryAt(i).IsShared() && EntryAt(i).Name.compare(name, Qt::CaseInsensitive) == 0) {
                    FcbxProfil->setCurrentIndex(i);
                    ShowEntry(EntryAt(i));
                    // As at start: no tool box until a system button is clicked.
                    FToolBoxes->HideToolBoxes();
                    break;
                }
        }
    }
    CheckShownSharedProfile();
}

void TfrmMain::SharedProfilesNotAnswering()
{
    if (FSharedProblemShown)
        return;
    FSharedProblemShown = true;
    ShowStatus(QStringLiteral("The shared profile folder does not answer; its profiles are added when it does: %1")
                   .arg(QDir::toNativeSeparators(FShared->Folder())));
}

void TfrmMain::CheckShownSharedProfile()
{
    const tySharedListing& listing = FShared->Listing();
    // A folder that cannot be read says nothing about the profile shown.
    if (!FProfilEntry.IsShared() || listing.State != tySharedState::Listed)
        return;
    const QString name = FProfilEntry.Name;
    const tySharedProfile* shared = listing.Find(name);
    if (!shared) {
        if (!FProfilGoneShown)
            ShowStatus(QStringLiteral("The shared profile %1 was removed from the shared folder; it stays shown until "
                                      "another profile is picked.")
                           .arg(name));
        FProfilGoneShown = true;
        return;
    }
    FProfilGoneShown = false;
    if (shared->Data == FProfilData)
        return;
    // While web tabs are open, the profile under them stays as it is.
    if (FWebToolTabs->NbWebBrowserOpened() == 0) {
        ShowEntry(FProfilEntry);
        ShowStatus(QStringLiteral("The shared profile %1 changed and was read again.").arg(name));
    } else if (shared->Data != FProfilChangeShown) {
        FProfilChangeShown = shared->Data;
        ShowStatus(QStringLiteral("The shared profile %1 changed; it is read again when it is next picked.").arg(name));
    }
}

void TfrmMain::UpdatePublishEntry()
{
    FmnuPublishProfile->setEnabled(!FProfilEntry.Name.isEmpty() && !FProfilEntry.IsShared());
}

void TfrmMain::mnuPublishProfileClick()
{
    if (FProfilEntry.Name.isEmpty() || FProfilEntry.IsShared())
        return;
    if (FShared->FolderIsOptional() && FShared->HasListing() && FShared->Listing().State == tySharedState::None) {
        Dlg::Error(this, QStringLiteral("There is no shared profile folder. Create the folder %1, or name one as "
                                        "\"SharedProfiles\" in the [Common] section of %2.")
                             .arg(QDir::toNativeSeparators(FShared->Folder()), QDir::toNativeSeparators(FSettings.FileName())));
        return;
    }
    const QString file = FStore.OwnFile(FProfilEntry.Name);
    QFile own(file);
    if (!own.open(QIODevice::ReadOnly)) {
        Dlg::Error(this, QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(file)));
        return;
    }
    FPublishing.Name = FProfilEntry.Name;
    FPublishing.Data = own.readAll();
    FPublishing.Modified = own.fileTime(QFileDevice::FileModificationTime);
    ShowStatus(QStringLiteral("Publishing %1 to the shared folder…").arg(FPublishing.Name));
    FShared->Publish(FPublishing.Name, FPublishing.Data, FPublishing.Modified, false);
}

void TfrmMain::PublishFinished(const tyPublishResult& result)
{
    switch (result.Outcome) {
    case tyPublishResult::tyOutcome::Published:
        ShowStatus(QStringLiteral("%1 is published in the shared folder.").arg(result.Name));
        FShared->Refresh();
        break;
    case tyPublishResult::tyOutcome::SharedIsNewer: {
        ShowStatus(QString());
        const QString text =
            QStringLiteral("The shared profile %1 was changed on %2, after your profile was saved (%3). Replace it "
                           "with yours?")
                .arg(result.Name, LocaleDateTimeText(result.SharedModified), LocaleDateTimeText(FPublishing.Modified));
        const QStringList buttons{QStringLiteral("Replace it"), QStringLiteral("Cancel")};
        if (Dlg::Choose(this, Dlg::Kind::Warning, text, buttons) == 0 && result.Name == FPublishing.Name) {
            ShowStatus(QStringLiteral("Publishing %1 to the shared folder…").arg(result.Name));
            FShared->Publish(FPublishing.Name, FPublishing.Data, FPublishing.Modified, true);
        }
        break;
    }
    case tyPublishResult::tyOutcome::Failed:
        ShowStatus(QString());
        Dlg::Error(this, result.Error);
        break;
    }
}

void TfrmMain::CreateFirstProfilePanel()
{
    FpnlNoProfile = new QWidget(FtshMain);
    FpnlNoProfile->setObjectName(QStringLiteral("pnlNoProfile"));
    auto* layout = new QVBoxLayout(FpnlNoProfile);
    auto* text = new QLabel(QStringLiteral("There is no profile yet. A profile describes one landscape: its systems, "
                                           "their hosts and instance numbers, and the tools to open on them."),
                            FpnlNoProfile);
    text->setObjectName(QStringLiteral("lblNoProfile"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto* create = new QPushButton(QStringLiteral("Create a profile…"), FpnlNoProfile);
    create->setObjectName(QStringLiteral("bbtCreateProfile"));
    layout->addWidget(text);
    layout->addWidget(create, 0, Qt::AlignHCenter);
    FpnlNoProfile->setFixedWidth(420);
    FpnlNoProfile->adjustSize();
    FpnlNoProfile->hide();
    connect(create, &QPushButton::clicked, this, &TfrmMain::bbtCreateProfileClick);
}

void TfrmMain::bbtCreateProfileClick()
{
    tyProfil fresh;
    if (!EditProfile(this, fresh, FFolders.jws_list_file, FStore) || fresh.ProfilName.trimmed().isEmpty())
        return;
    QString error;
    if (!FStore.Save(fresh, &error)) {
        Dlg::Error(this, error);
        return;
    }
    FillProfilList();
    // The new profile is picked, as if chosen in the list.
    const int index = IndexOf({QFileInfo(fresh.ProfilFile).completeBaseName(), tyProfileKind::Own});
    if (index < 0)
        return;
    FcbxProfil->setCurrentIndex(index);
    cbxProfilChange();
}

void TfrmMain::ShowStatus(const QString& text)
{
    FlblStatus->setToolTip(text);
    FlblStatus->setText(FlblStatus->fontMetrics().elidedText(text, Qt::ElideRight, FlblStatus->width()));
}

void TfrmMain::tshMainResize()
{
    const int w = FtshMain->width();
    FSystems->move((w - FSystems->width()) / 2, FSystems->y());
    FToolBoxes->CenterOn(w);
    FpnlNoProfile->move((w - FpnlNoProfile->width()) / 2, 150);
}

void TfrmMain::UpdateProfileControls()
{
    const bool noTab = FWebToolTabs->NbWebBrowserOpened() == 0;
    FcbxProfil->setEnabled(noTab);
    FbbtManageProfiles->setEnabled(noTab);
}

void TfrmMain::ToolClicked(const tyToolClick& click) { LaunchTool(click, false); }

void TfrmMain::LaunchTool(const tyToolClick& click, bool fromLink)
{
    const tyToolResolution r = ResolveTool(FProfil, FSystems->NoSystem(), FSystems->NoSubSystem(), click);
    if (fromLink && r.Error.isEmpty() && r.Launch == tyLaunchKind::JavaWebStart
        && !Dlg::Confirm(this, QStringLiteral("A link asks to start %1 of %2 in the profile %3 with Java Web Start.\n\n"
                                              "Start it?")
                                   .arg(r.WebTool.Tool.Name.section(QStringLiteral(": "), 1), r.SID, ProfileListName())))
        return;
    // The check may be wrong: the tool opens anyway, with a word.
    if (r.Error.isEmpty()
        && FHealth->Result(TSystemSelector::HealthKey(FSystems->NoSystem(), FSystems->NoSubSystem())).Status
               == tyHealth::State::Down)
        ShowStatus(QStringLiteral("%1 did not answer at the last check; %2 opens anyway.").arg(r.SID, r.WebTool.Tool.Name));
    if (!r.Error.isEmpty())
        Dlg::Error(this, r.Error);
    if (r.Launch == tyLaunchKind::JavaWebStart)
        LaunchJavaWebStart(r, false);
    else
        FWebToolTabs->OpenToolWeb(r.WebTool);
}

QString TfrmMain::ProfileListName() const
{
    return FProfil.ProfilFile.isEmpty() ? FProfil.ProfilName : QFileInfo(FProfil.ProfilFile).completeBaseName();
}

void TfrmMain::LaunchJavaWebStart(const tyToolResolution& r, bool forceFetch)
{
    if (!ConfirmProductionLaunch(r))
        return;
    FJnlpLauncher->LaunchJavaWebStart({r.WebTool.Tool.URL, r.SID, FProfil.ProfilName, FProfil.JavaWebStart,
                                       FFolders.UserPath, r.WebTool.Tool.Name, forceFetch});
}

bool TfrmMain::ConfirmProductionLaunch(const tyToolResolution& r)
{
    const QString& profile = FProfil.ProfilName;
    if (!r.WebTool.Production || !FWebToolTabs->Safeguard() || !FSettings.AskBeforeProduction(profile))
        return true;
    // Without a name the profile has nothing to remember the answer by.
    const QString dontAsk = profile.isEmpty() ? QString() : QStringLiteral("Don't ask again for this profile");
    bool ticked = false;
    const bool yes = Dlg::ConfirmChecked(
        this, QStringLiteral("Start %1 on %2?\n\n%2 is a production system.").arg(r.ToolName, r.SID), dontAsk, &ticked,
        QStringLiteral("Production"));
    // Declining with the box ticked remembers nothing: the next start asks again.
    if (yes && ticked && !profile.isEmpty()) {
        QString error;
        if (!FSettings.SetAskBeforeProduction(profile, false, &error))
            Dlg::Error(this, error);
        UpdateProductionEntries();
    }
    return yes;
}

void TfrmMain::ToolMenuRequested(const tyToolClick& click, const QPoint& globalPos)
{
    const int m = FSystems->NoSystem(), c = FSystems->NoSubSystem();
    const tyToolResolution r = ResolveTool(FProfil, m, c, click);
    if (!r.Error.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmTool"));
    menu->setAttribute(Qt::WA_DeleteOnClose);

    const QString profile = ProfileListName();
    const QString system = SystemNameForLink(FProfil, m, c);
    const QString tool = ToolNameForLink(FProfil, m, c, click.Tag);
    if (!profile.isEmpty() && !system.isEmpty()) {
        QAction* copy = menu->addAction(QStringLiteral("Copy link"));
        copy->setObjectName(QStringLiteral("mnuCopyLink"));
        connect(copy, &QAction::triggered, this, [this, profile, system, tool] {
            QGuiApplication::clipboard()->setText(MakeOpenLink(profile, system, tool));
            ShowStatus(QStringLiteral("Link copied."));
        });
        QAction* shortcut = menu->addAction(QStringLiteral("Create desktop shortcut"));
        shortcut->setObjectName(QStringLiteral("mnuCreateDesktopShortcut"));
        const QString caption = click.Caption.trimmed().isEmpty() ? tool : click.Caption.trimmed();
        connect(shortcut, &QAction::triggered, this, [this, profile, system, tool, caption] {
            QString error;
            const QString path = WriteDesktopShortcut(UserApplicationsFolder(), QCoreApplication::applicationFilePath(),
                                                      QGuiApplication::desktopFileName(), profile, system, tool, caption,
                                                      &error);
            if (path.isEmpty())
                Dlg::Error(this, error);
            else
                ShowStatus(QStringLiteral("Shortcut created: %1").arg(path));
        });
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    if (r.Launch == tyLaunchKind::JavaWebStart) {
        QAction* fetch = menu->addAction(QStringLiteral("Fetch the descriptor again"));
        fetch->setObjectName(QStringLiteral("mnuFetchDescriptorAgain"));
        connect(fetch, &QAction::triggered, this, [this, r] { LaunchJavaWebStart(r, true); });
    } else {
        QAction* every = menu->addAction(QStringLiteral("Open on every system"));
        every->setObjectName(QStringLiteral("mnuOpenOnEverySystem"));
        every->setEnabled(!ResolveOnEverySystem(FProfil, click).isEmpty());
        connect(every, &QAction::triggered, this, [this, click] { OpenOnEverySystem(click); });
    }
    menu->popup(globalPos);
}

QString TfrmMain::CheckOpenTool(const tyOpenRequest& request, tyOpenTarget* target) const
{
    const QString current = FProfil.ProfilName.isEmpty() ? QString() : ProfileListName();
    // The profile shown is taken as it is shown; another is read from its file, or a shared one
    // from the last listing of the shared folder.
    const auto read = [this, &current](const QString& name) {
        return !current.isEmpty() && name.compare(current, Qt::CaseInsensitive) == 0 ? FProfil : ReadEntry(EntryNamed(name));
    };
    QString error;
    if (!ResolveOpenRequest(request, ProfileNames(), read, target, &error))
        return error;
    const bool sameProfile = !current.isEmpty() && target->ProfileName.compare(current, Qt::CaseInsensitive) == 0;
    if (!sameProfile && FWebToolTabs->NbWebBrowserOpened() > 0)
        return QStringLiteral("The profile %1 cannot be picked while web tabs of %2 are open: close them first")
            .arg(target->ProfileName, current);
    return QString();
}

void TfrmMain::OpenTool(const tyOpenTarget& target, bool fromLink)
{
    const QString current = FProfil.ProfilName.isEmpty() ? QString() : ProfileListName();
    if (current.isEmpty() || target.ProfileName.compare(current, Qt::CaseInsensitive) != 0) {
        // By the name the list gives it: a shared one too.
        const auto find = [this, &target] {
            for (int i = 0; i < FcbxProfil->count(); ++i)
                if (EntryAt(i).Name.compare(target.ProfileName, Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        int index = find();
        if (index < 0) {   // saved since the list was filled
            FillProfilList();
            index = find();
        }
        if (index < 0)
            return;
        FcbxProfil->setCurrentIndex(index);
        cbxProfilChange();
    }
    FPageControl->setCurrentWidget(FtshMain);
    if (!FSystems->Select(target.NoSystem, target.NoSubSystem))
        return;
    LaunchTool(target.Tool.Click, fromLink);
}

QString TfrmMain::OpenTool(const tyOpenRequest& request)
{
    tyOpenTarget target;
    const QString error = CheckOpenTool(request, &target);
    if (!error.isEmpty()) {
        ShowStatus(error);
        return error;
    }
    OpenTool(target, request.FromLink);
    return QString();
}

void TfrmMain::ShowQuickOpen()
{
    if (!FQuickOpen) {
        FQuickOpen = new TQuickOpen(centralWidget(), FFolders.CommonPath);
        connect(FQuickOpen, &TQuickOpen::Chosen, this, &TfrmMain::QuickOpenChosen);
    }
    // Read afresh where a profile changed, so that one edited since shows as it is now: an own
    // one by its file, a shared one by the last listing of its folder (never waited on here).
    FQuickOpen->Popup(FPaletteCache.EntriesByStamp(
                          ProfileNames(),
                          [this](const QString& name) {
                              const tyProfileEntry entry = EntryNamed(name);
                              if (const tySharedProfile* shared = entry.IsShared() ? FShared->Listing().Find(name) : nullptr)
                                  return tyProfileStamp{shared->Modified, shared->Data.size()};
                              return FileStamp(FStore.OwnFile(SafeFileComponent(name)));
                          },
                          [this](const QString& name) { return ReadEntry(EntryNamed(name)); }),
                      FSettings.RecentTools());
}

void TfrmMain::QuickOpenChosen(const tyPaletteEntry& entry)
{
    tyOpenTarget target;
    const QString error =
        CheckOpenTool({entry.Profile, entry.System, QString::number(entry.Tool.Tag)}, &target);
    if (!error.isEmpty()) {
        FQuickOpen->ShowMessage(error);
        return;
    }
    const QString key = entry.Key();
    FQuickOpen->Close();
    QString saveError;
    if (!FSettings.SetRecentTools(WithRecent(FSettings.RecentTools(), key), &saveError))
        ShowStatus(saveError);
    OpenTool(target, false);
}

void TfrmMain::WhenSharedListed(const std::function<void()>& then)
{
    if (FShared->HasListing() || FShared->Folder().isEmpty()) {
        then();
        return;
    }
    // Whichever comes first, once: both connections go with the object that holds them.
    auto* waiter = new QObject(this);
    const auto finish = [waiter, then] {
        delete waiter;
        then();
    };
    connect(FShared, &TSharedProfiles::Listed, waiter, finish);
    connect(FShared, &TSharedProfiles::NotAnswering, waiter, finish);
}

void TfrmMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TfrmMain::OpenOnEverySystem(const tyToolClick& click)
{
    QList<tyWebTool> tools;
    QStringList sids;
    for (const tyToolResolution& r : ResolveOnEverySystem(FProfil, click)) {
        tools.append(r.WebTool);
        sids.append(r.SID);
    }
    if (tools.isEmpty())
        return;
    FWebToolTabs->OpenToolsSideBySide(tools);
    ShowStatus(QStringLiteral("Opened on %1.").arg(sids.join(QStringLiteral(", "))));
}

void TfrmMain::JavawsFailed(const tyJnlpLaunch& launch, const QString& text)
{
    const QStringList buttons{QStringLiteral("Fetch the descriptor again and retry"), QStringLiteral("Close")};
    if (Dlg::Choose(this, Dlg::Kind::Error, text, buttons) != 0)
        return;
    tyJnlpLaunch again = launch;
    again.ForceFetch = true;
    FJnlpLauncher->LaunchJavaWebStart(again);
}

void TfrmMain::mnuCheckDescriptorsClick(bool on)
{
    FJnlpLauncher->SetCheckDescriptors(on);
    SaveDisplayFlag(FmnuCheckDescriptors, on, &TSettings::SetCheckDescriptors);
}

void TfrmMain::mnuProductionSafeguardClick(bool on)
{
    FWebToolTabs->SetSafeguard(on);
    SaveDisplayFlag(FmnuProductionSafeguard, on, &TSettings::SetProductionSafeguard);
    UpdateProductionEntries();
    UpdateWindowTitle();
}

void TfrmMain::mnuAskAgainForProductionClick()
{
    QString error;
    if (!FSettings.SetAskBeforeProduction(FProfil.ProfilName, true, &error))
        Dlg::Error(this, error);
    UpdateProductionEntries();
}

void TfrmMain::UpdateProductionEntries()
{
    FmnuAskAgainForProduction->setEnabled(FmnuProductionSafeguard->isChecked() && !FProfil.ProfilName.isEmpty()
                                          && !FSettings.AskBeforeProduction(FProfil.ProfilName));
}

void TfrmMain::UpdateWindowTitle()
{
    const tyWebTool* tool = FWebToolTabs ? FWebToolTabs->ToolOfPage(FPageControl->currentWidget()) : nullptr;
    if (!tool)
        setWindowTitle(QGuiApplication::applicationDisplayName());
    else if (tool->Production && FWebToolTabs->Safeguard())
        setWindowTitle(QStringLiteral("PRODUCTION \u2014 ") + tool->Tool.Name);
    else
        setWindowTitle(tool->Tool.Name);
}

void TfrmMain::cbxProfilChange()
{
    const tyProfileEntry entry = EntryAt(FcbxProfil->currentIndex());
    FPendingLast.clear();
    QString error;
    if (!FSettings.SetLastProfil(entry.Name, &error))
        Dlg::Error(this, error);
    ShowEntry(entry);
}

void TfrmMain::PickProfile(const tyProfileEntry& entry)
{
    FcbxProfil->setCurrentIndex(IndexOf(entry));
    FPendingLast.clear();
    QString error;
    if (!FSettings.SetLastProfil(entry.Name, &error))
        Dlg::Error(this, error);
    ShowEntry(entry);
}

void TfrmMain::bbtManageProfilesClick()
{
    ShowManageProfiles(this, FStore, FFolders.jws_list_file, FShared);
    FillProfilList();
}

void TfrmMain::bbtInformationsClick()
{
    pmInformations()->popup(FbbtInformations->mapToGlobal(QPoint(0, FbbtInformations->height())));
}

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
        FWebLinks->FillWebList();
        ShowTabSheet(FWebLinks);
    }
}

void TfrmMain::mnuShowStatusbarClick()
{
    const bool on = !FWebToolTabs->StatutVisible();
    FWebToolTabs->SetStatutVisible(on);
    SaveDisplayFlag(FmnuShowStatusbar, on, &TSettings::SetStatutVisible);
}

void TfrmMain::mnuShowSourceCodeClick()
{
    const bool on = !FWebToolTabs->ShowSource();
    FWebToolTabs->SetShowSource(on);
    SaveDisplayFlag(FmnuShowSourceCode, on, &TSettings::SetShowSource);
}

void TfrmMain::SaveDisplayFlag(QAction* entry, bool on, bool (TSettings::*store)(bool, QString*) const)
{
    entry->setChecked(on);
    QString error;
    if (!(FSettings.*store)(on, &error))
        Dlg::Error(this, error);
}

void TfrmMain::mnuUpdateJavaWebStartlistClick()
{
    if (Dlg::Confirm(this, QStringLiteral("Search again all instances of \"javaws.exe\" on your computer ?")))
        SearchJavaws(this, FFolders.jws_list_file, FSettings.FileName());
}

bool TCtrlNFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_N && key->modifiers().testFlag(Qt::ControlModifier)) {
            // Accepting the override keeps any Ctrl+N shortcut from firing as well.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
