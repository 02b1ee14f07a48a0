// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced.
#include "launch/uSearchJavaws.h"
void SearchJavaws(QWidget*, const QString&, const QString&) {}
