// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog built from what a script answers in a browser's page: the page source and the forms
// report are shown this way.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <utility>

// Runs script in the browser's page (isolated world). When the answer arrives and the browser
// still exists, makeDialog(browser, answer) builds the dialog, or returns null to show nothing;
// the dialog is shown application-modal and deleted when closed. Nothing for a null browser.
template <class MakeDialog>
void ShowScriptDialog(QWebEngineView* browser, const QString& script, MakeDialog makeDialog)
{
    if (!browser)
        return;
    QPointer<QWebEngineView> guard(browser);
    browser->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                   [guard, makeDialog = std::move(makeDialog)](const QVariant& answer) {
        if (!guard)
            return;
        QDialog* dialog = makeDialog(guard.data(), answer);
        if (!dialog)
            return;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    });
}
