// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, run as separate processes: "torvalk open" opens the tool's page in a tab,
// a second start hands its request to the program already running, and "list" and unknown
// names answer on the terminal without a window, and without loading any window library.
#include "TestProfiles.h"
#include "launch/OpenRequest.h"
#include "model/ProfileFile.h"
#include "model/ProfileStore.h"
#include "model/Settings.h"
#include "web/WebTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The libraries that a probe line of err names ("mapped at exit: …" or "mapped at show: …");
// empty when there is no such line.
QStringList MappedIn(const QString& err, const QString& prefix)
{
    for (const QString& line : err.split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {};
}

// Which of the libraries that only a window needs are among mapped.
QStringList WindowLibraries(const QStringList& mapped, bool withNetwork)
{
    QStringList windowOnly{QStringLiteral("libQt6Gui.so"), QStringLiteral("libQt6Widgets.so"), QStringLiteral("libqscintilla2_qt6.so"),
                           QStringLiteral("libQt6WebEngineCore.so"), QStringLiteral("libtorvalk_web.so"), QStringLiteral("libGL"), QStringLiteral("libxcb")};
    if (withNetwork)
        windowOnly.append(QStringLiteral("libQt6Network.so"));
    QStringList found;
    for (const QString& library : mapped)
        for (const QString& w : windowOnly)
            if (library.startsWith(w))
                found.append(library);
    return found;
}

bool IsMapped(const QStringList& mapped, const QString& start)
{
    return std::any_of(mapped.begin(), mapped.end(), [&start](const QString& l) { return l.startsWith(start); });
}

// The Qt libraries among mapped.
QStringList QtLibraries(const QStringList& mapped)
{
    QStringList found;
    for (const QString& library : mapped)
        if (library.startsWith(QLatin1String("libQt6")) || library.startsWith(QLatin1String("libtorvalk_")))
            found.append(library);
    return found;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FRoot;
    std::unique_ptr<TPageServer> FServer;
    int FSystemNr = 0;

    QProcessEnvironment Environment(const QStringList& extra = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& e : extra)
            env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
        env.insert(QStringLiteral("TORVALK_USER_DIR"), FRoot.filePath(QStringLiteral("user")) + QLatin1Char('/'));
        env.insert(QStringLiteral("TORVALK_COMMON_DIR"), FRoot.filePath(QStringLiteral("common")) + QLatin1Char('/'));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRoot.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("TORVALK_QUIT_ON_LOAD"), QStringLiteral("1"));
        // "TORVALK_QUIT_ON_LOAD=" among the extras: the program stays once its page is loaded.
        if (extra.contains(QStringLiteral("TORVALK_QUIT_ON_LOAD=")))
            env.remove(QStringLiteral("TORVALK_QUIT_ON_LOAD"));
        return env;
    }

    void Start(QProcess& program, const QStringList& args, const QStringList& extraEnv = {}) const
    {
        program.setProcessEnvironment(Environment(extraEnv));
        program.start(QStringLiteral(TORVALK_EXE), args);
        QVERIFY(program.waitForStarted());
    }

    // Runs the program to its end; returns its exit code, with its output in out and err.
    int Run(const QStringList& args, QString* out, QString* err, const QStringList& extraEnv = {}, int timeoutMs = 120000) const
    {
        QProcess program;
        program.setProcessEnvironment(Environment(extraEnv));
        program.start(QStringLiteral(TORVALK_EXE), args);
        if (!program.waitForFinished(timeoutMs)) {
            program.kill();
            program.waitForFinished();
            *err = QStringLiteral("did not finish");
            return -1;
        }
        *out = QString::fromLocal8Bit(program.readAllStandardOutput());
        *err = QString::fromLocal8Bit(program.readAllStandardError());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    QByteArray PagePath(const QString& loadedLine) const
    {
        // "loaded <url> <ms>"
        const QStringList parts = loadedLine.split(QLatin1Char(' '));
        return parts.size() == 3 ? QUrl(parts[1]).path().toUtf8() : QByteArray();
    }

private slots:
    void initTestCase();
    void openStartsTheWindowAndTheTool();
    void secondStartHandsOver();
    void linkHandedOver();
    void refusedHandOverExitsWithOne();
    void answersWithoutAWindow();
    void linkErrorSaidOnce_data();
    void linkErrorSaidOnce();
    void commandsLoadNoWindowLibrary_data();
    void commandsLoadNoWindowLibrary();
    void windowPartLoadedToShow();
    void networkModuleLoadedWhenNeeded();
    void sharedProfileOpens();
};

void TestCommandLine::initTestCase()
{
    QVERIFY(FRoot.isValid());
    for (const char* d : {"user", "common", "run"})
        QVERIFY(QDir().mkpath(FRoot.filePath(QLatin1String(d))));
    QFile::setPermissions(FRoot.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile javaws(FRoot.filePath(QStringLiteral("common/Javaws.lst")));   // no disk search at start-up
    QVERIFY(javaws.open(QIODevice::WriteOnly));
    javaws.close();

    // Tool URLs put the instance number into the port: 5<nr>00.
    for (int nr = 99; nr >= 10 && !FServer; --nr) {
        auto server = std::make_unique<TPageServer>(quint16(50000 + 100 * nr));
        if (server->IsListening()) {
            FServer = std::move(server);
            FSystemNr = nr;
        }
    }
    QVERIFY2(FServer, "no free port of the form 5NN00");
    FServer->SetPage("/rwb", QByteArray("<html><head><title>Workbench</title></head><body>rwb</body></html>"));
    FServer->SetPage("/sld", QByteArray("<html><head><title>Landscape</title></head><body>sld</body></html>"));

    tyProfil p = OneSystemProfile(QStringLiteral("Customer 1"), QStringLiteral("DEV"), 1, QStringLiteral("PI71"));
    p.Systems[0].SystemNr = FSystemNr;
    QString error;
    QVERIFY2(TProfileStore(FRoot.filePath(QStringLiteral("user/")), FRoot.filePath(QStringLiteral("common/"))).Save(p, &error),
             qPrintable(error));
}

void TestCommandLine::openStartsTheWindowAndTheTool()
{
    QProcess program;
    Start(program, {QStringLiteral("open"), QStringLiteral("Customer 1"), QStringLiteral("DEV"), QStringLiteral("rwb")});
    // The page server answers on this thread: the event loop turns while the program runs.
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 120000);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(program.exitCode() == 0, qPrintable(out + QString::fromLocal8Bit(program.readAllStandardError())));
    QCOMPARE(PagePath(out.trimmed()), QByteArray("/rwb"));
    QVERIFY(std::any_of(FServer->requests.begin(), FServer->requests.end(),
                        [](const TRecordedRequest& r) { return r.path == "/rwb"; }));
}

void TestCommandLine::secondStartHandsOver()
{
    QProcess first;
    Start(first, {});
    // The first program listens once its window is up.
    const QString run = FRoot.filePath(QStringLiteral("run"));
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(run).entryList({QStringLiteral("torvalk-*.socket")}, QDir::System).isEmpty(), 60000);

    // What the window cannot find is said as the command line says it without handing over
    // (the options are a form the small start leaves to the Qt code, which finds names itself),
    // once, with the same exit code.
    for (const QStringList& names : {QStringList{QStringLiteral("nobody"), QStringLiteral("DEV"), QStringLiteral("sld")},
                                     QStringList{QStringLiteral("Customer_1"), QStringLiteral("XYZ"), QStringLiteral("sld")},
                                     QStringList{QStringLiteral("Customer_1"), QStringLiteral("DEV"), QStringLiteral("workbanch")}}) {
        QString out, handedErr, ownErr;
        QCOMPARE(Run(QStringList{QStringLiteral("open")} + names, &out, &handedErr), 2);
        QCOMPARE(out, QString());
        QCOMPARE(Run({QStringLiteral("open"), QStringLiteral("-p"), names[0], QStringLiteral("-s"), names[1], QStringLiteral("-t"), names[2]},
                     &out, &ownErr),
                 2);
        QVERIFY2(ownErr.startsWith(QLatin1String("torvalk: No ")), qPrintable(ownErr));
        QCOMPARE(ownErr.count(QLatin1Char('\n')), 1);
        QCOMPARE(handedErr, ownErr);
    }
    // A plain start brings the window forward, and leaves.
    QString startOut, startErr;
    QCOMPARE(Run({}, &startOut, &startErr, {QStringLiteral("TORVALK_CHECK_MAPPED=1")}), 0);
    QCOMPARE(startOut, QString());
    QCOMPARE(QtLibraries(MappedIn(startErr, QStringLiteral("mapped at exit: "))), QStringList());
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    Start(second, {QStringLiteral("open"), QStringLiteral("customer_1"), QStringLiteral("development"), QStringLiteral("sld")},
          {QStringLiteral("TORVALK_CHECK_MAPPED=1")});
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    const QString secondErr = QString::fromLocal8Bit(second.readAllStandardError());
    QVERIFY2(second.exitCode() == 0, qPrintable(secondErr));
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    // The hand-over loaded no Qt library at all.
    const QStringList mapped = MappedIn(secondErr, QStringLiteral("mapped at exit: "));
    QVERIFY2(IsMapped(mapped, QStringLiteral("libc.so")), qPrintable(secondErr));
    QCOMPARE(QtLibraries(mapped), QStringList());

    // The first program opened the tab, loaded the page, and left.
    QTRY_VERIFY_WITH_TIMEOUT(first.state() == QProcess::NotRunning, 120000);
    const QString out = QString::fromLocal8Bit(first.readAllStandardOutput());
    QVERIFY2(first.exitCode() == 0, qPrintable(out + QString::fromLocal8Bit(first.readAllStandardError())));
    QCOMPARE(PagePath(out.trimmed()), QByteArray("/sld"));
}

// A link (as a browser or a desktop passes it) goes to the running window the same way.
void TestCommandLine::linkHandedOver()
{
    QProcess first;
    Start(first, {});
    const QString run = FRoot.filePath(QStringLiteral("run"));
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(run).entryList({QStringLiteral("torvalk-*.socket")}, QDir::System).isEmpty(), 60000);

    QString out, err;
    QCOMPARE(Run({MakeOpenLink(QStringLiteral("customer 1"), QStringLiteral("DEV"), QStringLiteral("Runtime Workbench"))}, &out, &err,
                 {QStringLiteral("TORVALK_CHECK_MAPPED=1")}),
             0);
    QCOMPARE(out, QString());
    const QStringList mapped = MappedIn(err, QStringLiteral("mapped at exit: "));
    QVERIFY2(IsMapped(mapped, QStringLiteral("libc.so")), qPrintable(err));
    QCOMPARE(QtLibraries(mapped), QStringList());

    QTRY_VERIFY_WITH_TIMEOUT(first.state() == QProcess::NotRunning, 120000);
    out = QString::fromLocal8Bit(first.readAllStandardOutput());
    QVERIFY2(first.exitCode() == 0, qPrintable(out + QString::fromLocal8Bit(first.readAllStandardError())));
    QCOMPARE(PagePath(out.trimmed()), QByteArray("/rwb"));
}

// A request the running window refuses although its names are there (another profile while a
// web tab is open) says the window's reason and exits with 1, as the command line always has.
void TestCommandLine::refusedHandOverExitsWithOne()
{
    tyProfil p = OneSystemProfile(QStringLiteral("Customer 2"), QStringLiteral("QAS"), 1, QStringLiteral("PI71"));
    p.Systems[0].SystemNr = FSystemNr;
    QString error;
    QVERIFY2(TProfileStore(FRoot.filePath(QStringLiteral("user/")), FRoot.filePath(QStringLiteral("common/"))).Save(p, &error),
             qPrintable(error));
    QProcess first;
    Start(first, {QStringLiteral("open"), QStringLiteral("Customer_1"), QStringLiteral("DEV"), QStringLiteral("rwb")},
          {QStringLiteral("TORVALK_QUIT_ON_LOAD=")});
    const QString run = FRoot.filePath(QStringLiteral("run"));
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(run).entryList({QStringLiteral("torvalk-*.socket")}, QDir::System).isEmpty(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(FServer->requests.begin(), FServer->requests.end(),
                                         [](const TRecordedRequest& r) { return r.path == "/rwb"; }),
                             60000);

    QString out, err;
    const int code = Run({QStringLiteral("open"), QStringLiteral("Customer_2"), QStringLiteral("QAS"), QStringLiteral("sld")}, &out, &err);
    first.kill();
    first.waitForFinished();
    QVERIFY(QFile::remove(FRoot.filePath(QStringLiteral("user/Customer_2.prf"))));
    QCOMPARE(code, 1);
    QCOMPARE(out, QString());
    QVERIFY2(err.startsWith(QLatin1String("torvalk: The profile Customer_2 cannot be picked while web tabs of Customer_1 are open")),
             qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
}

void TestCommandLine::answersWithoutAWindow()
{
    QString out, err;
    QCOMPARE(Run({QStringLiteral("list")}, &out, &err), 0);
    QCOMPARE(out, QStringLiteral("Customer_1\n"));
    QCOMPARE(Run({QStringLiteral("list"), QStringLiteral("Customer_1")}, &out, &err), 0);
    QCOMPARE(out, QStringLiteral("DEV\tDevelopment\tDEV\tPI 7.1x\t127.0.0.1\t%1\n").arg(FSystemNr));

    QCOMPARE(Run({QStringLiteral("open"), QStringLiteral("Customer_1"), QStringLiteral("DEV"), QStringLiteral("workbanch")}, &out,
                 &err),
             2);
    QCOMPARE(out, QString());
    QVERIFY2(err.startsWith(QLatin1String("torvalk: No tool \"workbanch\" on DEV; nearest: Runtime Workbench, ")), qPrintable(err));
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QCOMPARE(Run({QStringLiteral("open"), QStringLiteral("Customer_1"), QStringLiteral("DEV")}, &out, &err), 2);
    QVERIFY2(err.startsWith(QLatin1String("torvalk: open needs a profile, a system and a tool")), qPrintable(err));
    QCOMPARE(Run({QStringLiteral("--version")}, &out, &err), 0);
    QVERIFY2(out.startsWith(QLatin1String("torvalk ")), qPrintable(out));
}

void TestCommandLine::linkErrorSaidOnce_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("said");
    // Found out by the window program, which the small start becomes at once.
    QTest::newRow("no such tool") << QStringLiteral("torvalk://open?profile=Customer_1&sid=DEV&tool=nothing")
                                  << QStringLiteral("torvalk: No tool \"nothing\" on DEV");
    // Said by the command part, which then starts the window program to show it.
    QTest::newRow("not an open link") << QStringLiteral("torvalk://run?cmd=ls")
                                      << QStringLiteral("torvalk: a torvalk:// link can only open a tool");
}

// A link's error goes to the terminal once, whichever part finds it, and the window program shows
// it (in a message window that nobody closes here).
void TestCommandLine::linkErrorSaidOnce()
{
    QFETCH(QString, link);
    QFETCH(QString, said);
    QProcess program;
    Start(program, {link});
    const QString exe = QStringLiteral("/proc/%1/exe").arg(program.processId());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(exe).symLinkTarget().endsWith(QLatin1String("/torvalk-window")), 60000);
    // What the window program says of the link it says before it makes its application; the
    // message window follows.
    QTest::qWait(1500);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(err.startsWith(said), qPrintable(err));
    QCOMPARE(err.count(QStringLiteral("torvalk: ")), 1);
}

void TestCommandLine::commandsLoadNoWindowLibrary_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("withoutQt");   // the small start answers by itself
    QTest::newRow("list") << QStringList{QStringLiteral("list")} << 0 << true;
    QTest::newRow("list a profile") << QStringList{QStringLiteral("list"), QStringLiteral("Customer_1")} << 0 << true;
    QTest::newRow("list a profile, other case") << QStringList{QStringLiteral("list"), QStringLiteral(" customer_1 ")} << 0 << true;
    QTest::newRow("list a profile by the start of its name") << QStringList{QStringLiteral("list"), QStringLiteral("cust")} << 0
                                                             << false;
    QTest::newRow("list the tools of a system")
        << QStringList{QStringLiteral("list"), QStringLiteral("Customer_1"), QStringLiteral("DEV")} << 0 << false;
    QTest::newRow("list an unknown profile") << QStringList{QStringLiteral("list"), QStringLiteral("nobody")} << 2 << false;
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0 << true;
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << true;
    QTest::newRow("bad usage") << QStringList{QStringLiteral("frobnicate")} << 2 << false;
}

void TestCommandLine::commandsLoadNoWindowLibrary()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(bool, withoutQt);
    QString out, err;
    QCOMPARE(Run(args, &out, &err, {QStringLiteral("TORVALK_CHECK_MAPPED=1")}), exitCode);
    const QStringList mapped = MappedIn(err, QStringLiteral("mapped at exit: "));
    QCOMPARE(mapped.count(QStringLiteral("mapped at exit: ")), 0);
    QCOMPARE(err.count(QStringLiteral("mapped at exit: ")), 1);
    QVERIFY2(IsMapped(mapped, QStringLiteral("libc.so")), qPrintable(err));
    if (withoutQt) {
        QCOMPARE(QtLibraries(mapped), QStringList());
    } else {
        QVERIFY2(IsMapped(mapped, QStringLiteral("libQt6Core.so")) && IsMapped(mapped, QStringLiteral("libtorvalk_command.so")),
                 qPrintable(err));
        QCOMPARE(WindowLibraries(mapped, true), QStringList());
    }
}

// A start that shows the window loads the window part and the widgets for it; the network library
// waits until something needs it, also when the profile shown at start has systems to check.
void TestCommandLine::windowPartLoadedToShow()
{
    QString error;
    QVERIFY2(TSettings(FRoot.filePath(QStringLiteral("user/torvalk.ini"))).SetLastProfil(QStringLiteral("Customer_1"), &error),
             qPrintable(error));
    QString out, err;
    QCOMPARE(Run({}, &out, &err, {QStringLiteral("TORVALK_CHECK_MAPPED=1"), QStringLiteral("TORVALK_BENCH_QUIT_ON_SHOW=1")}), 0);
    QVERIFY2(out.startsWith(QLatin1String("shown ")), qPrintable(out + err));
    const QStringList mapped = MappedIn(err, QStringLiteral("mapped at show: "));
    QVERIFY2(IsMapped(mapped, QStringLiteral("libQt6Widgets.so")), qPrintable(err));
    QVERIFY2(!IsMapped(mapped, QStringLiteral("libQt6Network.so")), qPrintable(err));
}

// The network code comes from its module beside the window part, which brings the network library.
void TestCommandLine::networkModuleLoadedWhenNeeded()
{
    QString out, err;
    QCOMPARE(Run({}, &out, &err, {QStringLiteral("TORVALK_CHECK_MAPPED=1"), QStringLiteral("TORVALK_CHECK_FILES=1")}), 0);
    QVERIFY2(out.split(QLatin1Char('\n')).contains(QStringLiteral("network: loaded")), qPrintable(out + err));
    const QStringList mapped = MappedIn(err, QStringLiteral("mapped at exit: "));
    QVERIFY2(IsMapped(mapped, QStringLiteral("libtorvalk_net.so")) && IsMapped(mapped, QStringLiteral("libQt6Network.so")),
             qPrintable(err));
}

// A profile of the team's shared folder is listed after the own ones and opens like them, also
// when the program starts with the request (its window reads that folder after it is shown).
void TestCommandLine::sharedProfileOpens()
{
    const QString shared = FRoot.filePath(QStringLiteral("common/Profiles/"));
    QVERIFY(QDir().mkpath(shared));
    tyProfil p = OneSystemProfile(QStringLiteral("Team"), QStringLiteral("TEA"), 1, QStringLiteral("PI71"));
    p.Systems[0].SystemNr = FSystemNr;
    SaveTestProfile(p, shared);

    QString out, err;
    QCOMPARE(Run({QStringLiteral("list")}, &out, &err), 0);
    QCOMPARE(out, QStringLiteral("Customer_1\nTeam\n"));

    QProcess program;
    Start(program, {QStringLiteral("open"), QStringLiteral("team"), QStringLiteral("TEA"), QStringLiteral("rwb")});
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 120000);
    out = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(program.exitCode() == 0, qPrintable(out + QString::fromLocal8Bit(program.readAllStandardError())));
    QCOMPARE(PagePath(out.trimmed()), QByteArray("/rwb"));
    QVERIFY(QDir(shared).removeRecursively());
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
