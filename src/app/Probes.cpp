// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Probes.h"

#include "InstallLayout.h"

#include "gui/WebTabs.h"
#include "launch/NetworkParts.h"
#include "model/Folders.h"
#include "model/Settings.h"
#include "model/uTypes.h"
#include "platform/MappedLibraries.h"
#include "platform/CountedRun.h"
#include "platform/PeakMemory.h"
#include "platform/ProgramFile.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QWidget>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <cstdio>

namespace {

// Which of the libraries that come with the web module are mapped.
QByteArray WebLibrariesMapped()
{
    // The kernel lists each mapped file by path here, so what is found is what this process has
    // mapped now, whoever loaded it.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return "unknown";
    const QByteArray text = maps.readAll();
    QByteArray found;
    for (const char* library : {"libQt6WebEngineCore", "libQt6WebEngineWidgets", "libqscintilla2_qt6", "libQt6PrintSupport"}) {
        // A plain substring search over the whole map: a library mapped in several segments is
        // named once, and a versioned file name matches too. The names come out in the order of
        // the list above.
        if (text.contains(library))
            found += (found.isEmpty() ? "" : " ") + QByteArray(library);
    }
    // "none" means the map was read and held no match, while "unknown" above means it could not be
    // opened.
    return found.isEmpty() ? "none" : found;
}

// Flushes after each line, because standard output into a pipe is block buffered and a reader
// outside would otherwise see nothing until the program ends.
void Print(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

QByteArray FoundOrMissing(const QString& path)
{
    return path.toLocal8Bit() + (QFileInfo::exists(path) ? " found" : " missing");
}

void PrintProgramFiles(const tyFolders& folders)
{
    Print("hints: " + FoundOrMissing(folders.Hints_file));
    Print("links: " + FoundOrMissing(folders.Web_common_file));
    QString error;
    // This path is only for the printed line; LoadWebModule gets the folder. Both modules are
    // really loaded here, so the report shows that they load, not just that files exist.
    const QString module = folders.ModulePath + QStringLiteral(TORVALK_WEB_MODULE);
    Print("module: " + module.toLocal8Bit() + " " + (LoadWebModule(folders.ModulePath, &error) ? "loaded" : error.toLocal8Bit()));
    Print("network: " + (NetworkParts(&error) ? QByteArray("loaded") : error.toLocal8Bit()));
    QByteArray sizes;
    // Only widths are printed: pictures of 16 and 22 pixels give "icon: 16 22". An icon without
    // sizes leaves the rest of the line empty.
    for (const QSize& size : QGuiApplication::windowIcon().availableSizes())
        sizes += (sizes.isEmpty() ? "" : " ") + QByteArray::number(size.width());
    Print("icon: " + sizes);
    Print("class: " + QCoreApplication::applicationName().toLocal8Bit());
    Print("desktop file: " + QGuiApplication::desktopFileName().toLocal8Bit());
    // The window program goes by the file users start, not by its own.
    Print("settings: " + SettingsFileName(folders.UserPath).toLocal8Bit());
    Print("program: " + ProgramFile().toLocal8Bit());
}

}  // namespace

// Reads the environment once, at the call, and queues the work of each probe that is switched on
// for the event loop. It must therefore be called before the loop runs, and the window, held by
// reference, must outlive that run. Folders, timer and openWebTool are copied into the closures.
void InstallProbes(QObject& window, const tyFolders& folders, std::function<void(const tyWebTool&)> openWebTool,
                   const QElapsedTimer& sinceMain, qint64 beforeSinceMainNs)
{
    // From the top of main(): the timer started later, in the command part.
    const auto msSinceMain = [sinceMain, beforeSinceMainNs] {
        // Nanoseconds to milliseconds with one decimal: 250000000 on the timer plus 12500000
        // before it gives "262.5".
        return QByteArray::number(double(sinceMain.nsecsElapsed() + beforeSinceMainNs) / 1e6, 'f', 1);
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (qEnvironmentVariableIntValue("TORVALK_CHECK_FILES") == 1) {
        QTimer::singleShot(0, app, [folders] {
            PrintProgramFiles(folders);
            QCoreApplication::quit();
        });
    }
    if (qEnvironmentVariableIntValue("TORVALK_CHECK_MAPPED") == 1) {
        QTimer::singleShot(0, app, [] {
            // Goes to the error output, so it does not mix with the lines other probes print on
            // standard output.
            std::fprintf(stderr, "mapped at show: %s\n", qPrintable(MappedLibraries().join(QLatin1Char(' '))));
            std::fflush(stderr);
        });
    }
    if (qEnvironmentVariableIntValue("TORVALK_BENCH_QUIT_ON_SHOW") == 1) {
        QTimer::singleShot(0, app, [msSinceMain] {
            // Counting stops first, so that the work of reporting is not counted.
            StopCountingInstructions();
            Print("shown " + msSinceMain());
            Print("peak " + QByteArray::number(PeakResidentKB()));
            QCoreApplication::quit();
        });
    }
    if (qEnvironmentVariableIntValue("TORVALK_QUIT_ON_LOAD") == 1) {
        // The tab's browser is looked for as often as the event loop turns, until it is there.
        auto* poll = new QTimer(app);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, app, [&window, poll, msSinceMain] {
            QObject* browser = window.findChild<QObject*>(QStringLiteral("NewWebBrowser1"));
            if (!browser)
                return;
            // Stopped before connecting: another tick would connect again and print the line
            // twice.
            poll->stop();
            // Connected by signal name because the browser is known here only as a QObject. The
            // bool is dropped, so a page that failed to load ends the program too.
            QObject::connect(browser, SIGNAL(loadFinished(bool)), QCoreApplication::instance(), SLOT(quit()));
            // The browser is the context object: were it destroyed before the program leaves, this
            // would not run and read a dead object.
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, browser, [browser, msSinceMain] {
                Print("loaded " + browser->property("url").toUrl().toEncoded() + " "
                      + msSinceMain());
            });
        });
        poll->start();
    }
    // Empty parts are dropped, so "a,,b" names two controls and an unset variable gives an empty
    // list.
    const QStringList clickNames = qEnvironmentVariable("TORVALK_BENCH_CLICK").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!clickNames.isEmpty()) {
        QTimer::singleShot(0, app, [&window, clickNames] {
            for (const QString& name : clickNames) {
                auto* target = window.findChild<QWidget*>(name);
                // A control inside a hidden parent counts as missing too. The names after it are
                // not clicked, and the exit code 1 tells the caller.
                if (!target || !target->isVisibleTo(target->window())) {
                    Print("no control " + name.toUtf8());
                    QCoreApplication::exit(1);
                    return;
                }
                // The click goes to the middle in the control's own coordinates: a control of 100
                // by 20 is clicked at (49, 9).
                const QPointF at = QPointF(target->rect().center());
                const QPointF global = QPointF(target->mapToGlobal(at.toPoint()));
                // The last but one argument is the buttons held after the event: the left one once
                // pressed, none once released.
                QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                // sendEvent returns when the event has been handled, so what one click makes in
                // its handler can be found by the next name.
                QCoreApplication::sendEvent(target, &press);
                QCoreApplication::sendEvent(target, &release);
            }
        });
    }
    // This probe comes last because the function returns here without it; a probe added below
    // would run only with a URL set.
    const QString checkUrl = qEnvironmentVariable("TORVALK_CHECK_WEB_TAB");
    if (checkUrl.isEmpty())
        return;
    QTimer::singleShot(0, app, [&window, openWebTool, checkUrl] {
        // Must be printed before the tab is opened, or the two library lists could not show what
        // the tab brought in.
        Print("mapped at show: " + WebLibrariesMapped());
        tyWebTool tool;
        tool.ID = 1;
        tool.Tool.Name = QStringLiteral("Check");
        tool.Tool.URL = checkUrl;
        openWebTool(tool);
        // Looked for right after the call, without polling: openWebTool has to have made the
        // browser by the time it returns, else the check fails with exit code 1.
        QObject* browser = window.findChild<QObject*>(QStringLiteral("NewWebBrowser1"));
        if (!browser) {
            QCoreApplication::exit(1);
            return;
        }
        // The program leaves when the page has loaded, and reports as it leaves.
        QObject::connect(browser, SIGNAL(loadFinished(bool)), QCoreApplication::instance(), SLOT(quit()));
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, browser, [browser] {
            Print("title: " + browser->property("title").toString().toUtf8());
            Print("mapped after tab: " + WebLibrariesMapped());
        });
    });
}
