// SPDX-License-Identifier: GPL-3.0-or-later
// Web tool tabs: one page of PageControl per open web tool, with its header, progress bar,
// optional status bar and browser. Every part of tab n is named by its role followed by n and
// found again by that name; the tab number is the "tag" property of its buttons and browser,
// the tool ID that of its sheet.
#include "main/uMain.h"

#include "main/uColors.h"
#include "platform/UrlZones.h"
#include "web/PrintPreview.h"
#include "web/TGradientLabel.h"
#include "web/ZoneIcon.h"
#include "web/uForms.h"
#include "web/uSource.h"

#include <algorithm>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Reading this property from a widget that lacks it gives an invalid QVariant, whose toInt() is 0.
const char* const TagProperty = "tag";

// Searches the whole tree below root, so role "NewWebBrowser" with n = 3 finds "NewWebBrowser3"
// however deep it lies. The result is null when the tab is gone or was built without that part, as
// happens with the status bar, so callers must check it.
template <class T>
T* Part(const QWidget* root, const char* role, int n)
{
    return root->findChild<T*>(QLatin1String(role) + QString::number(n));
}

int TagOf(const QObject* sender) { return sender->property(TagProperty).toInt(); }

// The header keeps its gradient and buttons at fixed distances from its right edge.
class TToolHeader : public QWidget {
public:
    using QWidget::QWidget;
    static constexpr const char* RightGap = "rightGap";

protected:
    // A child's left edge is the header width minus its gap minus its own width: in a header 600
    // wide, a button 33 wide with gap 8 lands at 559. Children without the property, such as the
    // tool name, stay where they were put.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QVariant gap = child->property(RightGap);
            if (gap.isValid())
                child->move(width() - gap.toInt() - child->width(), child->y());
        }
    }
};

QFrame* SunkenPanel(QWidget* parent, const QString& name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFixedSize(21, 21);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    return panel;
}

// Needs the layout that SunkenPanel gives the panel. Images added to one panel sit side by side,
// so the lock panel, which gets two, has room for just one of them at a time.
QLabel* PanelImage(QFrame* panel, const QString& name, const QPixmap& picture)
{
    auto* image = new QLabel(panel);
    image->setObjectName(name);
    image->setAlignment(Qt::AlignCenter);
    image->setAttribute(Qt::WA_TranslucentBackground);
    image->setPixmap(picture);
    panel->layout()->addWidget(image);
    return image;
}

QPixmap PictureOf(const QLabel* label) { return label ? label->pixmap() : QPixmap(); }

}  // namespace

// Brings the tool's visible tab to the front or builds a new one: sheet, optional status bar,
// header, progress bar and browser, then starts the load. The URL is checked before any counter
// changes, so a tool without one leaves the window's state untouched.
void TfrmMain::OpenToolWeb(const tyWebTool& tool)
{
    // A tool that is open already comes to the front. A closed tab awaiting removal is gone
    // for the user, so it does not count.
    for (int i = 1; i < PageControl->count(); ++i) {
        if (PageControl->widget(i)->property(TagProperty).toInt() == tool.ID && PageControl->isTabVisible(i)) {
            PageControl->setCurrentIndex(i);
            return;
        }
    }
    if (tool.Tool.URL.isEmpty())
        return;

    // FNbWebBrowser is not lowered when a tab closes, so this block is not entered again after the
    // user closes every tab; otherwise the handlers below would be connected twice.
    if (FNbWebBrowser == 0) {
        InitWebResources();
        // Once per window, with the first tab: the web engine starts only here.
        connect(QWebEngineProfile::defaultProfile(), &QWebEngineProfile::downloadRequested, this,
                [this](QWebEngineDownloadRequest* download) {
            // The default profile serves pages outside these tabs too, so the view must lie inside
            // PageControl. The state check skips a download that another handler has already
            // accepted.
            const QWebEngineView* view = QWebEngineView::forPage(download->page());
            if (download->state() != QWebEngineDownloadRequest::DownloadRequested || !view
                || !PageControl->isAncestorOf(view))
                return;
            const QString folder = FDownloadPath.isEmpty()
                                       ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                                       : FDownloadPath;
            // Creates missing parent folders as well, and does no harm when the folder exists.
            QDir().mkpath(folder);
            // The folder must be set before accept(), after which it can no longer be changed.
            download->setDownloadDirectory(folder);
            download->accept();
        });
        QTabBar* tabBar = PageControl->tabBar();
        tabBar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tabBar, &QWidget::customContextMenuRequested, this, [this, tabBar](const QPoint& pos) {
            // A click beside the tabs gives index -1, hence a null sheet, n = 0 and no menu.
            const QWidget* sheet = PageControl->widget(tabBar->tabAt(pos));
            const QString prefix = QStringLiteral("tshTool");
            // The tab number comes from the sheet's name, since its tag holds the tool ID:
            // "tshTool12" gives 12.
            const int n = sheet && sheet->objectName().startsWith(prefix) ? sheet->objectName().mid(prefix.size()).toInt() : 0;
            if (n > 0)
                CreateToolWebMenu(n)->popup(tabBar->mapToGlobal(pos));
        });
    }

    // The tab number is neither the page index nor the count of open tabs. After opening three
    // tabs and removing the second, the next one gets number 4 while FNbWebBrowserOpened goes from
    // 2 to 3.
    const int n = ++FNbWebBrowser;
    ++FNbWebBrowserOpened;
    // The count has just been raised, so this locks the profile controls; tmrDelTabSheetTimer
    // unlocks them once the count is back at 0.
    cbxProfil->setEnabled(FNbWebBrowserOpened == 0);
    bbtManageProfiles->setEnabled(FNbWebBrowserOpened == 0);
    const QString num = QString::number(n);
    const QColor color = ColorToQColor(tool.Color);
    const QColor windowColor = palette().color(QPalette::Window);
    // Returns a plain QWidget pointer, so parts whose own type is needed later are created first
    // and named in a separate statement.
    auto named = [&num](QWidget* w, const char* role) {
        w->setObjectName(QLatin1String(role) + num);
        return w;
    };

    auto* sheet = named(new QWidget(PageControl), "tshTool");
    sheet->setProperty(TagProperty, tool.ID);
    sheet->setAutoFillBackground(true);
    const int index = PageControl->addTab(sheet, tool.Tool.Name);
    PageControl->tabBar()->setTabTextColor(index, color);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);

    QFrame* status = nullptr;
    // Decided once, when the tab opens: a tab built without the bar does not gain one later. The
    // load handlers therefore test both the flag and the labels.
    if (FStatutVisible) {
        status = new QFrame(sheet);
        named(status, "pnlToolStatut");
        status->setFixedHeight(27);
        auto* statusLayout = new QHBoxLayout(status);
        statusLayout->setContentsMargins(2, 2, 2, 2);
        statusLayout->setSpacing(0);
        QFrame* zone = SunkenPanel(status, QStringLiteral("pnlToolZone") + num);
        PanelImage(zone, QStringLiteral("imgToolZone") + num, QPixmap());
        QFrame* lock = SunkenPanel(status, QStringLiteral("pnlToolLock") + num);
        // Both pictures start hidden, and WebBrowserDocumentComplete picks one when the first load
        // ends.
        PanelImage(lock, QStringLiteral("imgToolLock") + num, PictureOf(imgLock))->hide();
        PanelImage(lock, QStringLiteral("imgToolUnLock") + num, PictureOf(imgUnLock))->hide();
        auto* titre = new QLabel(status);
        named(titre, "pnlToolTitre");
        titre->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        titre->setAlignment(Qt::AlignCenter);
        titre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // a long URL must not widen the window
        statusLayout->addWidget(titre, 1);
        statusLayout->addWidget(lock);
        statusLayout->addWidget(zone);
    }

    auto* head = named(new QWidget(sheet), "pnlToolHead");
    head->setFixedHeight(41);
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = named(new TToolHeader(head), "pnlToolTitle");
    headLayout->addWidget(title);
    title->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(title, &QWidget::customContextMenuRequested, this, [this, title, n](const QPoint& pos) {
        CreateToolWebMenu(n)->popup(title->mapToGlobal(pos));
    });
    auto* gradient = new TGradientLabel(title);
    named(gradient, "glblTool");
    gradient->setGeometry(0, 0, 550, 41);
    // Gap 0 ties the gradient to the right edge: in a header 800 wide it starts at 250, in one 500
    // wide at -50, with its left part cut off. It is created before the buttons and the name, so
    // they are stacked above it.
    gradient->setProperty(TToolHeader::RightGap, 0);
    gradient->SetColors(windowColor, color);

    // Builds one header button. Its x of 0 is provisional, as the header's resizeEvent places it
    // by rightGap. The handler is a member function taking a tab number, which is read from the
    // button's tag at the click.
    auto button = [&](const char* role, const char* picture, const char* hint, int rightGap, void (TfrmMain::*click)(int)) {
        auto* b = new QPushButton(title);
        named(b, role);
        b->setProperty(TagProperty, n);
        b->setIcon(QIcon(QLatin1String(picture)));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(QLatin1String(hint));
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(0, 4, 33, 33);
        b->setProperty(TToolHeader::RightGap, rightGap);
        connect(b, &QPushButton::clicked, this, [this, b, click] { (this->*click)(TagOf(b)); });
    };
    // The gaps leave 8 pixels between buttons 33 wide: 8 + 33 + 8 = 49, and 49 + 33 + 8 = 90. This
    // button is the leftmost, so leaving it out opens no hole in the row.
    if (FShowSource)
        button("bbtToolSource", ":/web/source.png", "Page source", 90, &TfrmMain::ShowSourceToolWeb);
    button("bbtToolPrint", ":/web/print.png", "Print preview", 49, &TfrmMain::PrintToolWeb);
    button("bbtToolClose", ":/web/close.png", "Close", 8, &TfrmMain::CloseToolWeb);

    auto* name = new QLabel(tool.Tool.Name, title);
    named(name, "stTooolName");
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    name->setFont(nameFont);
    // The name grows with its text, as a static text does, so long tool names are not cut off.
    name->setGeometry(8, 4, std::max(346, name->sizeHint().width()), 33);

    auto* progress = new QProgressBar(sheet);
    named(progress, "ProgressBar");
    progress->setFixedHeight(3);
    progress->setTextVisible(false);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: white; }"
                                           "QProgressBar::chunk { background: %1; }").arg(color.name()));

    auto* browser = new QWebEngineView(sheet);
    named(browser, "NewWebBrowser");
    browser->setProperty(TagProperty, n);
    connect(browser, &QWebEngineView::loadStarted, this, [this, browser] { WebBrowserDownloadBegin(TagOf(browser)); });
    connect(browser, &QWebEngineView::loadProgress, this,
            [this, browser](int p) { WebBrowserProgressChange(TagOf(browser), p, 100); });
    // The success flag is ignored, so a failed load refreshes the address, zone and lock as well.
    connect(browser, &QWebEngineView::loadFinished, this, [this, browser](bool) {
        WebBrowserDownloadComplete(TagOf(browser));
        WebBrowserDocumentComplete(TagOf(browser));
    });

    // The order of these calls sets the order on screen: the status bar was created first but ends
    // up at the bottom.
    sheetLayout->addWidget(head);
    sheetLayout->addWidget(progress);
    sheetLayout->addWidget(browser, 1);
    if (status)
        sheetLayout->addWidget(status);

    // Like the address bar: a URL typed without its scheme still opens.
    browser->load(QUrl::fromUserInput(tool.Tool.URL));
    PageControl->setCurrentWidget(sheet);
    browser->setFocus();
}

void TfrmMain::PrintToolWeb(int n)
{
    // The browser may be gone by the time a menu entry is chosen; the call then does nothing.
    if (auto* browser = Part<QWebEngineView>(PageControl, "NewWebBrowser", n))
        ShowPrintPreview(browser, this);
}

// Hides the tab and leaves its deletion to tmrDelTabSheetTimer. The call can come from the Close
// button inside the sheet, and deleting the sheet here would destroy that button while its clicked
// signal is still being delivered.
void TfrmMain::CloseToolWeb(int n)
{
    PageControl->setCurrentWidget(tshMain);
    FNoTabToDelete = n;
    // Removals queue up, so that a second close within the timer's interval removes both tabs;
    // a tab already queued (a double click) is not counted twice.
    QWidget* sheet = Part<QWidget>(PageControl, "tshTool", n);
    // Queuing requires an existing sheet, so a number whose tab has already been removed does not
    // lower the count again.
    if (sheet && !FTabsToDelete.contains(n)) {
        PageControl->setTabVisible(PageControl->indexOf(sheet), false);
        FTabsToDelete.append(n);
    }
    // Starting a running timer restarts it, so a second close also delays the removal of the first
    // tab.
    tmrDelTabSheet->start();
}

void TfrmMain::tmrDelTabSheetTimer()
{
    // Stopping it here makes the timer fire once per batch of closes.
    tmrDelTabSheet->stop();
    // Takes the queue and leaves it empty before anything is deleted, so the loop runs over a list
    // that nobody else can change.
    const QList<int> pending = std::exchange(FTabsToDelete, {});
    if (pending.isEmpty())
        return;
    for (int n : pending) {
        // Each queued number stands for one sheet and so for one increment in OpenToolWeb, which
        // is what brings the count back to exactly 0.
        --FNbWebBrowserOpened;
        // The sheet takes every part of the tab along.
        delete Part<QWidget>(PageControl, "tshTool", n);
    }
    // With two tabs open and one removed the count is 1 and the profile controls stay locked.
    cbxProfil->setEnabled(FNbWebBrowserOpened == 0);
    bbtManageProfiles->setEnabled(cbxProfil->isEnabled());
}

void TfrmMain::ShowSourceToolWeb(int n)
{
    if (auto* browser = Part<QWebEngineView>(PageControl, "NewWebBrowser", n))
        ShowPageSource(browser);
}

void TfrmMain::FormToolWeb(int n)
{
    if (auto* browser = Part<QWebEngineView>(PageControl, "NewWebBrowser", n))
        ShowPageForms(browser);
}

// Builds a fresh menu for one tab. It deletes itself on closing, so callers pop it up at once and
// must not keep the pointer.
QMenu* TfrmMain::CreateToolWebMenu(int n)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmToolWeb") + QString::number(n));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each entry holds the tab number rather than a pointer to the sheet, so it cannot dangle if
    // the tab is removed first; the handlers look the parts up again.
    auto entry = [this, menu, n](const char* name, const char* caption, void (TfrmMain::*click)(int)) {
        QAction* action = menu->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, n, click] { (this->*click)(n); });
    };
    entry("mnuToolSource", "Page source", &TfrmMain::ShowSourceToolWeb);
    entry("mnuToolForms", "Forms analysis", &TfrmMain::FormToolWeb);
    entry("mnuToolPrint", "Print preview", &TfrmMain::PrintToolWeb);
    menu->addSeparator();
    entry("mnuToolClose", "Close", &TfrmMain::CloseToolWeb);
    return menu;
}

void TfrmMain::WebBrowserProgressChange(int n, int progress, int progressMax)
{
    auto* bar = Part<QProgressBar>(PageControl, "ProgressBar", n);
    if (!bar)
        return;
    // A value outside the range hides the bar instead of drawing it: -1 of 100 hides it, 40 of 100
    // shows it at 40 percent.
    if (progress < 0 || progress > progressMax) {
        bar->hide();
        return;
    }
    // The range comes first because QProgressBar ignores a value outside its current range.
    bar->setRange(0, progressMax);
    bar->setValue(progress);
    // Reaching the maximum hides the bar, and the next load's first smaller value shows it again.
    bar->setVisible(progress != progressMax);
}

// A file download goes ahead as the browser and the profile's download handler decide.
void TfrmMain::WebBrowserDownloadBegin(int) {}

// Refreshes the status bar's address and zone when a load ends. Without a status bar there is no
// title label, and the method returns before looking up the zone.
void TfrmMain::WebBrowserDownloadComplete(int n)
{
    auto* titre = Part<QLabel>(PageControl, "pnlToolTitre", n);
    if (!FStatutVisible || !titre)
        return;
    auto* browser = Part<QWebEngineView>(PageControl, "NewWebBrowser", n);
    const QUrl url = browser ? browser->url() : QUrl();
    // An empty URL keeps the previous address on display, though the zone below is still looked up
    // and set.
    if (!url.isEmpty())
        titre->setText(QLatin1Char(' ') + url.toString());
    const tyZoneAttributes zone = GetUrlZone(url.toString());
    if (auto* image = Part<QLabel>(PageControl, "imgToolZone", n)) {
        // When no icon can be loaded the pixmap is empty, which clears the icon of the page shown
        // before.
        image->setPixmap(LoadZoneIcon(zone.IconPath));
        image->setToolTip(zone.DisplayName);
    }
}

// Shows the closed lock for an https page and the open one for other schemes. Both labels exist
// only in tabs opened with the status bar.
void TfrmMain::WebBrowserDocumentComplete(int n)
{
    auto* lock = Part<QLabel>(PageControl, "imgToolLock", n);
    auto* unlock = Part<QLabel>(PageControl, "imgToolUnLock", n);
    if (!FStatutVisible || !lock || !unlock)
        return;
    // The top document decides, whichever frame completed.
    auto* browser = Part<QWebEngineView>(PageControl, "NewWebBrowser", n);
    const QString scheme = browser ? browser->url().scheme() : QString();
    // Without a scheme the lock keeps its last state; on a new tab that is hidden, so the open
    // lock appears.
    if (!scheme.isEmpty())
        lock->setVisible(scheme + QLatin1Char(':') == QLatin1String("https:"));
    // isHidden() reports the label's own hide state. isVisible() is also false while the tab is in
    // the background, so testing it would show both pictures after a load there.
    unlock->setVisible(lock->isHidden());
}
