// SPDX-License-Identifier: GPL-3.0-or-later
// Web tool tabs, the share that needs the web engine (gui/WebTabs.h): one page of the host's
// page control per open web tool, with its header, progress bar, optional status bar and
// browser. Each tab's widgets are kept in its record; every part of tab n is also named by its
// role followed by n; the tab number is the "tag" property of its buttons and browser, the tool
// ID that of its sheet.
#include "gui/WebTabs.h"

#include "gui/PlainText.h"
#include "model/uTypes.h"
#include "gui/uColors.h"
#include "platform/UrlZones.h"
#include "web/BrowserSessions.h"
#include "web/PrintPreview.h"
#include "web/CertificatePage.h"
#include "web/ClientCertificateImport.h"
#include "web/ClientIdentities.h"
#include "web/TabSignIn.h"
#include "web/TGradientLabel.h"
#include "web/ZoneIcon.h"
#include "web/uForms.h"
#include "web/uSource.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineLoadingInfo>
#include <QTimer>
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
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Reads back the number that Open stored on a button or browser. A widget without the property
// gives 0, because an invalid QVariant converts to 0, and NumberOf uses 0 for "no tab".
int TagOf(const QObject* sender) { return sender->property(TagProperty).toInt(); }

// The header keeps its gradient and buttons at fixed distances from its right edge.
class TToolHeader : public QWidget {
public:
    using QWidget::QWidget;
    // Name of the dynamic property that holds a child's distance from the header's right edge, in
    // pixels. Children without it, such as the tool's name, stay where they were put.
    static constexpr const char* RightGap = "rightGap";

protected:
    // Works out x again from the new width and leaves y and the size alone. In a header 800 wide,
    // a button 33 wide with a gap of 49 goes to x = 800 - 49 - 33 = 718. The gaps 8, 49 and 90 are
    // 41 apart, a button plus 8 pixels of space.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QVariant gap = child->property(RightGap);
            // The test is for the property being set, not for its value: the gradient has a gap of
            // 0 and must still move.
            if (gap.isValid())
                child->move(width() - gap.toInt() - child->width(), child->y());
        }
    }
};

// The frame line and the layout margin take one pixel each on every side, so 17 by 17 of the 21 by
// 21 pixels are left for the picture. PanelImage relies on the layout installed here.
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

// Several images may share one panel: a layout gives hidden widgets no room, so the one shown
// takes the whole place. The padlock panel works this way with its three pictures.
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

// The find bar's field keeps Return and Escape for itself, before the window's shortcuts (Escape
// stops a load there) see them: Return finds the next match, Shift+Return the previous one,
// Escape closes the bar.
class TFindEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // FindBar sets both functions after creating the field. While one is empty, its key is handled
    // as in a plain line edit.
    std::function<void(bool backward)> FindNext;
    std::function<void()> CloseBar;

protected:
    // The keys the field claims. Keep this in step with keyPressEvent: a key handled there but not
    // listed here would go to a window shortcut first, if there is one for it.
    static bool Own(const QKeyEvent* key)
    {
        return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    }
    bool event(QEvent* event) override
    {
        // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes
        // the key arrive as an ordinary key press, which keyPressEvent then handles.
        if (event->type() == QEvent::ShortcutOverride && Own(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
    // Shift is passed on as the backward argument, so Shift+Return searches towards the top. Keys
    // not handled here must reach QLineEdit, or typing would stop working.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && CloseBar)
            CloseBar();
        else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FindNext)
            FindNext(event->modifiers() & Qt::ShiftModifier);
        else
            QLineEdit::keyPressEvent(event);
    }
};

// The zoom steps of a browser, from a quarter to five times the page's size.
constexpr double ZoomSteps[] = {0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0};

// The step after (up) or before (down) factor; the last step at either end stays.
double NextZoom(double factor, bool up)
{
    // Without the slack, a factor read back as 1.0999999 would step "up" to 1.1 and seem stuck;
    // with it, the next step is 1.25. It must stay well below the smallest distance between two
    // steps, 0.05.
    constexpr double slack = 0.005;   // the engine keeps factors to a few digits
    if (up) {
        // The table ascends, so the first step above the factor is the nearest one. From 1.0 this
        // gives 1.1, and a factor between two steps, such as 1.05, also goes to 1.1.
        for (double step : ZoomSteps)
            if (step > factor + slack)
                return step;
        return ZoomSteps[std::size(ZoomSteps) - 1];
    }
    // Walks the table from its end, so the first step below the factor is the nearest one: 1.05
    // goes down to 1.0. The search in both directions depends on ZoomSteps staying sorted.
    for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it)
        if (*it < factor - slack)
            return *it;
    return ZoomSteps[0];
}

// Methods that take a tab number look up the tab's record and do nothing, or return a neutral
// value, when the tab is gone. Signal handlers may therefore arrive with the number of a closed
// tab.
class TWebTabs final : public IWebTabs {
public:
    explicit TWebTabs(const tyWebTabsContext& context);
    tyWebTabParts Open(const tyWebTool& tool, int n) override;
    void Print(int n) override;
    void ShowSource(int n) override;
    void ShowForms(int n) override;
    void DownloadComplete(int n) override;
    void DocumentComplete(int n) override;
    void Act(int n, tyWebAction action) override;
    double ZoomFactor(int n) const override;
    void SetZoomFactor(int n, double factor) override;
    QUrl CurrentUrl(int n) const override;
    void SignOut(const QString& folder) override;
    void KeepSignInsChanged() override;
    void ImportClientCertificate(QWidget* parent, const QString& profileName) override;

private:
    // Creates the sessions on first use, which Open causes with its first page. SignOut and
    // KeepSignInsChanged look at FSessions directly instead, so that they don't start the web
    // engine just to find nothing to do.
    TBrowserSessions& Sessions();
    // Each engine profile's downloads go to the host's download folder.
    void AcceptDownloads(QWebEngineProfile* profile);
    // Connects to the browser's page, so the page must have been set on the view before this is
    // called.
    QWidget* FindBar(QWebEngineView* browser, const QString& num);
    QWidget* NoAnswerPanel(QWidget* sheet, const QString& num, int n);
    // Watches the loads of tab n: no answer within the limit, or a connection that failed,
    // puts the no-answer panel in place of the page; an answer takes it away.
    void WatchLoads(QWebEngineView* browser, int n);
    // failed tells a refused or broken connection from a wait that grew too long: it picks the
    // title, and leaves out the line saying that the tab keeps waiting.
    void ShowNoAnswer(int n, const QUrl& url, const QString& what, bool failed);
    void HideNoAnswer(int n);
    // TFindEdit has no Q_OBJECT of its own, so findChild matches by QLineEdit's meta-object. The
    // find bar must therefore hold no other line edit.
    static TFindEdit* FindEdit(const tyWebTabParts& parts)
    {
        return parts.FindBar ? parts.FindBar->findChild<TFindEdit*>() : nullptr;
    }

    // Returns a copy, and an empty record for an unknown number, so callers test the pointers they
    // need. The copy stays usable when FTabs changes meanwhile.
    tyWebTabParts PartsOf(int n) const { return FTabs.value(n); }
    // The record holds the browser under a more general type, hence the cast. A closed or unknown
    // tab gives null, as qobject_cast passes null through.
    QWebEngineView* Browser(int n) const { return qobject_cast<QWebEngineView*>(PartsOf(n).Browser.data()); }
    // The number of the tab whose page is sheet, or 0.
    int NumberOf(const QWidget* sheet) const;

    // The host's callbacks and widgets. Some callbacks are tested before the call, such as
    // UserPath, HealthText and ZoomChanged; others, such as StatusBarVisible, DownloadPath,
    // PopupMenu and Close, are called directly, so the host has to set those.
    const tyWebTabsContext c;
    QHash<int, tyWebTabParts> FTabs;   // by tab number; a closed tab's parts read null
    // Cleared by the first Open, which sets up the tab bar's context menu. Doing that per tab
    // would connect the menu again and pop it up several times for one click.
    bool FFirstTab = true;
    // Null until Sessions() is first called; a null here means that no page has been created yet.
    std::unique_ptr<TBrowserSessions> FSessions;
};

// Runs as the web code is linked in or its module loaded.
[[maybe_unused]] const bool Registered =
    (RegisterWebTabsFactory(WebTabsInterfaceVersion,
                            [](const tyWebTabsContext& context) -> std::unique_ptr<IWebTabs> {
                                return std::make_unique<TWebTabs>(context);
                            }),
     true);

}  // namespace


TBrowserSessions& TWebTabs::Sessions()
{
    // The web engine starts only with the first of them.
    if (!FSessions)
        FSessions = std::make_unique<TBrowserSessions>([this] { return c.KeepSignIns && c.KeepSignIns(); },
                                                       [this](QWebEngineProfile* profile) { AcceptDownloads(profile); });
    return *FSessions;
}

void TWebTabs::AcceptDownloads(QWebEngineProfile* profile)
{
    // The page control is the context object, so the connection ends when it is destroyed.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, c.PageControl,
                     [this](QWebEngineDownloadRequest* download) {
        // forPage gives null for a page that no view shows. Such requests, those already decided,
        // and those from views outside this page control are left alone, since a profile reports
        // the downloads of whichever pages use it.
        const QWebEngineView* view = QWebEngineView::forPage(download->page());
        if (download->state() != QWebEngineDownloadRequest::DownloadRequested || !view
            || !c.PageControl->isAncestorOf(view))
            return;
        // Asked anew for each download, so a changed setting applies at once. An empty path means
        // the user's standard download folder.
        const QString path = c.DownloadPath();
        const QString folder = path.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) : path;
        // Creates missing parent folders too and does no harm when the folder exists. The
        // directory must be set before accept(), because Qt ignores a change made afterwards.
        QDir().mkpath(folder);
        download->setDownloadDirectory(folder);
        download->accept();
    });
}

// With sessions running, they do the sign-out, since they have the profiles in use. Otherwise the
// folder is simply deleted. The test for an empty name matters: QDir takes an empty path as the
// current directory, which would then be removed with its contents.
void TWebTabs::SignOut(const QString& folder)
{
    if (FSessions)
        FSessions->SignOut(folder);
    else if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

TWebTabs::TWebTabs(const tyWebTabsContext& context) : c(context)
{
    // The passwords of imported client certificates are kept as the profile's other logons are.
    if (QPointer<TKeyring> keyring = c.Keyring)
        TClientIdentities::Session().SetSecretSeam(
            {[keyring](const QString& profile, const QString& key, const QByteArray& secret) {
                 // The keyring stores logons, so the secret goes into the password part with an
                 // empty user name. The functions are held by a shared object that may outlive the
                 // keyring, hence the guarded pointer and the test. The secret has to be valid
                 // UTF-8 to come back unchanged.
                 if (keyring)
                     keyring->Write(profile, key, {QString(), QString::fromUtf8(secret)});
             },
             [keyring](const QString& profile, const QString& key) -> std::optional<QByteArray> {
                 // No keyring and no saved entry both come back as nullopt, which keeps "nothing
                 // saved" apart from a saved but empty secret.
                 const std::optional<tySavedLogon> kept = keyring ? keyring->ReadNow(profile, key) : std::nullopt;
                 return kept ? std::optional<QByteArray>(kept->Password.toUtf8()) : std::nullopt;
             }});
}

// The leading :: picks the free function; without it the name would find this method. An unset
// UserPath is passed on as an empty path.
void TWebTabs::ImportClientCertificate(QWidget* parent, const QString& profileName)
{
    ::ImportClientCertificate(parent, c.UserPath ? c.UserPath() : QString(), profileName);
}

void TWebTabs::KeepSignInsChanged()
{
    // With no sessions there is nothing to update: sessions created later are given a callback
    // that asks the host for the current setting.
    if (FSessions)
        FSessions->CookiePolicyChanged();
}

// The early return for null is needed: records of closed tabs stay in FTabs until the next Open
// with their Sheet reading null, so a null sheet would match one of them and give a dead tab's
// number.
int TWebTabs::NumberOf(const QWidget* sheet) const
{
    if (!sheet)
        return 0;
    for (auto it = FTabs.cbegin(); it != FTabs.cend(); ++it)
        if (it->Sheet == sheet)
            return it.key();
    return 0;
}

// Builds the widgets from top to bottom, then stores the record, connects the load watcher and
// starts the load last. That order matters, because the handlers find the tab's widgets through
// its record.
tyWebTabParts TWebTabs::Open(const tyWebTool& tool, int n)
{
    // Tabs that are gone take their records along.
    for (auto it = FTabs.begin(); it != FTabs.end();)
        it = it->Sheet.isNull() ? FTabs.erase(it) : std::next(it);

    QTabWidget* PageControl = c.PageControl;
    if (FFirstTab) {
        FFirstTab = false;
        // Has to run before the first ":/web/" picture is asked for further down.
        InitWebResources();
        QTabBar* tabBar = PageControl->tabBar();
        tabBar->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(tabBar, &QWidget::customContextMenuRequested, PageControl, [this, tabBar](const QPoint& pos) {
            // A click beside the tabs makes tabAt return -1, for which widget() gives null and
            // NumberOf 0. A page that is no web tab gives 0 as well, so neither opens the menu.
            const int n = NumberOf(c.PageControl->widget(tabBar->tabAt(pos)));
            if (n > 0)
                c.PopupMenu(n, tabBar->mapToGlobal(pos));
        });
    }

    const QString num = QString::number(n);
    const QColor color = ColorToQColor(tool.Color);
    const QColor windowColor = PageControl->window()->palette().color(QPalette::Window);
    // Returns a plain QWidget pointer. Where a widget's own type is needed afterwards, it is
    // created first and named in a separate statement.
    auto named = [&num](QWidget* widget, const char* role) {
        widget->setObjectName(QLatin1String(role) + num);
        return widget;
    };

    tyWebTabParts parts;
    auto* sheet = named(new QWidget(PageControl), "tshTool");
    parts.Sheet = sheet;
    sheet->setProperty(TagProperty, tool.ID);
    sheet->setAutoFillBackground(true);
    const int index = PageControl->addTab(sheet, CaptionText(tool.Tool.Name));
    PageControl->tabBar()->setTabTextColor(index, ReadableOn(color, PageControl->palette().color(QPalette::Window)));
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);

    // Stays null when the status bar is switched off. The labels in the record are then null too,
    // which is why the later methods test them before use. The choice is made once, when the tab
    // opens.
    QFrame* status = nullptr;
    if (c.StatusBarVisible()) {
        status = new QFrame(sheet);
        named(status, "pnlToolStatut");
        parts.StatusBar = status;
        status->setFixedHeight(27);
        auto* statusLayout = new QHBoxLayout(status);
        statusLayout->setContentsMargins(2, 2, 2, 2);
        statusLayout->setSpacing(0);
        QFrame* zone = SunkenPanel(status, QStringLiteral("pnlToolZone") + num);
        parts.Zone = PanelImage(zone, QStringLiteral("imgToolZone") + num, QPixmap());
        // The three padlock pictures share this panel and start hidden; DocumentComplete decides
        // which one shows.
        QFrame* lock = SunkenPanel(status, QStringLiteral("pnlToolLock") + num);
        parts.Lock = PanelImage(lock, QStringLiteral("imgToolLock") + num, c.LockPicture);
        parts.Lock->hide();
        parts.UnLock = PanelImage(lock, QStringLiteral("imgToolUnLock") + num, c.UnLockPicture);
        parts.UnLock->hide();
        // This picture has no entry in the record. DocumentComplete finds it by its object name
        // inside the lock panel, so name and parent must stay as they are.
        QLabel* exception = PanelImage(lock, QStringLiteral("imgToolLockException") + num, ExceptionLockPicture(c.LockPicture));
        exception->setToolTip(QStringLiteral("Encrypted, with a certificate you chose to accept although it is not trusted"));
        exception->hide();
        auto* titre = new QLabel(status);
        named(titre, "pnlToolTitre");
        parts.StatusTitle = titre;
        titre->setTextFormat(Qt::PlainText);
        titre->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        titre->setAlignment(Qt::AlignCenter);
        titre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // a long URL must not widen the window
        statusLayout->addWidget(titre, 1);
        auto* percent = new QLabel(status);
        named(percent, "lblToolProgress");
        parts.StatusProgress = percent;
        percent->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        percent->setAlignment(Qt::AlignCenter);
        // Room for the longest text is reserved, so the bar does not shift as the number gains
        // digits.
        percent->setMinimumWidth(percent->fontMetrics().horizontalAdvance(QStringLiteral(" 100 % ")));
        percent->hide();
        statusLayout->addWidget(percent);
        auto* zoomShown = new QLabel(status);
        named(zoomShown, "lblToolZoom");
        parts.StatusZoom = zoomShown;
        zoomShown->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        zoomShown->setAlignment(Qt::AlignCenter);
        zoomShown->setToolTip(QStringLiteral("Zoom (Ctrl+0: actual size)"));
        zoomShown->setMinimumWidth(zoomShown->fontMetrics().horizontalAdvance(QStringLiteral(" 500 % ")));
        zoomShown->hide();
        statusLayout->addWidget(zoomShown);
        // Created before the title but added after it: the order in the layout counts, and the
        // title's stretch pushes these panels to the right end.
        statusLayout->addWidget(lock);
        statusLayout->addWidget(zone);
    }

    // The production band: above the header, outside the page, in the system's colour.
    QLabel* band = nullptr;
    if (tool.Production) {
        band = new QLabel(sheet);
        named(band, ProductionBandRole);
        band->setTextFormat(Qt::PlainText);
        band->setText(QStringLiteral("PRODUCTION \u2014 ") + tool.SID);
        band->setAlignment(Qt::AlignCenter);
        band->setFixedHeight(26);
        band->setAutoFillBackground(true);
        QPalette bandPalette = band->palette();
        bandPalette.setColor(QPalette::Window, color);
        // The system's colour can be light or dark, so the text colour follows it to stay
        // readable.
        bandPalette.setColor(QPalette::WindowText, IsLightBackground(color) ? QColor(Qt::black) : QColor(Qt::white));
        band->setPalette(bandPalette);
        QFont bandFont = band->font();
        bandFont.setBold(true);
        bandFont.setPixelSize(15);
        bandFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        band->setFont(bandFont);
        band->setAccessibleName(band->text());
        // The band is built even while bands are switched off, and kept in the record, so it can
        // be shown without opening the tab again.
        band->setVisible(c.ProductionBands());
        parts.ProductionBand = band;
    }

    auto* head = named(new QWidget(sheet), "pnlToolHead");
    head->setFixedHeight(41);
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = named(new TToolHeader(head), "pnlToolTitle");
    headLayout->addWidget(title);
    title->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(title, &QWidget::customContextMenuRequested, title, [this, title, n](const QPoint& pos) {
        c.PopupMenu(n, title->mapToGlobal(pos));
    });
    auto* gradient = new TGradientLabel(title);
    named(gradient, "glblTool");
    // Only the size and y count here, as the header sets x when it is resized: 900 wide, it puts
    // the gradient at 900 - 0 - 550 = 350. The buttons and the name are created later and so lie
    // on top of it.
    gradient->setGeometry(0, 0, 550, 41);
    gradient->setProperty(TToolHeader::RightGap, 0);
    gradient->SetColors(windowColor, color);

    // The lambda borrows Open's variables by reference and is used only while Open runs. The click
    // handler outlives Open, so it captures copies and takes the tab number from the button's tag.
    // The x of 0 is a placeholder until the header is resized.
    auto button = [&](const char* role, const char* picture, const char* hint, int rightGap, std::function<void(int)> click) {
        auto* b = new QPushButton(title);
        named(b, role);
        b->setProperty(TagProperty, n);
        b->setIcon(QIcon(QLatin1String(picture)));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(QLatin1String(hint));
        // A click on a button should not take the keyboard focus away from the page.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(0, 4, 33, 33);
        b->setProperty(TToolHeader::RightGap, rightGap);
        QObject::connect(b, &QPushButton::clicked, b, [b, click] { click(TagOf(b)); });
    };
    // Asked once per tab. Without this button its place stays empty, since the other two keep
    // their own gaps from the right edge.
    if (c.ShowSource())
        button("bbtToolSource", ":/web/source.png", "Page source", 90, [this](int tab) { ShowSource(tab); });
    button("bbtToolPrint", ":/web/print.png", "Print preview", 49, [this](int tab) { Print(tab); });
    button("bbtToolClose", ":/main/close.png", "Close", 8, c.Close);

    auto* name = new QLabel(title);
    named(name, "stTooolName");
    name->setTextFormat(Qt::PlainText);
    name->setText(tool.Tool.Name);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    name->setFont(nameFont);
    // The name grows with its text, as a static text does, so long tool names are not cut off.
    name->setGeometry(8, 4, std::max(346, name->sizeHint().width()), 33);

    auto* progress = new QProgressBar(sheet);
    named(progress, "ProgressBar");
    parts.Progress = progress;
    // This code sets just the start value; progress is later reported to the host through
    // c.ProgressChange.
    progress->setFixedHeight(3);
    progress->setTextVisible(false);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: palette(base); }"
                                           "QProgressBar::chunk { background: %1; }").arg(color.name()));

    auto* browser = new QWebEngineView(sheet);
    // The page, on its landscape's browser session, before anything is connected to the view.
    browser->setPage(Sessions().NewPage(c.BrowserData ? c.BrowserData(tool) : QString(), browser));
    named(browser, "NewWebBrowser");
    parts.Browser = browser;
    // Comes after setPage, because the find bar connects to the page the view has at this moment.
    parts.FindBar = FindBar(browser, num);
    browser->setProperty(TagProperty, n);
    QObject::connect(browser, &QWebEngineView::loadStarted, browser, [this, browser] { c.DownloadBegin(TagOf(browser)); });
    QObject::connect(browser, &QWebEngineView::loadProgress, browser, [this, browser](int p) {
        c.ProgressChange(TagOf(browser), p, 100);
        // Null when the tab was opened without a status bar. At 100 the label hides, so the
        // percentage shows only during a load.
        if (QLabel* percent = PartsOf(TagOf(browser)).StatusProgress) {
            percent->setText(QStringLiteral("%1 %").arg(p));
            percent->setVisible(p < 100);
        }
    });
    QObject::connect(browser, &QWebEngineView::loadFinished, browser, [this, browser](bool ok) {
        // A load that stopped or failed may not have said it was complete.
        c.ProgressChange(TagOf(browser), 100, 100);
        if (QLabel* percent = PartsOf(TagOf(browser)).StatusProgress)
            percent->hide();
        // The engine may set a page it has not shown before to its own zoom.
        const QVariant zoom = browser->property("zoom");
        // The property exists only once SetZoomFactor has run for this tab. Until then the
        // engine's own factor is left alone.
        if (zoom.isValid() && !qFuzzyCompare(browser->zoomFactor(), zoom.toDouble()))
            browser->setZoomFactor(zoom.toDouble());
        // A failed load shows the browser's own error page, whatever the URL's scheme.
        browser->setProperty(LoadedProperty, ok);
        // The loaded flag has to be stored before these two calls, as DocumentComplete reads it to
        // choose the padlock.
        DownloadComplete(TagOf(browser));
        DocumentComplete(TagOf(browser));
    });

    if (band)
        sheetLayout->addWidget(band);
    sheetLayout->addWidget(head);
    sheetLayout->addWidget(progress);
    sheetLayout->addWidget(parts.FindBar);
    sheetLayout->addWidget(browser, 1);
    // The page, this panel and the certificate panel all have stretch 1 in the same layout. Hidden
    // ones take no space, so whichever is shown fills the area between the find bar and the status
    // bar.
    parts.NoAnswer = NoAnswerPanel(sheet, num, n);
    sheetLayout->addWidget(parts.NoAnswer, 1);
    const QString userPath = c.UserPath ? c.UserPath() : QString();
    // Keeps the certificate question in a panel of its own. It is handed DocumentComplete as a
    // callback, so the padlock can be worked out again after the accepted certificates have
    // changed.
    auto* certificates = new TCertificateGuard(browser, {num, tool.Profile, c.UserPath, [this, n] { DocumentComplete(n); }});
    sheetLayout->addWidget(certificates->Panel(), 1);
    if (status)
        sheetLayout->addWidget(status);

    // Must precede the watcher and the load: their handlers look the tab up by n and would find an
    // empty record.
    FTabs.insert(n, parts);
    WatchLoads(browser, n);
    // Done before the load below starts, as are the watcher's connections, which would otherwise
    // miss the start of the first load.
    PrepareClientIdentities(PageControl->window(), browser->page()->profile(), userPath, tool.Profile);
    // Like the address bar: a URL typed without its scheme still opens. The system's saved
    // logons are read first.
    (new TTabSignIn(browser, tool, c.Keyring, c.StatusMessage))->Load(QUrl::fromUserInput(tool.Tool.URL));
    return parts;
}

// Does nothing for a tab that has been closed; ShowSource and ShowForms follow the same pattern.
void TWebTabs::Print(int n)
{
    if (auto* browser = Browser(n))
        ShowPrintPreview(browser, c.PageControl->window());
}

void TWebTabs::ShowSource(int n)
{
    if (auto* browser = Browser(n))
        ShowPageSource(browser);
}

void TWebTabs::ShowForms(int n)
{
    if (auto* browser = Browser(n))
        ShowPageForms(browser);
}

// Puts the address and its zone into the status bar. Open's loadFinished handler calls it after
// failed loads as well, so the bar also follows those.
void TWebTabs::DownloadComplete(int n)
{
    const tyWebTabParts parts = PartsOf(n);
    QLabel* titre = parts.StatusTitle;
    if (!c.StatusBarVisible() || !titre)
        return;
    auto* browser = Browser(n);
    const QUrl url = browser ? browser->url() : QUrl();
    // While the browser has no address, the title keeps its last text.
    if (!url.isEmpty())
        titre->setText(QLatin1Char(' ') + url.toString());
    const tyZoneAttributes zone = GetUrlZone(url.toString());
    if (QLabel* image = parts.Zone) {
        image->setPixmap(LoadZoneIcon(zone.IconPath));
        image->setToolTip(zone.DisplayName);
    }
}

// At most one of the three padlocks ends up shown. Loaded over https: the closed one, or the
// exception picture when the certificate was accepted by the user. Plain http, or an https address
// whose load failed: the open one.
void TWebTabs::DocumentComplete(int n)
{
    const tyWebTabParts parts = PartsOf(n);
    QLabel* lock = parts.Lock;
    QLabel* unlock = parts.UnLock;
    if (!c.StatusBarVisible() || !lock || !unlock)
        return;
    // The top document decides, whichever frame completed: the padlock is closed only over a
    // document that did load over https.
    // A page let through with a certificate the engine does not trust gets a padlock of its
    // own, never the closed one.
    auto* browser = Browser(n);
    auto* exception = lock->parentWidget()->findChild<QLabel*>(QStringLiteral("imgToolLockException") + QString::number(n));
    const QString scheme = browser ? browser->url().scheme() : QString();
    // Without an address there is nothing to judge, so the closed and exception pictures stay as
    // they were.
    if (!scheme.isEmpty()) {
        const bool secure = scheme + QLatin1Char(':') == QLatin1String("https:") && browser->property(LoadedProperty).toBool();
        const bool accepted = secure && TCertificateGuard::AcceptedByException(browser->page()->profile(), browser->url());
        lock->setVisible(secure && !accepted);
        if (exception)
            exception->setVisible(accepted);
    }
    // isHidden reads the widget's own flag. isVisible would be false for everything in a
    // background tab, and the open padlock would then be switched on beside the closed one.
    unlock->setVisible(lock->isHidden() && (!exception || exception->isHidden()));
}

// The find bar of a tab: a field, the previous and next buttons, the match count and a close
// button. Typing searches from the top of the page again; the page marks every match.
QWidget* TWebTabs::FindBar(QWebEngineView* browser, const QString& num)
{
    auto* bar = new QFrame(browser->parentWidget());
    bar->setObjectName(QStringLiteral("pnlToolFind") + num);
    bar->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(QStringLiteral("&Find:"), bar);
    auto* edit = new TFindEdit(bar);
    edit->setObjectName(QStringLiteral("edtToolFind") + num);
    edit->setClearButtonEnabled(true);
    edit->setPlaceholderText(QStringLiteral("Find in page"));
    caption->setBuddy(edit);
    auto* count = new QLabel(bar);
    count->setObjectName(QStringLiteral("lblToolFindCount") + num);
    count->setTextFormat(Qt::PlainText);
    count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("999 of 999")));
    auto tool = [bar](const char* role, const QString& num, const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(role) + num);
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setIcon(bar->style()->standardIcon(icon));
        b->setAutoRaise(true);
        return b;
    };
    QToolButton* previous = tool("bbtToolFindPrevious", num, QStringLiteral("Previous"), QStringLiteral("Previous match (Shift+Enter)"), QStyle::SP_ArrowUp);
    QToolButton* next = tool("bbtToolFindNext", num, QStringLiteral("Next"), QStringLiteral("Next match (Enter)"), QStyle::SP_ArrowDown);
    QToolButton* close = tool("bbtToolFindClose", num, QStringLiteral("Close"), QStringLiteral("Close the find bar (Escape)"), QStyle::SP_TitleBarCloseButton);
    layout->addWidget(caption);
    layout->addWidget(edit, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(count);
    layout->addWidget(close);
    bar->hide();

    // The lambdas below stay with the bar's widgets, so they hold the view through a guarded
    // pointer and test it before use.
    QPointer<QWebEngineView> view = browser;
    // An empty field is skipped, because findText with an empty string clears the marks instead of
    // searching.
    edit->FindNext = [view, edit](bool backward) {
        if (view && !edit->text().isEmpty())
            view->page()->findText(edit->text(), backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
    };
    // Gives the focus back to the page, so the keyboard works there again. Clearing the field
    // comes last; when it held text, that runs the textChanged handler, which also empties the
    // count.
    edit->CloseBar = [view, bar, edit] {
        bar->hide();
        if (view) {
            view->page()->findText(QString());   // takes the marks off the page
            view->setFocus();
        }
        edit->clear();
    };
    // The old count belongs to the old text, so it goes at once; the new one arrives later through
    // findTextFinished.
    QObject::connect(edit, &QLineEdit::textChanged, bar, [view, count](const QString& text) {
        count->clear();
        if (view)
            view->page()->findText(text);
    });
    // The buttons call the same functions as the keys, so both ways behave alike.
    QObject::connect(previous, &QToolButton::clicked, bar, [edit] { edit->FindNext(true); });
    QObject::connect(next, &QToolButton::clicked, bar, [edit] { edit->FindNext(false); });
    QObject::connect(close, &QToolButton::clicked, bar, [edit] { edit->CloseBar(); });
    QObject::connect(browser->page(), &QWebEnginePage::findTextFinished, count,
                     [edit, count](const QWebEngineFindTextResult& result) {
        // Results arrive asynchronously. One that comes after the field was emptied must not bring
        // up "No matches", so the text is looked at again here.
        if (edit->text().isEmpty())
            count->clear();
        else if (result.numberOfMatches() == 0)
            count->setText(QStringLiteral("No matches"));
        else
            count->setText(QStringLiteral("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
    });
    return bar;
}

void TWebTabs::Act(int n, tyWebAction action)
{
    const tyWebTabParts parts = PartsOf(n);
    auto* browser = qobject_cast<QWebEngineView*>(parts.Browser.data());
    if (!browser)
        return;
    QWebEnginePage* page = browser->page();
    switch (action) {
    case tyWebAction::Back:
        page->triggerAction(QWebEnginePage::Back);
        break;
    case tyWebAction::Forward:
        page->triggerAction(QWebEnginePage::Forward);
        break;
    case tyWebAction::Reload:
    case tyWebAction::ReloadBypassingCache:
        // The user asks again: a sign-in cancelled before may ask again.
        if (auto* signIn = browser->findChild<TTabSignIn*>(QString(), Qt::FindDirectChildrenOnly))
            signIn->UserAskedAgain();
        page->triggerAction(action == tyWebAction::Reload ? QWebEnginePage::Reload : QWebEnginePage::ReloadAndBypassCache);
        break;
    case tyWebAction::Stop:
        page->triggerAction(QWebEnginePage::Stop);
        break;
    case tyWebAction::Find:
        // The old search text is selected, so typing replaces it and Return repeats the search.
        if (TFindEdit* edit = FindEdit(parts)) {
            parts.FindBar->show();
            edit->setFocus(Qt::ShortcutFocusReason);
            edit->selectAll();
        }
        break;
    case tyWebAction::ZoomIn:
    case tyWebAction::ZoomOut:
    case tyWebAction::ZoomReset: {
        // Steps from the engine's present factor rather than from the stored one.
        const double factor = action == tyWebAction::ZoomReset ? 1.0 : NextZoom(browser->zoomFactor(), action == tyWebAction::ZoomIn);
        SetZoomFactor(n, factor);
        // The host is told only about zooming done through Act. A factor it sets itself through
        // SetZoomFactor is not reported back, so the two cannot call each other in a circle.
        if (c.ZoomChanged)
            c.ZoomChanged(n, factor);
        break;
    }
    case tyWebAction::CopyAddress:
        QGuiApplication::clipboard()->setText(browser->url().toString());
        break;
    }
}

double TWebTabs::ZoomFactor(int n) const
{
    const QWebEngineView* browser = Browser(n);
    return browser ? browser->zoomFactor() : 1.0;
}

// In place of the page while its server does not answer: where, what happened, what the last
// health check of the system said, and the ways forward.
QWidget* TWebTabs::NoAnswerPanel(QWidget* sheet, const QString& num, int n)
{
    auto* panel = new QWidget(sheet);
    panel->setObjectName(QStringLiteral("pnlToolNoAnswer") + num);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(panel);
    title->setObjectName(QStringLiteral("lblToolNoAnswerTitle") + num);
    title->setTextFormat(Qt::PlainText);
    title->setForegroundRole(QPalette::Text);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // A font set in pixels reports a point size of -1, so it is enlarged in pixels instead. 7 / 5
    // is the same 1.4 in whole numbers: 15 pixels become 21.
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    else
        titleFont.setPixelSize(titleFont.pixelSize() * 7 / 5);
    title->setFont(titleFont);
    auto* text = new QLabel(panel);
    text->setObjectName(QStringLiteral("lblToolNoAnswer") + num);
    // The text contains an address and the engine's error message; as plain text, markup in them
    // is not interpreted.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::Text);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QHBoxLayout;
    auto* again = new QPushButton(QStringLiteral("&Try again"), panel);
    again->setObjectName(QStringLiteral("bbtToolTryAgain") + num);
    again->setProperty(TagProperty, n);
    auto* close = new QPushButton(QStringLiteral("&Close"), panel);
    close->setObjectName(QStringLiteral("bbtToolNoAnswerClose") + num);
    close->setProperty(TagProperty, n);
    buttons->addWidget(again);
    buttons->addWidget(close);
    buttons->addStretch(1);
    outer->addWidget(title);
    outer->addSpacing(8);
    outer->addWidget(text);
    outer->addSpacing(12);
    outer->addLayout(buttons);
    outer->addStretch(1);
    // The panel stays up with a short note while the new load runs. WatchLoads takes it away at
    // the first answer, or ShowNoAnswer writes it anew.
    QObject::connect(again, &QPushButton::clicked, panel, [this, again] {
        const int tab = TagOf(again);
        const tyWebTabParts parts = PartsOf(tab);
        auto* browser = qobject_cast<QWebEngineView*>(parts.Browser.data());
        if (!browser || !parts.NoAnswer)
            return;
        auto* label = parts.NoAnswer->findChild<QLabel*>(QStringLiteral("lblToolNoAnswer") + QString::number(tab));
        if (label)
            label->setText(QStringLiteral("Trying again\u2026"));
        // Loads the address ShowNoAnswer stored on the panel, which is the one that got no answer;
        // the view's own address may be a different one.
        browser->load(parts.NoAnswer->property("url").toUrl());
    });
    QObject::connect(close, &QPushButton::clicked, panel, [this, close] { c.Close(TagOf(close)); });
    panel->hide();
    return panel;
}

namespace {

// What the engine's error says happened, in words; the engine's own name of it follows.
QString WhatHappened(int errorCode, const QString& errorString, const QString& host)
{
    QString what;
    switch (errorCode) {
    case -102:   // connection refused
        what = QStringLiteral("The connection was refused: nothing listens on that port.");
        break;
    case -105:   // name not resolved
        what = QStringLiteral("The name %1 is unknown.").arg(host);
        break;
    case -7:     // timed out
    case -118:   // connection timed out
        what = QStringLiteral("No answer: the connection timed out.");
        break;
    case -100:   // connection closed
    case -101:   // connection reset
        what = QStringLiteral("The server closed the connection without an answer.");
        break;
    case -109:   // address unreachable
        what = QStringLiteral("The address cannot be reached.");
        break;
    default:
        what = QStringLiteral("The page could not be loaded.");
        break;
    }
    // For error -105 and a host called "alpha" this gives "The name alpha is unknown." followed by
    // the engine's text in brackets, or the sentence alone when the engine gave no text.
    return errorString.isEmpty() ? what : what + QStringLiteral(" (") + errorString + QLatin1Char(')');
}

}  // namespace

void TWebTabs::WatchLoads(QWebEngineView* browser, int n)
{
    // Belongs to the browser and so ends with it. Single shot: it fires once per load and is
    // started again by the next one.
    auto* limit = new QTimer(browser);
    limit->setObjectName(QStringLiteral("tmrToolNoAnswer") + QString::number(n));
    limit->setSingleShot(true);
    auto loading = std::make_shared<QUrl>();   // the address of the load under way
    // Can fire only after a load has started, so the shared address is set by then. The load
    // itself is not stopped.
    QObject::connect(limit, &QTimer::timeout, browser, [this, n, limit, loading] {
        ShowNoAnswer(n, *loading,
                     QStringLiteral("No answer within %1 s: nothing has come back from the server.")
                         .arg(limit->interval() / 1000.0),
                     false);
    });
    QObject::connect(browser->page(), &QWebEnginePage::loadingChanged, browser,
                     [this, n, limit, loading](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            *loading = info.url();
            // Starting a running timer begins its interval anew, so a new load gets the full time.
            // The host's limit is asked for at each load; zero or less becomes 1 ms, and without
            // the callback it is 30 seconds.
            limit->start(std::max(1, c.NoAnswerLimitMs ? c.NoAnswerLimitMs() : 30000));
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            limit->stop();
            HideNoAnswer(n);
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // A stopped load ends the wait without a message. A panel that is already up stays.
            limit->stop();
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            limit->stop();
            // A server that answered with an error page did answer; only a connection that
            // failed gets the panel.
            if (info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain && info.errorCode() != -3)
                ShowNoAnswer(n, info.url(), WhatHappened(info.errorCode(), info.errorString(), info.url().host()), true);
            break;
        }
    });
    // The first sign of an answer: the engine reports progress only once the server has
    // answered (or the load failed, which the above then shows).
    QObject::connect(browser, &QWebEngineView::loadProgress, browser, [this, n, limit](int p) {
        // A progress of 0 is no sign of an answer and leaves the timer running. After the limit
        // has passed, this is what brings the page back when the answer comes late.
        if (p > 0) {
            limit->stop();
            HideNoAnswer(n);
        }
    });
}

// Fills the panel with the address, what happened and the health text, then swaps it with the
// browser. Calling it again for the same tab just replaces the texts.
void TWebTabs::ShowNoAnswer(int n, const QUrl& url, const QString& what, bool failed)
{
    const tyWebTabParts parts = PartsOf(n);
    // The panel is a child of the sheet, so while it exists the sheet does too and can be searched
    // below without a test of its own.
    if (!parts.NoAnswer || !parts.Browser)
        return;
    const QString num = QString::number(n);
    // A load held by a certificate question waits for the user, not for the server.
    if (const QWidget* question = parts.Sheet->findChild<QWidget*>(QStringLiteral("pnlToolCertificate") + num);
        question && !question->isHidden())
        return;
    // The port named in the address wins; otherwise it is 443 for https and 80 for other schemes,
    // so the title names the port that was really tried.
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    const QString where = url.host() + QLatin1Char(':') + QString::number(port);
    // Kept for "Try again" and for CurrentUrl, which both read this property.
    parts.NoAnswer->setProperty("url", url);
    if (auto* title = parts.NoAnswer->findChild<QLabel*>(QStringLiteral("lblToolNoAnswerTitle") + num))
        title->setText(failed ? where + QStringLiteral(" cannot be reached") : where + QStringLiteral(" does not answer"));
    // The empty string becomes a blank line between the message and the address.
    QStringList lines{what, QString(), QStringLiteral("Address: ") + url.toString()};
    const QString health = c.HealthText ? c.HealthText(n) : QString();
    if (!health.isEmpty())
        lines << health;
    if (!failed)
        lines << QString() << QStringLiteral("The tab keeps waiting: a late answer still shows the page.");
    if (auto* text = parts.NoAnswer->findChild<QLabel*>(QStringLiteral("lblToolNoAnswer") + num))
        text->setText(lines.join(QLatin1Char('\n')));
    // Hiding the view does not end its load, so a late answer can still reach WatchLoads.
    parts.Browser->hide();
    parts.NoAnswer->show();
}

void TWebTabs::HideNoAnswer(int n)
{
    const tyWebTabParts parts = PartsOf(n);
    // WatchLoads calls this at each step of progress, mostly with no panel up. Returning early
    // then also avoids showing a browser that something else has hidden. isHidden is right for
    // tabs in the background too, where isVisible would be false.
    if (!parts.NoAnswer || parts.NoAnswer->isHidden())
        return;
    parts.NoAnswer->hide();
    if (parts.Browser)
        parts.Browser->show();
}

// Keeps the factor on the browser as well as setting it, so the loadFinished handler can restore
// it when the engine changes the zoom of a new page. The web engine accepts factors from 0.25 to
// 5.0, the ends of ZoomSteps.
void TWebTabs::SetZoomFactor(int n, double factor)
{
    const tyWebTabParts parts = PartsOf(n);
    auto* browser = qobject_cast<QWebEngineView*>(parts.Browser.data());
    if (!browser)
        return;
    browser->setZoomFactor(factor);
    browser->setProperty("zoom", factor);
    if (QLabel* shown = parts.StatusZoom) {
        // Rounded because the product can fall just short of a whole number: 0.29 * 100 is
        // slightly below 29 and would be cut to 28. The label shows only when the zoom differs
        // from 100 %.
        const int percent = qRound(factor * 100);
        shown->setText(QStringLiteral("%1 %").arg(percent));
        shown->setVisible(percent != 100);
    }
}

QUrl TWebTabs::CurrentUrl(int n) const
{
    const tyWebTabParts parts = PartsOf(n);
    // A page that never answered is still the one asked for, which the message keeps.
    if (parts.NoAnswer && parts.NoAnswer->isVisible())
        return parts.NoAnswer->property("url").toUrl();
    // A closed or unknown tab gives an empty URL.
    const QWebEngineView* browser = Browser(n);
    return browser ? browser->url() : QUrl();
}
