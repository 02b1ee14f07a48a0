// SPDX-License-Identifier: GPL-3.0-or-later
// System checks of a full landscape (6 systems with 9 adapter engines each) whose servers all
// accept and never answer: the longest stall of the user-interface thread while the checks run,
// and the memory after an hour's worth of check rounds (the interval shortened).
#include "model/ProfileSession.h"
#include "../tests/TestEnv.h"
#include "launch/SystemHealth.h"
#include "main/uMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

long RssKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs the event loop for ms and returns the longest gap between two ticks of a 1 ms timer.
double LongestStall(int ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed(), worst = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    tick.start(1);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return double(worst) / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // A server on a port of the 5<nr>00 form that accepts and keeps every connection silent.
    QTcpServer server;
    int nr = 10;
    while (nr < 100 && !server.listen(QHostAddress::LocalHost, quint16(50000 + nr * 100)))
        ++nr;
    if (!server.isListening()) {
        std::fprintf(stderr, "no free port of the 5NN00 form\n");
        return 1;
    }
    QList<QTcpSocket*> held;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            held.append(s);
            QObject::connect(s, &QTcpSocket::disconnected, s, [&held, s] {
                held.removeOne(s);
                s->deleteLater();
            });
        }
    });

    TTestEnv env;
    TfrmMain w(nullptr, env.exeDir);
    w.findChild<TSystemHealth*>()->SetTimeLimit(500);
    w.findChild<TSystemHealth*>()->SetInterval(1000);
    tyProfil p;
    p.LandscapeType = {true, true, true, true, true, true, true};
    for (int m = 0; m < MaxSystem; ++m) {
        tyMainSytem& s = p.Systems[size_t(m)];
        s.SID = QStringLiteral("S%1").arg(m + 1);
        s.ApplicationType = QStringLiteral("PO74");
        s.HostName = QStringLiteral("127.0.0.1");
        s.SystemNr = nr;
        s.NbChild = MaxShownChild;
        for (int c = 0; c < MaxShownChild; ++c) {
            s.Child[size_t(c)].SID = QStringLiteral("A%1%2").arg(m + 1).arg(c + 1);
            s.Child[size_t(c)].HostName = s.HostName;
            s.Child[size_t(c)].SystemNr = nr;
        }
    }
    w.show();
    LongestStall(500);   // the window's first show and paint are not the checks' doing
    w.Session()->ShowUnlisted(p);
    const double stall = LongestStall(3000);
    std::printf("health checks, 60 hanging systems: longest UI stall %.1f ms over 3 s (aim < 16 ms)\n", stall);

    // An hour at one round a minute is 60 rounds; here a round each 100 ms, limit 50 ms.
    w.findChild<TSystemHealth*>()->SetTimeLimit(50);
    w.findChild<TSystemHealth*>()->SetInterval(100);
    LongestStall(1000);   // settle
    const long before = RssKiB();
    LongestStall(6000);
    const long after = RssKiB();
    std::printf("health checks, 60 rounds of 60 systems: resident memory %ld KiB -> %ld KiB, growth %ld KiB (aim < 1024)\n",
                before, after, after - before);

    // The same window with the checks off, for the stalls the machine itself causes.
    w.findChild<TSystemHealth*>()->SetTargets({});
    w.findChild<TSystemHealth*>()->SetActive(false);
    std::printf("the same window without checks: longest UI stall %.1f ms over 3 s\n", LongestStall(3000));
    return 0;
}
