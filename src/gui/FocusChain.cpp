// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FocusChain.h"

#include <QWidget>

namespace {

bool TakesFocus(const QWidget* w) { return w->focusPolicy() != Qt::NoFocus; }

}  // namespace

void PlaceInFocusChain(QWidget* after, const QList<QWidget*>& widgets)
{
    if (!after)
        return;
    for (QWidget* w : widgets) {
        // A skipped widget does not become the new `after`, so the chain has no gap.
        if (!TakesFocus(w))
            continue;
        QWidget::setTabOrder(after, w);
        after = w;
    }
}

QWidget* LastFocusableIn(const QWidget* container, const QList<QWidget*>& except)
{
    QWidget* found = nullptr;
    QWidget* const start = container->window();
    // The chain is a ring, so the walk ends back at the window. Each match overwrites the one
    // before, which leaves the last.
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain())
        if (TakesFocus(w) && container->isAncestorOf(w) && !except.contains(w))
            found = w;
    return found;
}

QWidget* FocusableBefore(QWidget* w, const QList<QWidget*>& except)
{
    // The window heads its chain: what comes before it is the chain's end.
    const QWidget* head = w->window();
    // Walking backwards, the first match is the nearest. Stopping at w as well covers a ring
    // without another match.
    for (QWidget* p = w->previousInFocusChain(); p != w && p != head; p = p->previousInFocusChain())
        if (TakesFocus(p) && !w->isAncestorOf(p) && !except.contains(p))
            return p;
    return nullptr;
}
