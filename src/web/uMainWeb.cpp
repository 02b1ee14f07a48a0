// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced: web tool tabs.
#include "main/uMain.h"

void TfrmMain::OpenToolWeb(const tyWebTool&) {}
void TfrmMain::PrintToolWeb(int) {}
void TfrmMain::CloseToolWeb(int) {}
void TfrmMain::tmrDelTabSheetTimer() {}
void TfrmMain::ShowSourceToolWeb(int) {}
void TfrmMain::FormToolWeb(int) {}
