// SPDX-License-Identifier: GPL-3.0-or-later
#include "links/TWebLinksPage.h"

#include "gui/FocusChain.h"
#include "gui/uDialogs.h"
#include "gui/uShell.h"
#include "links/PageHeader.h"
#include "links/uEditURL.h"
#include "model/Folders.h"
#include "model/WebList.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The "tag" values of the list buttons, as the page has always numbered them.
enum tyWebButtonTag { TagAdd = 1, TagEdit, TagUp, TagDown, TagDelete };

// The 25 pixel buttons plus the bar layout's margins of 8 above and 8 below make 41; change one of
// these and the others must follow.
constexpr int ButtonBarHeight = 41;
// The list's least height, whatever the style: made when the page is first shown, it must not
// change how small the window can be made.
constexpr int ListLeastHeight = 70;

}  // namespace

// Only keeps the two paths: no file is read and no control is made here. InitLinkFiles reads the
// links, and FillWebList puts them on the page.
TWebLinksPage::TWebLinksPage(QWidget* parent, QString commonFile, QString userFile)
    : QWidget(parent), FWeb_common_file(std::move(commonFile)), FWeb_user_file(std::move(userFile))
{
    setObjectName(QStringLiteral("tshWeb"));
    // Set while the page is still empty, so its least height is known before Build runs: the
    // header's height plus 70 for the list and 41 for the bar.
    setMinimumHeight(PageHeaderHeight + ListLeastHeight + ButtonBarHeight);
}

void TWebLinksPage::setVisible(bool visible)
{
    // Built before the show, so that the controls are shown with the page.
    if (visible)
        Build();
    QWidget::setVisible(visible);
}

void TWebLinksPage::Build()
{
    // lbxWeb doubles as the mark that the page is built. Both setVisible and FillWebList come
    // through here, so each later call has to end at this point rather than add a second set of
    // controls.
    if (lbxWeb)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* icons = new TIconsOnFirstShow(this);
    layout->addWidget(PageHeader(this, "pnlWebTitle", QStringLiteral("On the Web"), "bbtCloseWeb", bbtCloseWeb));
    // The page does not hide itself; it only passes the click on as a signal, and the receiver
    // decides what closing means.
    connect(bbtCloseWeb, &QPushButton::clicked, this, &TWebLinksPage::CloseRequested);

    lbxWeb = new QListWidget(this);
    lbxWeb->setObjectName(QStringLiteral("lbxWeb"));
    lbxWeb->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxWeb->setMinimumHeight(ListLeastHeight);
    layout->addWidget(lbxWeb, 1);
    // Clicks and keys both end in a selection change; the states follow it.
    connect(lbxWeb, &QListWidget::itemSelectionChanged, this, &TWebLinksPage::UpdateWebButtons);
    connect(lbxWeb, &QListWidget::itemDoubleClicked, this, &TWebLinksPage::lbxWebDblClick);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlWebButtons"));
    bar->setFixedHeight(ButtonBarHeight);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 7, 8);
    barLayout->setSpacing(6);
    struct ButtonDef {
        QPushButton*& button;
        const char* name;
        int tag;
        const char* tip;
        const char* icon;
        QStyle::StandardPixmap fallback;
        void (TWebLinksPage::*click)();
    };
    // Each entry holds a reference to one of the page's button pointers, so the loop below sets
    // the members themselves when it assigns def.button. The order of the entries is the order of
    // the buttons in the bar.
    const ButtonDef defs[] = {
        {bbtWebAdd, "bbtWebAdd", TagAdd, "Add", "list-add", QStyle::SP_FileDialogNewFolder, &TWebLinksPage::bbtWebAddClick},
        {bbtWebEdit, "bbtWebEdit", TagEdit, "Edit", "document-edit", QStyle::SP_FileDialogDetailedView,
         &TWebLinksPage::bbtWebEditClick},
        {bbtWebUp, "bbtWebUp", TagUp, "Move up", "go-up", QStyle::SP_ArrowUp, &TWebLinksPage::bbtWebUpClick},
        {bbtWebDown, "bbtWebDown", TagDown, "Move down", "go-down", QStyle::SP_ArrowDown, &TWebLinksPage::bbtWebDownClick},
        {bbtWebDelete, "bbtWebDelete", TagDelete, "Delete", "edit-delete", QStyle::SP_TrashIcon,
         &TWebLinksPage::bbtWebDeleteClick},
    };
    for (const ButtonDef& def : defs) {
        def.button = new QPushButton(bar);
        def.button->setObjectName(QLatin1String(def.name));
        def.button->setProperty("tag", def.tag);
        def.button->setFixedSize(25, 25);
        def.button->setToolTip(QLatin1String(def.tip));
        icons->Add(def.button, def.icon, def.fallback);
        connect(def.button, &QPushButton::clicked, this, def.click);
        barLayout->addWidget(def.button);
    }
    bbtWebGoToURL = new QPushButton(QStringLiteral("Follow the link"), bar);
    bbtWebGoToURL->setObjectName(QStringLiteral("bbtWebGoToURL"));
    bbtWebGoToURL->setFixedHeight(25);
    connect(bbtWebGoToURL, &QPushButton::clicked, this, &TWebLinksPage::bbtWebGoToURLClick);
    // The only stretch in the bar: this button takes the width that the five fixed ones leave.
    barLayout->addWidget(bbtWebGoToURL, 1);
    layout->addWidget(bar);
    // Tab reaches them where it would have, had they been made with the window: the close button,
    // the list, the buttons.
    const QList<QWidget*> made = QList<QWidget*>{bbtCloseWeb, lbxWeb} + bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    PlaceInFocusChain(FocusableBefore(this, made), made);
    // With no line selected yet, this leaves Add as the only enabled button.
    UpdateWebButtons();
}

// The order matters: the user's file is copied from the shared one, so that has to exist first. A
// failed step shows its message but does not stop the later ones.
void TWebLinksPage::InitLinkFiles()
{
    if (!QFileInfo::exists(FWeb_common_file))
        WriteDefaultWebList();
    if (!QFileInfo::exists(FWeb_user_file)) {
        QString error;
        if (!CopyFileBlocks(FWeb_common_file, FWeb_user_file, &error))
            Dlg::Error(this, error);
    }
    ReadWebList();
}

bool TWebLinksPage::WriteDefaultWebList()
{
    QString error;
    if (SaveWebFile(FWeb_common_file, DefaultWebLinks(), &error))
        return true;
    Dlg::Error(this, error);
    return false;
}

// Replaces the links in memory only; the lines on screen stay as they were until FillWebList runs.
void TWebLinksPage::ReadWebList() { FtbURL = ReadWebFile(FWeb_user_file); }

bool TWebLinksPage::SaveWebList()
{
    QString error;
    if (SaveWebFile(FWeb_user_file, FtbURL, &error))
        return true;
    Dlg::Error(this, error);
    return false;
}

// Rebuilds the lines from FtbURL, in the same order, so that a row number is also an index into
// FtbURL. The selection is lost; a caller that wants one sets it afterwards, as SaveAndRefill
// does.
void TWebLinksPage::FillWebList()
{
    Build();
    {
        // Holds back the selection signal while lines go and come, so that the buttons are updated
        // once, after the block, and not against a half-filled list.
        const QSignalBlocker blocker(lbxWeb);
        lbxWeb->clear();
        for (const tyURL& link : std::as_const(FtbURL))
            lbxWeb->addItem(link.UrlTitle);
        lbxWeb->setCurrentRow(-1);
        lbxWeb->clearSelection();
    }
    UpdateWebButtons();
}

int TWebLinksPage::WebSelection() const
{
    // Asks for the selected line, not the current one: a list can have a current row with nothing
    // selected.
    const QList<QListWidgetItem*> items = lbxWeb->selectedItems();
    const int s = items.isEmpty() ? -1 : lbxWeb->row(items.first());
    // A line the list shows but the links lack (never after a fill) counts as none.
    return s < FtbURL.size() ? s : -1;
}

void TWebLinksPage::UpdateWebButtons()
{
    if (!bbtWebAdd)
        return;   // not built yet: Build() sets the states
    const int s = WebSelection();
    const int c = lbxWeb->count();
    bbtWebAdd->setEnabled(true);
    bbtWebEdit->setEnabled(s >= 0);
    bbtWebUp->setEnabled(s > 0);
    // With four lines, rows 0 to 2 can move down and rows 1 to 3 can move up; a single line can do
    // neither.
    bbtWebDown->setEnabled(s >= 0 && s < c - 1);
    bbtWebDelete->setEnabled(s >= 0);
    // WebSelection has already checked s against the size of FtbURL, so at(s) is in range here.
    bbtWebGoToURL->setEnabled(s >= 0 && FtbURL.at(s).UrlOK);
}

void TWebLinksPage::SaveAndRefill(int select)
{
    SaveWebList();
    FillWebList();
    // Has to come after the refill, which clears the selection. Keeping a moved link selected lets
    // the user press the same button again to move it further.
    if (select >= 0) {
        lbxWeb->setCurrentRow(select);
        UpdateWebButtons();
    }
}

void TWebLinksPage::bbtWebAddClick()
{
    tyURL link;
    if (!EditWebLink(this, link))
        return;
    FtbURL.append(link);
    // The new link goes to the end and is not selected.
    SaveAndRefill(-1);
}

void TWebLinksPage::bbtWebEditClick()
{
    const int s = WebSelection();
    if (s < 0)
        return;
    // A copy is edited, so FtbURL changes only once the editor has been confirmed.
    tyURL link = FtbURL.at(s);
    if (!EditWebLink(this, link))
        return;
    FtbURL[s] = link;
    SaveAndRefill(s);
}

void TWebLinksPage::bbtWebUpClick()
{
    const int s = WebSelection();
    if (s <= 0)
        return;
    MoveLink(FtbURL, s, -1);
    // The link from row 2, say, now stands in row 1, and the selection follows it there.
    SaveAndRefill(s - 1);
}

void TWebLinksPage::bbtWebDownClick()
{
    const int s = WebSelection();
    // The last link has no place below it: with four links, row 3 stops here.
    if (s < 0 || s == FtbURL.size() - 1)
        return;
    MoveLink(FtbURL, s, 1);
    SaveAndRefill(s + 1);
}

void TWebLinksPage::bbtWebDeleteClick()
{
    const int s = WebSelection();
    // The selection is tested first, so no question is asked, and no title is read, when there is
    // no line to remove.
    if (s < 0 || !Dlg::Confirm(this, QStringLiteral("Remove the link \"") + FtbURL.at(s).UrlTitle + QStringLiteral("\" ?")))
        return;
    DeleteLink(FtbURL, s);
    // Nothing is selected afterwards, so a second press cannot remove the neighbouring link by
    // accident.
    SaveAndRefill(-1);
}

void TWebLinksPage::bbtWebGoToURLClick()
{
    const int s = WebSelection();
    if (s >= 0 && FtbURL.at(s).UrlOK)
        ShellOpen(this, FtbURL.at(s).UrlLink);
}

void TWebLinksPage::lbxWebDblClick()
{
    if (WebSelection() < 0)
        return;
    // Brings the button up to date with the line just clicked, because its enabled state decides
    // below whether the link is followed.
    UpdateWebButtons();
    if (bbtWebGoToURL->isEnabled())
        bbtWebGoToURLClick();
}
