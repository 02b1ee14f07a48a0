// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/TGradientLabel.h"

#include <QLinearGradient>
#include <QPainter>

// Paints a left-to-right gradient over the whole widget; both colours start as the palette's
// window colour, so it looks flat until SetColors stores a pair and schedules a repaint.
TGradientLabel::TGradientLabel(QWidget* parent) : QWidget(parent)
{
    FColorFrom = palette().color(QPalette::Window);
    FColorTo = FColorFrom;
}

void TGradientLabel::SetColors(const QColor& colorFrom, const QColor& colorTo)
{
    FColorFrom = colorFrom;
    FColorTo = colorTo;
    update();
}

void TGradientLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, FColorFrom);
    gradient.setColorAt(1, FColorTo);
    painter.fillRect(rect(), gradient);
}
