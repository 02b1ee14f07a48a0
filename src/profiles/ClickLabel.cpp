// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/ClickLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

// Makes a text label work like a flat button: it takes the focus by Tab or click, and both event
// handlers end in clicked(), so a receiver need not know whether mouse or keyboard caused it.
TClickLabel::TClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QLabel:focus { text-decoration: underline; }"));
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Acting on the release, and only inside the label, lets the user press, drag away and let go
    // without a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void TClickLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}
