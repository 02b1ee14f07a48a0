// SPDX-License-Identifier: GPL-3.0-or-later
// Main window: start-up, fixed pages, profile selection, configuration menu, keyboard filter.
#include "main/uMain.h"

#include "about/uAbout.h"
#include "setup/uSearchJavaws.h"
#include "gui/uDialogs.h"
#include "gui/uShell.h"
#include "main/WebTabs.h"
#include "model/Folders.h"
#include "model/ProfileFile.h"
#include "model/ProfileStore.h"
#include "model/Settings.h"
#include "profiles/uManageProfiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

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

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate()
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    // The folders come first: the pages and the profile list read them.
    const tyFolders folders = InitFolderPaths(FExeDir);
    FUserPath = folders.UserPath;
    FCommonPath = folders.CommonPath;
    FHints_file = folders.Hints_file;
    FWeb_common_file = folders.Web_common_file;
    FWeb_user_file = folders.Web_user_file;
    Fjws_list_file = folders.jws_list_file;
    FSettingsFile = SettingsFileName(FUserPath);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreatePages();
    layout->addWidget(PageControl, 1);
    CreateBottomBar();
    layout->addWidget(pnlMain);
    setCentralWidget(central);
    CreateMenu();

    tmrDelTabSheet = new QTimer(this);
    tmrDelTabSheet->setObjectName(QStringLiteral("tmrDelTabSheet"));
    tmrDelTabSheet->setInterval(100);
    tmrDelTabSheet->setSingleShot(true);
    connect(tmrDelTabSheet, &QTimer::timeout, this, &TfrmMain::tmrDelTabSheetTimer);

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
    HideTabSheet(tshHints, true);
    HideTabSheet(tshWeb, true);
    FillProfilList();
}

// The start files: the shared link list with its defaults, the user's copy of it, the link list
// in memory, and the Java Web Start list (searched for now when missing).
void TfrmMain::InitFolders()
{
    if (!QFileInfo::exists(FWeb_common_file))
        WriteDefaultWebList();
    if (!QFileInfo::exists(FWeb_user_file)) {
        QString error;
        if (!CopyFileBlocks(FWeb_common_file, FWeb_user_file, &error))
            Dlg::Error(this, error);
    }
    ReadWebList();
    if (!QFileInfo::exists(Fjws_list_file))
        SearchJavaws(this, Fjws_list_file, FSettingsFile);
}

void TfrmMain::CreatePages()
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto addPage = [this](QWidget*& page, const char* name, const char* caption) {
        page = new QWidget(PageControl);
        page->setObjectName(QLatin1String(name));
        PageControl->addTab(page, QLatin1String(caption));
    };
    addPage(tshMain, "tshMain", "Main");
    addPage(tshHints, "tshHints", "Hints");
    addPage(tshWeb, "tshWeb", "Web");
    addPage(tshTool0, "tshTool0", "tshTool0");
    PageControl->setTabVisible(PageControl->indexOf(tshTool0), false);
    PageControl->setCurrentWidget(tshMain);

    CreateSystemButtons();
    CreateToolBoxes();
    // The window's layout resizes tshMain with the window: this one hook re-centres the page.
    new TResizeHook(tshMain, [this] { tshMainResize(); });

    BuildHintsPage(tshHints);
    BuildWebPage(tshWeb);
}

void TfrmMain::CreateBottomBar()
{
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFixedHeight(35);

    cbxProfil = new QComboBox(pnlMain);
    cbxProfil->setObjectName(QStringLiteral("cbxProfil"));
    cbxProfil->setEditable(false);
    QFont profilFont(QStringLiteral("Verdana"));
    profilFont.setPixelSize(12);
    profilFont.setBold(true);
    cbxProfil->setFont(profilFont);
    cbxProfil->setGeometry(4, 4, 150, 22);
    // Only a pick by the user counts, as filling the list must not load a profile.
    connect(cbxProfil, &QComboBox::activated, this, [this] { cbxProfilChange(); });

    auto button = [this](QPushButton*& b, const char* name, const char* caption, int x, int w) {
        b = new QPushButton(QLatin1String(caption), pnlMain);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 4, w, 25);
    };
    button(bbtManageProfiles, "bbtManageProfiles", "", 164, 25);
    bbtManageProfiles->setIcon(QIcon(QStringLiteral(":/main/bbtManageProfiles.png")));
    bbtManageProfiles->setIconSize(QSize(20, 20));
    bbtManageProfiles->setToolTip(QStringLiteral("Manage profiles"));
    button(bbtHints, "bbtHints", "Hints", 195, 60);
    bbtHints->setProperty("tag", 1);
    button(BitBtn2, "BitBtn2", "Web", 263, 60);
    BitBtn2->setProperty("tag", 2);
    button(bbtNWDS, "bbtNWDS", "NWDS", 329, 75);
    button(bbtInformations, "bbtInformations", "Configuration", 410, 100);
    button(BitBtn3, "BitBtn3", "&Quit", 765, 75);
    new TResizeHook(pnlMain, [this] { BitBtn3->move(pnlMain->width() - 8 - BitBtn3->width(), 4); });

    connect(bbtManageProfiles, &QPushButton::clicked, this, &TfrmMain::bbtManageProfilesClick);
    connect(bbtHints, &QPushButton::clicked, this, [this] { bbtHelpClick(1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { bbtHelpClick(2); });
    connect(bbtNWDS, &QPushButton::clicked, this, [this] { RunNWDS(true); });
    connect(bbtInformations, &QPushButton::clicked, this, &TfrmMain::bbtInformationsClick);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);

    auto picture = [this](QLabel*& l, const char* name, const char* file, int x) {
        l = new QLabel(pnlMain);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, 22, 16, 16);
        l->setPixmap(QPixmap(QLatin1String(file)));
        l->hide();
    };
    picture(imgLock, "imgLock", ":/main/imgLock.png", 0);
    picture(imgUnLock, "imgUnLock", ":/main/imgUnLock.png", 22);
}

void TfrmMain::CreateMenu()
{
    pmInformations = new QMenu(this);
    pmInformations->setObjectName(QStringLiteral("pmInformations"));
    auto entry = [this](QAction*& a, const char* name, const char* caption) {
        a = pmInformations->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
    };
    entry(mnuShowStatusbar, "mnuShowStatusbar", "Show status bar button");
    mnuShowStatusbar->setCheckable(true);
    entry(mnuShowSourceCode, "mnuShowSourceCode", "Show source code button");
    mnuShowSourceCode->setCheckable(true);
    entry(mnuShowFormFields, "mnuShowFormFields", "Show Forms analysis button");
    mnuShowFormFields->setVisible(false);
    pmInformations->addSeparator();
    entry(mnuOpenDirectoryCommon, "mnuOpenDirectoryCommon", "Open common directory");
    entry(mnuOpenDirectoryUser, "mnuOpenDirectoryUser", "Open user directory");
    entry(mnuUpdateJavaWebStartlist, "mnuUpdateJavaWebStartlist", "Update Java Web Start list");
    entry(mnuNWDSConfiguration, "mnuNWDSConfiguration", "NWDS Configuration");
    pmInformations->addSeparator();
    entry(mnuAbout, "mnuAbout", "About ...");

    connect(mnuShowStatusbar, &QAction::triggered, this, &TfrmMain::mnuShowStatusbarClick);
    connect(mnuShowSourceCode, &QAction::triggered, this, &TfrmMain::mnuShowSourceCodeClick);
    connect(mnuOpenDirectoryCommon, &QAction::triggered, this, &TfrmMain::mnuOpenDirectoryCommonClick);
    connect(mnuOpenDirectoryUser, &QAction::triggered, this, &TfrmMain::mnuOpenDirectoryUserClick);
    connect(mnuUpdateJavaWebStartlist, &QAction::triggered, this, &TfrmMain::mnuUpdateJavaWebStartlistClick);
    connect(mnuNWDSConfiguration, &QAction::triggered, this, [this] { RunNWDS(false); });
    connect(mnuAbout, &QAction::triggered, this, [this] { ShowAbout(this, QString()); });
}

void TfrmMain::FormShow()
{
    const QString name = TSettings(FSettingsFile).LastProfil();
    if (!name.isEmpty()) {
        int found = -1;
        for (int i = 0; i < cbxProfil->count() && found < 0; ++i)
            if (cbxProfil->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        cbxProfil->setCurrentIndex(found);
        // File names differ in letter case here: read the file under the spelling it has.
        ReadProfil(found >= 0 ? cbxProfil->itemText(found) : name);
    } else {
        ClearProfil(FProfil);
    }
    BuildSystemButtons();
    HideToolBoxes();
    FStatutVisible = TSettings(FSettingsFile).StatutVisible();
    mnuShowStatusbar->setChecked(FStatutVisible);
    FShowSource = TSettings(FSettingsFile).ShowSource();
    mnuShowSourceCode->setChecked(FShowSource);
    mnuShowFormFields->setVisible(false);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmMain::ShowTabSheet(QWidget* page)
{
    const int i = PageControl->indexOf(page);
    PageControl->setTabVisible(i, true);
    PageControl->setCurrentIndex(i);
}

void TfrmMain::HideTabSheet(QWidget* page, bool activateMain)
{
    if (activateMain)
        PageControl->setCurrentWidget(tshMain);
    PageControl->setTabVisible(PageControl->indexOf(page), false);
}

void TfrmMain::ReportSettingsSaved(bool saved, const QString& error)
{
    if (!saved)
        Dlg::Error(this, error);
}

void TfrmMain::ReadProfil(const QString& pProfilName) { ::ReadProfil(FProfil, FUserPath, pProfilName); }

void TfrmMain::SaveProfil()
{
    QString error;
    if (!::SaveProfil(FProfil, FUserPath, &error))
        Dlg::Error(this, error);
}

void TfrmMain::ClearProfil(tyProfil& pProfil) { ::ClearProfil(pProfil); }

void TfrmMain::FillProfilList()
{
    cbxProfil->clear();
    cbxProfil->addItems(ListProfiles(FUserPath));
    cbxProfil->setCurrentIndex(-1);   // filling selects nothing; the caller decides
}

void TfrmMain::tshMainResize()
{
    if (!tshMain)
        return;
    const int w = tshMain->width();
    if (pnlSID)
        pnlSID->move((w - pnlSID->width()) / 2, pnlSID->y());
    for (QGroupBox* box : {gbxPI70, gbxPI71, gbxPO74, gbxSLD})
        if (box)
            box->move((w - box->width()) / 2, 130);
    if (gbxTOOLS)
        gbxTOOLS->move((w - gbxTOOLS->width()) / 2, 330);
}

void TfrmMain::cbxProfilChange()
{
    const QString name = cbxProfil->currentText();
    QString error;
    ReportSettingsSaved(TSettings(FSettingsFile).SetLastProfil(name, &error), error);
    ReadProfil(name);
    BuildSystemButtons();
}

void TfrmMain::bbtManageProfilesClick()
{
    ShowManageProfiles(this, TProfileStore(FUserPath, FCommonPath), Fjws_list_file);
    FillProfilList();
}

void TfrmMain::bbtInformationsClick()
{
    pmInformations->popup(bbtInformations->mapToGlobal(QPoint(0, bbtInformations->height())));
}

void TfrmMain::bbtHelpClick(int tag)
{
    if (tag == 1) {
        if (PageControl->isTabVisible(PageControl->indexOf(tshHints)))
            PageControl->setCurrentWidget(tshHints);
        else if (LoadHints())
            ShowTabSheet(tshHints);
        else
            Dlg::Error(this, QStringLiteral("Hints file \"Hints.rtf\" not found."));
    } else if (tag == 2) {
        if (!PageControl->isTabVisible(PageControl->indexOf(tshWeb))) {
            FillWebList();
            ShowTabSheet(tshWeb);
        }
    }
}

void TfrmMain::mnuShowStatusbarClick()
{
    FStatutVisible = !FStatutVisible;
    mnuShowStatusbar->setChecked(FStatutVisible);
    QString error;
    ReportSettingsSaved(TSettings(FSettingsFile).SetStatutVisible(FStatutVisible, &error), error);
}

void TfrmMain::mnuShowSourceCodeClick()
{
    FShowSource = !FShowSource;
    mnuShowSourceCode->setChecked(FShowSource);
    QString error;
    ReportSettingsSaved(TSettings(FSettingsFile).SetShowSource(FShowSource, &error), error);
}

void TfrmMain::mnuOpenDirectoryCommonClick() { ShellOpen(this, FCommonPath); }
void TfrmMain::mnuOpenDirectoryUserClick() { ShellOpen(this, FUserPath); }

void TfrmMain::mnuUpdateJavaWebStartlistClick()
{
    if (Dlg::Confirm(this, QStringLiteral("Search again all instances of \"javaws.exe\" on your computer ?")))
        SearchJavaws(this, Fjws_list_file, FSettingsFile);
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
