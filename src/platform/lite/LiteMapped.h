// SPDX-License-Identifier: GPL-3.0-or-later
// The shared libraries a process has mapped (see platform/MappedLibraries.h), without Qt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The file names (without folder) of the shared objects in a text of /proc/<pid>/maps, each once,
// in the order first mapped.
std::vector<std::string> MappedLibraryNames(std::string_view maps);
// Those of this process.
std::vector<std::string> MappedLibraryNames();

// TORVALK_CHECK_MAPPED=1: prints "mapped at exit: <libraries>" on the error output as the
// program leaves, so that a check sees which libraries a command loaded. A program started in
// place of another asks again: what the other asked for is gone with it.
void ReportMappedAtExitWhenAsked();
