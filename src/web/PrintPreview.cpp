// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PrintPreview.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineView>

namespace {
std::function<void(QWebEngineView*)>& Hook()
{
    static std::function<void(QWebEngineView*)> hook;
    return hook;
}
}  // namespace

void SetPrintPreviewHook(std::function<void(QWebEngineView*)> hook) { Hook() = std::move(hook); }

bool PrintPage(QWebEngineView* browser, QPrinter* printer)
{
    if (!browser)
        return false;
    // The browser renders asynchronously; the preview wants the pages painted before it returns.
    // That can take a moment, which the cursor shows.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    QPointer<QWebEngineView> guard(browser);
    QEventLoop loop;
    bool ok = false;
    bool done = false;
    const auto finished = QObject::connect(browser, &QWebEngineView::printFinished, &loop, [&](bool success) {
        ok = success;
        done = true;
        loop.quit();
    });
    const auto gone = QObject::connect(browser, &QObject::destroyed, &loop, [&] {
        done = true;
        loop.quit();
    });
    browser->print(printer);
    if (!done)   // a refusal can come at once, before the loop would run
        loop.exec();
    QObject::disconnect(gone);
    QObject::disconnect(finished);
    return ok && guard;
}

void ShowPrintPreview(QWebEngineView* browser, QWidget* parent)
{
    if (!browser)
        return;
    if (Hook()) {
        Hook()(browser);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    QPointer<QWebEngineView> guard(browser);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [guard](QPrinter* p) {
        if (guard)
            PrintPage(guard, p);
    });
    dialog.exec();
}
