// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/SystemListLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Splits a page into a captioned list column and the caller's own layout. The list column has
// stretch 1, so a rightStretch of 2 gives the right side twice its share. The page must not have a
// layout yet, as the new one installs itself there and takes over right.
void LayOutBesideSystemList(QWidget* page, QListWidget* list, QLayout* right, int rightStretch)
{
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("System"), page));
    left->addWidget(list);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, rightStretch);
}
