// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/uWizard.h"

#include "gui/ToolPicture.h"
#include "gui/uDialogs.h"
#include "model/ToolList.h"
#include "model/WizardRules.h"
#include "profiles/uColorBox.h"
#include "profiles/uGetURL.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

// The pictures live in a static library: nothing would pull them in without this.
static void RegisterProfilesResources() { Q_INIT_RESOURCE(profiles); }

namespace {
QQueue<QString> gInputAnswers;

const char* const defaultToolPicture = ":/profiles/tool.png";
const QLatin1String centralSLD("Central SLD");

// Limits typing only: values shown by the program pass unchanged, so a hand-edited profile
// loses nothing just by being looked at.
class TFieldValidator : public QValidator {
public:
    TFieldValidator(int maxLength, bool digitsOnly, bool upperCase, QObject* parent)
        : QValidator(parent), FMaxLength(maxLength), FDigitsOnly(digitsOnly), FUpperCase(upperCase) {}
    State validate(QString& input, int&) const override
    {
        if (FUpperCase)
            input = input.toUpper();
        if (input.size() > FMaxLength)
            return Invalid;
        if (FDigitsOnly)
            for (const QChar c : input)
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return Invalid;
        return Acceptable;
    }
private:
    int FMaxLength;
    bool FDigitsOnly;
    bool FUpperCase;
};

QLineEdit* newEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QListWidget* newList(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

QComboBox* newCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QString selectedText(const QListWidget* list, int role = Qt::DisplayRole)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(role).toString();
}

QString InputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& def)
{
    if (Dlg::TestMode())
        return gInputAnswers.isEmpty() ? def : gInputAnswers.dequeue();
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, def, &ok);
    return ok ? text : def;
}

// Copies source over destination atomically; copying a file onto itself does nothing.
void CopyPicture(const QString& source, const QString& destination)
{
    const QString a = QFileInfo(source).canonicalFilePath();
    const QString b = QFileInfo(destination).canonicalFilePath();
    if (!b.isEmpty() && a == b)
        return;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = in.readAll();
    QSaveFile out(destination);
    if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size())
        out.commit();
}
}  // namespace

// ---------------------------------------------------------------- small controls

TClickLabel::TClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QLabel:focus { text-decoration: underline; }"));
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void TClickLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

TUpDown::TUpDown(QLineEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), FAssociate(associate), FMin(min), FMax(max)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const int delta : {1, -1}) {
        auto* b = new QToolButton(this);
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(18, 11);
        b->setFocusPolicy(Qt::NoFocus);   // the edit's Up and Down keys do the same
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, delta] { Step(delta); });
        layout->addWidget(b);
    }
    associate->installEventFilter(this);
}

void TUpDown::SetPosition(int value)
{
    FAssociate->setText(QString::number(value));
}

void TUpDown::Step(int delta)
{
    if (!isEnabled())
        return;
    const int value = qBound(FMin, FieldInteger(FAssociate->text()) + delta, FMax);
    if (FAssociate->text() != QString::number(value))
        SetPosition(value);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FAssociate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- creation

TfrmWizard::TfrmWizard(QWidget* parent, const QString& commonPath) : QDialog(parent), FCommonPath(commonPath)
{
    static const bool registered = (RegisterProfilesResources(), true);
    Q_UNUSED(registered);
    FormCreate();
}

void TfrmWizard::PushInputAnswer(const QString& text) { gInputAnswers.enqueue(text); }

void TfrmWizard::FormCreate()
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Wizard"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    imgWizard = new QLabel(this);
    imgWizard->setObjectName(QStringLiteral("imgWizard"));
    imgWizard->setPixmap(QPixmap(QStringLiteral(":/profiles/wizard.png")));
    imgWizard->setAlignment(Qt::AlignTop);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    FSettingPage = true;
    tsh1Landscape = CreateLandscapePage();
    PageControl->addTab(tsh1Landscape, QStringLiteral("Landscape"));
    tsh2Identification = CreateIdentificationPage();
    PageControl->addTab(tsh2Identification, QStringLiteral("Identification"));
    tsh3NonCentralAAE = CreateNonCentralPage();
    PageControl->addTab(tsh3NonCentralAAE, QStringLiteral("Non-Central AAE"));
    tsh4Applications = CreateApplicationsPage();
    PageControl->addTab(tsh4Applications, QStringLiteral("Applications"));
    tsh6Name = CreateNamePage();
    PageControl->addTab(tsh6Name, QStringLiteral("Name"));
    for (int page = wpIdentification; page <= wpName; ++page)
        PageControl->setTabVisible(page, false);
    PageControl->setCurrentIndex(wpLandscape);
    FSettingPage = false;
    connect(PageControl, &QTabWidget::currentChanged, this, &TfrmWizard::PageControlCurrentChanged);

    auto button = [this](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
    };
    button(bbtPrev, "bbtPrev", QStringLiteral("< Prev"));
    button(bbtNext, "bbtNext", QStringLiteral("Next >"));
    button(bbtOk, "bbtOk", QStringLiteral("OK"));
    button(bbtCancel, "bbtCancel", QStringLiteral("Cancel"));
    bbtPrev->setEnabled(false);
    bbtNext->setEnabled(false);
    bbtOk->setVisible(false);
    connect(bbtPrev, &QPushButton::clicked, this, [this] { bbtChangePageClick(-1); });
    connect(bbtNext, &QPushButton::clicked, this, [this] { bbtChangePageClick(1); });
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

    for (int g = 1; g <= 4; ++g)
        ShowGroupPicture(g, QString());
}

QWidget* TfrmWizard::CreateLandscapePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsh1Landscape"));
    auto* gbx = new QGroupBox(QStringLiteral("Select your Landscape"), page);
    gbx->setObjectName(QStringLiteral("gbxLandscape"));
    auto* boxes = new QVBoxLayout(gbx);
    static const char* const names[7] = {"chkSBX", "chkDEV", "chkQAS", "chkPPR", "chkPRD", "chkSLD", "chkNonCentralAAE"};
    static const char* const captions[7] = {"Sandbox", "Development", "Quality Insurance", "Pre-Production",
                                            "Production ", "Central SLD", "Use Non-Central Advanced Adapter Engine"};
    for (int i = 0; i < 7; ++i) {
        auto* chk = new QCheckBox(QLatin1String(captions[i]), gbx);
        chk->setObjectName(QLatin1String(names[i]));
        chk->setProperty("tag", i + 1);
        connect(chk, &QCheckBox::toggled, this, [this, i] { chkLandscapeClick(i + 1); });
        boxes->addWidget(chk);
        chkLandscape[i] = chk;
    }
    auto* lbl = new QLabel(QStringLiteral("Select wich Java Web Start instance you want to use"), page);
    cbxJWS = newCombo(page, "cbxJWS");
    lbl->setBuddy(cbxJWS);
    connect(cbxJWS, &QComboBox::currentIndexChanged, this, [this] { CheckStepCompleted(); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbx);
    layout->addSpacing(12);
    layout->addWidget(lbl);
    layout->addWidget(cbxJWS);
    layout->addStretch();
    return page;
}

QWidget* TfrmWizard::CreateIdentificationPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsh2Identification"));
    lbxSystems = newList(page, "lbxSystems");
    // A click and the list keys both move the selection.
    connect(lbxSystems, &QListWidget::itemSelectionChanged, this, &TfrmWizard::lbxSystemsClick);

    cbxAppType = newCombo(page, "cbxAppType");
    ledtSID = newEdit(page, "ledtSID");
    ledtSID->setValidator(new TFieldValidator(3, false, true, ledtSID));
    ledtHostName = newEdit(page, "ledtHostName");
    ledtSystemNumber = newEdit(page, "ledtSystemNumber");
    ledtSystemNumber->setValidator(new TFieldValidator(2, true, false, ledtSystemNumber));
    cbTabColor = new TColorBox(page);
    cbTabColor->setObjectName(QStringLiteral("cbTabColor"));
    ledtNbAAE = newEdit(page, "ledtNbAAE");
    ledtNbAAE->setValidator(new TFieldValidator(1, true, false, ledtNbAAE));
    ledtNbAAE->setText(QStringLiteral("0"));
    ledtNbAAE->setMaximumWidth(40);
    udNbAAE = new TUpDown(ledtNbAAE, 0, MaxShownChild, page);
    udNbAAE->setObjectName(QStringLiteral("udNbAAE"));
    for (QWidget* w : std::initializer_list<QWidget*>{ledtSID, ledtHostName, ledtSystemNumber, cbTabColor, ledtNbAAE, udNbAAE})
        w->setEnabled(false);

    connect(cbxAppType, &QComboBox::currentIndexChanged, this, [this] { GetIndentification(6); });
    connect(ledtSID, &QLineEdit::textChanged, this, [this] { GetIndentification(1); });
    connect(ledtHostName, &QLineEdit::textChanged, this, [this] { GetIndentification(2); });
    connect(ledtSystemNumber, &QLineEdit::textChanged, this, [this] { GetIndentification(3); });
    connect(cbTabColor, &TColorBox::Change, this, [this] { GetIndentification(4); });
    connect(ledtNbAAE, &QLineEdit::textChanged, this, [this] { GetIndentification(5); });

    auto* count = new QHBoxLayout;
    count->addWidget(ledtNbAAE);
    count->addWidget(udNbAAE);
    count->addStretch();
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(QStringLiteral("Application Type"), cbxAppType);
    form->addRow(QStringLiteral("SID"), ledtSID);
    form->addRow(QStringLiteral("Host name"), ledtHostName);
    form->addRow(QStringLiteral("System number"), ledtSystemNumber);
    form->addRow(QStringLiteral("Color for this system"), cbTabColor);
    lblNbAAE = new QLabel(QStringLiteral("Qty of Non-Central AAE connected"), page);
    lblNbAAE->setBuddy(ledtNbAAE);
    form->addRow(lblNbAAE, count);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("System"), page));
    left->addWidget(lbxSystems);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(form, 1);
    return page;
}

QWidget* TfrmWizard::CreateNonCentralPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsh3NonCentralAAE"));
    lbxNonCentralAAE = newList(page, "lbxNonCentralAAE");
    connect(lbxNonCentralAAE, &QListWidget::itemSelectionChanged, this, &TfrmWizard::lbxNonCentralAAEClick);

    cbxNonCentAppType = newCombo(page, "cbxNonCentAppType");
    ledtNonCentSID = newEdit(page, "ledtNonCentSID");
    ledtNonCentSID->setValidator(new TFieldValidator(3, false, true, ledtNonCentSID));
    ledtNonCentHostName = newEdit(page, "ledtNonCentHostName");
    ledtNonCentSystemNumner = newEdit(page, "ledtNonCentSystemNumner");
    ledtNonCentSystemNumner->setValidator(new TFieldValidator(2, true, false, ledtNonCentSystemNumner));
    cbNonCentTabColor = new TColorBox(page);
    cbNonCentTabColor->setObjectName(QStringLiteral("cbNonCentTabColor"));
    for (QWidget* w : std::initializer_list<QWidget*>{cbxNonCentAppType, ledtNonCentSID, ledtNonCentHostName,
                                                     ledtNonCentSystemNumner, cbNonCentTabColor})
        w->setEnabled(false);

    connect(cbxNonCentAppType, &QComboBox::currentIndexChanged, this, [this] { GetNonCentralAAE(1); });
    connect(ledtNonCentSID, &QLineEdit::textChanged, this, [this] { GetNonCentralAAE(2); });
    connect(ledtNonCentHostName, &QLineEdit::textChanged, this, [this] { GetNonCentralAAE(3); });
    connect(ledtNonCentSystemNumner, &QLineEdit::textChanged, this, [this] { GetNonCentralAAE(4); });
    connect(cbNonCentTabColor, &TColorBox::Change, this, [this] { GetNonCentralAAE(5); });

    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(QStringLiteral("Application Type"), cbxNonCentAppType);
    form->addRow(QStringLiteral("SID"), ledtNonCentSID);
    form->addRow(QStringLiteral("Host name"), ledtNonCentHostName);
    form->addRow(QStringLiteral("System number"), ledtNonCentSystemNumner);
    form->addRow(QStringLiteral("Color for this system"), cbNonCentTabColor);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("System"), page));
    left->addWidget(lbxNonCentralAAE);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(form, 1);
    return page;
}

QWidget* TfrmWizard::CreateApplicationsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsh4Applications"));
    lbxAppSystem = newList(page, "lbxAppSystem");
    connect(lbxAppSystem, &QListWidget::itemSelectionChanged, this, &TfrmWizard::lbxAppSystemClick);

    pcTools = new QTabWidget(page);
    pcTools->setObjectName(QStringLiteral("pcTools"));
    tshCommon = new QWidget;
    tshCommon->setObjectName(QStringLiteral("tshCommon"));
    auto* gbx = new QGroupBox(QStringLiteral("Tools configuration"), tshCommon);
    gbx->setObjectName(QStringLiteral("gbxToolsConfiguration"));
    FToolChoice = new QButtonGroup(this);
    static const char* const names[5] = {"rbNoTools", "rbSameDev", "rbSameParent", "rbSameSID", "rbCusto"};
    static const char* const captions[5] = {"0 - No tools", "1 - Same tools as the development system",
                                            "2 - Same tools as the parent system", "3 - Same tools as the system: ",
                                            "4 - Customized tools"};
    auto* choices = new QVBoxLayout(gbx);
    for (int k = 0; k < 5; ++k) {
        auto* rb = new QRadioButton(QLatin1String(captions[k]), gbx);
        rb->setObjectName(QLatin1String(names[k]));
        rb->setProperty("tag", k);
        FToolChoice->addButton(rb, k);
        rbTool[k] = rb;
        if (k == 3) {
            cbxAppSID = newCombo(gbx, "cbxAppSID");
            cbxAppSID->setEnabled(false);
            cbxAppSID->setMinimumWidth(80);
            auto* row = new QHBoxLayout;
            row->addWidget(rb);
            row->addWidget(cbxAppSID);
            row->addStretch();
            choices->addLayout(row);
        } else {
            choices->addWidget(rb);
        }
    }
    connect(FToolChoice, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            rbToolClick(id);
    });
    connect(cbxAppSID, &QComboBox::currentIndexChanged, this, &TfrmWizard::cbxAppSIDChange);
    auto* common = new QVBoxLayout(tshCommon);
    common->addWidget(gbx);
    common->addStretch();

    FSettingTools = true;
    pcTools->addTab(tshCommon, QStringLiteral("Parameters"));
    for (int g = 1; g <= 4; ++g) {
        pcTools->addTab(CreateGroupPage(g), QStringLiteral("Group %1").arg(g));
        pcTools->setTabVisible(g, false);
    }
    pcTools->setCurrentIndex(0);
    FSettingTools = false;
    connect(pcTools, &QTabWidget::currentChanged, this, &TfrmWizard::pcToolsChange);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("System"), page));
    left->addWidget(lbxAppSystem);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Custom tools"), page));
    right->addWidget(pcTools);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 3);
    return page;
}

QWidget* TfrmWizard::CreateGroupPage(int g)
{
    tyGroupControls& c = FGroup[g - 1];
    auto name = [g](const char* prefix, const char* suffix) -> QString {
        return QLatin1String(prefix) + QString::number(g) + QLatin1String(suffix);
    };
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tshGroup%1").arg(g));
    c.tsh = page;

    c.imgPicture = new QLabel(page);
    c.imgPicture->setObjectName(name("imgG", "Picture"));
    c.imgPicture->setFixedSize(48, 48);
    c.imgPicture->setAlignment(Qt::AlignCenter);
    c.sbtImage = new QToolButton(c.imgPicture);
    c.sbtImage->setObjectName(name("sbtG", "Image"));
    c.sbtImage->setProperty("tag", 10 * g + 1);
    c.sbtImage->setGeometry(0, 0, 48, 48);
    c.sbtImage->setAutoRaise(true);
    c.sbtImage->setFocusPolicy(Qt::StrongFocus);
    c.sbtImage->setCursor(Qt::PointingHandCursor);
    c.sbtImage->setToolTip(QStringLiteral("Choose a picture for this group"));
    c.sbtImage->setStyleSheet(QStringLiteral("QToolButton { background: transparent; }"));
    connect(c.sbtImage, &QToolButton::clicked, this, [this, g] { lblToolsClick(10 * g + 1); });

    c.lblTitle = new TClickLabel(QStringLiteral("Title"), page);
    c.lblTitle->setObjectName(name("lblG", "Title"));
    c.lblTitle->setProperty("tag", 10 * g + 2);
    QFont bold = c.lblTitle->font();
    bold.setBold(true);
    c.lblTitle->setFont(bold);
    connect(c.lblTitle, &TClickLabel::clicked, this, [this, g] { lblToolsClick(10 * g + 2); });
    for (int t = 1; t <= 2; ++t) {
        auto* l = new TClickLabel(QStringLiteral("Tool %1").arg(t), page);
        l->setObjectName(name("lblG", t == 1 ? "Tool1" : "Tool2"));
        l->setProperty("tag", 10 * g + 2 + t);
        connect(l, &TClickLabel::clicked, this, [this, g, t] { lblToolsClick(10 * g + 2 + t); });
        c.lblTool[t - 1] = l;
    }

    c.ledtTitle = newEdit(page, "");
    c.ledtTitle->setObjectName(name("ledtG", "Title"));
    c.ledtTitle->setProperty("tag", 10 * g + 1);
    connect(c.ledtTitle, &QLineEdit::textChanged, this, [this, g] { ledtToolChange(10 * g + 1); });
    c.ledtURL = newEdit(page, "");
    c.ledtURL->setObjectName(name("ledtG", "URL"));
    c.ledtURL->setProperty("tag", 10 * g + 2);
    connect(c.ledtURL, &QLineEdit::textChanged, this, [this, g] { ledtToolChange(10 * g + 2); });
    c.bbtHelp = new QPushButton(QIcon(QStringLiteral(":/profiles/help.png")), QString(), page);
    c.bbtHelp->setObjectName(name("bbtG", "Help"));
    c.bbtHelp->setProperty("tag", 10 * g + 5);
    c.bbtHelp->setToolTip(QStringLiteral("Choose the tool from the list"));
    c.bbtHelp->setEnabled(false);
    connect(c.bbtHelp, &QPushButton::clicked, this, [this, g] { lblToolsClick(10 * g + 5); });

    auto* labels = new QVBoxLayout;
    labels->addWidget(c.lblTitle);
    labels->addWidget(c.lblTool[0]);
    labels->addWidget(c.lblTool[1]);
    auto* top = new QHBoxLayout;
    top->addWidget(c.imgPicture, 0, Qt::AlignTop);
    top->addLayout(labels, 1);
    auto* url = new QHBoxLayout;
    url->addWidget(c.ledtURL, 1);
    url->addWidget(c.bbtHelp);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(QStringLiteral("Description"), c.ledtTitle);
    form->addRow(QStringLiteral("URL Link"), url);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* TfrmWizard::CreateNamePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsh6Name"));
    ledtProfilName = newEdit(page, "ledtProfilName");
    ledtProfilName->setValidator(new TFieldValidator(15, false, false, ledtProfilName));
    connect(ledtProfilName, &QLineEdit::textChanged, this, &TfrmWizard::ledtProfilNameChange);
    auto* form = new QFormLayout(page);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(QStringLiteral("Name of the profile"), ledtProfilName);
    return page;
}

// ---------------------------------------------------------------- loading

void TfrmWizard::LoadProfile(const tyProfil& profil, const QString& jwsListFile)
{
    LoadJavaWebStartList(jwsListFile, profil.JavaWebStart);
    FillApplicationTypes();
    FProfil = profil;
    const bool flags[7] = {profil.LandscapeType.SBX, profil.LandscapeType.DEV, profil.LandscapeType.QAS,
                           profil.LandscapeType.PPR, profil.LandscapeType.PRD, profil.LandscapeType.SLD,
                           profil.LandscapeType.WithDecentralized};
    for (int i = 0; i < 7; ++i)
        chkLandscape[i]->setChecked(flags[i]);
    ledtProfilName->setText(profil.ProfilName);
}

void TfrmWizard::LoadJavaWebStartList(const QString& path, const QString& javaWebStart)
{
    QStringList lines;
    QString error;
    if (!ReadTextLines(path, &lines, &error))
        Dlg::Message(this, Dlg::Kind::Warning,
                     QStringLiteral("Unable to read the Java Web Start list %1: %2\n"
                                    "\"Update Java Web Start list\" in the Configuration menu searches again.")
                         .arg(QDir::toNativeSeparators(path), error));
    const QSignalBlocker block(cbxJWS);
    cbxJWS->clear();
    cbxJWS->addItems(lines);
    int index = -1;
    for (int i = 0; i < lines.size() && index < 0; ++i)
        if (lines[i].compare(javaWebStart, Qt::CaseInsensitive) == 0)
            index = i;
    cbxJWS->setCurrentIndex(index);
}

void TfrmWizard::FillApplicationTypes()
{
    // The entry with its hidden ID stays in the item's data; the list shows the name only.
    const QStringList entries = ApplicationTypeEntries();
    for (QComboBox* box : {cbxAppType, cbxNonCentAppType}) {
        const QSignalBlocker block(box);
        box->clear();
        for (const QString& e : entries)
            box->addItem(VisibleEntryText(e), e);
        box->setCurrentIndex(0);
    }
}

// ---------------------------------------------------------------- navigation

void TfrmWizard::GoToPage(int page)
{
    PageControl->setTabVisible(page, true);
    FChangePage = true;
    FSettingPage = true;
    PageControl->setCurrentIndex(page);
    FSettingPage = false;
    FActivePage = page;
    PageControlChange();
}

void TfrmWizard::bbtChangePageClick(int tag)
{
    const int active = PageControl->currentIndex();
    const bool withDecentralized = FProfil.LandscapeType.WithDecentralized;
    if (tag > 0 && active == wpName) {
        bbtNext->setEnabled(false);
        return;
    }
    const int page = tag > 0 ? NextPage(active, withDecentralized) : PrevPage(active, withDecentralized);
    if (page >= 0)
        GoToPage(page);
}

void TfrmWizard::PageControlCurrentChanged(int index)
{
    if (FSettingPage)
        return;
    // A tab click: the page being left may refuse, and then the tab snaps back.
    if (!PageControlChanging(FActivePage)) {
        FSettingPage = true;
        PageControl->setCurrentIndex(FActivePage);
        FSettingPage = false;
        return;
    }
    FActivePage = index;
    PageControlChange();
}

bool TfrmWizard::PageControlChanging(int leaving)
{
    bool allowed = true;
    if (leaving == wpLandscape)
        allowed = LandscapeComplete(FProfil.LandscapeType, cbxJWS->currentIndex() < 0 ? QString() : cbxJWS->currentText());
    else if (leaving == wpIdentification)
        allowed = IdentificationComplete(FProfil);
    bbtNext->setEnabled(allowed);
    FChangePage = allowed;
    return allowed;
}

void TfrmWizard::PageControlChange()
{
    FChangePage = false;
    CheckStepCompleted();
    switch (PageControl->currentIndex()) {
    case wpIdentification: {
        {
            const QSignalBlocker block(lbxSystems);
            lbxSystems->clear();
            lbxSystems->addItems(AssignSlots(FProfil));
        }
        const bool counts = chkLandscape[6]->isChecked();
        lblNbAAE->setVisible(counts);
        ledtNbAAE->setVisible(counts);
        udNbAAE->setVisible(counts);
        bbtPrev->setEnabled(true);
        CheckStepCompleted();   // again: the slots were reassigned above
        break;
    }
    case wpNonCentralAAE: {
        {
            const QSignalBlocker block(lbxNonCentralAAE);
            lbxNonCentralAAE->clear();
            for (const QString& e : NonCentralEntries(FProfil)) {
                auto* item = new QListWidgetItem(VisibleEntryText(e), lbxNonCentralAAE);
                item->setData(Qt::UserRole, e);
            }
        }
        bbtPrev->setEnabled(true);
        break;
    }
    case wpApplications: {
        {
            const QSignalBlocker block(lbxAppSystem);
            lbxAppSystem->clear();
            lbxAppSystem->addItems(AppSystemEntries(FProfil));
        }
        bbtPrev->setEnabled(true);
        break;
    }
    default:
        break;
    }
}

void TfrmWizard::CheckStepCompleted()
{
    if (FChangePage)
        return;
    bool complete = false;
    switch (PageControl->currentIndex()) {
    case wpLandscape:
        FProfil.JavaWebStart = cbxJWS->currentIndex() < 0 ? QString() : cbxJWS->currentText();
        complete = LandscapeComplete(FProfil.LandscapeType, FProfil.JavaWebStart);
        break;
    case wpIdentification:
        complete = IdentificationComplete(FProfil);
        if (complete && chkLandscape[6]->isChecked())
            FProfil.LandscapeType.WithDecentralized = HasNonCentralChildren(FProfil);
        break;
    case wpNonCentralAAE:
        complete = NonCentralComplete(FProfil);
        break;
    case wpApplications:
        complete = true;
        break;
    default:
        complete = false;
    }
    bbtNext->setEnabled(complete);
}

void TfrmWizard::chkLandscapeClick(int tag)
{
    const bool on = chkLandscape[tag - 1]->isChecked();
    tyLandscape& l = FProfil.LandscapeType;
    bool* flags[7] = {&l.SBX, &l.DEV, &l.QAS, &l.PPR, &l.PRD, &l.SLD, &l.WithDecentralized};
    *flags[tag - 1] = on;
    CheckStepCompleted();
}

void TfrmWizard::ledtProfilNameChange()
{
    FProfil.ProfilName = ledtProfilName->text();
    const bool named = !FProfil.ProfilName.isEmpty();
    bbtOk->setVisible(named);
    bbtOk->setEnabled(named);
}

void TfrmWizard::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on: Next while it is enabled, else OK once the profile has a name.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (bbtNext->isEnabled())
            bbtNext->click();
        else if (bbtOk->isVisible() && bbtOk->isEnabled())
            bbtOk->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- current system

tyMainSytem* TfrmWizard::CurrentMain()
{
    if (FNoSystem < 1 || FNoSystem > MaxSystem)
        return nullptr;
    return &FProfil.Systems[FNoSystem - 1];
}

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

void TfrmWizard::SetAppType(QComboBox* box, const QString& id)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemData(i).toString());
    // An ID outside the catalogue shows the empty entry; being shown does not change it.
    const int index = AppTypeIdToEntry(entries, id);
    const QSignalBlocker block(box);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

QString TfrmWizard::AppTypeId(const QComboBox* box) const
{
    return AppTypeEntryToId(box->currentData().toString());
}

// ---------------------------------------------------------------- identification

void TfrmWizard::lbxSystemsClick()
{
    const QString entry = selectedText(lbxSystems);
    const bool selected = !lbxSystems->selectedItems().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{ledtSID, ledtHostName, ledtSystemNumber, cbTabColor, ledtNbAAE, udNbAAE})
        w->setEnabled(selected);
    if (!selected)
        return;
    const int slot = SlotOfSystemType(FProfil, entry);
    if (slot == 0)
        return;
    FNoSystem = slot;
    FNoSubSystem = 0;
    const tyMainSytem s = FProfil.Systems[slot - 1];
    SetAppType(cbxAppType, s.ApplicationType);
    ledtSID->setText(s.SID);
    ledtHostName->setText(s.HostName);
    ledtSystemNumber->setText(QString::number(s.SystemNr));
    cbTabColor->SetSelected(s.Color);
    const QString count = QString::number(chkLandscape[6]->isChecked() ? int(s.NbChild) : 0);
    // The slot's count becomes the one shown, also when the edit already showed it.
    if (ledtNbAAE->text() != count)
        ledtNbAAE->setText(count);
    else
        GetIndentification(5);
    const bool mayHaveChildren = s.SystemType != centralSLD;
    ledtNbAAE->setEnabled(mayHaveChildren);
    udNbAAE->setEnabled(mayHaveChildren);
}

void TfrmWizard::GetIndentification(int tag)
{
    if (FChangePage || PageControl->currentIndex() != wpIdentification)
        return;
    tyMainSytem* m = CurrentMain();
    if (!m)
        return;
    switch (tag) {
    case 1: m->SID = ledtSID->text(); break;
    case 2: m->HostName = ledtHostName->text(); break;
    case 3: m->SystemNr = FieldInteger(ledtSystemNumber->text()); break;
    case 4: m->Color = cbTabColor->Selected(); break;
    case 5: SetChildCount(*m, FieldInteger(ledtNbAAE->text())); break;
    case 6: m->ApplicationType = AppTypeId(cbxAppType); break;
    }
    CheckStepCompleted();
}

// ---------------------------------------------------------------- non-central adapter engines

void TfrmWizard::lbxNonCentralAAEClick()
{
    const bool selected = !lbxNonCentralAAE->selectedItems().isEmpty();
    const QString entry = selectedText(lbxNonCentralAAE, Qt::UserRole);
    const bool child = selected && IsNonCentralChildEntry(entry);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxNonCentAppType, ledtNonCentSID, ledtNonCentHostName,
                                                     ledtNonCentSystemNumner, cbNonCentTabColor})
        w->setEnabled(child);
    if (!selected)
        return;
    tyChildSystem shown;
    if (!child) {
        const int slot = SlotOfSystemType(FProfil, entry.trimmed());
        if (slot == 0)
            return;
        // A main system picked here is the current system from now on; its children are
        // picked by their own entries.
        FNoSystem = slot;
        FNoSubSystem = 0;
        shown = FProfil.Systems[slot - 1];
    } else {
        const int slot = SlotOfSystemType(FProfil, NonCentralEntryParent(entry));
        const int c = NonCentralEntryChild(entry);
        if (slot == 0 || c < 1 || c > MaxChild)
            return;
        FNoSystem = slot;
        FNoSubSystem = c;
        shown = FProfil.Systems[slot - 1].Child[c - 1];
    }
    SetAppType(cbxNonCentAppType, shown.ApplicationType);
    ledtNonCentSID->setText(shown.SID);
    ledtNonCentHostName->setText(shown.HostName);
    ledtNonCentSystemNumner->setText(QString::number(shown.SystemNr));
    cbNonCentTabColor->SetSelected(shown.Color);
}

void TfrmWizard::GetNonCentralAAE(int tag)
{
    if (FChangePage || PageControl->currentIndex() != wpNonCentralAAE || FNoSubSystem < 1)
        return;
    QWidget* const controls[5] = {cbxNonCentAppType, ledtNonCentSID, ledtNonCentHostName, ledtNonCentSystemNumner,
                                  cbNonCentTabColor};
    if (tag < 1 || tag > 5 || !controls[tag - 1]->isEnabled())
        return;
    tyChildSystem* s = CurrentSystem();
    if (!s)
        return;
    switch (tag) {
    case 1: s->ApplicationType = AppTypeId(cbxNonCentAppType); break;
    case 2: s->SID = ledtNonCentSID->text(); break;
    case 3: s->HostName = ledtNonCentHostName->text(); break;
    case 4: s->SystemNr = FieldInteger(ledtNonCentSystemNumner->text()); break;
    case 5: s->Color = cbNonCentTabColor->Selected(); break;
    }
    CheckStepCompleted();
}

// ---------------------------------------------------------------- tools

void TfrmWizard::SetPcToolsPage(int index)
{
    FSettingTools = true;
    pcTools->setCurrentIndex(index);
    FSettingTools = false;
}

void TfrmWizard::lbxAppSystemClick()
{
    const QList<QListWidgetItem*> items = lbxAppSystem->selectedItems();
    if (items.isEmpty())
        return;
    const QString sid = items.first()->text().trimmed();
    int noSystem = 0, noSubSystem = 0;
    if (!FindSystemBySID(FProfil, sid, &noSystem, &noSubSystem))
        return;
    FNoSystem = noSystem;
    FNoSubSystem = noSubSystem;
    const tyChildSystem s = *CurrentSystem();

    {
        const QSignalBlocker block(cbxAppSID);
        cbxAppSID->clear();
        cbxAppSID->addItem(QString());
        const int selectedRow = lbxAppSystem->row(items.first());
        for (int i = 0; i < lbxAppSystem->count(); ++i)
            if (i != selectedRow)
                cbxAppSID->addItem(lbxAppSystem->item(i)->text().trimmed());
    }

    if (s.AppKind <= 4) {
        rbTool[s.AppKind]->setChecked(true);
    } else {
        // A choice outside 0..4 (only a hand-edited file holds one) selects no button.
        FToolChoice->setExclusive(false);
        for (QRadioButton* rb : rbTool)
            rb->setChecked(false);
        FToolChoice->setExclusive(true);
    }
    const bool isChild = FNoSubSystem > 0;
    rbTool[1]->setEnabled(ToolChoiceEnabled(1, isChild, s.SystemType));
    rbTool[2]->setEnabled(ToolChoiceEnabled(2, isChild, s.SystemType));
    cbxAppSID->setEnabled(s.AppKind == 3);
    {
        const QSignalBlocker block(cbxAppSID);
        int index = -1;
        for (int i = 0; i < cbxAppSID->count() && index < 0; ++i)
            if (!s.AppRefSID.isEmpty() && cbxAppSID->itemText(i).compare(s.AppRefSID, Qt::CaseInsensitive) == 0)
                index = i;
        cbxAppSID->setCurrentIndex(index);
    }

    if (s.AppKind == 4) {
        for (int g = 1; g <= 4; ++g) {
            const tyToolGroup& group = s.Applications[g - 1];
            FGroup[g - 1].lblTitle->setText(group.GroupName);
            ShowGroupPicture(g, group.PictureFile);
            for (int t = 0; t < 2; ++t)
                FGroup[g - 1].lblTool[t]->setText(group.Tool[t].Name);
        }
    }
}

void TfrmWizard::rbToolClick(int tag)
{
    if (tyChildSystem* s = CurrentSystem())
        s->AppKind = uint8_t(tag);
    cbxAppSID->setEnabled(tag == 3);
    if (tag == 4) {
        for (int g = 1; g <= 4; ++g)
            pcTools->setTabVisible(g, true);
        SetPcToolsPage(1);
    } else {
        SetPcToolsPage(0);
        FSettingTools = true;
        for (int g = 1; g <= 4; ++g)
            pcTools->setTabVisible(g, false);
        FSettingTools = false;
    }
}

void TfrmWizard::cbxAppSIDChange()
{
    if (tyChildSystem* s = CurrentSystem())
        s->AppRefSID = cbxAppSID->currentText();
}

void TfrmWizard::pcToolsChange(int index)
{
    if (!FSettingTools)
        FNoGroup = index;
}

void TfrmWizard::lblToolsClick(int tag)
{
    const int g = tag / 10;
    const int k = tag % 10;
    if (g < 1 || g > 4)
        return;
    switch (k) {
    case 1:
        FGroup[g - 1].bbtHelp->setEnabled(false);
        FNoGroup = g;
        ChooseGroupPicture(g);
        break;
    case 2:
        FGroup[g - 1].bbtHelp->setEnabled(false);
        FNoGroup = g;
        EditGroupTitle(g);
        break;
    case 3:
    case 4:
        FGroup[g - 1].bbtHelp->setEnabled(true);
        FNoGroup = g;
        FNoTool = k - 2;
        ShowTool(g, FNoTool);
        break;
    case 5:
        ChooseCurrentTool();
        break;
    }
    if (tyChildSystem* s = CurrentSystem())
        UpdateGroupsEnabled(*s);
}

void TfrmWizard::ShowTool(int group, int tool)
{
    if (group < 1 || group > 4 || tool < 1 || tool > 2)
        return;
    tyCustomTool shown;
    if (const tyChildSystem* s = CurrentSystem())
        shown = s->Applications[group - 1].Tool[tool - 1];
    FGroup[group - 1].ledtTitle->setText(shown.Name);
    FGroup[group - 1].ledtURL->setText(shown.URL);
}

void TfrmWizard::ledtToolChange(int tag)
{
    const int g = tag / 10;
    tyChildSystem* s = CurrentSystem();
    if (!s || FNoTool < 1 || FNoTool > 2 || g < 1 || g > 4)
        return;
    tyCustomTool& tool = s->Applications[g - 1].Tool[FNoTool - 1];
    if (tag % 10 == 1) {
        tool.Name = FGroup[g - 1].ledtTitle->text();
        FGroup[g - 1].lblTool[FNoTool - 1]->setText(tool.Name);
    } else {
        tool.URL = FGroup[g - 1].ledtURL->text();
    }
    UpdateGroupsEnabled(*s);
}

void TfrmWizard::ChooseCurrentTool()
{
    tyChildSystem* s = CurrentSystem();
    if (!s || FNoGroup < 1 || FNoGroup > 4 || FNoTool < 1 || FNoTool > 2)
        return;
    tyCustomTool& tool = s->Applications[FNoGroup - 1].Tool[FNoTool - 1];
    tool = SelectTool(this, tool, FCommonPath);
    ShowTool(FNoGroup, FNoTool);
}

void TfrmWizard::ChooseGroupPicture(int group)
{
    tyChildSystem* s = CurrentSystem();
    if (!s)
        return;
    const QDir common(FCommonPath);
    const QString current = QFileInfo(s->Applications[group - 1].PictureFile).fileName();
    const QString chosen = Dlg::OpenFileName(this, QStringLiteral("Picture for group %1").arg(group),
                                             current.isEmpty() ? FCommonPath : common.filePath(current),
                                             QStringLiteral("Pictures (*.png *.bmp *.ico *.gif *.jpg *.jpeg *.svg);;All files (*)"));
    if (chosen.isEmpty())
        return;
    const QString name = QFileInfo(chosen).fileName();
    const QString destination = common.filePath(name);
    CopyPicture(chosen, destination);
    if (QFileInfo::exists(destination)) {
        ShowGroupPicture(group, name);
        s->Applications[group - 1].PictureFile = name;
    }
}

void TfrmWizard::ShowGroupPicture(int group, const QString& pictureFile)
{
    // No file, a missing one or one that is not a readable picture shows the default picture.
    const QString path = pictureFile.isEmpty() ? QString() : QDir(FCommonPath).filePath(pictureFile);
    FGroup[group - 1].imgPicture->setPixmap(LoadToolPicture(path, QLatin1String(defaultToolPicture)));
}

void TfrmWizard::EditGroupTitle(int group)
{
    tyChildSystem* s = CurrentSystem();
    if (!s)
        return;
    QString& title = s->Applications[group - 1].GroupName;
    title = InputBox(this, QStringLiteral("Title for group %1").arg(group), QStringLiteral("Title"), title);
    FGroup[group - 1].lblTitle->setText(title);
}

// ---------------------------------------------------------------- entry point

bool EditProfile(QWidget* parent, tyProfil& profil, const QString& jwsListFile, const QString& commonPath)
{
    TfrmWizard wizard(parent, commonPath);
    wizard.LoadProfile(profil, jwsListFile);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    profil = wizard.FProfil;
    return true;
}
