// SPDX-License-Identifier: GPL-3.0-or-later
// What the process needs before the embedded browser's engine starts, decided from who runs the
// program and what the user has set. The engine itself starts only with the first web tab, but
// reads these settings then; they are applied at the start of main().
#pragma once

#include <QProcessEnvironment>
#include <QString>

struct tyWebEngineSetup {
    bool DisableSandbox = false;   // set QTWEBENGINE_DISABLE_SANDBOX=1
    QString Notice;                // one line for standard error; empty: nothing to say
    bool QuietEngineLog = false;   // switch the engine's start-up messages off: its context report
                                   // (qt.webenginecontext) and its word on the sandbox
};

// Run as root with its sandbox on, the engine refuses to start and ends the program. So, as root
// and without a sandbox switch of the user's own (QTWEBENGINE_DISABLE_SANDBOX set, or --no-sandbox
// in QTWEBENGINE_CHROMIUM_FLAGS), the sandbox goes off and the notice says why. The engine's
// start-up messages go off unless the user has chosen logging rules (QT_LOGGING_RULES or
// QT_LOGGING_CONF).
tyWebEngineSetup PlanWebEngineSetup(bool runningAsRoot, const QProcessEnvironment& env);
// The part of this process's environment that the plan reads.
QProcessEnvironment WebEngineSetupEnvironment();
// Applies the plan to this process: the environment, the notice on standard error, the rules.
void ApplyWebEngineSetup(const tyWebEngineSetup& setup);
// Whether the process runs with the rights of root (effective user id 0).
bool RunningAsRoot();
