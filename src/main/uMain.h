// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: owns the current profile, the folders, the link list, the selection, the
// display flags and the web-tab bookkeeping. Its member functions are defined by area:
//   main/uMain.cpp         start-up, pages, profile selection, menu, keyboard filter
//   main/uMainSystems.cpp  system buttons, tool boxes, tool click dispatch
//   launch/uMainLaunch.cpp Java Web Start launch, NWDS
//   main/uMainWebHost.cpp  web tool tabs: bookkeeping, closing, header menu, progress; the rest
//                          is handed to the web module (main/WebTabs.h), loaded with the first tab
//   web/uMainWeb.cpp       (in the web module) building a tab, its status, page source and forms
//   links/uMainLinks.cpp   link list, Web page, Hints page
#pragma once

#include "model/uTypes.h"

#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QVector>

#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QNetworkAccessManager;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class QGroupBox;
class QListWidget;
class QTextEdit;
class QKeyEvent;
class QUrl;
class IWebTabs;
class TJnlpLauncher;

class TfrmMain : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    // Runs FormCreate. exeDir stands for the executable's folder (tests pass a temporary one).
    explicit TfrmMain(QWidget* parent = nullptr, const QString& exeDir = QString());
    ~TfrmMain() override;

    // ---- state (public so that dialogs and tests can lend and inspect it) ----
    tyProfil FProfil;
    QString FUserPath, FCommonPath, FHints_file, FWeb_common_file, FWeb_user_file, Fjws_list_file;
    QString FSettingsFile;        // the settings file in FUserPath
    QVector<tyURL> FtbURL;
    int FNoSystem = 0;
    int FNoSubSystem = 0;
    bool FStatutVisible = false;
    bool FShowSource = false;
    int FNbWebBrowser = 0;
    int FNbWebBrowserOpened = 0;
    int FNoTabToDelete = 0;
    QList<int> FTabsToDelete;     // closed tabs awaiting removal, oldest first

    // ---- main/uMain.cpp ----
    void FormCreate();
    void FormShow();
    void InitFolders();
    void ShowTabSheet(QWidget* page);
    void HideTabSheet(QWidget* page, bool activateMain);
    void ReportSettingsSaved(bool saved, const QString& error);
    void ReadProfil(const QString& pProfilName);
    void SaveProfil();
    void ClearProfil(tyProfil& pProfil);
    void FillProfilList();
    void tshMainResize();

    // ---- main/uMainSystems.cpp ----
    void BuildSystemButtons();
    void sbtSIDClick(QToolButton* button);
    void SelectSystemTools();
    void ShowCustomTools(tyGoupApplications groups);
    void HideToolBoxes();
    void HideCustomTools();
    void lblToolClick(QLabel* label);

    // ---- launch/uMainLaunch.cpp ----
    void RunNWDS(bool launch);
    TJnlpLauncher* JnlpLauncher();   // created on first use

    // ---- main/uMainWebHost.cpp ----
    void OpenToolWeb(const tyWebTool& tool);
    void PrintToolWeb(int n);
    void CloseToolWeb(int n);
    void tmrDelTabSheetTimer();
    // cbxProfil and bbtManageProfiles are enabled exactly while no web tab is open.
    void UpdateProfileControls();
    void ShowSourceToolWeb(int n);
    void FormToolWeb(int n);
    // Browser events of tab n (its progress, load start and load end).
    void WebBrowserProgressChange(int n, int progress, int progressMax);
    void WebBrowserDownloadBegin(int n);
    void WebBrowserDownloadComplete(int n);
    void WebBrowserDocumentComplete(int n);
    // The header menu of tab n: "Page source", "Forms analysis", "Print preview", "Close".
    QMenu* CreateToolWebMenu(int n);
    // Where files downloaded in a tab go; empty means the user's download folder.
    QString FDownloadPath;

    // ---- links/uMainLinks.cpp ----
    void BuildWebPage(QWidget* tshWeb);       // the list and its buttons, under the page header
    void BuildHintsPage(QWidget* tshHints);   // the read-only rich text, under the page header
    bool WriteDefaultWebList();   // false (message shown) when the shared file cannot be written
    void ReadWebList();
    bool SaveWebList();           // false (message shown) when the file cannot be written
    void FillWebList();
    void UpdateWebButtons();
    bool LoadHints();
    QLabel* pnlHintsTitle = nullptr;
    QLabel* pnlWebTitle = nullptr;
    QPushButton* bbtCloseHints = nullptr;
    QPushButton* bbtCloseWeb = nullptr;
    QPushButton* bbtWebAdd = nullptr;       // tag 1
    QPushButton* bbtWebEdit = nullptr;      // tag 2
    QPushButton* bbtWebUp = nullptr;        // tag 3
    QPushButton* bbtWebDown = nullptr;      // tag 4
    QPushButton* bbtWebDelete = nullptr;    // tag 5
    QPushButton* bbtWebGoToURL = nullptr;

    // ---- controls, found by object name as well ----
    QWidget* pnlMain = nullptr;
    QComboBox* cbxProfil = nullptr;
    QPushButton* bbtManageProfiles = nullptr;
    QPushButton* bbtHints = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* bbtNWDS = nullptr;
    QPushButton* bbtInformations = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QLabel* imgLock = nullptr;
    QLabel* imgUnLock = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tshMain = nullptr;
    QWidget* tshHints = nullptr;
    QWidget* tshWeb = nullptr;
    QWidget* tshTool0 = nullptr;
    QWidget* pnlSID = nullptr;
    QGroupBox* gbxPO74 = nullptr;
    QGroupBox* gbxPI71 = nullptr;
    QGroupBox* gbxPI70 = nullptr;
    QGroupBox* gbxSLD = nullptr;
    QGroupBox* gbxTOOLS = nullptr;
    QMenu* pmInformations = nullptr;
    QAction* mnuShowStatusbar = nullptr;
    QAction* mnuShowSourceCode = nullptr;
    QAction* mnuShowFormFields = nullptr;
    QAction* mnuOpenDirectoryCommon = nullptr;
    QAction* mnuOpenDirectoryUser = nullptr;
    QAction* mnuUpdateJavaWebStartlist = nullptr;
    QAction* mnuNWDSConfiguration = nullptr;
    QAction* mnuAbout = nullptr;
    QTimer* tmrDelTabSheet = nullptr;
    QListWidget* lbxWeb = nullptr;
    QTextEdit* rchHints = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // ---- main/uMain.cpp ----
    void CreateBottomBar();
    void CreatePages();
    void CreateMenu();
    void cbxProfilChange();
    void bbtManageProfilesClick();
    void bbtInformationsClick();
    void bbtHelpClick(int tag);
    void mnuShowStatusbarClick();
    void mnuShowSourceCodeClick();
    void mnuUpdateJavaWebStartlistClick();
    void mnuOpenDirectoryCommonClick();
    void mnuOpenDirectoryUserClick();
    bool FShown = false;
    QString FExeDir;

    // ---- main/uMainSystems.cpp ----
    void CreateSystemButtons();
    void CreateToolBoxes();
    void SystemButtonClicked(QToolButton* button);   // pressed look of the group, then sbtSIDClick
    void SetToolPicture(QLabel* picture, const QString& fileName);
    QToolButton* FsbtSID[MaxSystem] = {};                      // sbtSID001..006
    QToolButton* FsbtChild[MaxSystem][MaxShownChild] = {};     // sbtSID101..609
    QList<QWidget*> FPO74MainOnly;                             // hidden while a child is selected

    // ---- launch/uMainLaunch.cpp ----
    TJnlpLauncher* FJnlpLauncher = nullptr;

    // ---- main/uMainWebHost.cpp ----
    IWebTabs* WebTabs();   // created with the first tab that needs it; null if the module fails
    std::unique_ptr<IWebTabs> FWebTabs;

    // ---- links/uMainLinks.cpp ----
    void bbtWebClick(int tag);
    void bbtWebGoToURLClick();
    void DeleteWebLink(int index);
    void MoveWebLink(int index, int delta);
    void lbxWebClick();
    void lbxWebDblClick();
    int WebSelection() const;   // the selected line of lbxWeb, -1 for none
};

// The one application-wide event filter: swallows Ctrl+N before any window sees it.
class TCtrlNFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
