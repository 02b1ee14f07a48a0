// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a tool from outside. (1) "torvalk open P DEV rwb" with no program running, from process
// start to the tool's page loaded (a page on 127.0.0.1), side by side with starting the program
// and clicking its system's button and the same label; run alternately in one session. (2) The hand-over to a running
// program: the whole second start (until it exits, which is after the running window has
// created the tab), and the request's round trip alone, sent from here.
#include "BenchUtil.h"

#include "model/ProfileStore.h"
#include "model/Settings.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Answers every request with a small page.
class TTinyServer : public QTcpServer {
public:
    TTinyServer()
    {
        // One newConnection signal can stand for several waiting connections, so the loop takes
        // them until none is left. Each socket deletes itself once it disconnects, so they don't
        // pile up over the rounds.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray body = "<html><head><title>Tool</title></head><body>tool</body></html>";
                    // The length is taken from the body itself, so the browser knows where the
                    // page ends.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the bytes still queued by write have gone out, so the
                    // answer isn't cut off.
                    s->disconnectFromHost();
                });
            }
        });
    }
};

// Runs the program until it prints a line starting with "loaded"; ms from start, -1 on failure.
double TimeToLoaded(const QStringList& args, const QProcessEnvironment& env)
{
    // The page comes from TTinyServer in this same thread, so the wait has to be a turning event
    // loop: a blocking wait here would keep the server from answering and the page from loading.
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    QEventLoop loop;
    double ms = -1;
    QByteArray out;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &loop, [&] {
        // Output arrives in pieces of any size, so it is gathered and the whole of it searched;
        // the test of ms keeps the time of the first match.
        out += p.readAllStandardOutput();
        if (ms < 0 && out.contains("loaded ")) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    // If the program ends without the line, or 60 seconds pass, the loop stops with ms still at
    // -1, which the callers take as failure.
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // Started before the process is, so creating it counts as well.
    timer.start();
    p.start(BenchProgram(TORVALK_EXE), args);
    loop.exec();
    // Outside the measured time. The program has to be gone before the next start, which would
    // otherwise find it running. If it has already ended, waitForFinished returns false too, and
    // kill then does nothing.
    if (!p.waitForFinished(30000))
        p.kill();
    if (ms < 0)
        std::fprintf(stderr, "%s %s printed: %s\n", qPrintable(BenchProgram(TORVALK_EXE)), qPrintable(args.join(QLatin1Char(' '))), out.constData());
    return ms;
}

// Runs a second start to its end while the event loop turns; ms, -1 unless it exited with 0.
double TimeToExit(const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Here too the loop keeps TTinyServer answering, now for the running program that receives the
    // request.
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    p.start(BenchProgram(TORVALK_EXE), args);
    loop.exec();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is no number gives 0 and so becomes one round; at least one is needed for the
    // minimum and maximum taken further down.
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 11;

    TTinyServer server;
    // Tries 59900, 59800 and so on down to 51000. The number that succeeds becomes the system
    // number of the profile below, which leads the tool's address to this server.
    int nr = 99;
    while (nr >= 10 && !server.listen(QHostAddress::LocalHost, quint16(50000 + 100 * nr)))
        --nr;
    if (!server.isListening()) {
        std::fprintf(stderr, "no free port of the form 5NN00\n");
        return 1;
    }
    QTemporaryDir tmp;
    tmp.setAutoRemove(qEnvironmentVariableIsEmpty("TORVALK_BENCH_KEEP"));
    // The first two end in a slash because file names are appended to them directly; run has none,
    // and the socket path adds it.
    const QString user = tmp.filePath(QStringLiteral("user/")), common = tmp.filePath(QStringLiteral("common/")),
                  run = tmp.filePath(QStringLiteral("run"));
    for (const QString& d : {user, common, run})
        QDir().mkpath(d);
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!WriteEmptyJavawsList(common))
        return 1;
    tyProfil p;
    p.ProfilName = QStringLiteral("Customer 1");
    p.LandscapeType.DEV = true;
    // Systems counts from 0 and the buttons from 1: entry 1 is the one clicked as sbtSID002 below.
    tyMainSytem& dev = p.Systems[1];
    dev.ApplicationType = QStringLiteral("PI71");
    dev.SID = QStringLiteral("DEV");
    dev.HostName = QStringLiteral("127.0.0.1");
    dev.SystemNr = nr;
    // The profile "Customer 1" is addressed by its file's base name, Customer_1. The start for the
    // click names no profile on its command line, so it is stored as the last one used.
    if (!TProfileStore(user, common).Save(p) || !TSettings(ProgramSettingsFile(user)).SetLastProfil(QStringLiteral("Customer_1")))
        return 1;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVALK_USER_DIR"), user);
    env.insert(QStringLiteral("TORVALK_COMMON_DIR"), common);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Kept apart from env, because the hand-over part needs a program that stays after loading a
    // page.
    QProcessEnvironment quitOnLoad = env;
    quitOnLoad.insert(QStringLiteral("TORVALK_QUIT_ON_LOAD"), QStringLiteral("1"));
    QProcessEnvironment click = quitOnLoad;
    click.insert(QStringLiteral("TORVALK_BENCH_CLICK"), QStringLiteral("sbtSID002,lblPI71_RuntimeWorkbench"));
    const QStringList open{QStringLiteral("open"), QStringLiteral("Customer_1"), QStringLiteral("DEV"), QStringLiteral("rwb")};

    // One of each first, for the file cache.
    if (TimeToLoaded(open, quitOnLoad) < 0 || TimeToLoaded({}, click) < 0) {
        std::fprintf(stderr, "the program did not load the page\n");
        return 1;
    }
    std::vector<double> viaOpen, viaClick;
    for (int i = 0; i < rounds; ++i) {
        // Even rounds run open first, odd rounds the click, so neither gains from its place; a and
        // b are sorted back to their own lists below.
        const bool openFirst = i % 2 == 0;
        const double a = TimeToLoaded(openFirst ? open : QStringList{}, openFirst ? quitOnLoad : click);
        const double b = TimeToLoaded(openFirst ? QStringList{} : open, openFirst ? click : quitOnLoad);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "the program did not load the page\n");
            return 1;
        }
        viaOpen.push_back(openFirst ? a : b);
        viaClick.push_back(openFirst ? b : a);
    }
    std::printf("process start to the tool's page loaded, %d rounds: 'torvalk open' median %.1f ms (min %.1f), "
                "start and click median %.1f ms (min %.1f), ratio %.2f (aim: 1.00 or less)\n",
                rounds, Median(viaOpen), *std::min_element(viaOpen.begin(), viaOpen.end()), Median(viaClick),
                *std::min_element(viaClick.begin(), viaClick.end()), Median(viaOpen) / Median(viaClick));

    // The hand-over: one program runs; later starts and requests reach it.
    QProcess running;
    running.setProcessEnvironment(env);
    running.setStandardOutputFile(QProcess::nullDevice());
    running.setStandardErrorFile(QProcess::nullDevice());
    running.start(BenchProgram(TORVALK_EXE), {});
    const QString socket = [&]() -> QString {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            // QDir lists sockets only with the System filter, as they are not regular files.
            const QStringList found = QDir(run).entryList({QStringLiteral("torvalk-*.socket")}, QDir::System);
            if (!found.isEmpty())
                return run + QLatin1Char('/') + found.front();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return QString();
    }();
    if (socket.isEmpty()) {
        std::fprintf(stderr, "the running program did not listen\n");
        return 1;
    }
    // The first tab starts the web engine: not counted.
    if (TimeToExit(open, env) < 0)
        return 1;
    const char* tools[] = {"sld", "nwa", "rwb", "sr"};
    std::vector<double> secondStart, roundTrip;
    for (int i = 0; i < rounds; ++i) {
        // The two requests of a round ask for different tools: round 0 takes sld and then rwb,
        // round 1 nwa and then sr.
        const QString tool = QLatin1String(tools[i % 4]);
        const double ms = TimeToExit({QStringLiteral("open"), QStringLiteral("Customer_1"), QStringLiteral("DEV"), tool}, env);
        if (ms < 0) {
            std::fprintf(stderr, "a second start failed\n");
            return 1;
        }
        secondStart.push_back(ms);
        // The request alone, from a thread of its own, as a second start sends it.
        const QJsonObject request{{QStringLiteral("command"), QStringLiteral("open")},
                                  {QStringLiteral("profile"), QStringLiteral("Customer_1")},
                                  {QStringLiteral("system"), QStringLiteral("DEV")},
                                  {QStringLiteral("tool"), QLatin1String(tools[(i + 2) % 4])},
                                  {QStringLiteral("link"), false}};
        QElapsedTimer t;
        t.start();
        QJsonObject answer;
        // Delivery alone doesn't show that the request was carried out; the answer's "ok" has to
        // be true as well.
        if (HandOver(socket, request, 10000, &answer) != tyHandOverResult::Delivered
            || !answer.value(QStringLiteral("ok")).toBool()) {
            std::fprintf(stderr, "a request failed\n");
            return 1;
        }
        roundTrip.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // This program has no quit setting and would run on; waiting for its end lets the temporary
    // folder be removed with nobody using it.
    running.kill();
    running.waitForFinished();
    std::printf("hand-over to the running program, %d rounds: second start to its exit (tab created) median %.1f ms "
                "(max %.1f) (aim: 40 ms or less); request round trip with the tab created median %.1f ms (max %.1f)\n",
                rounds, Median(secondStart), *std::max_element(secondStart.begin(), secondStart.end()), Median(roundTrip),
                *std::max_element(roundTrip.begin(), roundTrip.end()));
    return 0;
}
