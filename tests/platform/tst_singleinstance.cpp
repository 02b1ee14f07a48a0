// SPDX-License-Identifier: GPL-3.0-or-later
// One running program per user folder: the hand-over of a request over a real local socket, a
// socket left behind by a program that died, sockets that are not ours, and a flood of
// connections while descriptors run out.
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QThread>

#include <QDirIterator>
#include <QElapsedTimer>

#include <csignal>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs HandOver on a thread of its own, as a second process would, while this thread's event
// loop lets the server answer.
struct tyClientResult {
    tyHandOverResult Result = tyHandOverResult::NoInstance;
    QJsonObject Answer;
    QString Error;
};

tyClientResult HandOverFromAnotherThread(const QString& path, const QJsonObject& request)
{
    tyClientResult r;
    QThread* thread = QThread::create([&] { r.Result = HandOver(path, request, 5000, &r.Answer, &r.Error); });
    thread->start();
    while (!thread->wait(1))
        QCoreApplication::processEvents();
    delete thread;
    return r;
}

// A socket file nobody listens on, as a program that died leaves it.
bool MakeDeadSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    if (fd < 0 || size_t(p.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()) + 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound;
}

int OpenDescriptors()
{
    int n = 0;
    for (QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files | QDir::NoDotAndDotDot); it.hasNext(); it.next())
        ++n;
    return n;
}

// A process of its own that opens count connections to path and keeps them until killed.
pid_t StartFlood(const QString& path, int count)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()) + 1);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // Only calls that are safe after a fork from here on.
    rlimit many{};
    ::getrlimit(RLIMIT_NOFILE, &many);
    many.rlim_cur = many.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &many);
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd >= 0)
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    for (;;)
        ::pause();
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FRoot;
    QString FRun;

private slots:
    void initTestCase()
    {
        QVERIFY(FRoot.isValid());
        FRun = FRoot.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(FRun));
        QVERIFY(QFile::setPermissions(FRun, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", FRun.toUtf8());
    }

    void socketPathPerUserFolder()
    {
        const QString a = InstanceSocketPath(FRoot.filePath(QStringLiteral("a")));
        const QString b = InstanceSocketPath(FRoot.filePath(QStringLiteral("b")));
        QVERIFY(a.startsWith(FRun + QLatin1Char('/')));
        QVERIFY(a != b);
        QCOMPARE(InstanceSocketPath(FRoot.filePath(QStringLiteral("a"))), a);
    }

    void handOverReachesTheRunningProgram()
    {
        const QString path = FRun + QStringLiteral("/handover.socket");
        QCOMPARE(HandOver(path, {}, 1000, nullptr), tyHandOverResult::NoInstance);

        QList<QJsonObject> received;
        TInstanceServer server([&received](const QJsonObject& request, const TInstanceServer::tyReply& reply) {
            received.append(request);
            const QJsonObject answer{{QStringLiteral("ok"), request.value(QStringLiteral("tool")).toString() == QLatin1String("sld")}};
            // The second answer comes later, as one does that waits for the shared folder.
            if (received.size() == 1)
                reply(answer);
            else
                QTimer::singleShot(300, [reply, answer] { reply(answer); });
        });
        QString error;
        QVERIFY2(server.Listen(path, &error), qPrintable(error));
        // Only the user may connect.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        const QJsonObject request{{QStringLiteral("command"), QStringLiteral("open")}, {QStringLiteral("tool"), QStringLiteral("sld")}};
        tyClientResult r = HandOverFromAnotherThread(path, request);
        QCOMPARE(r.Result, tyHandOverResult::Delivered);
        QCOMPARE(r.Answer.value(QStringLiteral("ok")).toBool(), true);
        QCOMPARE(received, QList<QJsonObject>{request});

        r = HandOverFromAnotherThread(path, {{QStringLiteral("tool"), QStringLiteral("rwb")}});
        QCOMPARE(r.Result, tyHandOverResult::Delivered);
        QCOMPARE(r.Answer.value(QStringLiteral("ok")).toBool(), false);
        QCOMPARE(received.size(), 2);

        // A second program cannot take the place of the running one.
        TInstanceServer other([](const QJsonObject&, const TInstanceServer::tyReply& reply) { reply({}); });
        QVERIFY(!other.Listen(path, &error));
        QVERIFY2(error.contains(QLatin1String("listens")), qPrintable(error));
    }

    void staleSocketIsReplaced()
    {
        const QString path = FRun + QStringLiteral("/stale.socket");
        QVERIFY(MakeDeadSocket(path));
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(HandOver(path, {}, 1000, nullptr), tyHandOverResult::NoInstance);
        TInstanceServer server([](const QJsonObject&, const TInstanceServer::tyReply& reply) { reply({{QStringLiteral("ok"), true}}); });
        QString error;
        QVERIFY2(server.Listen(path, &error), qPrintable(error));
        QCOMPARE(HandOverFromAnotherThread(path, {}).Result, tyHandOverResult::Delivered);
    }

    // Connections while the server has hardly any descriptors left: it refuses what it cannot
    // take, and keeps its socket and its listening; the next start reaches it.
    void floodWhileDescriptorsRunOut()
    {
        const QString path = FRun + QStringLiteral("/flood.socket");
        int served = 0;
        TInstanceServer server([&served](const QJsonObject&, const TInstanceServer::tyReply& reply) {
            ++served;
            reply({{QStringLiteral("ok"), true}});
        });
        QString error;
        QVERIFY2(server.Listen(path, &error), qPrintable(error));

        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        rlimit low = saved;
        low.rlim_cur = rlim_t(OpenDescriptors() + 6);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
        const pid_t flood = StartFlood(path, 400);
        bool stillThere = true;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            stillThere = stillThere && QFileInfo::exists(path);
        }
        ::kill(flood, SIGKILL);
        ::waitpid(flood, nullptr, 0);
        ::setrlimit(RLIMIT_NOFILE, &saved);
        QVERIFY(flood > 0);
        QVERIFY(stillThere);
        QCOMPARE(server.SocketPath(), path);

        // The flood's connections go with it; once the server has seen them close, a start is
        // answered.
        QTest::qWait(300);
        const tyClientResult r = HandOverFromAnotherThread(path, {{QStringLiteral("command"), QStringLiteral("open")}});
        QCOMPARE(r.Result, tyHandOverResult::Delivered);
        QCOMPARE(r.Answer.value(QStringLiteral("ok")).toBool(), true);
        QCOMPARE(served, 1);

        // More connections than it serves at once, with descriptors to spare: the extra ones are
        // closed at once, and a start after them is still answered.
        const int before = OpenDescriptors();
        const pid_t many = StartFlood(path, TInstanceServer::MaxConnections * 3);
        QVERIFY(many > 0);
        clock.restart();
        while (clock.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const int held = OpenDescriptors() - before;
        ::kill(many, SIGKILL);
        ::waitpid(many, nullptr, 0);
        QVERIFY2(held <= TInstanceServer::MaxConnections, qPrintable(QString::number(held)));
        QTest::qWait(300);
        QCOMPARE(HandOverFromAnotherThread(path, {}).Result, tyHandOverResult::Delivered);
    }

    void foreignSocketsAreNeverUsed()
    {
        // An ordinary file where the socket should be: neither connected to nor removed.
        const QString plain = FRun + QStringLiteral("/plain.socket");
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QString error;
        QCOMPARE(HandOver(plain, {}, 1000, nullptr, &error), tyHandOverResult::Refused);
        TInstanceServer server([](const QJsonObject&, const TInstanceServer::tyReply& reply) { reply({}); });
        QVERIFY(!server.Listen(plain, &error));
        QVERIFY(QFileInfo(plain).isFile());

        // A folder others may write to.
        const QString open = FRoot.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkpath(open));
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
        QVERIFY(!server.Listen(open + QStringLiteral("/x.socket"), &error));
        QVERIFY2(error.contains(QLatin1String("others may write")), qPrintable(error));

        // A socket of another user (only root can make one here).
        if (::getuid() != 0)
            QSKIP("making a socket of another user needs root");
        const QString theirs = FRun + QStringLiteral("/theirs.socket");
        QVERIFY(MakeDeadSocket(theirs));
        QVERIFY(::chown(QFile::encodeName(theirs).constData(), 65534, 65534) == 0);
        QCOMPARE(HandOver(theirs, {}, 1000, nullptr, &error), tyHandOverResult::Refused);
        QVERIFY2(error.contains(QLatin1String("another user")), qPrintable(error));
        QVERIFY(!server.Listen(theirs, &error));
        QVERIFY(QFileInfo::exists(theirs));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
