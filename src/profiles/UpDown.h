// SPDX-License-Identifier: GPL-3.0-or-later
// Up-down arrows bound to a one-digit edit: they step its value within Min..Max; the Up and Down
// keys in the edit do the same.
#pragma once

#include <QWidget>

class QLineEdit;

class TUpDown : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TUpDown)

public:
    TUpDown(QLineEdit* associate, int min, int max, QWidget* parent = nullptr);
    void SetPosition(int value);   // shows the value in the edit
    void Step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* FAssociate;
    int FMin, FMax;
};
