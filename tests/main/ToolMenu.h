// SPDX-License-Identifier: GPL-3.0-or-later
// The context menu of a tool label, as a right click opens it.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>

// The menu "pmTool" after a right click on the visible tool label of that name below window;
// nullptr when there is no such label or no menu came.
inline QMenu* ToolMenu(const QWidget& window, const char* labelName)
{
    auto* label = window.findChild<QLabel*>(QLatin1String(labelName));
    if (!label || !label->isVisible())
        return nullptr;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &event);
    return window.findChild<QMenu*>(QStringLiteral("pmTool"));
}
