// SPDX-License-Identifier: GPL-3.0-or-later
// The profile wizard: five pages (landscape, identification, non-central adapter engines,
// tools, name) over a working copy of one profile, handed back only on OK.
#pragma once

#include "model/ProfileStore.h"
#include "model/uTypes.h"
#include "profiles/SystemFieldsEditor.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TToolGroupEditor;
class TUpDown;

class TfrmWizard : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmWizard)

public:
    // store gives the shared folder: the tool list, and the group pictures it copies there.
    TfrmWizard(QWidget* parent, const TProfileStore& store);

    // The loading steps of EditProfile before the wizard is shown.
    void LoadProfile(const tyProfil& profil, const QString& jwsListFile);

    // The title input box; in test mode it answers from this queue (empty: cancelled) instead.
    static void PushInputAnswer(const QString& text);

    // ---- state ----
    tyProfil FProfil;
    int FNoSystem = 0;
    int FNoSubSystem = 0;
    int FNoGroup = 0;
    int FNoTool = 0;

    // ---- controls the wizard itself works with; the fields of a system and the custom tools
    // belong to their page editors and are found by object name ----
    QTabWidget* PageControl = nullptr;
    QPushButton* bbtPrev = nullptr;
    QPushButton* bbtNext = nullptr;
    QPushButton* bbtOk = nullptr;
    QPushButton* bbtCancel = nullptr;
    QComboBox* cbxJWS = nullptr;
    QListWidget* lbxSystems = nullptr;
    QLineEdit* ledtNbAAE = nullptr;
    TUpDown* udNbAAE = nullptr;
    QListWidget* lbxNonCentralAAE = nullptr;
    QListWidget* lbxAppSystem = nullptr;
    QTabWidget* pcTools = nullptr;
    QComboBox* cbxAppSID = nullptr;
    QLineEdit* ledtProfilName = nullptr;

    // Cancel, Escape and closing the window: with changes made, asks before dropping them.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // ---- creation ----
    QWidget* CreateLandscapePage();
    TSystemFieldsEditor* CreateSystemPage(const tySystemFieldNames& names, TSystemFieldsEditor::tyAppTypeLock lock,
                                          std::function<tyChildSystem*()> target, void (TfrmWizard::*listClick)());
    QWidget* CreateIdentificationPage();
    QWidget* CreateNonCentralPage();
    QWidget* CreateApplicationsPage();
    QWidget* CreateNamePage();
    TToolGroupEditor* CreateGroupPage(int group);
    void LoadJavaWebStartList(const QString& path, const QString& javaWebStart);
    void SearchJavaWebStartAgain();
    void BrowseJavaWebStart();
    void ShowJavaWebStartNotice();

    // ---- pages and navigation ----
    void GoToPage(int page);
    void ChangePage(bool forward);
    void PageControlCurrentChanged(int index);
    bool PageControlChanging(int leaving);
    void PageControlChange();
    void CheckStepCompleted();
    QString ChosenJavaWebStart() const;
    void FocusFirstControlOfPage();

    // ---- identification and non-central adapter engines ----
    void lbxSystemsClick();
    void ledtNbAAEChange();
    tyMainSytem* IdentificationTarget();
    void lbxNonCentralAAEClick();
    tyChildSystem* NonCentralTarget();

    // ---- tools ----
    void lbxAppSystemClick();
    void rbToolClick(int kind);
    void ShowGroupPages(bool shown);
    void SetPcToolsPage(int index);
    void ShowTool(int group, int tool);
    tyCustomTool* EditedTool(int group);
    void ChooseCurrentTool();
    void ChooseGroupPicture(int group);
    void EditGroupTitle(int group);
    QPixmap GroupPicture(const QString& pictureFile) const;
    void UpdateCurrentGroups();

    // The current system (main or child), nullptr while none has been selected.
    tyMainSytem* CurrentMain();
    tyChildSystem* CurrentSystem();

    TProfileStore FStore;
    QString FJwsListFile;
    tyProfil FLoaded;   // the profile as loaded: what Cancel compares with
    QFrame* pnlNoJavaWebStart = nullptr;
    std::array<QCheckBox*, 7> chkLandscape{};   // chkSBX .. chkSLD, chkNonCentralAAE
    TSystemFieldsEditor* FIdentification = nullptr;
    TSystemFieldsEditor* FNonCentral = nullptr;
    QLabel* lblNbAAE = nullptr;
    std::array<QRadioButton*, 5> rbTool{};      // rbNoTools .. rbCusto, one per tool choice
    QButtonGroup* FToolChoice = nullptr;
    std::array<TToolGroupEditor*, 4> FGroup{};  // groups 1..4
    bool FChangePage = false;
    bool FSettingPage = false;
    bool FSettingTools = false;
    int FActivePage = 0;
};

// Runs the wizard on a copy of profil; on OK copies it back and returns true.
bool EditProfile(QWidget* parent, tyProfil& profil, const QString& jwsListFile, const TProfileStore& store);
