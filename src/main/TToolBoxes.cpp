// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TToolBoxes.h"

#include "gui/ToolPicture.h"
#include "gui/Fonts.h"
#include "gui/uColors.h"
#include "model/SystemFinder.h"

#include <QGroupBox>
#include <QLabel>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <functional>

// The pictures live in a static library: their registration must be pulled in by a call.
static void InitSystemsResources() { Q_INIT_RESOURCE(systems); }

namespace {

constexpr int BoxWidth = 672;
constexpr int BoxHeight = 183;
constexpr int StandardBoxTop = 130;
constexpr int ToolsBoxTop = 330;
constexpr int PictureSize = 48;
constexpr int32_t ToolTextColor = 9069845;   // red 21, green 101, blue 138
const QString DefaultToolsPicture = QStringLiteral(":/systems/tools.png");

// A label that reports a left click (press and release on it) to its owner, and Enter or Space
// while it has the focus; Tab reaches it, and the focused one shows the style's focus frame.
class TToolLabel : public QLabel {
public:
    TToolLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) { setFocusPolicy(Qt::StrongFocus); }
    std::function<void(QLabel*)> OnClick;
    std::function<void(QLabel*, const QPoint&)> OnMenu;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (OnMenu)
            OnMenu(this, event->globalPos());
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (OnClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            OnClick(this);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (OnClick && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && event->modifiers() == Qt::NoModifier) {
            OnClick(this);
            return;
        }
        QLabel::keyPressEvent(event);
    }
};

struct tySectionDef {
    const char* Picture;
    int PictureLeft, PictureTop;
    const char* Resource;
    const char* Title;
    int TitleLeft, TitleTop;
    const char* Caption;
};

struct tyToolLabelDef {
    const char* Name;
    int Left, Top;
    const char* Caption;
    int Tag;   // 0: a plain text, not a tool
};

const tySectionDef PO74Sections[] = {
    {"imgPO74_EntrepriseServicesRepository", 16, 37, "repository", "lblPO74_EntrepriseServicesRepository", 72, 31, "Entreprise Services Repository"},
    {"imgPO74_IntegrationDirectory", 344, 37, "directory", "lblPO74_IntegrationDirectory", 400, 31, "Integration Directory"},
    {"imgPO74_SystemLandscape", 16, 112, "landscape", "lblPO74_SystemLandscape", 72, 106, "System Landscape"},
    {"imgPO74_ConfigurationAndMonitoring", 344, 112, "monitoring", "lblPO74_ConfigurationAndMonitoring", 400, 106, "Configuration and Monitoring"},
};
const tyToolLabelDef PO74Tools[] = {
    {"lblPO74_EntrepriseServicesBuilder", 72, 54, "Entreprise Services Builder", 12},
    {"lblPO74_Separator", 232, 54, " | ", 0},
    {"lblPO74_WebUI", 247, 54, "Web UI", 13},
    {"lblPO74_ServicesRegistry", 72, 74, "Services Registry", 14},
    {"lblPO74_IntegrationBuilder", 400, 54, "Integration Builder", 22},
    {"lblPO74_SystemLandscapeDirectory", 72, 129, "System Landscape Directory", 31},
    {"lblPO74_ConfigurationAndMonitoringHome", 400, 129, "Configuration and Monitoring Home", 43},
    {"lblPO74_SAPNetWeaverAdministrator", 400, 149, "SAP NetWeaver Administrator", 42},
};
// Shown for main systems only: adapter engines have no repository or directory of their own.
const char* const PO74MainOnly[] = {
    "imgPO74_EntrepriseServicesRepository", "lblPO74_EntrepriseServicesRepository",
    "lblPO74_EntrepriseServicesBuilder", "lblPO74_Separator", "lblPO74_WebUI", "lblPO74_ServicesRegistry",
    "imgPO74_IntegrationDirectory", "lblPO74_IntegrationDirectory", "lblPO74_IntegrationBuilder",
};

const tySectionDef PI71Sections[] = {
    {"imgPI71_EntrepriseServicesRepository", 16, 37, "repository", "lblPI71_EntrepriseServicesRepository", 72, 31, "Entreprise Services Repository"},
    {"imgPI71_IntegrationDirectory", 344, 37, "directory", "lblPI71_IntegrationDirectory", 400, 31, "Integration Directory"},
    {"imgPI71_SystemLandscape", 16, 112, "landscape", "lblPI71_SystemLandscape", 72, 106, "System Landscape"},
    {"imgPI71_ConfigurationAndMonitoring", 344, 112, "monitoring", "lblPI71_ConfigurationAndMonitoring", 400, 106, "Configuration and Monitoring"},
};
const tyToolLabelDef PI71Tools[] = {
    {"lblPI71_EntrepriseServicesBuilder", 72, 54, "Entreprise Services Builder", 11},
    {"lblPI71_ServicesRegistry", 72, 74, "Services Registry", 14},
    {"lblPI71_IntegrationBuilder", 400, 54, "Integration Builder", 21},
    {"lblPI71_SystemLandscapeDirectory", 70, 129, "System Landscape Directory", 31},
    {"lblPI71_RuntimeWorkbench", 400, 129, "Runtime Workbench", 41},
    {"lblPI71_NetWeaverAdministrator", 400, 149, "NetWeaver Administrator", 42},
};

const tySectionDef PI70Sections[] = {
    {"imgPI70_IntegrationBuilderDesign", 16, 37, "design", "lblPI70_IntegrationBuilderDesign", 72, 31, "Integration Builder: Design"},
    {"imgPI70_IntegrationBuilderConfiguration", 344, 37, "configuration", "lblPI70_IntegrationBuilderConfiguration", 400, 31, "Integration Builder: Configuration"},
    {"imgPI70_SystemLandscape", 16, 112, "landscape", "lblPI70_SystemLandscape", 72, 106, "System Landscape"},
    {"imgPI70_IntegrationMonitoring", 344, 112, "monitoring", "lblPI70_IntegrationMonitoring", 400, 106, "Integration Monitoring"},
};
const tyToolLabelDef PI70Tools[] = {
    {"lblPI70_IntegrationRepository", 72, 54, "Integration Repository", 11},
    {"lblPI70_IntegrationDirectory", 400, 54, "Integration Directory", 21},
    {"lblPI70_SystemLandscapeDirectory", 72, 129, "System Landscape Directory", 31},
    {"lblPI70_RuntimeWorkbench", 400, 129, "Runtime Workbench", 41},
};

const tySectionDef SLDSections[] = {
    {"imgSLD_SystemLandscape", 16, 37, "landscape", "lblSLD_SystemLandscape", 72, 31, "System Landscape"},
    {"imgSLD_ConfigurationAndMonitoring", 344, 37, "monitoring", "lblSLD_ConfigurationAndMonitoring", 400, 31, "Configuration and Monitoring"},
};
const tyToolLabelDef SLDTools[] = {
    {"lblSLD_SystemLandscapeDirectory", 72, 54, "System Landscape Directory", 31},
    {"lblSLD_SAPNetWeaverAdministrator", 400, 54, "SAP NetWeaver Administrator", 42},
};

// Places of the "More tools" groups 1..4: picture, title, tool 1, tool 2 (tool 2 is 20 lower).
struct tyGroupPlace {
    int PictureLeft, PictureTop, TextLeft, TitleTop, ToolTop;
};
constexpr tyGroupPlace ToolGroupPlaces[4] = {
    {16, 37, 72, 31, 54}, {344, 37, 400, 31, 54}, {16, 112, 72, 106, 129}, {344, 112, 400, 106, 129}};

QString GroupControlName(const char* prefix, int j, const char* suffix = "")
{
    return QLatin1String(prefix) + QString::number(j) + QLatin1String(suffix);
}

}  // namespace

TToolBoxes::TToolBoxes(QWidget* page, QString commonPath) : QObject(page), FCommonPath(std::move(commonPath))
{
    CreateToolBoxes(page);
}

void TToolBoxes::CreateToolBoxes(QWidget* page)
{
    InitSystemsResources();
    const QFont titleFont = MakeFont("Arial", 16, true);
    const QFont toolFont = MakeFont("Arial", 13, false);
    const int boxLeft = std::max(0, (page->width() - BoxWidth) / 2);

    auto makeBox = [&](QGroupBox*& box, const char* name, const char* title, int top) {
        box = new QGroupBox(QLatin1String(title), page);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(boxLeft, top, BoxWidth, BoxHeight);
        box->hide();
    };
    auto makePicture = [](QGroupBox* box, const QString& name, int left, int top) {
        auto* img = new QLabel(box);
        img->setObjectName(name);
        img->setGeometry(left, top, PictureSize, PictureSize);
        img->setAlignment(Qt::AlignCenter);
        return img;
    };
    auto makeTitle = [&](QGroupBox* box, const QString& name, int left, int top, const QString& caption) {
        auto* lbl = new QLabel(box);
        lbl->setTextFormat(Qt::PlainText);
        lbl->setText(caption);
        lbl->setObjectName(name);
        lbl->setFont(titleFont);
        SetTextColor(lbl, ToolTextColor);
        lbl->setGeometry(left, top, 256, 19);
        return lbl;
    };
    auto makeTool = [&](QGroupBox* box, const QString& name, int left, int top, const QString& caption, int tag) {
        QLabel* lbl = nullptr;
        if (tag > 0) {
            auto* tool = new TToolLabel(caption, box);
            tool->OnClick = [this](QLabel* l) { lblToolClick(l); };
            tool->OnMenu = [this](QLabel* l, const QPoint& at) { emit ToolMenuRequested(ClickOf(l), at); };
            tool->setCursor(Qt::PointingHandCursor);
            tool->setProperty("tag", tag);
            lbl = tool;
        } else {
            lbl = new QLabel(caption, box);
        }
        lbl->setObjectName(name);
        lbl->setTextFormat(Qt::PlainText);
        lbl->setFont(toolFont);
        SetTextColor(lbl, ToolTextColor);
        lbl->move(left, top);
        lbl->adjustSize();
        return lbl;
    };
    auto fillBox = [&](QGroupBox* box, const auto& sections, const auto& tools) {
        for (const tySectionDef& s : sections) {
            QLabel* img = makePicture(box, QLatin1String(s.Picture), s.PictureLeft, s.PictureTop);
            img->setPixmap(QPixmap(QStringLiteral(":/systems/") + QLatin1String(s.Resource) + QStringLiteral(".png")));
            makeTitle(box, QLatin1String(s.Title), s.TitleLeft, s.TitleTop, QLatin1String(s.Caption));
        }
        for (const tyToolLabelDef& t : tools)
            makeTool(box, QLatin1String(t.Name), t.Left, t.Top, QLatin1String(t.Caption), t.Tag);
    };

    makeBox(gbxPO74, "gbxPO74", "Process Integration Tools", StandardBoxTop);
    fillBox(gbxPO74, PO74Sections, PO74Tools);
    makeBox(gbxPI71, "gbxPI71", "Exchange Infrastructure Tools", StandardBoxTop);
    fillBox(gbxPI71, PI71Sections, PI71Tools);
    makeBox(gbxPI70, "gbxPI70", "Exchange Infrastructure Tools", StandardBoxTop);
    fillBox(gbxPI70, PI70Sections, PI70Tools);
    makeBox(gbxSLD, "gbxSLD", "SLD Tools", StandardBoxTop);
    fillBox(gbxSLD, SLDSections, SLDTools);
    FPO74MainOnly.clear();
    for (const char* name : PO74MainOnly)
        FPO74MainOnly.append(gbxPO74->findChild<QWidget*>(QLatin1String(name)));

    makeBox(gbxTOOLS, "gbxTOOLS", "More tools", ToolsBoxTop);
    for (int j = 1; j <= 4; ++j) {
        const tyGroupPlace& p = ToolGroupPlaces[j - 1];
        makePicture(gbxTOOLS, GroupControlName("imgTOOLS_G", j), p.PictureLeft, p.PictureTop);
        makeTitle(gbxTOOLS, GroupControlName("lblTOOLS_G", j, "Title"), p.TextLeft, p.TitleTop, QString());
        for (int k = 1; k <= 2; ++k)
            makeTool(gbxTOOLS, GroupControlName("lblTOOLS_G", j, "_Tool") + QString::number(k), p.TextLeft,
                     p.ToolTop + 20 * (k - 1), QString(), 10 * (j + 4) + k);
    }
}

void TToolBoxes::SelectSystemTools(const tyProfil& profil, int noSystem, int noSubSystem)
{
    const tyChildSystem& s = SelectedSystem(profil, noSystem, noSubSystem);
    const bool childSelected = noSubSystem != 0;

    switch (s.AppKind) {
    case 1: {
        const auto dev = std::find_if(profil.Systems.begin(), profil.Systems.end(), [](const tyMainSytem& m) {
            return m.SystemType == QLatin1String("Development");
        });
        if (dev != profil.Systems.end())
            ShowCustomTools(dev->Applications);
        else
            HideCustomTools();
        break;
    }
    case 2:
        // The parent's tools; a main system has no parent, so nothing of the previous
        // selection may stay on screen.
        if (childSelected)
            ShowCustomTools(profil.Systems[size_t(noSystem - 1)].Applications);
        else
            HideCustomTools();
        break;
    case 3: {
        tySystemPlace place;
        if (FindSystemPlace(profil.Systems, s.AppRefSID, MaxShownChild, false, &place))
            ShowCustomTools(SystemAtPlace(profil.Systems, place).Applications);
        else
            HideCustomTools();
        break;
    }
    case 4:
        ShowCustomTools(s.Applications);
        break;
    default:   // 0: no tools; above 4: unknown, so nothing of the previous selection stays
        HideCustomTools();
        break;
    }

    const QVector<tyApplication>& apps = tbApplications();
    const QString& type = s.ApplicationType;
    gbxSLD->setVisible(type == apps[0].ID);
    gbxPI70->setVisible(type == apps[1].ID);
    gbxPI71->setVisible(type == apps[2].ID);
    gbxPO74->setVisible(type == apps[3].ID || type == apps[4].ID);
    if (!gbxPO74->isHidden())
        for (QWidget* w : std::as_const(FPO74MainOnly))
            w->setVisible(!childSelected);

    if (QWidget* page = gbxTOOLS->parentWidget())
        CenterOn(page->width());
}

void TToolBoxes::ShowCustomTools(const tyGoupApplications& groups)
{
    int disabled = 0;
    for (int j = 1; j <= 4; ++j) {
        const tyToolGroup& g = groups[size_t(j - 1)];
        auto* img = gbxTOOLS->findChild<QLabel*>(GroupControlName("imgTOOLS_G", j));
        auto* title = gbxTOOLS->findChild<QLabel*>(GroupControlName("lblTOOLS_G", j, "Title"));
        if (g.Enabled) {
            // Missing or unreadable: the same default as the wizard shows.
            img->setPixmap(LoadToolPicture(FCommonPath + g.PictureFile, DefaultToolsPicture));
            img->show();
            title->setText(g.GroupName);
            title->show();
        } else {
            img->hide();
            title->hide();
            ++disabled;
        }
        for (int k = 1; k <= 2; ++k) {
            auto* tool = gbxTOOLS->findChild<QLabel*>(GroupControlName("lblTOOLS_G", j, "_Tool") + QString::number(k));
            if (g.Enabled) {
                const tyCustomTool& t = g.Tool[size_t(k - 1)];
                tool->setText(t.Name);
                tool->setProperty("hint", t.URL);   // read back by the click, never shown
                tool->adjustSize();
                tool->show();
            } else {
                tool->hide();
            }
        }
    }
    gbxTOOLS->setVisible(disabled < 4);
}

void TToolBoxes::HideToolBoxes()
{
    gbxPI70->hide();
    gbxPI71->hide();
    gbxPO74->hide();
    gbxSLD->hide();
    gbxTOOLS->hide();
}

void TToolBoxes::HideCustomTools()
{
    gbxTOOLS->hide();
}

void TToolBoxes::SetBusy(bool busy)
{
    for (QGroupBox* box : {gbxPI70, gbxPI71, gbxPO74, gbxSLD, gbxTOOLS}) {
        if (busy)
            box->setCursor(Qt::BusyCursor);
        else
            box->unsetCursor();
        // The tool labels have a cursor of their own, which the box's would not cover.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->property("tag").isValid())
                label->setCursor(busy ? Qt::BusyCursor : Qt::PointingHandCursor);
    }
}

void TToolBoxes::CenterOn(int pageWidth)
{
    for (QGroupBox* box : {gbxPI70, gbxPI71, gbxPO74, gbxSLD})
        box->move((pageWidth - box->width()) / 2, StandardBoxTop);
    gbxTOOLS->move((pageWidth - gbxTOOLS->width()) / 2, ToolsBoxTop);
}

void TToolBoxes::lblToolClick(QLabel* label) { emit ToolClicked(ClickOf(label)); }

tyToolClick TToolBoxes::ClickOf(QLabel* label) const
{
    tyToolClick click;
    click.Tag = label->property("tag").toInt();
    click.Caption = label->text();
    click.ComponentName = label->objectName();
    click.Hint = label->property("hint").toString();
    click.PI70Shown = !gbxPI70->isHidden();
    click.PI71Shown = !gbxPI71->isHidden();
    return click;
}
