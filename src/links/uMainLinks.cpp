// SPDX-License-Identifier: GPL-3.0-or-later
// The Web page (the user's link list with its buttons) and the Hints page of the main window.
#include "main/uMain.h"

#include "model/WebList.h"
#include "links/uEditURL.h"
#include "gui/uDialogs.h"
#include "gui/uShell.h"
#include "platform/RtfReader.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The icons of a page's buttons, from the icon theme or else the style, are looked up as the
// page is first shown: both pages start hidden, and the lookup is a noticeable share of the
// program's start-up.
class TIconsOnFirstShow : public QObject {
public:
    // The page is the parent, so this object goes with it even if the page is never shown. The
    // filter makes the page's events pass through eventFilter.
    explicit TIconsOnFirstShow(QWidget* page) : QObject(page) { page->installEventFilter(this); }
    // Must be called before the page is first shown, as the icons are set once only. The name is
    // kept as a pointer, not copied, so it has to stay valid until then; the callers pass string
    // literals.
    void Add(QPushButton* button, const char* themeName, QStyle::StandardPixmap fallback)
    {
        FIcons.append({button, themeName, fallback});
    }

protected:
    // Waits for the page's first Show event, sets the icons that Add has gathered, and then
    // retires.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // Removed at once, because the deletion below comes later and another show before it
            // would repeat the lookup.
            watched->removeEventFilter(this);
            const QStyle* style = static_cast<QWidget*>(watched)->style();
            // The style's standard icon is the fallback, used when the icon theme has none of that
            // name.
            for (const Entry& e : FIcons)   // the buttons are the page's children
                e.button->setIcon(QIcon::fromTheme(QLatin1String(e.themeName), style->standardIcon(e.fallback)));
            // Not a plain delete: the object is still running its own method.
            deleteLater();
        }
        // The event is only watched, so the page goes on to handle it as usual.
        return false;
    }

private:
    struct Entry {
        QPushButton* button;
        const char* themeName;
        QStyle::StandardPixmap fallback;
    };
    QList<Entry> FIcons;
};

// Header of a fixed page: the title at the left, the close button in a 41 x 41 box at the right.
QWidget* PageHeader(QWidget* page, TIconsOnFirstShow* icons, const char* titleName, const QString& title,
                    QLabel*& titleLabel, const char* closeName, QPushButton*& closeButton)
{
    // The title label and the close button are handed back through the reference parameters. The
    // caller adds the returned header to its layout and connects the button; the button's icon
    // waits for the first show.
    auto* header = new QWidget(page);
    header->setFixedHeight(41);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 0, 4, 0);
    layout->setSpacing(0);

    titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QLatin1String(titleName));
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(24);
    font.setBold(true);
    titleLabel->setFont(font);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(titleLabel, 1);

    auto* box = new QWidget(header);
    box->setFixedSize(41, 41);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(4, 4, 4, 4);
    closeButton = new QPushButton(box);
    closeButton->setObjectName(QLatin1String(closeName));
    // The 33 pixel button and the margins of 4 on each side fill the 41 pixel box exactly.
    closeButton->setFixedSize(33, 33);
    icons->Add(closeButton, "window-close", QStyle::SP_TitleBarCloseButton);
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setFlat(true);
    boxLayout->addWidget(closeButton);
    layout->addWidget(box);
    return header;
}

}  // namespace

// Fills an empty page once. It also sets rchHints, so it has to run before LoadHints.
void TfrmMain::BuildHintsPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageHeader(page, new TIconsOnFirstShow(page), "pnlHintsTitle", QStringLiteral("Important URLs, Transaction Codes, ABAP Reports"),
                                 pnlHintsTitle, "bbtCloseHints", bbtCloseHints));
    connect(bbtCloseHints, &QPushButton::clicked, this, [this, page] { HideTabSheet(page, true); });

    // A browser so that the web links of the document can be followed, in the user's own
    // browser; other schemes in a document are not handed to the desktop.
    auto* browser = new QTextBrowser(page);
    // Keeps the browser from opening a clicked link in place of the hints; the click still arrives
    // as anchorClicked, and the handler below decides. A mailto link, for instance, does nothing.
    browser->setOpenLinks(false);
    connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        const QString target = url.toString();
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")) &&
            IsValidLink(target))
            ShellOpen(this, target);
    });
    rchHints = browser;
    rchHints->setObjectName(QStringLiteral("rchHints"));
    rchHints->setReadOnly(true);
    rchHints->setLineWrapMode(QTextEdit::NoWrap);
    rchHints->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rchHints->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font(QStringLiteral("Tahoma"));
    // A size in pixels, not points, so it does not grow with the screen's font resolution.
    font.setPixelSize(11);
    rchHints->document()->setDefaultFont(font);
    layout->addWidget(rchHints, 1);
}

// Reads the whole file, turns the RTF into HTML and replaces what the browser shows. When the file
// is missing or cannot be opened, the text stays as it was and the caller gets false.
bool TfrmMain::LoadHints()
{
    QFile file(FHints_file);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    rchHints->setHtml(RtfToHtml(file.readAll()));
    return true;
}

// Builds the header, the list and the button bar from top to bottom. The list stays empty until
// FillWebList is called.
void TfrmMain::BuildWebPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // One object serves both the header and the bar, so all the icons of the page are looked up
    // together.
    auto* icons = new TIconsOnFirstShow(page);
    layout->addWidget(PageHeader(page, icons, "pnlWebTitle", QStringLiteral("On the Web"), pnlWebTitle, "bbtCloseWeb",
                                 bbtCloseWeb));
    connect(bbtCloseWeb, &QPushButton::clicked, this, [this, page] { HideTabSheet(page, true); });

    lbxWeb = new QListWidget(page);
    lbxWeb->setObjectName(QStringLiteral("lbxWeb"));
    lbxWeb->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(lbxWeb, 1);
    // Clicks and keys both end in a selection change; the states follow it.
    connect(lbxWeb, &QListWidget::itemSelectionChanged, this, &TfrmMain::lbxWebClick);
    connect(lbxWeb, &QListWidget::itemDoubleClicked, this, &TfrmMain::lbxWebDblClick);

    auto* bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("pnlWebButtons"));
    bar->setFixedHeight(41);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 7, 8);
    barLayout->setSpacing(6);
    struct ButtonDef {
        QPushButton*& button;
        const char* name;
        const char* tip;
        const char* icon;
        QStyle::StandardPixmap fallback;
    };
    // The place in this table gives a button its tag, 1 for Add up to 5 for Delete, and
    // bbtWebClick chooses the action by that number. Reorder the entries and the cases there must
    // change too. The references make the loop set the window's own button pointers.
    const ButtonDef defs[] = {
        {bbtWebAdd, "bbtWebAdd", "Add", "list-add", QStyle::SP_FileDialogNewFolder},
        {bbtWebEdit, "bbtWebEdit", "Edit", "document-edit", QStyle::SP_FileDialogDetailedView},
        {bbtWebUp, "bbtWebUp", "Move up", "go-up", QStyle::SP_ArrowUp},
        {bbtWebDown, "bbtWebDown", "Move down", "go-down", QStyle::SP_ArrowDown},
        {bbtWebDelete, "bbtWebDelete", "Delete", "edit-delete", QStyle::SP_TrashIcon},
    };
    int tag = 1;
    for (const ButtonDef& def : defs) {
        def.button = new QPushButton(bar);
        def.button->setObjectName(QLatin1String(def.name));
        def.button->setProperty("tag", tag);
        def.button->setFixedSize(25, 25);
        def.button->setToolTip(QLatin1String(def.tip));
        icons->Add(def.button, def.icon, def.fallback);
        // The tag is captured by value, so each button keeps its own number although the variable
        // is counted up right after.
        connect(def.button, &QPushButton::clicked, this, [this, tag] { bbtWebClick(tag); });
        barLayout->addWidget(def.button);
        ++tag;
    }
    bbtWebGoToURL = new QPushButton(QStringLiteral("Follow the link"), bar);
    bbtWebGoToURL->setObjectName(QStringLiteral("bbtWebGoToURL"));
    bbtWebGoToURL->setFixedHeight(25);
    connect(bbtWebGoToURL, &QPushButton::clicked, this, &TfrmMain::bbtWebGoToURLClick);
    barLayout->addWidget(bbtWebGoToURL, 1);
    layout->addWidget(bar);
    // Needs all the buttons, hence last; with an empty list it enables Add alone.
    UpdateWebButtons();
}

bool TfrmMain::WriteDefaultWebList()
{
    QString error;
    if (SaveWebFile(FWeb_common_file, DefaultWebLinks(), &error))
        return true;
    Dlg::Error(this, error);
    return false;
}

// Loads the user's links into memory only. Call FillWebList afterwards to show them.
void TfrmMain::ReadWebList()
{
    FtbURL = ReadWebFile(FWeb_user_file);
}

bool TfrmMain::SaveWebList()
{
    QString error;
    if (SaveWebFile(FWeb_user_file, FtbURL, &error))
        return true;
    Dlg::Error(this, error);
    return false;
}

// Makes one line for each link, in the order of FtbURL, so that row numbers serve as indexes into
// it. Nothing is selected at the end.
void TfrmMain::FillWebList()
{
    {
        // Without this, clearing a list with a selected line would call the button update in the
        // middle of the refill.
        const QSignalBlocker blocker(lbxWeb);
        lbxWeb->clear();
        for (const tyURL& link : std::as_const(FtbURL))
            lbxWeb->addItem(link.UrlTitle);
        lbxWeb->setCurrentRow(-1);
        lbxWeb->clearSelection();
    }
    UpdateWebButtons();
}

// Gives the row of the selected line, or -1. It does not compare the row with FtbURL, so the
// callers check the range before they use it as an index.
int TfrmMain::WebSelection() const
{
    const QList<QListWidgetItem*> items = lbxWeb->selectedItems();
    return items.isEmpty() ? -1 : lbxWeb->row(items.first());
}

void TfrmMain::UpdateWebButtons()
{
    const int s = WebSelection();
    const int c = lbxWeb->count();
    bbtWebAdd->setEnabled(true);
    bbtWebEdit->setEnabled(s >= 0);
    bbtWebUp->setEnabled(s > 0);
    // In a list of three, row 0 can only go down, row 2 only up, and row 1 both ways.
    bbtWebDown->setEnabled(s >= 0 && s < c - 1);
    bbtWebDelete->setEnabled(s >= 0);
    // The size is tested before at(s), since the list may still show old lines after ReadWebList
    // has replaced the links.
    bbtWebGoToURL->setEnabled(s >= 0 && s < FtbURL.size() && FtbURL.at(s).UrlOK);
}

void TfrmMain::DeleteWebLink(int index)
{
    DeleteLink(FtbURL, index);
}

// A delta of -1 moves the link one place up, 1 one place down; bbtWebClick rules out a move past
// either end before it calls this.
void TfrmMain::MoveWebLink(int index, int delta)
{
    MoveLink(FtbURL, index, delta);
}

// Carries out the action of one bar button. A case that changes the links ends in break and so
// reaches the save and refill below; one that is cancelled or does not apply returns at once, and
// the file is not written.
void TfrmMain::bbtWebClick(int tag)
{
    const int s = WebSelection();
    const int c = int(FtbURL.size());
    const bool selected = s >= 0 && s < c;
    // A copy, so that the editor's result reaches FtbURL only when the case stores it.
    tyURL link = selected ? FtbURL.at(s) : tyURL();
    int select = -1;   // the line selected again after the refill
    switch (tag) {
    case 1:
        // Add starts from an empty record even when a line is selected.
        link = tyURL();
        if (!EditWebLink(this, link))
            return;
        FtbURL.append(link);
        break;
    case 2:
        // Without a selected link the editor is not opened at all, because the first test already
        // decides.
        if (!selected || !EditWebLink(this, link))
            return;
        FtbURL[s] = link;
        select = s;
        break;
    case 3:
        if (!selected || s == 0)
            return;
        MoveWebLink(s, -1);
        // The link moved from s to s - 1, so that is the line to select again.
        select = s - 1;
        break;
    case 4:
        // With five links, c - 1 is 4, and a link in row 4 has nowhere lower to go.
        if (!selected || s == c - 1)
            return;
        MoveWebLink(s, 1);
        select = s + 1;
        break;
    case 5:
        if (!selected ||
            !Dlg::Confirm(this, QStringLiteral("Remove the link \"") + link.UrlTitle + QStringLiteral("\" ?")))
            return;
        // select stays -1, so after a removal no line is selected.
        DeleteWebLink(s);
        break;
    default:
        return;
    }
    // A failed save is reported; the list keeps the change and shows it.
    SaveWebList();
    FillWebList();
    // The refill has just cleared the selection, so it can only be set now; the buttons then
    // follow the new row.
    if (select >= 0) {
        lbxWeb->setCurrentRow(select);
        UpdateWebButtons();
    }
}

void TfrmMain::bbtWebGoToURLClick()
{
    const int s = WebSelection();
    // Checked here as well as in the button state, so that a row beyond the links or a link marked
    // as not valid opens nothing.
    if (s >= 0 && s < FtbURL.size() && FtbURL.at(s).UrlOK)
        ShellOpen(this, FtbURL.at(s).UrlLink);
}

void TfrmMain::lbxWebClick()
{
    UpdateWebButtons();
}

void TfrmMain::lbxWebDblClick()
{
    // Nothing to follow without a selected line.
    if (WebSelection() < 0)
        return;
    UpdateWebButtons();
    // A double click does just what the button would, and nothing while the button is disabled.
    if (bbtWebGoToURL->isEnabled())
        bbtWebGoToURLClick();
}
