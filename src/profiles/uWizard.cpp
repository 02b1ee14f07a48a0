// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/uWizard.h"

#include "gui/ToolPicture.h"
#include "gui/uDialogs.h"
#include "launch/JnlpStore.h"
#include "model/Settings.h"
#include "model/ToolList.h"
#include "model/WizardRules.h"
#include "profiles/FieldValidator.h"
#include "profiles/SystemFieldsEditor.h"
#include "profiles/SystemListLayout.h"
#include "profiles/ToolGroupEditor.h"
#include "profiles/UpDown.h"
#include "profiles/uGetURL.h"
#include "setup/uSearchJavaws.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The pictures live in a static library: nothing would pull them in without this.
static void RegisterProfilesResources() { Q_INIT_RESOURCE(profiles); }

namespace {
// Prepared answers for InputBox in test mode, handed out in the order PushInputAnswer added them.
QQueue<QString> gInputAnswers;

const char* const defaultToolPicture = ":/profiles/tool.png";
// Compared with a slot's SystemType to keep the engine count disabled for that system.
const QLatin1String centralSLD("Central SLD");

// The landscape boxes; their "tag" counts them from 1.
struct tyLandscapeBox {
    int Tag;
    const char* Name;
    const char* Caption;
    // A pointer to member lets one loop build the boxes and another load them, with no code per
    // box.
    bool tyLandscape::*Flag;
};
// The position in this table is also the index in chkLandscape, so entries and array must keep the
// same order and length. Moving the last entry also means changing nonCentralBox.
const tyLandscapeBox landscapeBoxes[] = {
    {1, "chkSBX", "Sandbox", &tyLandscape::SBX},
    {2, "chkDEV", "Development", &tyLandscape::DEV},
    {3, "chkQAS", "Quality Insurance", &tyLandscape::QAS},
    {4, "chkPPR", "Pre-Production", &tyLandscape::PPR},
    {5, "chkPRD", "Production ", &tyLandscape::PRD},
    {6, "chkSLD", "Central SLD", &tyLandscape::SLD},
    {7, "chkNonCentralAAE", "Use Non-Central Advanced Adapter Engine", &tyLandscape::WithDecentralized},
};
// An index from 0, so one less than the Tag of the same box, which is 7.
constexpr int nonCentralBox = 6;   // chkNonCentralAAE in landscapeBoxes

// A system's tool choice (its AppKind); the choice's radio button carries it as its "tag".
enum tyToolChoice : int { tcNoTools = 0, tcSameDev = 1, tcSameParent = 2, tcSameSID = 3, tcCustom = 4 };
struct tyToolChoiceButton {
    tyToolChoice Kind;
    const char* Name;
    const char* Caption;
};
// Kind is the button's id in the group, its index in rbTool and the value stored in AppKind.
// Renumbering the choices would change the meaning of profiles already saved.
const tyToolChoiceButton toolChoiceButtons[] = {
    {tcNoTools, "rbNoTools", "0 - No tools"},
    {tcSameDev, "rbSameDev", "1 - Same tools as the development system"},
    {tcSameParent, "rbSameParent", "2 - Same tools as the parent system"},
    {tcSameSID, "rbSameSID", "3 - Same tools as the system: "},
    {tcCustom, "rbCusto", "4 - Customized tools"},
};

const tySystemFieldNames identificationNames{"tsh2Identification", "lbxSystems", "cbxAppType", "ledtSID",
                                             "ledtHostName", "ledtSystemNumber", "cbTabColor", "chkHTTPS"};
const tySystemFieldNames nonCentralNames{"tsh3NonCentralAAE", "lbxNonCentralAAE", "cbxNonCentAppType", "ledtNonCentSID",
                                         "ledtNonCentHostName", "ledtNonCentSystemNumner", "cbNonCentTabColor", "chkNonCentHTTPS"};

// A new control with its object name.
template <typename T, typename... Args>
T* named(const char* name, Args&&... args)
{
    // The parent, where there is one, is among the forwarded arguments. Pages are made without one
    // and get their owner when they are added to a tab widget.
    auto* control = new T(std::forward<Args>(args)...);
    control->setObjectName(QLatin1String(name));
    return control;
}

QString selectedText(const QListWidget* list, int role = Qt::DisplayRole)
{
    // Gives an empty string when nothing is selected, the same as for an item that holds no data
    // in that role.
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(role).toString();
}

const QString dropChangesQuestion = QStringLiteral("Close the wizard and discard the changes made to this profile?");

// Cancel gives back def, so a caller can assign the result without asking how the box was closed.
// An empty text confirmed with OK is returned as empty. In test mode no box opens: the next queued
// answer is used, or def when the queue is empty.
QString InputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& def)
{
    if (Dlg::TestMode())
        return gInputAnswers.isEmpty() ? def : gInputAnswers.dequeue();
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, def, &ok);
    return ok ? text : def;
}
}  // namespace

// ---------------------------------------------------------------- creation

TfrmWizard::TfrmWizard(QWidget* parent, const TProfileStore& store) : QDialog(parent), FStore(store)
{
    // A function-local static runs the registration once per process, however many wizards are
    // opened.
    static const bool registered = (RegisterProfilesResources(), true);
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Wizard"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* imgWizard = named<QLabel>("imgWizard", this);
    imgWizard->setPixmap(QPixmap(QStringLiteral(":/profiles/wizard.png")));
    imgWizard->setAlignment(Qt::AlignTop);

    PageControl = named<QTabWidget>("PageControl", this);
    FSettingPage = true;
    // The wp constants serve as tab indexes throughout, so the pages must be added in the order of
    // those constants.
    PageControl->addTab(CreateLandscapePage(), QStringLiteral("Landscape"));
    PageControl->addTab(CreateIdentificationPage(), QStringLiteral("Identification"));
    PageControl->addTab(CreateNonCentralPage(), QStringLiteral("Non-Central AAE"));
    PageControl->addTab(CreateApplicationsPage(), QStringLiteral("Applications"));
    PageControl->addTab(CreateNamePage(), QStringLiteral("Name"));
    // Later pages stay hidden until GoToPage first reaches them, so a tab click can lead only to
    // pages already visited.
    for (int page = wpIdentification; page <= wpName; ++page)
        PageControl->setTabVisible(page, false);
    PageControl->setCurrentIndex(wpLandscape);
    FSettingPage = false;
    // Connected only now because adding the first tab already changes the current index, and the
    // slot uses buttons that are created further down.
    connect(PageControl, &QTabWidget::currentChanged, this, &TfrmWizard::PageControlCurrentChanged);

    bbtPrev = named<QPushButton>("bbtPrev", QStringLiteral("< Prev"), this);
    bbtNext = named<QPushButton>("bbtNext", QStringLiteral("Next >"), this);
    bbtOk = named<QPushButton>("bbtOk", QStringLiteral("OK"), this);
    bbtCancel = named<QPushButton>("bbtCancel", QStringLiteral("Cancel"), this);
    bbtPrev->setEnabled(false);
    bbtNext->setEnabled(false);
    bbtOk->setVisible(false);
    // Enter never means Cancel, not even while Cancel has the focus: the wizard's own Enter
    // handling (Next, else OK) gets the key instead.
    bbtCancel->setAutoDefault(false);
    connect(bbtPrev, &QPushButton::clicked, this, [this] { ChangePage(false); });
    connect(bbtNext, &QPushButton::clicked, this, [this] { ChangePage(true); });
    // Accepting writes nothing by itself: EditProfile takes the edited FProfil once the dialog has
    // closed.
    connect(bbtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbtPrev);
    buttons->addWidget(bbtNext);
    buttons->addStretch();
    buttons->addWidget(bbtOk);
    buttons->addWidget(bbtCancel);
    auto* right = new QVBoxLayout;
    right->addWidget(PageControl);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(imgWizard);
    layout->addLayout(right, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PageControl->setMinimumSize(600, 400);
}

void TfrmWizard::PushInputAnswer(const QString& text) { gInputAnswers.enqueue(text); }

QWidget* TfrmWizard::CreateLandscapePage()
{
    auto* page = named<QWidget>("tsh1Landscape");
    auto* gbx = named<QGroupBox>("gbxLandscape", QStringLiteral("Select your Landscape"), page);
    auto* boxes = new QVBoxLayout(gbx);
    // The loop below uses one index for both; a length mismatch stops the build instead of reading
    // past the table.
    static_assert(std::size(landscapeBoxes) == std::tuple_size_v<decltype(chkLandscape)>);
    for (std::size_t i = 0; i < chkLandscape.size(); ++i) {
        const tyLandscapeBox& box = landscapeBoxes[i];
        auto* chk = named<QCheckBox>(box.Name, QLatin1String(box.Caption), gbx);
        chk->setProperty("tag", box.Tag);
        // Each tick goes straight into FProfil. For the non-central box the flag is provisional:
        // once the identification page is complete, CheckStepCompleted sets it according to
        // whether any engine was entered, while the box keeps the user's wish.
        connect(chk, &QCheckBox::toggled, this, [this, flag = box.Flag](bool on) {
            FProfil.LandscapeType.*flag = on;
            CheckStepCompleted();
        });
        boxes->addWidget(chk);
        chkLandscape[i] = chk;
    }
    auto* lbl = new QLabel(QStringLiteral("Select wich Java Web Start instance you want to use"), page);
    cbxJWS = named<QComboBox>("cbxJWS", page);
    lbl->setBuddy(cbxJWS);
    connect(cbxJWS, &QComboBox::currentIndexChanged, this, [this] { CheckStepCompleted(); });

    // Shown while the list offers no javaws: the profile can still be made for the web tools.
    pnlNoJavaWebStart = named<QFrame>("pnlNoJavaWebStart", page);
    pnlNoJavaWebStart->setFrameShape(QFrame::StyledPanel);
    auto* lblNoJavaWebStart = named<QLabel>("lblNoJavaWebStart", NoJavaWebStartMessage(), pnlNoJavaWebStart);
    lblNoJavaWebStart->setWordWrap(true);
    auto* bbtSearchJavaws = named<QPushButton>("bbtSearchJavaws", QStringLiteral("Search again"), pnlNoJavaWebStart);
    auto* bbtBrowseJavaws = named<QPushButton>("bbtBrowseJavaws", QStringLiteral("Browse..."), pnlNoJavaWebStart);
    connect(bbtSearchJavaws, &QPushButton::clicked, this, &TfrmWizard::SearchJavaWebStartAgain);
    connect(bbtBrowseJavaws, &QPushButton::clicked, this, &TfrmWizard::BrowseJavaWebStart);
    auto* noticeButtons = new QHBoxLayout;
    noticeButtons->addWidget(bbtSearchJavaws);
    noticeButtons->addWidget(bbtBrowseJavaws);
    noticeButtons->addStretch();
    auto* notice = new QVBoxLayout(pnlNoJavaWebStart);
    notice->addWidget(lblNoJavaWebStart);
    notice->addLayout(noticeButtons);
    pnlNoJavaWebStart->setVisible(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbx);
    layout->addSpacing(12);
    layout->addWidget(lbl);
    layout->addWidget(cbxJWS);
    layout->addWidget(pnlNoJavaWebStart);
    layout->addStretch();
    return page;
}

// Builds a page that edits one system. The editor gets a function instead of a pointer because the
// system being edited changes with the selection, and because the function can answer null when
// edits must not reach the profile.
TSystemFieldsEditor* TfrmWizard::CreateSystemPage(const tySystemFieldNames& names, TSystemFieldsEditor::tyAppTypeLock lock,
                                                  std::function<tyChildSystem*()> target, void (TfrmWizard::*listClick)())
{
    auto* page = new TSystemFieldsEditor(names, lock);
    page->SetTarget(std::move(target));
    connect(page, &TSystemFieldsEditor::Edited, this, &TfrmWizard::CheckStepCompleted);
    // A click and the list keys both move the selection.
    connect(page->List(), &QListWidget::itemSelectionChanged, this, listClick);
    return page;
}

QWidget* TfrmWizard::CreateIdentificationPage()
{
    FIdentification = CreateSystemPage(identificationNames, TSystemFieldsEditor::AppTypeOpen,
                                       [this] { return IdentificationTarget(); }, &TfrmWizard::lbxSystemsClick);
    lbxSystems = FIdentification->List();

    // The count of non-central adapter engines, a field of main systems only.
    ledtNbAAE = named<QLineEdit>("ledtNbAAE", FIdentification);
    ledtNbAAE->setValidator(new TFieldValidator(1, TFieldValidator::Digits, ledtNbAAE));
    ledtNbAAE->setText(QStringLiteral("0"));
    ledtNbAAE->setMaximumWidth(40);
    ledtNbAAE->setEnabled(false);
    // Connected after the initial "0" is set, so building the page does not run the handler.
    connect(ledtNbAAE, &QLineEdit::textChanged, this, &TfrmWizard::ledtNbAAEChange);
    udNbAAE = named<TUpDown>("udNbAAE", ledtNbAAE, 0, MaxShownChild, FIdentification);
    udNbAAE->setEnabled(false);
    auto* count = new QHBoxLayout;
    count->addWidget(ledtNbAAE);
    count->addWidget(udNbAAE);
    count->addStretch();
    lblNbAAE = new QLabel(QStringLiteral("Qty of Non-Central AAE connected"), FIdentification);
    lblNbAAE->setBuddy(ledtNbAAE);
    FIdentification->AddRow(lblNbAAE, count);
    return FIdentification;
}

QWidget* TfrmWizard::CreateNonCentralPage()
{
    FNonCentral = CreateSystemPage(nonCentralNames, TSystemFieldsEditor::AppTypeLocked,
                                   [this] { return NonCentralTarget(); }, &TfrmWizard::lbxNonCentralAAEClick);
    lbxNonCentralAAE = FNonCentral->List();
    return FNonCentral;
}

QWidget* TfrmWizard::CreateApplicationsPage()
{
    auto* page = named<QWidget>("tsh4Applications");
    lbxAppSystem = named<QListWidget>("lbxAppSystem", page);
    lbxAppSystem->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lbxAppSystem, &QListWidget::itemSelectionChanged, this, &TfrmWizard::lbxAppSystemClick);

    auto* tshCommon = named<QWidget>("tshCommon");
    auto* gbx = named<QGroupBox>("gbxToolsConfiguration", QStringLiteral("Tools configuration"), tshCommon);
    FToolChoice = new QButtonGroup(this);
    auto* choices = new QVBoxLayout(gbx);
    for (const tyToolChoiceButton& choice : toolChoiceButtons) {
        auto* rb = named<QRadioButton>(choice.Name, QLatin1String(choice.Caption), gbx);
        rb->setProperty("tag", int(choice.Kind));
        FToolChoice->addButton(rb, choice.Kind);
        rbTool[choice.Kind] = rb;
        // The "same SID" choice is the exception: it shares a row with the combo box that names
        // the system to copy from.
        if (choice.Kind != tcSameSID) {
            choices->addWidget(rb);
            continue;
        }
        cbxAppSID = named<QComboBox>("cbxAppSID", gbx);
        cbxAppSID->setEnabled(false);
        cbxAppSID->setMinimumWidth(80);
        auto* row = new QHBoxLayout;
        row->addWidget(rb);
        row->addWidget(cbxAppSID);
        row->addStretch();
        choices->addLayout(row);
    }
    // Changing the choice toggles two buttons, the old one off and the new one on; only the one
    // switched on is acted upon. This also runs when lbxAppSystemClick checks a button, which is
    // how the group pages follow the selected system.
    connect(FToolChoice, &QButtonGroup::idToggled, this, [this](int kind, bool checked) {
        if (checked)
            rbToolClick(kind);
    });
    // Stores the referenced SID for the current system. lbxAppSystemClick blocks this signal while
    // it refills the box, or clearing it would wipe the stored SID.
    connect(cbxAppSID, &QComboBox::currentIndexChanged, this, [this] {
        if (tyChildSystem* s = CurrentSystem())
            s->AppRefSID = cbxAppSID->currentText();
    });
    auto* common = new QVBoxLayout(tshCommon);
    common->addWidget(gbx);
    common->addStretch();

    pcTools = named<QTabWidget>("pcTools", page);
    FSettingTools = true;
    pcTools->addTab(tshCommon, QStringLiteral("Parameters"));
    // Parameters takes tab 0, so from here on a tab's index equals its group number, 1 to 4.
    for (int g = 1; g <= 4; ++g) {
        pcTools->addTab(CreateGroupPage(g), QStringLiteral("Group %1").arg(g));
        pcTools->setTabVisible(g, false);
    }
    pcTools->setCurrentIndex(0);
    FSettingTools = false;
    // Only a tab chosen by the user changes FNoGroup; switches made by the code run with
    // FSettingTools set and leave it alone.
    connect(pcTools, &QTabWidget::currentChanged, this, [this](int index) {
        if (!FSettingTools)
            FNoGroup = index;
    });

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Custom tools"), page));
    right->addWidget(pcTools);
    LayOutBesideSystemList(page, lbxAppSystem, right, 3);
    return page;
}

// Creates the editor of group g and connects it to the current system. The handlers first note
// which group, and for a tool which of its tools, was clicked, because later edits and the tool
// chooser work on FNoGroup and FNoTool. After a change UpdateCurrentGroups recomputes the state
// derived from the groups.
TToolGroupEditor* TfrmWizard::CreateGroupPage(int g)
{
    auto* group = new TToolGroupEditor(g);
    FGroup[g - 1] = group;
    group->ShowPicture(GroupPicture(QString()));
    connect(group, &TToolGroupEditor::PictureClicked, this, [this, g] {
        FNoGroup = g;
        ChooseGroupPicture(g);
        UpdateCurrentGroups();
    });
    connect(group, &TToolGroupEditor::TitleClicked, this, [this, g] {
        FNoGroup = g;
        EditGroupTitle(g);
        UpdateCurrentGroups();
    });
    connect(group, &TToolGroupEditor::ToolClicked, this, [this, g](int tool) {
        FNoGroup = g;
        FNoTool = tool;
        ShowTool(g, tool);
        UpdateCurrentGroups();
    });
    // The chooser fills the tool last clicked, in the group last shown.
    connect(group, &TToolGroupEditor::HelpClicked, this, [this] {
        ChooseCurrentTool();
        UpdateCurrentGroups();
    });
    // The name belongs to tool FNoTool of this page's group. Besides storing it, the handler shows
    // it at once on the page; a URL has no such second place.
    connect(group, &TToolGroupEditor::ToolNameEdited, this, [this, g](const QString& name) {
        if (tyCustomTool* tool = EditedTool(g)) {
            tool->Name = name;
            FGroup[g - 1]->ShowToolName(FNoTool, name);
            UpdateCurrentGroups();
        }
    });
    connect(group, &TToolGroupEditor::ToolURLEdited, this, [this, g](const QString& url) {
        if (tyCustomTool* tool = EditedTool(g)) {
            tool->URL = url;
            UpdateCurrentGroups();
        }
    });
    return group;
}

QWidget* TfrmWizard::CreateNamePage()
{
    auto* page = named<QWidget>("tsh6Name");
    ledtProfilName = named<QLineEdit>("ledtProfilName", page);
    ledtProfilName->setValidator(new TFieldValidator(15, TFieldValidator::AnyText, ledtProfilName));
    // OK exists for the user only while there is a name. LoadProfile sets this field, so an
    // existing profile can be accepted from the first page, while a new one must first be named
    // here.
    connect(ledtProfilName, &QLineEdit::textChanged, this, [this](const QString& name) {
        FProfil.ProfilName = name;
        bbtOk->setVisible(!name.isEmpty());
        bbtOk->setEnabled(!name.isEmpty());
    });
    auto* form = new QFormLayout(page);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(QStringLiteral("Name of the profile"), ledtProfilName);
    return page;
}

// ---------------------------------------------------------------- loading

void TfrmWizard::LoadProfile(const tyProfil& profil, const QString& jwsListFile)
{
    FJwsListFile = jwsListFile;
    // Must come before ChosenJavaWebStart is asked below, since that reads the entry this call
    // preselects.
    LoadJavaWebStartList(jwsListFile, profil.JavaWebStart);
    const QStringList appTypes = ApplicationTypeEntries();
    FIdentification->FillApplicationTypes(appTypes);
    FNonCentral->FillApplicationTypes(appTypes);
    // Assigned before the controls are set: their signals write into FProfil, and they now write
    // the values it already holds.
    FProfil = profil;
    FProfil.JavaWebStart = ChosenJavaWebStart();   // the one preselected for a profile that named none
    for (std::size_t i = 0; i < chkLandscape.size(); ++i)
        chkLandscape[i]->setChecked(profil.LandscapeType.*landscapeBoxes[i].Flag);
    ledtProfilName->setText(profil.ProfilName);
    // Taken last, after the preselected javaws is in, so that this choice alone does not make
    // reject ask about unsaved changes.
    FLoaded = FProfil;
}

void TfrmWizard::LoadJavaWebStartList(const QString& path, const QString& javaWebStart)
{
    QStringList lines;
    QString error;
    // A failed read only warns; the combo box is still rebuilt, so the profile's own javaws
    // remains available.
    if (!ReadTextLines(path, &lines, &error))
        Dlg::Message(this, Dlg::Kind::Warning,
                     QStringLiteral("Unable to read the Java Web Start list %1: %2\n"
                                    "\"Update Java Web Start list\" in the Configuration menu searches again.")
                         .arg(QDir::toNativeSeparators(path), error));
    // Without this, clearing the box would run CheckStepCompleted and store an empty choice. As
    // the signal stays away, callers bring FProfil up to date themselves.
    const QSignalBlocker block(cbxJWS);
    cbxJWS->clear();
    cbxJWS->addItems(lines);
    // Looks for the profile's javaws regardless of case. For example, with the single line
    // /usr/bin/javaws and a profile naming /opt/java/javaws no line matches, so the latter is
    // appended and selected at index 1.
    int index = -1;
    for (int i = 0; i < lines.size() && index < 0; ++i)
        if (lines[i].compare(javaWebStart, Qt::CaseInsensitive) == 0)
            index = i;
    // The profile's own javaws stays offered when no search found it (one picked with Browse),
    // so that editing the profile does not drop it. A profile that names none yet gets the
    // first one found.
    if (index < 0 && !javaWebStart.isEmpty()) {
        cbxJWS->addItem(javaWebStart);
        index = cbxJWS->count() - 1;
    } else if (index < 0 && javaWebStart.isEmpty() && !lines.isEmpty()) {
        index = 0;
    }
    // Still -1 when the list is empty and the profile names no javaws: then nothing is chosen.
    cbxJWS->setCurrentIndex(index);
    ShowJavaWebStartNotice();
}

void TfrmWizard::ShowJavaWebStartNotice()
{
    pnlNoJavaWebStart->setVisible(cbxJWS->count() == 0);
}

void TfrmWizard::SearchJavaWebStartAgain()
{
    // Remembered first, because the reload empties the combo box.
    const QString chosen = ChosenJavaWebStart();
    SearchJavaws(this, FJwsListFile, SettingsFileName(FStore.UserPath()));
    LoadJavaWebStartList(FJwsListFile, chosen);
    if (cbxJWS->currentIndex() < 0 && cbxJWS->count() > 0)
        cbxJWS->setCurrentIndex(0);
    // The reload ran with signals blocked, so the choice is stored and Next is set here.
    CheckStepCompleted();
}

void TfrmWizard::BrowseJavaWebStart()
{
    const QString chosen = Dlg::OpenFileName(this, QStringLiteral("Java Web Start program"), QStringLiteral("/usr/bin"),
                                             QStringLiteral("javaws (javaws);;All files (*)"));
    if (chosen.isEmpty())
        return;
    // A program that is already listed is selected again rather than added a second time.
    int index = -1;
    for (int i = 0; i < cbxJWS->count() && index < 0; ++i)
        if (cbxJWS->itemText(i).compare(chosen, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0) {
        cbxJWS->addItem(chosen);
        index = cbxJWS->count() - 1;
    }
    cbxJWS->setCurrentIndex(index);
    ShowJavaWebStartNotice();
    // Called directly because no index signal comes when the picked program was already the
    // current one.
    CheckStepCompleted();
}

// ---------------------------------------------------------------- navigation

void TfrmWizard::GoToPage(int page)
{
    // Tabs are never hidden again, so a page once reached stays open to tab clicks.
    PageControl->setTabVisible(page, true);
    // While this is set, CheckStepCompleted does nothing and both target functions return null, so
    // controls changing during the switch cannot alter the profile. PageControlChange clears it on
    // arrival.
    FChangePage = true;
    // Tells PageControlCurrentChanged that the code is switching, so it neither checks the page
    // being left nor handles the arrival a second time.
    FSettingPage = true;
    PageControl->setCurrentIndex(page);
    FSettingPage = false;
    FActivePage = page;
    PageControlChange();
}

void TfrmWizard::ChangePage(bool forward)
{
    // The buttons do not go through PageControlChanging: Next is enabled only while the step is
    // complete, and Prev may leave an incomplete page.
    const int active = PageControl->currentIndex();
    const bool withDecentralized = FProfil.LandscapeType.WithDecentralized;
    if (forward && active == wpName) {
        bbtNext->setEnabled(false);
        return;
    }
    const int page = forward ? NextPage(active, withDecentralized) : PrevPage(active, withDecentralized);
    // A negative number means that there is no page in that direction.
    if (page < 0)
        return;
    GoToPage(page);
    // Next disabled itself while it had the focus, which then went on to Cancel; the page to
    // fill in takes it instead.
    if (!bbtNext->isEnabled())
        FocusFirstControlOfPage();
}

void TfrmWizard::FocusFirstControlOfPage()
{
    QWidget* page = PageControl->currentWidget();
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the page, and controls outside the page are passed over. Disabled and hidden ones, and those
    // that do not accept Tab, are skipped too. If none fits, the focus stays where it is.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The signal arrives after the tab has changed, so the page being left is known only from
// FActivePage. That is why GoToPage must keep FActivePage up to date as well.
void TfrmWizard::PageControlCurrentChanged(int index)
{
    if (FSettingPage)
        return;
    // A tab click: the page being left may refuse, and then the tab snaps back.
    if (!PageControlChanging(FActivePage)) {
        // Set around the switch back, which would otherwise enter this slot again.
        FSettingPage = true;
        PageControl->setCurrentIndex(FActivePage);
        FSettingPage = false;
        return;
    }
    FActivePage = index;
    PageControlChange();
}

// Decides whether a tab click may leave a page; only the first two pages can refuse. The direction
// plays no part: an incomplete page also holds back a click on an earlier tab.
bool TfrmWizard::PageControlChanging(int leaving)
{
    bool allowed = true;
    if (leaving == wpLandscape)
        allowed = LandscapeComplete(FProfil.LandscapeType, ChosenJavaWebStart(), cbxJWS->count());
    else if (leaving == wpIdentification)
        allowed = IdentificationComplete(FProfil);
    bbtNext->setEnabled(allowed);
    // When leaving is allowed this stays set until PageControlChange clears it; on a refusal it is
    // cleared, so that edits on the page keep counting.
    FChangePage = allowed;
    return allowed;
}

// Fills the list of the page just shown; every page but the first leads back.
void TfrmWizard::PageControlChange()
{
    // Must be cleared first, or the check on the next line would return at once.
    FChangePage = false;
    CheckStepCompleted();
    const int page = PageControl->currentIndex();
    if (page == wpLandscape || page == wpName)
        return;
    bbtPrev->setEnabled(true);
    if (page == wpIdentification) {
        {
            // Refilling must not run the click handler. The inner braces end the block before the
            // rest of the page is set up.
            const QSignalBlocker block(lbxSystems);
            lbxSystems->clear();
            lbxSystems->addItems(AssignSlots(FProfil));
        }
        // Asks the box and not WithDecentralized: CheckStepCompleted clears that flag while no
        // system has an engine, yet the fields are needed to enter the first one.
        const bool counts = chkLandscape[nonCentralBox]->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{lblNbAAE, ledtNbAAE, udNbAAE})
            w->setVisible(counts);
        CheckStepCompleted();   // again: the slots were reassigned above
    } else if (page == wpNonCentralAAE) {
        const QSignalBlocker block(lbxNonCentralAAE);
        lbxNonCentralAAE->clear();
        for (const QString& e : NonCentralEntries(FProfil)) {
            auto* item = new QListWidgetItem(VisibleEntryText(e), lbxNonCentralAAE);
            // The full entry is kept because the click handler reads the parent and child number
            // from it, which the visible text need not show.
            item->setData(Qt::UserRole, e);
        }
    } else if (page == wpApplications) {
        const QSignalBlocker block(lbxAppSystem);
        lbxAppSystem->clear();
        lbxAppSystem->addItems(AppSystemEntries(FProfil));
    }
}

QString TfrmWizard::ChosenJavaWebStart() const
{
    // An index of -1 means no choice, reported as an empty string.
    return cbxJWS->currentIndex() < 0 ? QString() : cbxJWS->currentText();
}

void TfrmWizard::CheckStepCompleted()
{
    // During a page change the controls are in between two states, and a check would store or
    // judge the wrong values.
    if (FChangePage)
        return;
    bool complete = false;
    switch (PageControl->currentIndex()) {
    case wpLandscape:
        FProfil.JavaWebStart = ChosenJavaWebStart();
        complete = LandscapeComplete(FProfil.LandscapeType, FProfil.JavaWebStart, cbxJWS->count());
        break;
    case wpIdentification:
        complete = IdentificationComplete(FProfil);
        // Turns the user's wish into fact: with the box ticked but no engine entered on any system
        // the flag becomes false, and ChangePage then picks the next page on that basis.
        if (complete && chkLandscape[nonCentralBox]->isChecked())
            FProfil.LandscapeType.WithDecentralized = HasNonCentralChildren(FProfil);
        break;
    case wpNonCentralAAE:
        complete = NonCentralComplete(FProfil);
        break;
    case wpApplications:
        complete = true;
        break;
    // The Name page is the last, so Next stays off there and Enter falls through to OK.
    default:
        complete = false;
    }
    bbtNext->setEnabled(complete);
}

void TfrmWizard::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on: Next while it is enabled, else OK once the profile has a name.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (bbtNext->isEnabled())
            bbtNext->click();
        else if (bbtOk->isVisible() && bbtOk->isEnabled())
            bbtOk->click();
        // Enter is used up even when neither button can act, which keeps QDialog from pressing a
        // default button of its own.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Cancel and Escape both end here. The question comes only if the profile differs from the one
// loaded; declining it keeps the wizard open.
void TfrmWizard::reject()
{
    if (FProfil != FLoaded && !Dlg::Confirm(this, dropChangesQuestion))
        return;
    QDialog::reject();
}

// ---------------------------------------------------------------- current system

tyMainSytem* TfrmWizard::CurrentMain()
{
    // FNoSystem counts from 1. Anything outside 1 to MaxSystem means that there is no current
    // system, and callers must expect null.
    if (FNoSystem < 1 || FNoSystem > MaxSystem)
        return nullptr;
    return &FProfil.Systems[FNoSystem - 1];
}

// Finds the system that FNoSystem and FNoSubSystem name, where sub-system 0 is the main system
// itself. With 3 and 0 the result is Systems[2]; with 3 and 2 it is Systems[2].Child[1].
tyChildSystem* TfrmWizard::CurrentSystem()
{
    tyMainSytem* m = CurrentMain();
    if (!m)
        return nullptr;
    if (FNoSubSystem < 1)
        return m;
    if (FNoSubSystem > MaxChild)
        return nullptr;
    return &m->Child[FNoSubSystem - 1];
}

// ---------------------------------------------------------------- identification

// Edits on the identification page go to the current main system while the page is shown.
tyMainSytem* TfrmWizard::IdentificationTarget()
{
    // Null makes an edit go nowhere, which is wanted while another page is shown or the page is
    // changing.
    if (FChangePage || PageControl->currentIndex() != wpIdentification)
        return nullptr;
    return CurrentMain();
}

void TfrmWizard::lbxSystemsClick()
{
    const bool selected = !lbxSystems->selectedItems().isEmpty();
    FIdentification->SetFieldsEnabled(selected);
    ledtNbAAE->setEnabled(selected);
    udNbAAE->setEnabled(selected);
    if (!selected)
        return;
    // Slots count from 1; 0 says that no slot holds this system type.
    const int slot = SlotOfSystemType(FProfil, selectedText(lbxSystems));
    if (slot == 0)
        return;
    // Set before the fields are filled: filling may signal edits, and those must reach the new
    // system, not the one selected before.
    FNoSystem = slot;
    FNoSubSystem = 0;
    // A copy, so that nothing written to the slot while the fields are being filled can change the
    // values still to be shown.
    const tyMainSytem s = FProfil.Systems[slot - 1];
    FIdentification->Show(s);
    // With the non-central box off, the count shown is 0 whatever the slot holds. A slot with
    // NbChild 2 thus shows 0, and ledtNbAAEChange then sets its count to 0.
    const QString count = QString::number(chkLandscape[nonCentralBox]->isChecked() ? int(s.NbChild) : 0);
    // The slot's count becomes the one shown, also when the edit already showed it.
    if (ledtNbAAE->text() != count)
        ledtNbAAE->setText(count);
    else
        ledtNbAAEChange();
    // Comes last because the fields were enabled above for any selection; a central SLD gets no
    // engine count.
    const bool mayHaveChildren = s.SystemType != centralSLD;
    ledtNbAAE->setEnabled(mayHaveChildren);
    udNbAAE->setEnabled(mayHaveChildren);
}

void TfrmWizard::ledtNbAAEChange()
{
    // Does nothing unless the identification page is shown and has a current system, so setting
    // the text from elsewhere leaves the profile alone.
    if (tyMainSytem* m = IdentificationTarget()) {
        SetChildCount(*m, FieldInteger(ledtNbAAE->text()));
        CheckStepCompleted();
    }
}

// ---------------------------------------------------------------- non-central adapter engines

// Edits on the non-central page go to the current child while the page is shown; a main
// system is shown there for reading only.
tyChildSystem* TfrmWizard::NonCentralTarget()
{
    // With sub-system 0, CurrentSystem would return the main system, so that case is refused here
    // to keep the main system unchanged.
    if (FChangePage || PageControl->currentIndex() != wpNonCentralAAE || FNoSubSystem < 1)
        return nullptr;
    return CurrentSystem();
}

void TfrmWizard::lbxNonCentralAAEClick()
{
    const bool selected = !lbxNonCentralAAE->selectedItems().isEmpty();
    const QString entry = selectedText(lbxNonCentralAAE, Qt::UserRole);
    const bool child = selected && IsNonCentralChildEntry(entry);
    // Enabled for an engine only; a main system's values are shown with the fields disabled.
    FNonCentral->SetFieldsEnabled(child);
    if (!selected)
        return;
    if (!child) {
        const int slot = SlotOfSystemType(FProfil, entry.trimmed());
        if (slot == 0)
            return;
        // A main system picked here is the current system from now on; its children are
        // picked by their own entries.
        FNoSystem = slot;
        FNoSubSystem = 0;
        // FNoSubSystem is already 0, so NonCentralTarget returns null and filling the fields
        // writes nothing back.
        FNonCentral->Show(FProfil.Systems[slot - 1]);
        return;
    }
    const int slot = SlotOfSystemType(FProfil, NonCentralEntryParent(entry));
    // The child number counts from 1. The current system changes only after both parts have been
    // checked, so an entry that cannot be resolved leaves it as it was.
    const int c = NonCentralEntryChild(entry);
    if (slot == 0 || c < 1 || c > MaxChild)
        return;
    FNoSystem = slot;
    FNoSubSystem = c;
    FNonCentral->Show(FProfil.Systems[slot - 1].Child[c - 1]);
}

// ---------------------------------------------------------------- tools

void TfrmWizard::SetPcToolsPage(int index)
{
    // Marks the switch as the code's own, so FNoGroup keeps the group the user last worked in.
    FSettingTools = true;
    pcTools->setCurrentIndex(index);
    FSettingTools = false;
}

void TfrmWizard::lbxAppSystemClick()
{
    const QList<QListWidgetItem*> items = lbxAppSystem->selectedItems();
    if (items.isEmpty())
        return;
    int noSystem = 0, noSubSystem = 0;
    // The list entries are system IDs, and surrounding blanks are trimmed before the search. An
    // unknown one leaves the current system as it was.
    if (!FindSystemBySID(FProfil, items.first()->text().trimmed(), &noSystem, &noSubSystem))
        return;
    // Must be set before a radio button is checked below, since rbToolClick writes the choice into
    // the current system.
    FNoSystem = noSystem;
    FNoSubSystem = noSubSystem;
    // A copy of the stored state: the handlers triggered below write to the system itself. The
    // pointer is valid here because the search has just found the system.
    const tyChildSystem s = *CurrentSystem();

    // The other systems, to take the tools of.
    const QSignalBlocker block(cbxAppSID);
    // Signals stay blocked to the end of the function, so neither the refill nor the index set
    // later overwrites the stored AppRefSID.
    cbxAppSID->clear();
    // The blank first entry lets the user take back a reference.
    cbxAppSID->addItem(QString());
    const int selectedRow = lbxAppSystem->row(items.first());
    for (int i = 0; i < lbxAppSystem->count(); ++i)
        if (i != selectedRow)
            cbxAppSID->addItem(lbxAppSystem->item(i)->text().trimmed());

    if (s.AppKind < rbTool.size()) {
        // If this button is already checked, no signal comes and rbToolClick does not run; the
        // group pages then already suit this choice.
        rbTool[s.AppKind]->setChecked(true);
    } else {
        // A choice outside the buttons (only a hand-edited file holds one) selects none.
        FToolChoice->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, hence the exclusivity
        // is lifted around this loop.
        for (QRadioButton* rb : rbTool)
            rb->setChecked(false);
        FToolChoice->setExclusive(true);
    }
    const bool isChild = FNoSubSystem > 0;
    // These two choices depend on the system: whether it is an engine and what type its system
    // has.
    for (const tyToolChoice kind : {tcSameDev, tcSameParent})
        rbTool[kind]->setEnabled(ToolChoiceEnabled(kind, isChild, s.SystemType));
    cbxAppSID->setEnabled(s.AppKind == tcSameSID);
    // Finds the stored reference regardless of case. An empty one, or one that is no longer
    // listed, gives -1: the box shows no choice while AppRefSID keeps its value.
    int index = -1;
    for (int i = 0; i < cbxAppSID->count() && index < 0; ++i)
        if (!s.AppRefSID.isEmpty() && cbxAppSID->itemText(i).compare(s.AppRefSID, Qt::CaseInsensitive) == 0)
            index = i;
    cbxAppSID->setCurrentIndex(index);

    if (s.AppKind != tcCustom)
        return;
    // Groups count from 1 to 4 and tools from 1 to 2, while the arrays start at 0, hence the
    // subtractions.
    for (int g = 1; g <= 4; ++g) {
        const tyToolGroup& group = s.Applications[g - 1];
        FGroup[g - 1]->ShowTitle(group.GroupName);
        FGroup[g - 1]->ShowPicture(GroupPicture(group.PictureFile));
        for (int t = 1; t <= 2; ++t)
            FGroup[g - 1]->ShowToolName(t, group.Tool[t - 1].Name);
    }
}

void TfrmWizard::rbToolClick(int kind)
{
    if (tyChildSystem* s = CurrentSystem())
        s->AppKind = uint8_t(kind);
    // The reference box matters for one choice only; its stored SID is kept when another is
    // chosen.
    cbxAppSID->setEnabled(kind == tcSameSID);
    ShowGroupPages(kind == tcCustom);
}

// The group pages are shown, the first of them current, for custom tools only.
void TfrmWizard::ShowGroupPages(bool shown)
{
    if (shown) {
        // The tabs are made visible before the first group becomes current.
        for (int g = 1; g <= 4; ++g)
            pcTools->setTabVisible(g, true);
        SetPcToolsPage(1);
        return;
    }
    // Leaves the group pages before hiding them; hiding the current tab would make Qt choose
    // another one by itself.
    SetPcToolsPage(0);
    // Hiding tabs can still signal a change of tab, which must not be taken for a user's choice.
    FSettingTools = true;
    for (int g = 1; g <= 4; ++g)
        pcTools->setTabVisible(g, false);
    FSettingTools = false;
}

void TfrmWizard::UpdateCurrentGroups()
{
    if (tyChildSystem* s = CurrentSystem())
        UpdateGroupsEnabled(*s);
}

void TfrmWizard::ShowTool(int group, int tool)
{
    if (group < 1 || group > 4 || tool < 1 || tool > 2)
        return;
    // Without a current system this empty tool is shown, which clears the fields.
    tyCustomTool shown;
    if (const tyChildSystem* s = CurrentSystem())
        shown = s->Applications[group - 1].Tool[tool - 1];
    FGroup[group - 1]->ShowTool(shown);
}

// The tool that the name and URL edits of that group change: the tool last clicked.
tyCustomTool* TfrmWizard::EditedTool(int group)
{
    tyChildSystem* s = CurrentSystem();
    // Until a tool has been clicked there is nothing to edit, and null makes the edit handlers
    // ignore the text.
    if (!s || FNoTool < 1 || FNoTool > 2)
        return nullptr;
    return &s->Applications[group - 1].Tool[FNoTool - 1];
}

void TfrmWizard::ChooseCurrentTool()
{
    tyChildSystem* s = CurrentSystem();
    if (!s || FNoGroup < 1 || FNoGroup > 4 || FNoTool < 1 || FNoTool > 2)
        return;
    // A reference into FProfil, so the assignment below already stores the chosen tool. The
    // chooser receives the present one as its starting point.
    tyCustomTool& tool = s->Applications[FNoGroup - 1].Tool[FNoTool - 1];
    tool = SelectTool(this, tool, FStore.CommonPath());
    ShowTool(FNoGroup, FNoTool);
}

void TfrmWizard::ChooseGroupPicture(int group)
{
    tyChildSystem* s = CurrentSystem();
    if (!s)
        return;
    QString& pictureFile = s->Applications[group - 1].PictureFile;
    // The file dialog opens on the group's present picture in the common folder, or on the folder
    // itself when there is none.
    const QString current = QFileInfo(pictureFile).fileName();
    const QString chosen = Dlg::OpenFileName(this, QStringLiteral("Picture for group %1").arg(group),
                                             current.isEmpty() ? FStore.CommonPath() : QDir(FStore.CommonPath()).filePath(current),
                                             QStringLiteral("Pictures (*.png *.bmp *.ico *.gif *.jpg *.jpeg *.svg);;All files (*)"));
    if (chosen.isEmpty())
        return;
    QString error;
    // The picture is first copied by the store, and the profile keeps the name that the store
    // returns, not the path picked. An empty name means that the copy failed.
    const QString stored = FStore.CopyGroupPicture(chosen, &error);
    if (stored.isEmpty()) {
        Dlg::Error(this, error);   // the group keeps its picture
        return;
    }
    FGroup[group - 1]->ShowPicture(GroupPicture(stored));
    pictureFile = stored;
}

QPixmap TfrmWizard::GroupPicture(const QString& pictureFile) const
{
    // No file, a missing one or one that is not a readable picture shows the default picture.
    const QString path = pictureFile.isEmpty() ? QString() : QDir(FStore.CommonPath()).filePath(pictureFile);
    return LoadToolPicture(path, QLatin1String(defaultToolPicture));
}

void TfrmWizard::EditGroupTitle(int group)
{
    tyChildSystem* s = CurrentSystem();
    if (!s)
        return;
    QString& title = s->Applications[group - 1].GroupName;
    // Cancel returns the old title, so assigning the result is harmless then. As title refers into
    // FProfil, the change is stored at once.
    title = InputBox(this, QStringLiteral("Title for group %1").arg(group), QStringLiteral("Title"), title);
    FGroup[group - 1]->ShowTitle(title);
}

// ---------------------------------------------------------------- entry point

bool EditProfile(QWidget* parent, tyProfil& profil, const QString& jwsListFile, const TProfileStore& store)
{
    // Runs the wizard on its own copy of the profile. The caller's profil is replaced only after
    // OK; otherwise it stays untouched and the result is false. Saving to the store is left to the
    // caller.
    TfrmWizard wizard(parent, store);
    wizard.LoadProfile(profil, jwsListFile);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    profil = wizard.FProfil;
    return true;
}
