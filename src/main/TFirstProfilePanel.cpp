// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TFirstProfilePanel.h"

#include <QLabel>
#include <QPushButton>

TFirstProfilePanel::TFirstProfilePanel(QWidget* parent)
    : QWidget(parent),
      FText(new QLabel(QStringLiteral("There is no profile yet. A profile describes one landscape: its systems, "
                                      "their hosts and instance numbers, and the tools to open on them."),
                       this)),
      FCreate(new QPushButton(QStringLiteral("Create a profile…"), this))
{
    setObjectName(QStringLiteral("pnlNoProfile"));
    FText->setObjectName(QStringLiteral("lblNoProfile"));
    FText->setWordWrap(true);
    FText->setAlignment(Qt::AlignCenter);
    FCreate->setObjectName(QStringLiteral("bbtCreateProfile"));
    setFixedWidth(420);
    hide();
    connect(FCreate, &QPushButton::clicked, this, &TFirstProfilePanel::CreateRequested);
}

void TFirstProfilePanel::ShowForNoProfile(bool none)
{
    // Laid out when it is shown, not while it waits hidden.
    if (none && isHidden())
        LayOut();
    setVisible(none);
}

// The text over the button, both centred. Placed by hand: the text's width is the panel's, so
// that it is laid out once, at that width (a layout would first try it at several).
void TFirstProfilePanel::LayOut()
{
    constexpr int margin = 9, spacing = 6;
    const int w = width() - 2 * margin;
    FText->setGeometry(margin, margin, w, FText->heightForWidth(w));
    const QSize button = FCreate->sizeHint();
    FCreate->setGeometry((width() - button.width()) / 2, FText->geometry().bottom() + 1 + spacing, button.width(),
                         button.height());
    resize(width(), FCreate->geometry().bottom() + 1 + margin);
}
