// SPDX-License-Identifier: GPL-3.0-or-later
// The tool boxes of the Main page: one box per application type (gbxSLD, gbxPI70, gbxPI71,
// gbxPO74) and the "More tools" box of custom tools (gbxTOOLS). It shows the boxes of the
// selected system and reports a click on a tool label, as the label's tag, caption and hint;
// a request for a label's context menu carries the same, with where the menu belongs.
// The boxes are built when they are first needed (the first system selected, custom tools
// shown, or Box() asked): no one sees them before a system is picked.
#pragma once

#include "launch/ToolTable.h"
#include "model/uTypes.h"

#include <QList>
#include <QObject>

class QGroupBox;
class QLabel;
class QPoint;
class QWidget;

class TToolBoxes : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TToolBoxes)

public:
    // The boxes are children of page; commonPath holds the pictures of custom tool groups.
    TToolBoxes(QWidget* page, QString commonPath);

    // Shows the boxes of the system (main system 1..6, adapter engine 0..9) of the profile.
    void SelectSystemTools(const tyProfil& profil, int noSystem, int noSubSystem);
    void ShowCustomTools(const tyGoupApplications& groups);
    void HideToolBoxes();
    void HideCustomTools();
    // Centres the boxes on the page.
    void CenterOn(int pageWidth);
    // The busy cursor over the boxes while a tool is being prepared.
    void SetBusy(bool busy);
    // The box of that name (gbxSLD, gbxPI70, gbxPI71, gbxPO74, gbxTOOLS), the boxes built first
    // when they are not there yet; nullptr for another name.
    QGroupBox* Box(QStringView name);
    bool IsBuilt() const { return gbxTOOLS != nullptr; }

signals:
    void ToolClicked(const tyToolClick& click);
    void ToolMenuRequested(const tyToolClick& click, const QPoint& globalPos);

private:
    // Builds the boxes on the page, hidden, unless they are there already.
    void EnsureBuilt();
    void CreateToolBoxes(QWidget* page);
    void lblToolClick(QLabel* label);
    tyToolClick ClickOf(QLabel* label) const;

    QWidget* FPage;
    QString FCommonPath;
    bool FBusy = false;
    QGroupBox* gbxPO74 = nullptr;
    QGroupBox* gbxPI71 = nullptr;
    QGroupBox* gbxPI70 = nullptr;
    QGroupBox* gbxSLD = nullptr;
    QGroupBox* gbxTOOLS = nullptr;
    QList<QWidget*> FPO74MainOnly;   // hidden while an adapter engine is selected
};
