// SPDX-License-Identifier: GPL-3.0-or-later
// Probes that let the benchmarks, the check of the lazy web module and the check of the installed
// package watch the real program from outside. Each is switched on by an environment variable and does nothing otherwise.
#pragma once

#include <QElapsedTimer>

#include <functional>

class QObject;
struct tyFolders;
struct tyWebTool;

// TORVALK_CHECK_MAPPED=1: prints "mapped at show: <libraries>" on the error output once the first
// show has been handled (the command line prints the libraries of a start that shows no window
// as it leaves).
// TORVALK_BENCH_QUIT_ON_SHOW=1: prints "shown <ms since main>" once the first show has been
// handled, then "peak <kB>" (the resident high-water mark so far), and quits.
// TORVALK_CHECK_WEB_TAB=<url>: prints the web libraries mapped at the first show, opens a web tool
// tab on the URL, and once it has loaded prints its title and the libraries mapped then, and
// quits.
// TORVALK_QUIT_ON_LOAD=1: once the first web tool tab has loaded, prints
// "loaded <url> <ms since main>" and quits (the end-to-end check and benchmark of opening a tool).
// TORVALK_BENCH_CLICK=<object name>[,<object name>…]: after the first show, clicks the controls of
// those names in turn (a system button, then a tool label), as the mouse would.
// TORVALK_CHECK_FILES=1: prints where the program found the files that come with it and whether
// they are there, loads the web module and the network module, prints the sizes of the window icon, the window class
// and the desktop file name, and quits:
//   hints: <path> found|missing
//   links: <path> found|missing
//   module: <path> loaded|<error>
//   network: loaded|<error>
//   icon: <sizes>
//   class: <window class>
//   desktop file: <name>
// window is the main window and folders its folders; openWebTool opens a web tool tab in it.
void InstallProbes(QObject& window, const tyFolders& folders, std::function<void(const tyWebTool&)> openWebTool,
                   const QElapsedTimer& sinceMain, qint64 beforeSinceMainNs = 0);
