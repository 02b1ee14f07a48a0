// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the web tests: a small HTTP server on 127.0.0.1 that serves fixed pages and
// records every request, a main() that prepares the web engine (and a temporary HOME, so that
// nothing reaches the real one), and helpers to run a script in a page and wait for its answer.
#pragma once

#include "HttpRequest.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <utility>

struct TServedPage {
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QByteArray extraHeaders;   // each line ended by "\r\n"
    // Answer only the first HoldAfter bytes (status line and headers included), then hold the
    // rest until ReleaseHeld(); -1: the whole answer at once.
    qsizetype HoldAfter = -1;
};

struct TRecordedRequest {
    QByteArray method;
    QByteArray path;
    QByteArray body;
    QByteArray head;   // the request line and header lines
};

class TPageServer : public QObject {
public:
    // port 0: any free port.
    explicit TPageServer(quint16 port = 0)
    {
        QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = FServer.nextPendingConnection())
                Serve(socket);
        });
        FServer.listen(QHostAddress::LocalHost, port);
    }
    bool IsListening() const { return FServer.isListening(); }
    // While on, requests are recorded and then left without an answer, the connection open, as
    // a server that hangs does; switched off, as after a restart, the connections left are
    // closed and later requests are answered again.
    void SetHanging(bool on)
    {
        FHanging = on;
        if (!on)
            for (const QPointer<QTcpSocket>& socket : std::exchange(FHung, {}))
                if (socket)
                    socket->abort();
    }
    // Sends what was held of answers (see TServedPage::HoldAfter) and closes their connections.
    void ReleaseHeld()
    {
        for (const auto& [socket, rest] : std::exchange(FHeld, {}))
            if (socket) {
                socket->write(rest);
                socket->disconnectFromHost();
            }
    }

    void SetPage(const QByteArray& path, const QByteArray& html) { FPages[path].body = html; }
    void SetPage(const QByteArray& path, const TServedPage& page) { FPages[path] = page; }
    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
    }
    quint16 Port() const { return FServer.serverPort(); }
    QList<TRecordedRequest> requests;

private:
    void Serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            tyHttpRequest taken;
            if (!TakeHttpRequest(buffer.get(), &taken))
                return;
            TRecordedRequest request{taken.Method, taken.Target, taken.Body, taken.Head};
            requests.append(request);
            if (FHanging) {
                FHung.append(socket);
                return;
            }
            const auto it = FPages.constFind(taken.Path());
            const bool found = it != FPages.constEnd();
            const TServedPage page = found ? *it : TServedPage{"text/plain", "not found", {}};
            QByteArray answer = (found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n");
            answer += "Content-Type: " + page.contentType + "\r\n" + page.extraHeaders;
            answer += "Content-Length: " + QByteArray::number(page.body.size()) + "\r\nConnection: close\r\n\r\n";
            answer += page.body;
            if (page.HoldAfter >= 0 && page.HoldAfter < answer.size()) {
                socket->write(answer.left(page.HoldAfter));
                FHeld.append({QPointer<QTcpSocket>(socket), answer.mid(page.HoldAfter)});
                return;
            }
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }

    QTcpServer FServer;
    QHash<QByteArray, TServedPage> FPages;
    bool FHanging = false;
    QList<QPointer<QTcpSocket>> FHung;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> FHeld;
};

// Runs script in the page's main world and waits for its answer; false when none comes.
inline bool RunJs(QWebEngineView* view, const QString& script, QVariant* out)
{
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    view->page()->runJavaScript(script, [state](const QVariant& v) { *state = {true, v}; });
    const bool answered = QTest::qWaitFor([&state] { return state->first; }, 15000);
    *out = state->second;
    return answered;
}
#define RUN_JS(view, script, out) QVERIFY(RunJs((view), (script), &(out)))

// Loads url in view and waits for the load to finish.
#define LOAD_PAGE(view, url)                                                                   \
    do {                                                                                       \
        QSignalSpy loaded_((view), &QWebEngineView::loadFinished);                             \
        (view)->load(QUrl(url));                                                               \
        QVERIFY(loaded_.wait(20000));                                                          \
    } while (0)

// The web engine wants shared GL contexts before the application exists; HOME, the XDG folders
// and the temporary folder point into a temporary folder for the whole run.
#define WEB_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv)                                                            \
    {                                                                                          \
        QTemporaryDir home_;                                                                   \
        qputenv("HOME", home_.path().toLocal8Bit());                                           \
        qputenv("XDG_DATA_HOME", (home_.path() + QStringLiteral("/data")).toLocal8Bit());      \
        qputenv("XDG_CONFIG_HOME", (home_.path() + QStringLiteral("/config")).toLocal8Bit());  \
        qputenv("XDG_CACHE_HOME", (home_.path() + QStringLiteral("/cache")).toLocal8Bit());    \
        /* The test's own temporary folders go inside it too: the engine may still write to */ \
        /* a landscape's browser folder as it shuts down, after the test removed its own.   */ \
        QDir().mkpath(home_.path() + QStringLiteral("/tmp"));                                  \
        qputenv("TMPDIR", (home_.path() + QStringLiteral("/tmp")).toLocal8Bit());              \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                            \
        QApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                               \
        TestClass test;                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&test, argc, argv);                                                \
    }
