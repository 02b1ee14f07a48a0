// SPDX-License-Identifier: GPL-3.0-or-later
// A label that acts on a click, and on Space or Enter when it has the focus.
#pragma once

#include <QLabel>

class TClickLabel : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClickLabel)

public:
    explicit TClickLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
