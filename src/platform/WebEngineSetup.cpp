// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WebEngineSetup.h"

#include <QLoggingCategory>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kSandboxVariable = QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX");

// Null until ApplyWebEngineSetup installs the filter. qInstallMessageHandler returns Qt's default
// handler when no other was set, so DropEngineChatter calls this without a null test.
QtMessageHandler gPreviousHandler = nullptr;

// The engine announces a switched-off sandbox in the default category, where no rule can single
// it out; the notice has said it already, or the user has switched it off knowingly.
void DropEngineChatter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Type and whole text must both match; any other message goes on to the earlier handler.
    if (type == QtInfoMsg && message == QLatin1String("Sandboxing disabled by user."))
        return;
    gPreviousHandler(type, context, message);
}

}  // namespace

tyWebEngineSetup PlanWebEngineSetup(bool runningAsRoot, const QProcessEnvironment& env)
{
    tyWebEngineSetup setup;
    // Being set is what counts, not the value: QTWEBENGINE_DISABLE_SANDBOX=0 is also a choice of
    // the user's. The flags are split at blanks, so only the whole word --no-sandbox matches.
    const bool userSwitch = env.contains(kSandboxVariable)
                         || env.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                .contains(QStringLiteral("--no-sandbox"));
    if (runningAsRoot && !userSwitch) {
        setup.DisableSandbox = true;
        setup.Notice = QStringLiteral("torvalk: running as root, so the embedded browser starts without its sandbox "
                                      "(QTWEBENGINE_DISABLE_SANDBOX=1)");
    }
    setup.QuietEngineLog = !env.contains(QStringLiteral("QT_LOGGING_RULES")) && !env.contains(QStringLiteral("QT_LOGGING_CONF"));
    return setup;
}

QProcessEnvironment WebEngineSetupEnvironment()
{
    QProcessEnvironment env;
    // A variable that is not set must stay out of the result: the plan asks contains(), and an
    // empty entry would pass for a choice of the user's.
    for (const QString& name : {kSandboxVariable, QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("QT_LOGGING_RULES"),
                                QStringLiteral("QT_LOGGING_CONF")})
        if (qEnvironmentVariableIsSet(name.toLatin1().constData()))
            env.insert(name, qEnvironmentVariable(name.toLatin1().constData()));
    return env;
}

void ApplyWebEngineSetup(const tyWebEngineSetup& setup)
{
    if (setup.DisableSandbox)
        qputenv(kSandboxVariable.toLatin1().constData(), "1");
    if (!setup.Notice.isEmpty()) {
        std::fprintf(stderr, "%s\n", setup.Notice.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    if (setup.QuietEngineLog) {
        // This rule silences the context report by its category; the sandbox message needs the
        // handler below.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
        // Installed once only. A second call would get DropEngineChatter back as the previous
        // handler, and it would then call itself without end.
        if (!gPreviousHandler)
            gPreviousHandler = qInstallMessageHandler(DropEngineChatter);
    }
}

bool RunningAsRoot() { return geteuid() == 0; }
