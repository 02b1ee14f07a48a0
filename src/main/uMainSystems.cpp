// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced: system buttons, tool boxes, tool click.
#include "main/uMain.h"

void TfrmMain::CreateSystemButtons() {}
void TfrmMain::CreateToolBoxes() {}
void TfrmMain::BuildSystemButtons() {}
void TfrmMain::sbtSIDClick(QToolButton*) {}
void TfrmMain::SelectSystemTools() {}
void TfrmMain::ShowCustomTools(tyGoupApplications) {}
void TfrmMain::HideToolBoxes() {}
void TfrmMain::HideCustomTools() {}
void TfrmMain::lblToolClick(QLabel*) {}
