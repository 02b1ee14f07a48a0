// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/uForms.h"

#include "web/FormsScript.h"
#include "web/ScriptDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

// Shows the forms found in a web page and lets the user set one field or submit a form.
// ShowPageForms asks the view for a report through a script; the answer, turned into lines, fills
// a new dialog. The two buttons then send scripts to the same view, built from what the edit
// fields hold at the time of the click. The dialog reaches the page through FWebBrowser, which
// must be set before the buttons can act.
TfrmForms::TfrmForms(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmForms"));
    setWindowTitle(QStringLiteral("Forms"));
    resize(461, 277);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    Memo->setFont(font);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlBottom"));
    bar->setFixedHeight(41);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(4, 0, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    // Captions go to row 0 and their fields to row 1; the two buttons have no caption and are put
    // in row 1 directly, so they line up with the fields.
    auto labelled = [bar, grid](QWidget* edit, const char* caption, int column) {
        auto* label = new QLabel(QLatin1String(caption), bar);
        label->setBuddy(edit);
        grid->addWidget(label, 0, column);
        grid->addWidget(edit, 1, column);
    };
    udForm = new QSpinBox(bar);
    udForm->setObjectName(QStringLiteral("udForm"));
    udForm->setRange(0, 100);   // digits only, like its text field
    udForm->setValue(0);
    // This is the spin box's own internal line edit, not a second field: the spin box owns it, and
    // its text follows the spin box's value.
    ledtForm = udForm->findChild<QLineEdit*>();
    ledtForm->setObjectName(QStringLiteral("ledtForm"));
    labelled(udForm, "Form", 0);
    ledtFieldName = new QLineEdit(bar);
    ledtFieldName->setObjectName(QStringLiteral("ledtFieldName"));
    labelled(ledtFieldName, "FieldName", 1);
    ledtNewValue = new QLineEdit(bar);
    ledtNewValue->setObjectName(QStringLiteral("ledtNewValue"));
    labelled(ledtNewValue, "NewValue", 2);
    btSetFieldValue = new QPushButton(QStringLiteral("SetFieldValue"), bar);
    btSetFieldValue->setObjectName(QStringLiteral("btSetFieldValue"));
    // At least as wide as its neighbours, and never narrower than its caption.
    btSetFieldValue->setMinimumWidth(std::max(75, btSetFieldValue->sizeHint().width()));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed in a
    // field could click one of them and change the page. Both buttons switch that off.
    btSetFieldValue->setAutoDefault(false);
    grid->addWidget(btSetFieldValue, 1, 3);
    btSubmit = new QPushButton(QStringLiteral("Submit"), bar);
    btSubmit->setObjectName(QStringLiteral("btSubmit"));
    btSubmit->setFixedWidth(49);
    btSubmit->setAutoDefault(false);
    grid->addWidget(btSubmit, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo);
    layout->addWidget(bar);

    connect(btSetFieldValue, &QPushButton::clicked, this, &TfrmForms::btSetFieldValueClick);
    connect(btSubmit, &QPushButton::clicked, this, &TfrmForms::btSubmitClick);
}

void TfrmForms::btSetFieldValueClick()
{
    // FWebBrowser is a QPointer: it turns null when the view is destroyed while the dialog is
    // open, and the click then does nothing. The script runs in ApplicationWorld, which shares the
    // document with the page but keeps its JavaScript variables apart from the page's own.
    if (FWebBrowser)
        FWebBrowser->page()->runJavaScript(
            AssignFieldValueScript(udForm->value(), ledtFieldName->text(), ledtNewValue->text()),
            QWebEngineScript::ApplicationWorld);
}

void TfrmForms::btSubmitClick()
{
    if (FWebBrowser)
        FWebBrowser->page()->runJavaScript(SubmitScript(udForm->value()), QWebEngineScript::ApplicationWorld);
}

void ShowPageForms(QWebEngineView* browser)
{
    ShowScriptDialog(browser, FormsReportScript(), [](QWebEngineView* view, const QVariant& answer) -> QDialog* {
        QStringList lines;
        // An answer that cannot be turned into report lines yields no dialog.
        if (!FormsReportLines(answer, &lines))
            return nullptr;
        auto* dialog = new TfrmForms(view->window());
        dialog->FWebBrowser = view;
        dialog->Memo->setPlainText(lines.join(QLatin1Char('\n')));
        return dialog;
    });
}
