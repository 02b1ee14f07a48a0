// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "model/uTypes.h"
class QWidget;
// Shows the NWDS configuration dialog; on OK copies the edits into config and returns true.
bool EditNWDSConfig(QWidget* parent, tyNWDSConfig& config);
