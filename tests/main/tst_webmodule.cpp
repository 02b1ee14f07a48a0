// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, run as a separate process: it shows its main window without the web
// engine (nor QScintilla or printing) mapped, and its first web tool tab loads the web module
// beside it, which brings them in and shows the page.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestWebModule : public QObject {
    Q_OBJECT

private slots:
    void firstWebTabLoadsTheModule();
};

void TestWebModule::firstWebTabLoadsTheModule()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString user = root.filePath(QStringLiteral("user")), common = root.filePath(QStringLiteral("common"));
    QVERIFY(QDir().mkpath(user) && QDir().mkpath(common));
    QFile javaws(common + QStringLiteral("/Javaws.lst"));   // no disk search at start-up
    QVERIFY(javaws.open(QIODevice::WriteOnly));
    javaws.close();
    QFile page(root.filePath(QStringLiteral("page.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Module check</title></head><body>loaded</body></html>");
    page.close();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVALK_USER_DIR"), user + QLatin1Char('/'));
    env.insert(QStringLiteral("TORVALK_COMMON_DIR"), common + QLatin1Char('/'));
    env.insert(QStringLiteral("TORVALK_CHECK_WEB_TAB"), QUrl::fromLocalFile(page.fileName()).toString());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TORVALK_EXE), {});
    QVERIFY2(program.waitForFinished(120000), "the program did not finish");
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(out + err));

    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("mapped at show: none"));
    QCOMPARE(lines[1], QStringLiteral("title: Module check"));
    const QString prefix = QStringLiteral("mapped after tab: ");
    QVERIFY2(lines[2].startsWith(prefix), qPrintable(lines[2]));
    const QStringList after = lines[2].mid(prefix.size()).split(QLatin1Char(' '));
    for (const char* library : {"libQt6WebEngineCore", "libQt6WebEngineWidgets", "libqscintilla2_qt6", "libQt6PrintSupport"})
        QVERIFY2(after.contains(QLatin1String(library)), library);
    // Loaded after the application exists, the engine still finds the shared GL contexts set up.
    QVERIFY2(!err.contains(QStringLiteral("initialized from a plugin")), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestWebModule)
#include "tst_webmodule.moc"
