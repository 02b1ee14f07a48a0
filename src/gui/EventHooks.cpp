// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/EventHooks.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

// The watched widget becomes the parent, so the hook is deleted with it and needs no other owner.
TResizeHook::TResizeHook(QWidget* watched, std::function<void()> onResize)
    : QObject(watched), FOnResize(std::move(onResize))
{
    watched->installEventFilter(this);
}

bool TResizeHook::eventFilter(QObject* watched, QEvent* event)
{
    // Runs before the widget handles the event itself; the event is then passed on, not swallowed.
    if (event->type() == QEvent::Resize)
        FOnResize();
    return QObject::eventFilter(watched, event);
}

bool TCtrlNFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Other modifiers may be held as well: Ctrl+Shift+N is swallowed too.
        if (key->key() == Qt::Key_N && key->modifiers().testFlag(Qt::ControlModifier)) {
            // Accepting the override keeps any Ctrl+N shortcut from firing as well.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
