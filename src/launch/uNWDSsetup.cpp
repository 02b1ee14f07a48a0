// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced.
#include "launch/uNWDSsetup.h"
bool EditNWDSConfig(QWidget*, tyNWDSConfig&) { return false; }
