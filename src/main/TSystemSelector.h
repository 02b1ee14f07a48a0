// SPDX-License-Identifier: GPL-3.0-or-later
// The system panel of the Main page: one button per main system of the profile, in role order,
// with its adapter engines under it. It owns the selection (FNoSystem, FNoSubSystem) and reports
// each selection.
#pragma once

#include "model/uTypes.h"

#include <QWidget>

class QToolButton;

class TSystemSelector : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSystemSelector)

public:
    explicit TSystemSelector(QWidget* parent);

    // Shows the buttons of the profile's systems and selects the first one shown.
    void BuildSystemButtons(const tyProfil& profil);
    // Selects the system of the button (its name says which: sbtSID00m, sbtSIDmc).
    void sbtSIDClick(QToolButton* button);

    // The selection: main system 1..6 (0: none yet) and adapter engine 1..9 (0: the main one).
    int NoSystem() const { return FNoSystem; }
    int NoSubSystem() const { return FNoSubSystem; }

signals:
    void SystemSelected(int noSystem, int noSubSystem);

private:
    void SystemButtonClicked(QToolButton* button);   // pressed look of the group, then sbtSIDClick

    QToolButton* FsbtSID[MaxSystem] = {};                    // sbtSID001..006
    QToolButton* FsbtChild[MaxSystem][MaxShownChild] = {};   // sbtSID101..609
    int FNoSystem = 0;
    int FNoSubSystem = 0;
};
