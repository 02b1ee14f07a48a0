// SPDX-License-Identifier: GPL-3.0-or-later
// The profile wizard: five pages (landscape, identification, non-central adapter engines,
// tools, name) over a working copy of one profile, handed back only on OK.
#pragma once

#include "model/uTypes.h"

#include <QDialog>
#include <QLabel>
#include <QString>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TColorBox;

// A label that acts on a click, and on Space or Enter when it has the focus.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit TClickLabel(const QString& text, QWidget* parent = nullptr);
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Up-down arrows bound to a one-digit edit: they step its value within Min..Max; the Up and Down
// keys in the edit do the same.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int min, int max, QWidget* parent = nullptr);
    void SetPosition(int value);   // shows the value in the edit
    void Step(int delta);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    QLineEdit* FAssociate;
    int FMin, FMax;
};

class TfrmWizard : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmWizard)

public:
    // Runs FormCreate. commonPath is the shared folder (tool list, group pictures).
    TfrmWizard(QWidget* parent, const QString& commonPath);

    // The loading steps of EditProfile before the wizard is shown.
    void LoadProfile(const tyProfil& profil, const QString& jwsListFile);

    // ---- state ----
    tyProfil FProfil;
    int FNoSystem = 0;
    int FNoSubSystem = 0;
    int FNoGroup = 0;
    int FNoTool = 0;
    bool FChangePage = false;
    QString FCommonPath;

    // ---- pages and navigation ----
    void LoadJavaWebStartList(const QString& path, const QString& javaWebStart);
    void FillApplicationTypes();
    void bbtChangePageClick(int tag);
    void PageControlChange();
    bool PageControlChanging(int leaving);
    void CheckStepCompleted();
    void chkLandscapeClick(int tag);
    void ledtProfilNameChange();

    // ---- identification and non-central adapter engines ----
    void lbxSystemsClick();
    void GetIndentification(int tag);
    void lbxNonCentralAAEClick();
    void GetNonCentralAAE(int tag);

    // ---- tools ----
    void lbxAppSystemClick();
    void rbToolClick(int tag);
    void cbxAppSIDChange();
    void pcToolsChange(int index);
    void lblToolsClick(int tag);
    void ledtToolChange(int tag);
    void ShowTool(int group, int tool);
    void ChooseCurrentTool();
    void ChooseGroupPicture(int group);
    void EditGroupTitle(int group);
    void ShowGroupPicture(int group, const QString& pictureFile);

    // The current system (main or child), nullptr while none has been selected.
    tyChildSystem* CurrentSystem();

    // The title input box; in test mode it answers from this queue (empty: cancelled) instead.
    static void PushInputAnswer(const QString& text);

    // ---- controls ----
    QLabel* imgWizard = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsh1Landscape = nullptr;
    QWidget* tsh2Identification = nullptr;
    QWidget* tsh3NonCentralAAE = nullptr;
    QWidget* tsh4Applications = nullptr;
    QWidget* tsh6Name = nullptr;
    QPushButton* bbtPrev = nullptr;
    QPushButton* bbtNext = nullptr;
    QPushButton* bbtOk = nullptr;
    QPushButton* bbtCancel = nullptr;

    std::array<QCheckBox*, 7> chkLandscape{};   // chkSBX .. chkSLD, chkNonCentralAAE (tags 1..7)
    QComboBox* cbxJWS = nullptr;
    QLineEdit* ledtProfilName = nullptr;

    QListWidget* lbxSystems = nullptr;
    QComboBox* cbxAppType = nullptr;
    QLineEdit* ledtSID = nullptr;
    QLineEdit* ledtHostName = nullptr;
    QLineEdit* ledtSystemNumber = nullptr;
    TColorBox* cbTabColor = nullptr;
    QLabel* lblNbAAE = nullptr;
    QLineEdit* ledtNbAAE = nullptr;
    TUpDown* udNbAAE = nullptr;

    QListWidget* lbxNonCentralAAE = nullptr;
    QComboBox* cbxNonCentAppType = nullptr;
    QLineEdit* ledtNonCentSID = nullptr;
    QLineEdit* ledtNonCentHostName = nullptr;
    QLineEdit* ledtNonCentSystemNumner = nullptr;
    TColorBox* cbNonCentTabColor = nullptr;

    QListWidget* lbxAppSystem = nullptr;
    QTabWidget* pcTools = nullptr;
    QWidget* tshCommon = nullptr;
    std::array<QRadioButton*, 5> rbTool{};      // rbNoTools .. rbCusto (tags 0..4)
    QButtonGroup* FToolChoice = nullptr;
    QComboBox* cbxAppSID = nullptr;
    struct tyGroupControls {
        QWidget* tsh = nullptr;
        QLabel* imgPicture = nullptr;
        QToolButton* sbtImage = nullptr;
        TClickLabel* lblTitle = nullptr;
        std::array<TClickLabel*, 2> lblTool{};
        QLineEdit* ledtTitle = nullptr;
        QLineEdit* ledtURL = nullptr;
        QPushButton* bbtHelp = nullptr;
    };
    std::array<tyGroupControls, 4> FGroup;      // groups 1..4

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    QWidget* CreateLandscapePage();
    QWidget* CreateIdentificationPage();
    QWidget* CreateNonCentralPage();
    QWidget* CreateApplicationsPage();
    QWidget* CreateNamePage();
    QWidget* CreateGroupPage(int g);
    void GoToPage(int page);
    void PageControlCurrentChanged(int index);
    void SetAppType(QComboBox* box, const QString& id);
    QString AppTypeId(const QComboBox* box) const;
    void SetPcToolsPage(int index);
    tyMainSytem* CurrentMain();
    int FActivePage = 0;
    bool FSettingPage = false;
    bool FSettingTools = false;
};

// Runs the wizard on a copy of profil; on OK copies it back and returns true.
bool EditProfile(QWidget* parent, tyProfil& profil, const QString& jwsListFile, const QString& commonPath);
