// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced.
#include "platform/Shell.h"

int ShellRun(const QString&, const QStringList&, const QString&) { return 2; }
bool IsValidLink(const QString&) { return false; }
