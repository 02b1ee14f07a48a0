// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark counts the instructions of a start under callgrind up to its first show:
// the probe that reports the show ends the count here. A command line that starts the window
// program in its place writes what it counted first (a part of its own, ".1"), as the count of
// the program that follows starts again from nothing. Elsewhere (no valgrind headers, or not
// running under callgrind) this does nothing. Header only, so that the benchmark's bare window
// ends its count the same way.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
inline void StopCountingInstructions() { CALLGRIND_STOP_INSTRUMENTATION; }
inline void WriteCountedInstructions() { CALLGRIND_DUMP_STATS_AT("before the window program"); }
#else
inline void StopCountingInstructions() {}
inline void WriteCountedInstructions() {}
#endif
