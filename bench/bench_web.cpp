// SPDX-License-Identifier: GPL-3.0-or-later
// Web tool tab speed: from the tool click (OpenToolWeb) to the page's load-finished, for a page
// served on 127.0.0.1, against a bare QWebEngineView loading the same page.
//
// The first load pays for starting the web engine, so each measurement runs in a fresh process:
// this program starts itself as a child, once in "bare" mode (a plain view made and loaded, as a
// program that does nothing else would) and once in "torvalk" mode (the main window shown, then
// OpenToolWeb), alternating, several rounds. Each child times a first and a second load of the
// page (the second in a new view / a new tab) and prints both in milliseconds. The parent prints
// the medians and their ratios.
//
// Usage: bench_web [rounds]   (default 5)
#include "BenchUtil.h"

#include "../tests/TestEnv.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// A page of a realistic size for an administration start page: a table and some script.
QByteArray Page()
{
    QByteArray rows;
    for (int i = 0; i < 200; ++i)
        rows += "<tr><td>Channel " + QByteArray::number(i) + "</td><td>active</td><td><a href=\"#c"
                + QByteArray::number(i) + "\">details</a></td></tr>\n";
    return "<!DOCTYPE html><html><head><title>Start</title><style>td{padding:2px 6px}</style></head>"
           "<body><h1>Start page</h1><form name=\"login\"><input name=\"user\"><input type=\"password\" "
           "name=\"pass\"></form><table>"
           + rows + "</table><script>document.title += ' ready';</script></body></html>";
}

class TServer : public QObject {
public:
    TServer() : FPage(Page())
    {
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                auto request = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, this, [this, s, request] {
                    request->append(s->readAll());
                    if (!request->contains("\r\n\r\n"))
                        return;
                    const bool page = request->startsWith("GET /page ");
                    const QByteArray body = page ? FPage : QByteArray("not found");
                    s->write((page ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                             + QByteArray("Content-Type: text/html; charset=utf-8\r\nContent-Length: ")
                             + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
        FServer.listen(QHostAddress::LocalHost);
    }
    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(FServer.serverPort())); }

private:
    QTcpServer FServer;
    QByteArray FPage;
};

// Runs start, then waits for view's loadFinished; the elapsed milliseconds, or -1.
template <class Start>
double TimeLoad(Start start, const std::function<QWebEngineView*()>& view)
{
    QEventLoop loop;
    bool ok = false;
    QElapsedTimer timer;
    timer.start();
    start();
    QWebEngineView* v = view();
    if (!v)
        return -1;
    QObject::connect(v, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return ok ? double(timer.nsecsElapsed()) / 1e6 : -1;
}

int Child(const QString& mode)
{
    TServer server;
    double first = -1, second = -1;
    if (mode == QLatin1String("bare")) {
        std::unique_ptr<QWebEngineView> a, b;
        auto make = [](std::unique_ptr<QWebEngineView>& v, const QUrl& url) {
            v = std::make_unique<QWebEngineView>();
            v->resize(848, 590);
            v->show();
            v->load(url);
        };
        first = TimeLoad([&] { make(a, server.Url()); }, [&] { return a.get(); });
        second = TimeLoad([&] { make(b, server.Url()); }, [&] { return b.get(); });
    } else {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        w.show();
        QCoreApplication::processEvents();
        auto open = [&w, &server](int id) {
            tyWebTool tool;
            tool.ID = id;
            tool.Tool.Name = QStringLiteral("DEV: Start");
            tool.Tool.URL = server.Url().toString();
            tool.Color = 0x00A000;
            w.WebToolTabs()->OpenToolWeb(tool);
        };
        auto browser = [&w] {
            return w.findChild<QWebEngineView*>(QStringLiteral("NewWebBrowser") + QString::number(w.WebToolTabs()->NbWebBrowser()));
        };
        first = TimeLoad([&] { open(1012); }, browser);
        second = TimeLoad([&] { open(2012); }, browser);
    }
    std::printf("%.1f %.1f\n", first, second);
    return first < 0 || second < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool child = argc > 2 && QByteArray(argv[1]) == "--child";
    QTemporaryDir home;   // the web engine and the folders stay out of the real home
    if (child) {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (child)
        return Child(QString::fromLocal8Bit(argv[2]));

    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    std::vector<double> bare[2], torvalk[2];
    for (int r = 0; r < rounds; ++r) {
        for (const char* mode : {"bare", "torvalk"}) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QLatin1String(mode)});
            if (!p.waitForFinished(120000) || p.exitCode() != 0) {
                std::fprintf(stderr, "child %s failed:\n%s\n", mode, p.readAllStandardError().constData());
                return 1;
            }
            const QList<QByteArray> t = p.readAllStandardOutput().trimmed().split(' ');
            auto& into = QByteArray(mode) == "bare" ? bare : torvalk;
            into[0].push_back(t.value(0).toDouble());
            into[1].push_back(t.value(1).toDouble());
        }
    }
    std::printf("click to load-finished, page on 127.0.0.1, median of %d fresh processes (ms)\n", rounds);
    std::printf("%-12s %10s %10s %8s\n", "", "bare view", "Torvalk", "ratio");
    const char* names[2] = {"first tab", "second tab"};
    for (int i = 0; i < 2; ++i) {
        const double b = Median(bare[i]), t = Median(torvalk[i]);
        std::printf("%-12s %10.1f %10.1f %8.2f\n", names[i], b, t, b > 0 ? t / b : 0.0);
    }
    return 0;
}
