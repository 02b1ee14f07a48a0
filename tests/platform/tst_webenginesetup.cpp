// SPDX-License-Identifier: GPL-3.0-or-later
// What the process sets up before the web engine starts: the sandbox switch when run as root,
// and quiet engine start-up unless the user chose logging rules.
#include "platform/WebEngineSetup.h"

#include <QHash>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QTest>

namespace {

QStringList gSeen;   // what reached the handler behind the program's

// A Qt message handler is a plain function without a context argument, so what it gets has to be
// collected in a global. The message type is dropped here, so the test has to recognise messages
// by their text.
void Record(QtMsgType, const QMessageLogContext&, const QString& message) { gSeen.append(message); }

}  // namespace

// plan() checks the decision alone, once from a made-up environment and once from the process's
// own; applySetsTheSwitchAndTheRules() checks what carrying out a decision does to the process.
// Both touch process-wide state, so each puts back the variables it changes.
class TestWebEngineSetup : public QObject {
    Q_OBJECT

private slots:
    void plan_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QStringList>("environment");   // NAME=value
        // True means that the plan has to set the switch itself, not that the sandbox ends up off:
        // where the user has switched it off already, the plan has nothing left to do and false is
        // expected.
        QTest::addColumn<bool>("disableSandbox");
        QTest::addColumn<bool>("quiet");

        QTest::newRow("user, nothing set") << false << QStringList() << false << true;
        QTest::newRow("root, nothing set") << true << QStringList() << true << true;
        QTest::newRow("root, user switched the sandbox off")
            << true << QStringList{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")} << false << true;
        // The user's own value stands, whatever it is.
        QTest::newRow("root, user set the switch to 0")
            << true << QStringList{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=0")} << false << true;
        // Set but empty still counts as set. A test for a non-empty value would fail this row.
        QTest::newRow("root, user set the switch empty")
            << true << QStringList{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=")} << false << true;
        QTest::newRow("root, --no-sandbox among the engine flags")
            << true << QStringList{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox")} << false << true;
        // The flag has to match as a whole word: "--no-sandboxes" begins with "--no-sandbox", so a
        // plain substring search would wrongly leave the switch unset.
        QTest::newRow("root, other engine flags")
            << true << QStringList{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandboxes")} << true << true;
        QTest::newRow("user, user switched the sandbox off")
            << false << QStringList{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")} << false << true;
        QTest::newRow("user's logging rules")
            << false << QStringList{QStringLiteral("QT_LOGGING_RULES=qt.webenginecontext.info=true")} << false << false;
        QTest::newRow("user's logging rules, even empty") << false << QStringList{QStringLiteral("QT_LOGGING_RULES=")} << false << false;
        QTest::newRow("user's logging configuration")
            << true << QStringList{QStringLiteral("QT_LOGGING_CONF=/etc/qtlogging.ini")} << true << false;
    }

    void plan()
    {
        QFETCH(bool, root);
        QFETCH(QStringList, environment);
        QFETCH(bool, disableSandbox);
        QFETCH(bool, quiet);
        QProcessEnvironment env;
        for (const QString& entry : std::as_const(environment)) {
            // Split at the first '=' only, as a value may hold another:
            // "QT_LOGGING_RULES=qt.webenginecontext.info=true" gives the value
            // "qt.webenginecontext.info=true".
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        const tyWebEngineSetup setup = PlanWebEngineSetup(root, env);
        QCOMPARE(setup.DisableSandbox, disableSandbox);
        QCOMPARE(setup.QuietEngineLog, quiet);
        // The same plan from this process's environment, of which the program picks only the
        // variables that the plan reads.
        const char* const names[] = {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS", "QT_LOGGING_RULES", "QT_LOGGING_CONF"};
        QHash<QByteArray, QByteArray> saved;
        for (const char* name : names) {
            if (qEnvironmentVariableIsSet(name))
                saved.insert(name, qgetenv(name));
            // Unset even when the row does not mention it, or a value from the shell that runs the
            // tests would leak into the plan.
            qunsetenv(name);
        }
        for (const QString& entry : std::as_const(environment)) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            qputenv(entry.left(eq).toLatin1().constData(), entry.mid(eq + 1).toLocal8Bit());
        }
        const tyWebEngineSetup fromProcess = PlanWebEngineSetup(root, WebEngineSetupEnvironment());
        // Restored before the comparisons below: a failing QCOMPARE returns at once and would
        // leave the row's variables to the tests that follow.
        for (const char* name : names)
            saved.contains(name) ? void(qputenv(name, saved.value(name))) : void(qunsetenv(name));
        QCOMPARE(fromProcess.DisableSandbox, disableSandbox);
        QCOMPARE(fromProcess.QuietEngineLog, quiet);
        // The notice comes with the switch, and only with it: one line that names the reason.
        if (disableSandbox) {
            QVERIFY(setup.Notice.contains(QStringLiteral("root")));
            QVERIFY(setup.Notice.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")));
            QVERIFY(!setup.Notice.contains(QLatin1Char('\n')));
        } else {
            QVERIFY(setup.Notice.isEmpty());
        }
    }

    void applySetsTheSwitchAndTheRules()
    {
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const QLoggingCategory engine("qt.webenginecontext");
        QVERIFY(engine.isInfoEnabled());   // Qt's default, which the plan changes

        // A default-constructed setup asks for nothing, so applying it must leave both the
        // variable and the category as they were.
        tyWebEngineSetup leave;
        ApplyWebEngineSetup(leave);
        QVERIFY(!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
        QVERIFY(engine.isInfoEnabled());

        // Installed before the setup is applied, so that the program's handler goes on top and
        // passes on to Record what it lets through. Installed afterwards, Record would replace
        // that handler and see every message.
        const QtMessageHandler testHandler = qInstallMessageHandler(Record);
        tyWebEngineSetup change;
        change.DisableSandbox = true;
        change.QuietEngineLog = true;
        ApplyWebEngineSetup(change);
        // Only the first of these three is to be dropped: the second has a longer text and the
        // third a higher level, so both the whole text and the level have to match.
        qInfo("Sandboxing disabled by user.");
        qInfo("Sandboxing disabled by user, and more.");
        qWarning("Sandboxing disabled by user.");
        // Put back before the checks, so that failures are reported through the test's own handler
        // again.
        qInstallMessageHandler(testHandler);
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
        QVERIFY(!engine.isInfoEnabled());
        QVERIFY(engine.isWarningEnabled());   // only the chatter goes
        // The engine's word on the sandbox goes; anything else still passes.
        QCOMPARE(gSeen, (QStringList{QStringLiteral("Sandboxing disabled by user, and more."),
                                     QStringLiteral("Sandboxing disabled by user.")}));
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    }
};

QTEST_GUILESS_MAIN(TestWebEngineSetup)
#include "tst_webenginesetup.moc"
