// SPDX-License-Identifier: GPL-3.0-or-later
// The shared libraries this process has mapped, for the probes that show which parts a start
// loaded.
#pragma once

#include <QByteArray>
#include <QStringList>

// The file names (without folder) of the shared objects in a text of /proc/<pid>/maps, each once,
// in the order first mapped.
QStringList MappedLibrariesIn(const QByteArray& maps);
// Those of this process.
QStringList MappedLibraries();
