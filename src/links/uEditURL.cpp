// SPDX-License-Identifier: GPL-3.0-or-later
#include "links/uEditURL.h"

#include "platform/Shell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the user edit the title and URL of one link in a modal dialog and hands the result back in
// the caller's record. EditWebLink puts the record's texts into the two fields, runs the dialog
// and copies the texts back only after OK. Each change of the URL text goes through ledtURLChange,
// which switches the OK button; the constructor also calls it once by hand, because setting an
// empty text in an empty field sends no change signal.
TfrmEditURL::TfrmEditURL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditURL"));
    setWindowTitle(QStringLiteral("On the Web"));
    resize(347, 146);

    auto labelled = [this](QLineEdit*& edit, const char* name, const char* caption, QVBoxLayout* layout) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 10, 10);
    labelled(ledtTitle, "ledtTitle", "&Title", layout);
    labelled(ledtURL, "ledtURL", "&URL", layout);
    layout->addStretch(1);

    bbtOk = new QPushButton(QStringLiteral("OK"), this);
    bbtOk->setObjectName(QStringLiteral("bbtOk"));
    bbtOk->setDefault(true);
    bbtOk->setFixedSize(75, 25);
    bbtCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bbtCancel->setObjectName(QStringLiteral("bbtCancel"));
    bbtCancel->setFixedSize(75, 25);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbtOk);
    buttons->addWidget(bbtCancel);
    layout->addLayout(buttons);

    connect(bbtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ledtURL, &QLineEdit::textChanged, this, &TfrmEditURL::ledtURLChange);
    ledtURLChange();
}

void TfrmEditURL::ledtURLChange()
{
    const QString url = ledtURL->text();
    bbtOk->setEnabled(url.isEmpty() || IsValidLink(url));
}

bool EditWebLink(QWidget* parent, tyURL& link)
{
    TfrmEditURL dialog(parent);
    dialog.ledtTitle->setText(link.UrlTitle);
    dialog.ledtURL->setText(link.UrlLink);
    // Cancel and closing the window both end here, before the record is touched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    link.UrlTitle = dialog.ledtTitle->text();
    link.UrlLink = dialog.ledtURL->text();
    // Worked out again from the new URL, since the pages read this flag, not the text, to decide
    // whether the link can be followed.
    link.UrlOK = IsValidLink(link.UrlLink);
    return true;
}
