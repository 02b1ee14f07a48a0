// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/uMain.h"
#include "model/uTypes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

// For the checks of the lazy web module: which of the libraries that come with it are mapped.
QByteArray WebLibrariesMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return "unknown";
    const QByteArray text = maps.readAll();
    QByteArray found;
    for (const char* library : {"libQt6WebEngineCore", "libQt6WebEngineWidgets", "libqscintilla2_qt6", "libQt6PrintSupport"}) {
        if (text.contains(library))
            found += (found.isEmpty() ? "" : " ") + QByteArray(library);
    }
    return found.isEmpty() ? "none" : found;
}

}  // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;   // the benchmark sets this against the loader's share
    sinceMain.start();
    // The web tabs share GL contexts; this must be said before the application exists, while
    // the web engine itself is loaded and started only with the first web tab.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Torvalk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORVALK_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Torvalk"));
    tbApplications();   // the catalogues exist before any window
    tbTools();
    TfrmMain frmMain;
    frmMain.show();
    // For the start-up benchmark: report once the first show has been handled, then leave.
    if (qEnvironmentVariableIntValue("TORVALK_BENCH_QUIT_ON_SHOW") == 1) {
        QTimer::singleShot(0, &app, [&sinceMain] {
            std::printf("shown %.1f\n", double(sinceMain.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    // For the check of the web module: report the web libraries mapped at the first show, open
    // a web tool tab on the given URL, and once it has loaded report its title and the
    // libraries mapped then, and leave.
    QObject* checkedBrowser = nullptr;
    const QString checkUrl = qEnvironmentVariable("TORVALK_CHECK_WEB_TAB");
    if (!checkUrl.isEmpty()) {
        QTimer::singleShot(0, &app, [&frmMain, &checkedBrowser, checkUrl] {
            std::printf("mapped at show: %s\n", WebLibrariesMapped().constData());
            std::fflush(stdout);
            tyWebTool tool;
            tool.ID = 1;
            tool.Tool.Name = QStringLiteral("Check");
            tool.Tool.URL = checkUrl;
            frmMain.OpenToolWeb(tool);
            checkedBrowser = frmMain.findChild<QObject*>(QStringLiteral("NewWebBrowser1"));
            if (!checkedBrowser)
                QCoreApplication::exit(1);
            else
                QObject::connect(checkedBrowser, SIGNAL(loadFinished(bool)), qApp, SLOT(quit()));
        });
    }
    const int result = app.exec();
    if (checkedBrowser) {
        std::printf("title: %s\nmapped after tab: %s\n", qPrintable(checkedBrowser->property("title").toString()),
                    WebLibrariesMapped().constData());
        std::fflush(stdout);
    }
    return result;
}
