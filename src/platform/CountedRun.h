// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark counts the instructions of a start under callgrind up to its first show:
// the probe that reports the show ends the count here. Elsewhere (no valgrind headers, or not
// running under callgrind) this does nothing. Header only, so that the benchmark's bare window
// ends its count the same way.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
inline void StopCountingInstructions() { CALLGRIND_STOP_INSTRUMENTATION; }
#else
inline void StopCountingInstructions() {}
#endif
