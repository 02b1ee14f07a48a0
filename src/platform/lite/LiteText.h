// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the command line prints for --help and --version. Plain C++: the small start
// (app/main.cpp) prints them without Qt, and the Qt code prints the same ones.
#pragma once

#include <string_view>

// The text of --help, ending with a line break.
std::string_view CommandHelpText();
// "torvalk <version>" and a line break.
std::string_view VersionText();
