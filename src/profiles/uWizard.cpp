// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced.
#include "profiles/uWizard.h"
bool EditProfile(QWidget*, tyProfil&, const QString&, const QString&) { return false; }
