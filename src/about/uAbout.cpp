// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced.
#include "about/uAbout.h"
void ShowAbout(QWidget*, const QString&) {}
