// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced: link list, Web and Hints pages.
#include "main/uMain.h"

void TfrmMain::BuildWebPage(QWidget*) {}
void TfrmMain::BuildHintsPage(QWidget*) {}
void TfrmMain::WriteDefaultWebList() {}
void TfrmMain::ReadWebList() {}
void TfrmMain::SaveWebList() {}
void TfrmMain::FillWebList() {}
void TfrmMain::UpdateWebButtons() {}
bool TfrmMain::LoadHints() { return false; }
void TfrmMain::bbtWebClick(int) {}
void TfrmMain::bbtWebGoToURLClick() {}
void TfrmMain::DeleteWebLink(int) {}
void TfrmMain::MoveWebLink(int, int) {}
