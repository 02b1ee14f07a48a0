// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up skeleton of the main window; to be completed.
#include "main/uMain.h"

#include "model/Folders.h"
#include "model/ProfileFile.h"
#include "model/Settings.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfrmMain::TfrmMain(QWidget* parent, const QString& exeDir)
    : QMainWindow(parent), FExeDir(exeDir.isEmpty() ? QCoreApplication::applicationDirPath() : exeDir)
{
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate()
{
    setWindowTitle(QCoreApplication::applicationName());
    const tyFolders folders = InitFolderPaths(FExeDir);
    FUserPath = folders.UserPath;
    FCommonPath = folders.CommonPath;
    FHints_file = folders.Hints_file;
    FWeb_common_file = folders.Web_common_file;
    FWeb_user_file = folders.Web_user_file;
    Fjws_list_file = folders.jws_list_file;
    FSettingsFile = SettingsFileName(FUserPath);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    CreatePages();
    layout->addWidget(PageControl);
    CreateBottomBar();
    layout->addWidget(pnlMain);
    setCentralWidget(central);
    CreateMenu();

    tmrDelTabSheet = new QTimer(this);
    tmrDelTabSheet->setObjectName(QStringLiteral("tmrDelTabSheet"));
    tmrDelTabSheet->setInterval(100);
    tmrDelTabSheet->setSingleShot(true);
    connect(tmrDelTabSheet, &QTimer::timeout, this, &TfrmMain::tmrDelTabSheetTimer);

    HideTabSheet(tshHints, true);
    HideTabSheet(tshWeb, true);
    FillProfilList();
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
    cbxProfil->setGeometry(4, 4, 150, 22);
    connect(cbxProfil, &QComboBox::activated, this, [this] { cbxProfilChange(); });
    auto button = [this](QPushButton*& b, const char* name, const char* caption, int x, int w) {
        b = new QPushButton(QLatin1String(caption), pnlMain);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 4, w, 25);
    };
    button(bbtManageProfiles, "bbtManageProfiles", "", 164, 25);
    button(bbtHints, "bbtHints", "Hints", 195, 60);
    button(BitBtn2, "BitBtn2", "Web", 263, 60);
    button(bbtNWDS, "bbtNWDS", "NWDS", 329, 75);
    button(bbtInformations, "bbtInformations", "Configuration", 410, 100);
    button(BitBtn3, "BitBtn3", "&Quit", 765, 75);
    connect(bbtHints, &QPushButton::clicked, this, [this] { bbtHelpClick(1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { bbtHelpClick(2); });
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    imgLock = new QLabel(pnlMain);
    imgLock->setObjectName(QStringLiteral("imgLock"));
    imgLock->hide();
    imgUnLock = new QLabel(pnlMain);
    imgUnLock->setObjectName(QStringLiteral("imgUnLock"));
    imgUnLock->hide();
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
    entry(mnuShowSourceCode, "mnuShowSourceCode", "Show source code button");
    entry(mnuShowFormFields, "mnuShowFormFields", "Show Forms analysis button");
    pmInformations->addSeparator();
    entry(mnuOpenDirectoryCommon, "mnuOpenDirectoryCommon", "Open common directory");
    entry(mnuOpenDirectoryUser, "mnuOpenDirectoryUser", "Open user directory");
    entry(mnuUpdateJavaWebStartlist, "mnuUpdateJavaWebStartlist", "Update Java Web Start list");
    entry(mnuNWDSConfiguration, "mnuNWDSConfiguration", "NWDS Configuration");
    pmInformations->addSeparator();
    entry(mnuAbout, "mnuAbout", "About ...");
}

void TfrmMain::FormShow() {}
void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}
void TfrmMain::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); tshMainResize(); }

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

QString TfrmMain::ReadSetting(const QString& key) const { return ReadSettingValue(FSettingsFile, QStringLiteral("Common"), key); }
void TfrmMain::WriteSetting(const QString& key, const QString& value) { WriteSettingValue(FSettingsFile, QStringLiteral("Common"), key, value); }
void TfrmMain::ReadProfil(const QString& pProfilName) { ::ReadProfil(FProfil, FUserPath, pProfilName); }
void TfrmMain::SaveProfil() { ::SaveProfil(FProfil, FUserPath); }
void TfrmMain::ClearProfil(tyProfil& pProfil) { ::ClearProfil(pProfil); }
void TfrmMain::FillProfilList() { cbxProfil->clear(); cbxProfil->addItems(ListProfiles(FUserPath)); }
void TfrmMain::tshMainResize() {}
void TfrmMain::cbxProfilChange() {}
void TfrmMain::bbtManageProfilesClick() {}
void TfrmMain::bbtInformationsClick() {}
void TfrmMain::bbtHelpClick(int) {}
void TfrmMain::mnuShowStatusbarClick() {}
void TfrmMain::mnuShowSourceCodeClick() {}
void TfrmMain::mnuUpdateJavaWebStartlistClick() {}

bool TCtrlNFilter::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}
