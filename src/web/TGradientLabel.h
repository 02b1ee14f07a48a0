// SPDX-License-Identifier: GPL-3.0-or-later
// A label without text that fills itself with a horizontal two-colour gradient, from
// ColorFrom at its left end to ColorTo at its right end.
#pragma once

#include <QColor>
#include <QWidget>

class TGradientLabel : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TGradientLabel)
public:
    explicit TGradientLabel(QWidget* parent = nullptr);
    void SetColors(const QColor& colorFrom, const QColor& colorTo);
    QColor ColorFrom() const { return FColorFrom; }
    QColor ColorTo() const { return FColorTo; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FColorFrom;
    QColor FColorTo;
};
