// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
class TfrmMain;
// Runs the manage-profiles dialog modally over the main window.
void ShowManageProfiles(TfrmMain* frmMain, const QString& jwsListFile);
