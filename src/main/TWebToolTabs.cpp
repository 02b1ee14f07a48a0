// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TWebToolTabs.h"

#include "gui/WebTabs.h"
#include "launch/SystemHealth.h"
#include "launch/ToolTable.h"
#include "model/SystemFinder.h"
#include "model/uTypes.h"

#include "InstallLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QLibrary>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace {

struct tyRegistration {
    WebTabsFactory Factory = nullptr;
    int RefusedVersion = 0;   // the version of a factory that was not taken
};

tyRegistration& Registration()
{
    static tyRegistration registration;
    return registration;
}

// A ring in the text colour with a slice of the highlight for the share done.
QIcon BusyMark(int progress, int progressMax, const QPalette& palette, qreal ratio)
{
    const int side = 16;
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(1.5, 1.5, side - 3, side - 3);
    painter.setPen(QPen(palette.color(QPalette::WindowText), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Highlight));
    const int span = progressMax > 0 ? int(-360.0 * 16 * progress / progressMax) : 0;
    painter.drawPie(ring.adjusted(2, 2, -2, -2), 90 * 16, span);
    return QIcon(picture);
}

// The commands of a web tab that have keys: each is an entry of the tab's menu and a shortcut of
// the window, which acts on the tab in front.
struct tyTabCommand {
    const char* Name;      // the menu entry's object name; its shortcuts carry it too
    const char* Caption;
    QList<QKeySequence> Keys;
    std::function<void(TWebToolTabs&, int n)> Run;
    bool Separator = false;   // the menu has a separator before the entry
    bool AnyPage = false;     // the keys work whatever page is in front
};

const QList<tyTabCommand>& TabCommands()
{
    const auto act = [](tyWebAction action) {
        return [action](TWebToolTabs& tabs, int n) { tabs.Act(n, action); };
    };
    static const QList<tyTabCommand> commands{
        {"mnuToolBack", "Back", {QKeySequence(Qt::ALT | Qt::Key_Left)}, act(tyWebAction::Back), true},
        {"mnuToolForward", "Forward", {QKeySequence(Qt::ALT | Qt::Key_Right)}, act(tyWebAction::Forward)},
        {"mnuToolReload", "Reload", {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}, act(tyWebAction::Reload)},
        {"mnuToolReloadNoCache", "Reload, bypassing the cache", {QKeySequence(Qt::CTRL | Qt::Key_F5)},
         act(tyWebAction::ReloadBypassingCache)},
        {"mnuToolStop", "Stop", {QKeySequence(Qt::Key_Escape)}, act(tyWebAction::Stop)},
        {"mnuToolFind", "Find in page\u2026", {QKeySequence(Qt::CTRL | Qt::Key_F)}, act(tyWebAction::Find), true},
        {"mnuToolZoomIn", "Zoom in", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         act(tyWebAction::ZoomIn)},
        {"mnuToolZoomOut", "Zoom out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, act(tyWebAction::ZoomOut)},
        {"mnuToolZoomReset", "Actual size", {QKeySequence(Qt::CTRL | Qt::Key_0)}, act(tyWebAction::ZoomReset)},
        {"mnuToolCopyAddress", "Copy address", {QKeySequence(Qt::CTRL | Qt::Key_L)}, act(tyWebAction::CopyAddress)},
        // Shift+Tab comes from the keyboard as Backtab.
        {"mnuToolNextTab", "Next tab", {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         [](TWebToolTabs& tabs, int) { tabs.ShowNextTab(1); }, true, true},
        {"mnuToolPreviousTab", "Previous tab",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
         [](TWebToolTabs& tabs, int) { tabs.ShowNextTab(-1); }, false, true},
        {"mnuToolReopen", "Reopen closed tab", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
         [](TWebToolTabs& tabs, int) { tabs.ReopenClosedTab(); }, false, true},
    };
    return commands;
}

const QList<QKeySequence>& CloseKeys()
{
    static const QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)};
    return keys;
}

}  // namespace

void RegisterWebTabsFactory(int interfaceVersion, WebTabsFactory factory)
{
    if (interfaceVersion == WebTabsInterfaceVersion)
        Registration().Factory = factory;
    else
        Registration().RefusedVersion = interfaceVersion;
}

WebTabsFactory LoadWebModule(const QString& folder, QString* error)
{
    tyRegistration& r = Registration();
    if (r.Factory)
        return r.Factory;
    // Every symbol is bound now: a module that does not fit this executable fails here, with
    // a message, rather than at its first call. It is never unloaded.
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    QLibrary module(dir + QLatin1Char('/') + QStringLiteral(TORVALK_WEB_MODULE));
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module.load()) {
        *error = module.errorString();
        return nullptr;
    }
    if (r.Factory)
        return r.Factory;
    if (r.RefusedVersion != 0)
        *error = QStringLiteral("%1 is built for interface version %2; this program needs version %3.")
                     .arg(module.fileName())
                     .arg(r.RefusedVersion)
                     .arg(WebTabsInterfaceVersion);
    else
        *error = module.fileName() + QStringLiteral(" registers no web tabs.");
    return nullptr;
}

TWebToolTabs::TWebToolTabs(QTabWidget* pageControl, QWidget* mainPage, QObject* parent)
    : QObject(parent), FPageControl(pageControl), FMainPage(mainPage)
{
    tmrDelTabSheet = new QTimer(this);
    tmrDelTabSheet->setObjectName(QStringLiteral("tmrDelTabSheet"));
    tmrDelTabSheet->setInterval(100);
    tmrDelTabSheet->setSingleShot(true);
    connect(tmrDelTabSheet, &QTimer::timeout, this, &TWebToolTabs::tmrDelTabSheetTimer);

    // The window's keys: those of a web tab act on the tab in front and are off while a fixed
    // page is in front, so that they do not take keys such as Escape from it.
    const auto key = [this](const QKeySequence& keys, const char* name, std::function<void()> run) {
        auto* shortcut = new QShortcut(keys, FPageControl);
        shortcut->setObjectName(QLatin1String(name));
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(run));
        return shortcut;
    };
    for (const tyTabCommand& command : TabCommands())
        for (const QKeySequence& keys : command.Keys) {
            QShortcut* shortcut = key(keys, command.Name, [this, run = command.Run, any = command.AnyPage] {
                if (const int n = CurrentTab(); n != 0 || any)
                    run(*this, n);
            });
            if (!command.AnyPage)
                FWebTabKeys.append(shortcut);
        }
    for (const QKeySequence& keys : CloseKeys())
        FWebTabKeys.append(key(keys, "mnuToolClose", [this] {
            if (const int n = CurrentTab())
                CloseToolWeb(n);
        }));
    connect(FPageControl, &QTabWidget::currentChanged, this, &TWebToolTabs::UpdateShortcuts);
    UpdateShortcuts();

    // Many tabs: their titles shorten down to a few letters, then the bar scrolls. While the
    // Main tab is scrolled out at the left, a button in its place brings the Main page.
    QTabBar* bar = FPageControl->tabBar();
    bar->setElideMode(Qt::ElideRight);
    bar->setUsesScrollButtons(true);
    FTabBar = bar;
    bar->installEventFilter(this);
    auto* mainButton = new QToolButton(FPageControl);
    bbtMainTab = mainButton;
    mainButton->setObjectName(QStringLiteral("bbtMainTab"));
    mainButton->setText(FPageControl->tabText(FPageControl->indexOf(FMainPage)));
    mainButton->setToolTip(QStringLiteral("The Main page"));
    mainButton->setAutoRaise(true);
    mainButton->setFocusPolicy(Qt::NoFocus);
    connect(mainButton, &QToolButton::clicked, this, [this] { FPageControl->setCurrentWidget(FMainPage); });
    mainButton->hide();
}

void TWebToolTabs::UpdateMainButton()
{
    FMainButtonCheck = false;
    const QTabBar* bar = FPageControl->tabBar();
    const QRect mainTab = bar->tabRect(FPageControl->indexOf(FMainPage));
    const bool hidden = mainTab.isValid() && mainTab.left() < 0;
    if (bbtMainTab->isHidden() != hidden)
        return;
    // The bar leaves room for a corner widget whether it shows or not: the button is the
    // corner widget only while it shows.
    if (hidden) {
        FPageControl->setCornerWidget(bbtMainTab, Qt::TopLeftCorner);
        bbtMainTab->show();
    } else {
        FPageControl->setCornerWidget(nullptr, Qt::TopLeftCorner);
        bbtMainTab->hide();
    }
}

bool TWebToolTabs::eventFilter(QObject* watched, QEvent* event)
{
    // Compared, as a plain object, with the bar kept when the filter was installed: the bar still
    // sends events while it and the page control around it are being destroyed, when neither
    // may be used as what it was.
    if (FTabBar.isNull() || watched != FTabBar.data())
        return QObject::eventFilter(watched, event);
    // The bar scrolls with its buttons, the wheel, a new tab in front or a resize; each paints
    // it, so after a paint the Main button is checked, outside the painting.
    if (event->type() == QEvent::Paint && !FMainButtonCheck) {
        FMainButtonCheck = true;
        QTimer::singleShot(0, this, &TWebToolTabs::UpdateMainButton);
    }
    // A middle click closes the web tab under the mouse and leaves the tab in front where it is.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton) {
            const int index = FPageControl->tabBar()->tabAt(mouse->position().toPoint());
            const int n = index >= 0 ? NumberOfPage(FPageControl->widget(index)) : 0;
            if (n != 0) {
                QWidget* front = FPageControl->currentWidget();
                CloseToolWeb(n);
                if (front != FTabs.value(n).Parts.Sheet)
                    FPageControl->setCurrentWidget(front);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

int TWebToolTabs::NumberOfPage(const QWidget* page) const
{
    if (!page)
        return 0;
    for (auto it = FTabs.cbegin(); it != FTabs.cend(); ++it)
        if (it->Parts.Sheet == page)
            return it.key();
    return 0;
}

int TWebToolTabs::CurrentTab() const
{
    const int index = FPageControl->currentIndex();
    if (index < 0 || !FPageControl->isTabVisible(index))
        return 0;
    return NumberOfPage(FPageControl->widget(index));
}

void TWebToolTabs::UpdateShortcuts()
{
    const bool on = CurrentTab() != 0;
    for (QShortcut* shortcut : std::as_const(FWebTabKeys))
        shortcut->setEnabled(on);
}

void TWebToolTabs::SetReopenTabs(bool on)
{
    FReopenTabs = on;
    SaveSession();
}

void TWebToolTabs::SetKeepSignIns(bool on)
{
    FKeepSignIns = on;
    if (FWebTabs)
        FWebTabs->KeepSignInsChanged();
}

int TWebToolTabs::SignOut(const QString& folder)
{
    int closed = 0;
    for (auto it = FTabs.cbegin(); it != FTabs.cend(); ++it)
        if (!FTabsToDelete.contains(it.key()) && FBrowserData && FBrowserData(it->Tool) == folder) {
            CloseToolWeb(it.key());
            ++closed;
        }
    // The pages go now, and their browser session with them.
    tmrDelTabSheetTimer();
    if (FWebTabs)
        FWebTabs->SignOut(folder);
    else if (!folder.isEmpty())
        QDir(folder).removeRecursively();
    return closed;
}

void TWebToolTabs::ImportClientCertificate(QWidget* parent, const QString& profileName)
{
    if (IWebTabs* web = WebTabs())
        web->ImportClientCertificate(parent, profileName);
}

void TWebToolTabs::ProfileShown(const tyProfil& profil)
{
    FProfile = profil.ProfilName;
    if (FProfilesShown.contains(FProfile))
        return;
    FProfilesShown.append(FProfile);
    if (!FReopenTabs || FNbWebBrowserOpened > 0 || FSettings.FileName().isEmpty())
        return;
    QWidget* front = nullptr;
    for (const TSettings::tySessionTab& saved : FSettings.SessionTabs(FProfile)) {
        const int noSystem = ToolSystem(saved.ID), noSubSystem = ToolSubSystem(saved.ID);
        const tyChildSystem& system = SelectedSystem(profil, noSystem, noSubSystem);
        if (system.SID.isEmpty())
            continue;
        tyWebTool tool;
        tool.ID = saved.ID;
        tool.Tool.Name = saved.Name;
        tool.Tool.URL = saved.URL;
        tool.Color = system.Color;
        tool.SID = system.SID;
        tool.Role = SystemRoleText(profil, noSystem, noSubSystem);
        tool.Production = IsProductionSystem(profil, noSystem);
        tool.Profile = FProfile;
        OpenToolWeb(tool);
        if (!front && FNbWebBrowserOpened > 0)
            front = FPageControl->currentWidget();
    }
    if (front)
        FPageControl->setCurrentWidget(front);
}

void TWebToolTabs::SaveSession()
{
    if (!FReopenTabs || FSettings.FileName().isEmpty() || FProfile.isEmpty())
        return;
    QList<TSettings::tySessionTab> tabs;
    for (int i = 0; i < FPageControl->count(); ++i) {
        const int n = FPageControl->isTabVisible(i) ? NumberOfPage(FPageControl->widget(i)) : 0;
        if (n == 0)
            continue;
        const tyWebTool& tool = FTabs[n].Tool;
        if (tool.SID.isEmpty() || tool.Profile != FProfile)
            continue;
        const QUrl shown = FWebTabs ? FWebTabs->CurrentUrl(n) : QUrl();
        const bool page = shown.isValid() && !shown.isEmpty() && shown.scheme() != QLatin1String("about");
        tabs.append({tool.ID, tool.Tool.Name, page ? shown.toString() : tool.Tool.URL});
    }
    // A file that cannot be written costs only the tabs of the next start.
    FSettings.SetSessionTabs(FProfile, tabs);
}

void TWebToolTabs::ReopenClosedTab()
{
    if (!FClosed.isEmpty())
        OpenToolWeb(FClosed.takeLast());
}

void TWebToolTabs::Act(int n, tyWebAction action)
{
    if (FWebTabs && FTabs.contains(n))
        FWebTabs->Act(n, action);
}

void TWebToolTabs::ShowNextTab(int step)
{
    QList<int> shown;   // the tabs of the bar, from the left
    for (int i = 0; i < FPageControl->count(); ++i)
        if (FPageControl->isTabVisible(i))
            shown.append(i);
    if (shown.isEmpty())
        return;
    const qsizetype at = shown.indexOf(FPageControl->currentIndex());
    const qsizetype count = shown.size();
    const qsizetype next = at < 0 ? 0 : ((at + step) % count + count) % count;
    FPageControl->setCurrentIndex(shown[next]);
    // In a web tab the keys go on to its page.
    if (const int n = CurrentTab())
        if (QWidget* browser = FTabs.value(n).Parts.Browser)
            browser->setFocus(Qt::TabFocusReason);
}

TWebToolTabs::~TWebToolTabs() = default;

IWebTabs* TWebToolTabs::WebTabs()
{
    if (!FWebTabs) {
        QString error;
        const WebTabsFactory factory = LoadWebModule(FModuleFolder, &error);
        if (!factory) {
            emit Failed(QStringLiteral("Web tools cannot be opened: the web module could not be loaded.\n") + error);
            return nullptr;
        }
        tyWebTabsContext context;
        context.PageControl = FPageControl;
        context.StatusBarVisible = [this] { return FStatusBarVisible; };
        context.ShowSource = [this] { return FShowSource; };
        context.ProductionBands = [this] { return FProductionBandsShown; };
        context.DownloadPath = [this] { return FDownloadPath; };
        if (FLockPictures)
            std::tie(context.LockPicture, context.UnLockPicture) = FLockPictures();
        context.Close = [this](int n) { CloseToolWeb(n); };
        context.PopupMenu = [this](int n, const QPoint& pos) { CreateToolWebMenu(n)->popup(pos); };
        context.ProgressChange = [this](int n, int progress, int max) { WebBrowserProgressChange(n, progress, max); };
        context.DownloadBegin = [this](int n) { WebBrowserDownloadBegin(n); };
        context.NoAnswerLimitMs = [this] { return FNoAnswerLimitMs; };
        context.ZoomChanged = [this](int n, double factor) { ZoomChanged(n, factor); };
        context.BrowserData = [this](const tyWebTool& tool) { return FBrowserData ? FBrowserData(tool) : QString(); };
        context.KeepSignIns = [this] { return FKeepSignIns; };
        context.UserPath = [this] { return FUserPath; };
        context.HealthText = [this](int n) { return FTabs.contains(n) ? HealthLine(FTabs.value(n).Tool) : QString(); };
        context.Keyring = FKeyring;
        context.StatusMessage = [this](const QString& text) { emit Status(text); };
        FWebTabs = factory(context);
    }
    return FWebTabs.get();
}

QString TWebToolTabs::HealthLine(const tyWebTool& tool) const
{
    const int key = HealthKey(ToolSystem(tool.ID), ToolSubSystem(tool.ID));
    const QUrl url = FHealth ? FHealth->Url(key) : QUrl();
    if (url.isEmpty())
        return QString();   // not a system that is watched
    return QStringLiteral("Last health check of %1: ").arg(tool.SID)
           + HealthText(FHealth->Result(key), url, QDateTime::currentDateTime(), FHealth->TimeLimit());
}

void TWebToolTabs::ZoomChanged(int n, double factor)
{
    const tyWebTool tool = FTabs.value(n).Tool;
    if (!FWebTabs || tool.SID.isEmpty())
        return;   // a tab of no system keeps its zoom to itself
    for (auto it = FTabs.cbegin(); it != FTabs.cend(); ++it)
        if (it.key() != n && it->Tool.SID == tool.SID && it->Tool.Profile == tool.Profile)
            FWebTabs->SetZoomFactor(it.key(), factor);
    // A file that cannot be written costs only the zoom of the next start.
    if (!FSettings.FileName().isEmpty())
        FSettings.SetWebZoom(tool.Profile, tool.SID, qRound(factor * 100));
}

void TWebToolTabs::SetProductionBandsShown(bool on)
{
    FProductionBandsShown = on;
    for (const tyTab& tab : std::as_const(FTabs))
        if (tab.Parts.ProductionBand)
            tab.Parts.ProductionBand->setVisible(on);
}

int TWebToolTabs::OpenIndexOf(int toolId) const
{
    // A closed tab awaiting removal is gone for the user, so it does not count.
    for (int i = 1; i < FPageControl->count(); ++i)
        if (FPageControl->widget(i)->property(TagProperty).toInt() == toolId && FPageControl->isTabVisible(i))
            return i;
    return -1;
}

void TWebToolTabs::OpenToolWeb(const tyWebTool& tool)
{
    // A tool that is open already comes to the front.
    const int open = OpenIndexOf(tool.ID);
    if (open >= 0) {
        FPageControl->setCurrentIndex(open);
        return;
    }
    if (tool.Tool.URL.isEmpty())
        return;
    IWebTabs* tabs = WebTabs();
    if (!tabs)
        return;
    const int n = ++FNbWebBrowser;
    ++FNbWebBrowserOpened;
    FTabs.insert(n, {tool, {}});
    emit OpenedCountChanged(FNbWebBrowserOpened);
    const tyWebTabParts parts = tabs->Open(tool, n);
    FTabs[n].Parts = parts;
    // A tab opens with the zoom its system's tabs had last.
    if (!tool.SID.isEmpty() && !FSettings.FileName().isEmpty())
        if (const int percent = FSettings.WebZoom(tool.Profile, tool.SID); percent != 100)
            tabs->SetZoomFactor(n, percent / 100.0);
    // The tooltip says what the shortened title may not: the tool, its system and profile,
    // its address; all as typed, never as markup.
    QStringList tip{tool.Tool.Name};
    if (!tool.SID.isEmpty())
        tip << QStringLiteral("System: ") + tool.SID + (tool.Production ? QStringLiteral(" (production)") : QString());
    if (!tool.Profile.isEmpty())
        tip << QStringLiteral("Profile: ") + tool.Profile;
    tip << tool.Tool.URL;
    FPageControl->setTabToolTip(FPageControl->indexOf(parts.Sheet),
                                QStringLiteral("<p style='white-space:pre'>") + tip.join(QLatin1Char('\n')).toHtmlEscaped()
                                    .replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                                    + QStringLiteral("</p>"));
    FPageControl->setCurrentWidget(parts.Sheet);
    if (parts.Browser)
        parts.Browser->setFocus();
    SaveSession();
}

void TWebToolTabs::OpenToolsSideBySide(const QList<tyWebTool>& tools)
{
    QList<QWidget*> sheets;
    for (const tyWebTool& tool : tools) {
        OpenToolWeb(tool);
        const int index = OpenIndexOf(tool.ID);
        if (index >= 0 && !sheets.contains(FPageControl->widget(index)))
            sheets.append(FPageControl->widget(index));
    }
    if (sheets.isEmpty())
        return;
    int at = FPageControl->count();
    for (QWidget* sheet : std::as_const(sheets))
        at = std::min(at, int(FPageControl->indexOf(sheet)));
    // The tab bar moves the pages with their tabs.
    for (QWidget* sheet : std::as_const(sheets)) {
        FPageControl->tabBar()->moveTab(FPageControl->indexOf(sheet), at);
        ++at;
    }
    FPageControl->setCurrentWidget(sheets.first());
}

const tyWebTool* TWebToolTabs::ToolOfPage(const QWidget* page) const
{
    if (!page)
        return nullptr;
    for (const tyTab& tab : FTabs)
        if (tab.Parts.Sheet == page)
            return &tab.Tool;
    return nullptr;
}

// Without the web tabs loaded there is no tab, so nothing to print, show or report.
void TWebToolTabs::PrintToolWeb(int n) { ForLoaded(&IWebTabs::Print, n); }
void TWebToolTabs::ShowSourceToolWeb(int n) { ForLoaded(&IWebTabs::ShowSource, n); }
void TWebToolTabs::FormToolWeb(int n) { ForLoaded(&IWebTabs::ShowForms, n); }
void TWebToolTabs::WebBrowserDownloadComplete(int n) { ForLoaded(&IWebTabs::DownloadComplete, n); }
void TWebToolTabs::WebBrowserDocumentComplete(int n) { ForLoaded(&IWebTabs::DocumentComplete, n); }

void TWebToolTabs::ForLoaded(void (IWebTabs::*action)(int), int n)
{
    if (FWebTabs)
        (FWebTabs.get()->*action)(n);
}

// A file download goes ahead as the browser and the profile's download handler decide.
void TWebToolTabs::WebBrowserDownloadBegin(int) {}

void TWebToolTabs::CloseToolWeb(int n)
{
    FPageControl->setCurrentWidget(FMainPage);
    // Removals queue up, so that a second close within the timer's interval removes both tabs;
    // a tab already queued (a double click) is not counted twice.
    QWidget* sheet = FTabs.value(n).Parts.Sheet;
    if (sheet && !FTabsToDelete.contains(n)) {
        FPageControl->setTabVisible(FPageControl->indexOf(sheet), false);
        FTabsToDelete.append(n);
        tyWebTool closed = FTabs.value(n).Tool;
        const QUrl shown = FWebTabs ? FWebTabs->CurrentUrl(n) : QUrl();
        if (shown.isValid() && !shown.isEmpty() && shown.scheme() != QLatin1String("about"))
            closed.Tool.URL = shown.toString();
        FClosed.append(closed);
        while (FClosed.size() > MaxClosedTabs)
            FClosed.removeFirst();
    }
    tmrDelTabSheet->start();
}

void TWebToolTabs::tmrDelTabSheetTimer()
{
    tmrDelTabSheet->stop();
    const QList<int> pending = std::exchange(FTabsToDelete, {});
    if (pending.isEmpty())
        return;
    for (int n : pending) {
        --FNbWebBrowserOpened;
        // The sheet takes every part of the tab along.
        delete FTabs.value(n).Parts.Sheet.data();
        FTabs.remove(n);
    }
    SaveSession();
    emit OpenedCountChanged(FNbWebBrowserOpened);
}

QMenu* TWebToolTabs::CreateToolWebMenu(int n)
{
    auto* menu = new QMenu(FPageControl);
    menu->setObjectName(QStringLiteral("pmToolWeb") + QString::number(n));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto entry = [this, menu, n](const char* name, const char* caption, void (TWebToolTabs::*click)(int)) {
        QAction* action = menu->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, n, click] { (this->*click)(n); });
    };
    entry("mnuToolSource", "Page source", &TWebToolTabs::ShowSourceToolWeb);
    entry("mnuToolForms", "Forms analysis", &TWebToolTabs::FormToolWeb);
    entry("mnuToolPrint", "Print preview", &TWebToolTabs::PrintToolWeb);
    // The keys show beside the entries; they work through the window's shortcuts, so the
    // entries' own are limited to the menu.
    const auto keysShown = [](QAction* action, const QList<QKeySequence>& keys) {
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    };
    for (const tyTabCommand& command : TabCommands()) {
        if (command.Separator)
            menu->addSeparator();
        QAction* action = menu->addAction(QString::fromUtf8(command.Caption));
        action->setObjectName(QLatin1String(command.Name));
        keysShown(action, command.Keys);
        connect(action, &QAction::triggered, this, [this, n, run = command.Run] { run(*this, n); });
    }
    if (auto* reopen = menu->findChild<QAction*>(QStringLiteral("mnuToolReopen")))
        reopen->setEnabled(!FClosed.isEmpty());
    menu->addSeparator();
    entry("mnuToolClose", "Close", &TWebToolTabs::CloseToolWeb);
    keysShown(menu->actions().constLast(), CloseKeys());
    return menu;
}

void TWebToolTabs::WebBrowserProgressChange(int n, int progress, int progressMax)
{
    // The tab's title carries a busy mark, a ring filling with the progress, while it loads.
    if (QWidget* sheet = FTabs.value(n).Parts.Sheet) {
        const int index = FPageControl->indexOf(sheet);
        const bool busy = progress >= 0 && progress < progressMax;
        FPageControl->setTabIcon(index, busy ? BusyMark(progress, progressMax, FPageControl->palette(),
                                                        FPageControl->devicePixelRatioF())
                                             : QIcon());
    }
    // A page complete: the session keeps its address.
    if (progress == progressMax && FTabs.contains(n))
        SaveSession();
    QProgressBar* bar = FTabs.value(n).Parts.Progress;
    if (!bar)
        return;
    if (progress < 0 || progress > progressMax) {
        bar->hide();
        return;
    }
    bar->setRange(0, progressMax);
    bar->setValue(progress);
    bar->setVisible(progress != progressMax);
}
