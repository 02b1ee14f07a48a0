// SPDX-License-Identifier: GPL-3.0-or-later
// Probes that let the benchmarks and the check of the lazy web module watch the real program from
// outside. Each is switched on by an environment variable and does nothing otherwise.
#pragma once

#include <QElapsedTimer>

#include <functional>

class QObject;
struct tyWebTool;

// TORVALK_BENCH_QUIT_ON_SHOW=1: prints "shown <ms since main>" once the first show has been
// handled, then quits.
// TORVALK_CHECK_WEB_TAB=<url>: prints the web libraries mapped at the first show, opens a web tool
// tab on the URL, and once it has loaded prints its title and the libraries mapped then, and
// quits.
// window is the main window; openWebTool opens a web tool tab in it.
void InstallProbes(QObject& window, std::function<void(const tyWebTool&)> openWebTool, const QElapsedTimer& sinceMain);
