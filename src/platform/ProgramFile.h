// SPDX-License-Identifier: GPL-3.0-or-later
// The program's file as users start it: the small executable in the program folder. The window
// runs as an executable of its own in the module folder, started by that one with its file in
// the environment: settings, folders and desktop shortcuts go by the file users start, never by
// the window's.
#pragma once

#include "platform/lite/LiteFolders.h"

#include <QString>

// The file set by TakeProgramFile, else this process's own executable.
QString ProgramFile();
QString ProgramFolder();

// Takes the program file from the environment when it is there (and removes the variable, so
// that nothing the window starts inherits it); true when it was there.
bool TakeProgramFile();
