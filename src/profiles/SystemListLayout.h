// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's pages that work on one system at a time: the list of systems on the left under a
// "System" caption, the page's own controls on the right.
#pragma once

class QLayout;
class QListWidget;
class QWidget;

void LayOutBesideSystemList(QWidget* page, QListWidget* list, QLayout* right, int rightStretch);
