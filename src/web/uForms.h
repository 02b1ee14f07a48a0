// SPDX-License-Identifier: GPL-3.0-or-later
// The forms analysis: the forms of a tab's page with their field names; sets one field of a
// chosen form, or submits the form.
#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWebEngineView;

class TfrmForms : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmForms)
public:
    explicit TfrmForms(QWidget* parent = nullptr);

    QPointer<QWebEngineView> FWebBrowser;   // the browser whose document the buttons change

    QPlainTextEdit* Memo = nullptr;
    QLineEdit* ledtForm = nullptr;   // the text field of udForm
    QSpinBox* udForm = nullptr;
    QLineEdit* ledtFieldName = nullptr;
    QLineEdit* ledtNewValue = nullptr;
    QPushButton* btSetFieldValue = nullptr;
    QPushButton* btSubmit = nullptr;

    void btSetFieldValueClick();
    void btSubmitClick();
};

// Asks the browser for the forms report and, once the answer is there, shows the dialog
// modally over the browser's window; it frees itself when closed. A browser without a document,
// or one destroyed before the answer, shows nothing.
void ShowPageForms(QWebEngineView* browser);
