// SPDX-License-Identifier: GPL-3.0-or-later
// Widgets made after their window come last in its focus chain, the order Tab follows. These put
// the ones that take the focus where they would be had they been made with the window.
#pragma once

#include <QList>

class QWidget;

// Moves the widgets that take the focus among those listed, in their order, to follow `after`
// (after its own children).
void PlaceInFocusChain(QWidget* after, const QList<QWidget*>& widgets);
// The widget that takes the focus last inside container, leaving out those listed; nullptr if none.
QWidget* LastFocusableIn(const QWidget* container, const QList<QWidget*>& except);
// The widget that takes the focus before w in its window's focus chain, leaving out w's children
// and those listed; nullptr if none.
QWidget* FocusableBefore(QWidget* w, const QList<QWidget*>& except);
