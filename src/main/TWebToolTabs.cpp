// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TWebToolTabs.h"

#include "gui/WebTabs.h"
#include "model/uTypes.h"

#include "InstallLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QLibrary>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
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
}

TWebToolTabs::~TWebToolTabs() = default;

void TWebToolTabs::SetLockPictures(const QPixmap& lock, const QPixmap& unlock)
{
    FLockPicture = lock;
    FUnLockPicture = unlock;
}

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
        context.LockPicture = FLockPicture;
        context.UnLockPicture = FUnLockPicture;
        context.Close = [this](int n) { CloseToolWeb(n); };
        context.PopupMenu = [this](int n, const QPoint& pos) { CreateToolWebMenu(n)->popup(pos); };
        context.ProgressChange = [this](int n, int progress, int max) { WebBrowserProgressChange(n, progress, max); };
        context.DownloadBegin = [this](int n) { WebBrowserDownloadBegin(n); };
        FWebTabs = factory(context);
    }
    return FWebTabs.get();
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
    FPageControl->setCurrentWidget(parts.Sheet);
    if (parts.Browser)
        parts.Browser->setFocus();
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
    menu->addSeparator();
    entry("mnuToolClose", "Close", &TWebToolTabs::CloseToolWeb);
    return menu;
}

void TWebToolTabs::WebBrowserProgressChange(int n, int progress, int progressMax)
{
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
