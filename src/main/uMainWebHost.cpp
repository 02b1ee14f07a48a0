// SPDX-License-Identifier: GPL-3.0-or-later
// Web tool tabs, the share that needs no web engine: bringing an open tool to the front,
// closing and removing tabs, the header menu and the progress bar. Building a tab and whatever
// needs its browser is done by the web module (main/WebTabs.h), loaded with the first tab.
// Every part of tab n is named by its role followed by n and found again by that name; the tab
// number is the "tag" property of its buttons and browser, the tool ID that of its sheet.
#include "main/uMain.h"

#include "main/WebTabs.h"
#include "gui/uDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLibrary>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <utility>

namespace {

WebTabsFactory& Factory()
{
    static WebTabsFactory factory = nullptr;
    return factory;
}

}  // namespace

void RegisterWebTabsFactory(WebTabsFactory factory) { Factory() = factory; }

bool LoadWebModule(QString* error)
{
    if (Factory())
        return true;
    // Every symbol is bound now: a module that does not fit this executable fails here, with
    // a message, rather than at its first call. It is never unloaded.
    QLibrary module(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(TORVALK_WEB_MODULE));
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module.load()) {
        *error = module.errorString();
        return false;
    }
    if (!Factory()) {
        *error = module.fileName() + QStringLiteral(" registers no web tabs.");
        return false;
    }
    return true;
}

IWebTabs* TfrmMain::WebTabs()
{
    if (!FWebTabs) {
        QString error;
        if (!LoadWebModule(&error)) {
            Dlg::Error(this, QStringLiteral("Web tools cannot be opened: the web module could not be loaded.\n") + error);
            return nullptr;
        }
        FWebTabs = Factory()(*this);
    }
    return FWebTabs.get();
}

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
    if (IWebTabs* tabs = WebTabs())
        tabs->Open(tool);
}

// Without the web tabs loaded there is no tab, so nothing to print, show or report.
void TfrmMain::PrintToolWeb(int n)
{
    if (FWebTabs)
        FWebTabs->Print(n);
}

void TfrmMain::ShowSourceToolWeb(int n)
{
    if (FWebTabs)
        FWebTabs->ShowSource(n);
}

void TfrmMain::FormToolWeb(int n)
{
    if (FWebTabs)
        FWebTabs->ShowForms(n);
}

void TfrmMain::WebBrowserDownloadComplete(int n)
{
    if (FWebTabs)
        FWebTabs->DownloadComplete(n);
}

void TfrmMain::WebBrowserDocumentComplete(int n)
{
    if (FWebTabs)
        FWebTabs->DocumentComplete(n);
}

void TfrmMain::CloseToolWeb(int n)
{
    PageControl->setCurrentWidget(tshMain);
    FNoTabToDelete = n;
    // Removals queue up, so that a second close within the timer's interval removes both tabs;
    // a tab already queued (a double click) is not counted twice.
    QWidget* sheet = Part<QWidget>(PageControl, "tshTool", n);
    if (sheet && !FTabsToDelete.contains(n)) {
        PageControl->setTabVisible(PageControl->indexOf(sheet), false);
        FTabsToDelete.append(n);
    }
    tmrDelTabSheet->start();
}

void TfrmMain::tmrDelTabSheetTimer()
{
    tmrDelTabSheet->stop();
    const QList<int> pending = std::exchange(FTabsToDelete, {});
    if (pending.isEmpty())
        return;
    for (int n : pending) {
        --FNbWebBrowserOpened;
        // The sheet takes every part of the tab along.
        delete Part<QWidget>(PageControl, "tshTool", n);
    }
    UpdateProfileControls();
}

void TfrmMain::UpdateProfileControls()
{
    cbxProfil->setEnabled(FNbWebBrowserOpened == 0);
    bbtManageProfiles->setEnabled(FNbWebBrowserOpened == 0);
}

QMenu* TfrmMain::CreateToolWebMenu(int n)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmToolWeb") + QString::number(n));
    menu->setAttribute(Qt::WA_DeleteOnClose);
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
    if (progress < 0 || progress > progressMax) {
        bar->hide();
        return;
    }
    bar->setRange(0, progressMax);
    bar->setValue(progress);
    bar->setVisible(progress != progressMax);
}

// A file download goes ahead as the browser and the profile's download handler decide.
void TfrmMain::WebBrowserDownloadBegin(int) {}
