// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced.
#include "profiles/uManageProfiles.h"
void ShowManageProfiles(TfrmMain*, const QString&) {}
