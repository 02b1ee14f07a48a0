// SPDX-License-Identifier: GPL-3.0-or-later
// The system panel of the Main page: one button per main system of the profile, in role order,
// with its adapter engines under it. It owns the selection (FNoSystem, FNoSubSystem) and reports
// each selection.
#pragma once

#include "launch/SystemHealth.h"
#include "model/uTypes.h"

#include <QList>
#include <QWidget>

class QFont;
class QToolButton;

class TSystemSelector : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSystemSelector)

public:
    explicit TSystemSelector(QWidget* parent);

    // Shows the buttons of the profile's systems and selects the first one shown; false when
    // the profile has no system to show (the selection is then left as it was).
    bool BuildSystemButtons(const tyProfil& profil);
    // Selects the system of the button (its name says which: sbtSID00m, sbtSIDmc).
    void sbtSIDClick(QToolButton* button);

    // Selects main system noSystem (1..6) or its engine noSubSystem (1..9) as a click on its
    // button would; false when that button is not shown.
    bool Select(int noSystem, int noSubSystem);

    // Selects the k-th main system shown, from the left (k from 1); false when there is none.
    bool SelectShown(int k);

    // The key of a system's button for its health: 10 * main system + adapter engine.
    static int HealthKey(int noSystem, int noSubSystem) { return ::HealthKey(noSystem, noSubSystem); }
    // Shows the last check of a system on its button (a light and the tooltip).
    void SetHealth(int key, const tyHealth& health, const QUrl& url, int timeLimitMs);
    // Every light back to grey: not checked.
    void ClearHealth();

    // The selection: main system 1..6 (0: none yet) and adapter engine 1..9 (0: the main one).
    int NoSystem() const { return FNoSystem; }
    int NoSubSystem() const { return FNoSubSystem; }

signals:
    void SystemSelected(int noSystem, int noSubSystem);

protected:
    // The arrow keys move the focus between the buttons shown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QToolButton*> ShownButtons(bool mainOnly) const;   // systems from the left, each with its engines
    void SystemButtonClicked(QToolButton* button);   // pressed look of the group, then sbtSIDClick
    void ShowPressed(QToolButton* button);            // this button pressed, every other one not

    QToolButton* Button(int key) const;   // null for an engine's button not made yet
    QToolButton* MakeButton(const QString& name, const QFont& font, int width, int height);
    QToolButton* ChildButton(int m, int c);   // made when first needed
    QToolButton* FsbtSID[MaxSystem] = {};                    // sbtSID001..006
    QToolButton* FsbtChild[MaxSystem][MaxShownChild] = {};   // sbtSID101..609, made when first shown
    int FNoSystem = 0;
    int FNoSubSystem = 0;
};
