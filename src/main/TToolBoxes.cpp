// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TToolBoxes.h"

#include "gui/ToolPicture.h"
#include "gui/FocusChain.h"
#include "gui/Fonts.h"
#include "gui/Pictures.h"
#include "gui/uColors.h"
#include "launch/ToolCatalog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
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
        // The label that was pressed gets the release wherever the mouse is by then, so this test
        // lets the user drag off the label to call the click off.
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

// Places of the "More tools" groups 1..4: picture, title, tool 1, tool 2 (tool 2 is 20 lower).
struct tyGroupPlace {
    int PictureLeft, PictureTop, TextLeft, TitleTop, ToolTop;
};
// Two columns, at 16 and 344, by two rows 75 apart. The lowest tool starts at 129 + 20 = 149,
// inside the box height of 183.
constexpr tyGroupPlace ToolGroupPlaces[4] = {
    {16, 37, 72, 31, 54}, {344, 37, 400, 31, 54}, {16, 112, 72, 106, 129}, {344, 112, 400, 106, 129}};

// Prefix lblTOOLS_G, 2 and suffix Title give lblTOOLS_G2Title. ShowCustomTools finds the controls
// by the names CreateToolBoxes gave them and uses them without a test, so both have to build a
// name alike.
QString GroupControlName(const char* prefix, int j, const char* suffix = "")
{
    return QLatin1String(prefix) + QString::number(j) + QLatin1String(suffix);
}

// What the labels and pictures of the boxes are drawn on: the page's own background.
QColor PageBackground(const QWidget* page) { return page->palette().color(page->backgroundRole()); }

// Shows a picture; one drawn for light backgrounds gets a light plate where the page would
// swallow its shapes.
void ShowPicture(QLabel* img, const QPixmap& picture, const QColor& background)
{
    img->setPixmap(picture);
    const bool plate = NeedsLightPlate(picture.toImage(), background);
    // Set in both cases: the picture labels of the custom groups are used again, and one whose new
    // picture needs no plate has to lose it.
    img->setAutoFillBackground(plate);
    if (plate) {
        QPalette p = img->palette();
        p.setColor(img->backgroundRole(), LightPlateColor());   // the role it inherits from the page
        img->setPalette(p);
    }
}

}  // namespace

// Builds nothing yet. Box, SelectSystemTools and ShowCustomTools make the boxes through
// EnsureBuilt when first needed; hiding, centring and the busy state leave unbuilt boxes alone, so
// they may be called before that. The page owns this object and is also the parent of the boxes.
TToolBoxes::TToolBoxes(QWidget* page, QString commonPath) : QObject(page), FPage(page), FCommonPath(std::move(commonPath)) {}

void TToolBoxes::EnsureBuilt()
{
    if (IsBuilt())
        return;
    CreateToolBoxes(FPage);
    // Tab reaches the tool labels after the system buttons, as if they had been made with them.
    QList<QWidget*> made;
    for (QGroupBox* box : {gbxPO74, gbxPI71, gbxPI70, gbxSLD, gbxTOOLS})
        made += box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    PlaceInFocusChain(LastFocusableIn(FPage, made), made);
    CenterOn(FPage->width());
    // SetBusy before the build only noted the state; now there are cursors to set.
    if (FBusy)
        SetBusy(true);
}

QGroupBox* TToolBoxes::Box(QStringView name)
{
    EnsureBuilt();
    for (QGroupBox* box : {gbxPO74, gbxPI71, gbxPI70, gbxSLD, gbxTOOLS})
        if (box->objectName() == name)
            return box;
    return nullptr;
}

// Makes the boxes hidden and without data of a profile: the standard ones from the tables of
// ToolBoxDefs, the custom one with empty texts that ShowCustomTools fills in. EnsureBuilt sees to
// it that this runs once.
void TToolBoxes::CreateToolBoxes(QWidget* page)
{
    // Comes before fillBox, which reads its pictures from these resources.
    InitSystemsResources();
    const QFont titleFont = MakeFont("Arial", 16, true);
    const QFont toolFont = MakeFont("Arial", 13, false);
    const int boxLeft = std::max(0, (page->width() - BoxWidth) / 2);
    const QColor background = PageBackground(page);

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
        // Plain text, as the group titles come from the profile and may hold characters that would
        // otherwise read as markup.
        lbl->setTextFormat(Qt::PlainText);
        lbl->setText(caption);
        lbl->setObjectName(name);
        lbl->setFont(titleFont);
        SetTextColor(lbl, ToolTextColor, background);
        lbl->setGeometry(left, top, 256, 19);
        return lbl;
    };
    auto makeTool = [&](QGroupBox* box, const QString& name, int left, int top, const QString& caption, int tag) {
        QLabel* lbl = nullptr;
        // Only a label with a tag above 0 can be clicked and reached by Tab; the others are plain
        // captions.
        if (tag > 0) {
            auto* tool = new TToolLabel(caption, box);
            tool->OnClick = [this](QLabel* l) { lblToolClick(l); };
            tool->OnMenu = [this](QLabel* l, const QPoint& at) { emit ToolMenuRequested(ClickOf(l), at); };
            tool->setCursor(Qt::PointingHandCursor);
            // Read back by ClickOf, and the mark by which SetBusy tells these labels from the
            // plain ones.
            tool->setProperty("tag", tag);
            lbl = tool;
        } else {
            lbl = new QLabel(caption, box);
        }
        lbl->setObjectName(name);
        lbl->setTextFormat(Qt::PlainText);
        lbl->setFont(toolFont);
        SetTextColor(lbl, ToolTextColor, background);
        lbl->move(left, top);
        // No layout sizes the labels. Fitted to the text, after the font is set, the area that
        // takes clicks is the caption itself.
        lbl->adjustSize();
        return lbl;
    };
    auto fillBox = [&](QGroupBox* box, const auto& sections, const auto& tools) {
        for (const tySectionDef& s : sections) {
            QLabel* img = makePicture(box, QLatin1String(s.Picture), s.PictureLeft, s.PictureTop);
            ShowPicture(img, PngPicture(QStringLiteral(":/systems/") + QLatin1String(s.Resource) + QStringLiteral(".png")),
                        background);
            makeTitle(box, QLatin1String(s.Title), s.TitleLeft, s.TitleTop, QLatin1String(s.Caption));
        }
        for (const tyToolLabelDef& t : tools)
            makeTool(box, QLatin1String(t.Name), t.Left, t.Top, QLatin1String(t.Caption), t.Tag);
    };

    for (const tyToolBoxDef& def : ToolBoxDefs()) {
        // A reference to the member, so that makeBox sets it. A kind not named here lands in
        // gbxSLD, so a further kind of box needs a case of its own.
        QGroupBox*& box = def.Box == tyToolBox::PO74   ? gbxPO74
                          : def.Box == tyToolBox::PI71 ? gbxPI71
                          : def.Box == tyToolBox::PI70 ? gbxPI70
                                                       : gbxSLD;
        makeBox(box, def.Name, def.Title, StandardBoxTop);
        fillBox(box, def.Sections, def.Tools);
    }
    // Noted after the loop has filled gbxPO74. Each name has to exist in that box, since
    // SelectSystemTools uses the pointers without a test.
    FPO74MainOnly.clear();
    for (const char* name : PO74MainOnlyNames())
        FPO74MainOnly.append(gbxPO74->findChild<QWidget*>(QLatin1String(name)));

    makeBox(gbxTOOLS, "gbxTOOLS", "More tools", ToolsBoxTop);
    for (int j = 1; j <= 4; ++j) {
        const tyGroupPlace& p = ToolGroupPlaces[j - 1];
        makePicture(gbxTOOLS, GroupControlName("imgTOOLS_G", j), p.PictureLeft, p.PictureTop);
        makeTitle(gbxTOOLS, GroupControlName("lblTOOLS_G", j, "Title"), p.TextLeft, p.TitleTop, QString());
        // Tags run from 51 and 52 for group 1 to 81 and 82 for group 4: tool 2 of group 3 gets 10
        // * (3 + 4) + 2 = 72.
        for (int k = 1; k <= 2; ++k)
            makeTool(gbxTOOLS, GroupControlName("lblTOOLS_G", j, "_Tool") + QString::number(k), p.TextLeft,
                     p.ToolTop + 20 * (k - 1), QString(), 10 * (j + 4) + k);
    }
}

// Shows what fits the selected system, where noSubSystem 0 means the main system. The custom box
// is decided apart from the standard ones, of which at most one shows, since all are compared with
// the same type; a type without a box hides all four.
void TToolBoxes::SelectSystemTools(const tyProfil& profil, int noSystem, int noSubSystem)
{
    EnsureBuilt();
    const tyChildSystem& s = SelectedSystem(profil, noSystem, noSubSystem);
    const bool childSelected = noSubSystem != 0;

    if (const tyGoupApplications* groups = CustomToolGroups(profil, noSystem, noSubSystem))
        ShowCustomTools(*groups);
    else
        HideCustomTools();

    const tyToolBox type = ToolBoxOf(s.ApplicationType);
    gbxSLD->setVisible(type == tyToolBox::SLD);
    gbxPI70->setVisible(type == tyToolBox::PI70);
    gbxPI71->setVisible(type == tyToolBox::PI71);
    gbxPO74->setVisible(type == tyToolBox::PO74);
    // isHidden asks for the box's own state, whereas isVisible is false while the page itself is
    // not shown. The controls are set both ways, so they come back when a main system follows an
    // engine.
    if (!gbxPO74->isHidden())
        for (QWidget* w : std::as_const(FPO74MainOnly))
            w->setVisible(!childSelected);

    if (QWidget* page = gbxTOOLS->parentWidget())
        CenterOn(page->width());
}

void TToolBoxes::ShowCustomTools(const tyGoupApplications& groups)
{
    EnsureBuilt();
    // Counts the groups switched off; with all four off the box would be empty and is hidden at
    // the end.
    int disabled = 0;
    for (int j = 1; j <= 4; ++j) {
        const tyToolGroup& g = groups[size_t(j - 1)];
        auto* img = gbxTOOLS->findChild<QLabel*>(GroupControlName("imgTOOLS_G", j));
        auto* title = gbxTOOLS->findChild<QLabel*>(GroupControlName("lblTOOLS_G", j, "Title"));
        if (g.Enabled) {
            // Missing or unreadable: the same default as the wizard shows.
            ShowPicture(img, LoadToolPicture(FCommonPath + g.PictureFile, DefaultToolsPicture), PageBackground(FPage));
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
                // The new name may be longer, and without a layout the label would cut it at its
                // former width.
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
    if (!IsBuilt())
        return;
    gbxPI70->hide();
    gbxPI71->hide();
    gbxPO74->hide();
    gbxSLD->hide();
    gbxTOOLS->hide();
}

void TToolBoxes::HideCustomTools()
{
    if (IsBuilt())
        gbxTOOLS->hide();
}

// Changes the cursors alone: a click is still reported while busy, so the receiver of ToolClicked
// has to decide whether to act on it. The state is kept even before the boxes exist.
void TToolBoxes::SetBusy(bool busy)
{
    FBusy = busy;
    if (!IsBuilt())
        return;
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
    if (!IsBuilt())
        return;   // they are placed as they are built
    // On a page 1000 wide the left edge is (1000 - 672) / 2 = 164; the top stays fixed.
    for (QGroupBox* box : {gbxPI70, gbxPI71, gbxPO74, gbxSLD})
        box->move((pageWidth - box->width()) / 2, StandardBoxTop);
    gbxTOOLS->move((pageWidth - gbxTOOLS->width()) / 2, ToolsBoxTop);
}

void TToolBoxes::lblToolClick(QLabel* label) { emit ToolClicked(ClickOf(label)); }

// Packs a label into what both signals carry, for a click and for the menu. Labels of the standard
// boxes are given no hint property, so their Hint is empty.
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
