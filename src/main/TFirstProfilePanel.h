// SPDX-License-Identifier: GPL-3.0-or-later
// The panel that the Main page shows while there is no profile at all: a word on what a profile
// is, and a button to create one. It waits hidden, and is laid out only when it is first shown.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class TFirstProfilePanel : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFirstProfilePanel)

public:
    explicit TFirstProfilePanel(QWidget* parent);

    // Shown while there is no profile, hidden otherwise.
    void ShowForNoProfile(bool none);

signals:
    void CreateRequested();

private:
    void LayOut();

    QLabel* FText;
    QPushButton* FCreate;
};
