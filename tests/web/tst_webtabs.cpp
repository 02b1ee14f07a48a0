// SPDX-License-Identifier: GPL-3.0-or-later
// Web tool tabs in the real window with the real engine: opening, finding again, numbering,
// closing, the profile controls, the status bar and progress bar, printing, the header menu
// and downloads.
#include "model/ProfileSession.h"
#include "FrameParts.h"
#include "TestEnv.h"
#include "gui/WebTabs.h"
#include "gui/uColors.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "launch/SystemHealth.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/ToolMenu.h"
#include "main/uMain.h"
#include "web/PrintPreview.h"
#include "web/TGradientLabel.h"
#include "web/WebTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// Child processes of this process whose command name starts with name.
int ChildProcesses(const QByteArray& name)
{
    int count = 0;
    const QString self = QString::number(getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        const QList<QByteArray> rest = text.mid(close + 2).split(' ');
        if (rest.value(1) == self.toLatin1() && text.mid(open + 1, close - open - 1).startsWith(name))
            ++count;
    }
    return count;
}

tyWebTool Tool(int id, const QString& url, int32_t color = 0x0000FF)
{
    tyWebTool tool;
    tool.ID = id;
    tool.Tool.Name = QStringLiteral("DEV: Tool %1").arg(id);
    tool.Tool.URL = url;
    tool.Color = color;
    return tool;
}

// A tool of the production system PRD.
tyWebTool ProductionTool(int id, const QString& url, int32_t color = 0x0000FF)
{
    tyWebTool tool = Tool(id, url, color);
    tool.Tool.Name = QStringLiteral("PRD: Tool %1").arg(id);
    tool.SID = QStringLiteral("PRD");
    tool.Production = true;
    return tool;
}

// The tool tags of the tabs from the left, the fixed pages left out.
QList<int> TabTags(const QTabWidget* pages)
{
    QList<int> tags;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i) && pages->widget(i)->property("tag").toInt() != 0)
            tags << pages->widget(i)->property("tag").toInt();
    return tags;
}

}  // namespace

class TstWebTabs : public QObject {
    Q_OBJECT

    TTestEnv env;
    TPageServer server;
    std::unique_ptr<TfrmMain> w;

    template <class T>
    T* Part(const char* role, int n) const
    {
        // By the name that the user's tools see, role followed by the tab number.
        return w->findChild<T*>(QLatin1String(role) + QString::number(n));
    }

    // Opens a tool and, when asked, waits until its page has loaded; returns the new tab number.
    int Open(int id, const QString& url, bool wait = true)
    {
        const int before = w->WebToolTabs()->NbWebBrowser();
        w->WebToolTabs()->OpenToolWeb(Tool(id, url));
        const int n = w->WebToolTabs()->NbWebBrowser();
        if (n == before || !wait)
            return n;
        QSignalSpy loaded(Part<QWebEngineView>("NewWebBrowser", n), &QWebEngineView::loadFinished);
        if (!loaded.wait(20000))
            return -1;
        return n;
    }

    // The window takes keys only while it is the active window.
    bool Activate()
    {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w.get());
    }

    // A key as the keyboard sends it: to the widget that has the focus, the shortcuts first.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : w.get(), key, modifiers);
    }

    // The requests the server has had for path, whatever their query.
    QList<TRecordedRequest> RequestsFor(const QByteArray& path) const
    {
        QList<TRecordedRequest> found;
        for (const TRecordedRequest& r : server.requests)
            if (r.path == path || r.path.startsWith(QByteArray(path + '?')))
                found << r;
        return found;
    }

    // Closes every tool tab and lets the removal run.
    void CloseAll()
    {
        for (int n = 1; n <= w->WebToolTabs()->NbWebBrowser(); ++n)
            w->WebToolTabs()->CloseToolWeb(n);
        QTRY_COMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 0);
    }

private slots:
    void initTestCase()
    {
        // No name is ever looked up: every name but the loopback address is unknown to the
        // engine, which starts with the first tab.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")
                                                  + " --host-resolver-rules=\"MAP * ~NOTFOUND , EXCLUDE 127.0.0.1\"");
        server.SetPage("/page", "<html><head><title>t</title></head><body><p>page</p></body></html>");
        TServedPage file{"application/octet-stream", "file content 123", "Content-Disposition: attachment; filename=\"report.bin\"\r\n"};
        server.SetPage("/report.bin", file);
        w = std::make_unique<TfrmMain>(nullptr, env.exeDir);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // Runs first: the window alone has not started the engine; the first tab does.
    void engineStartsWithFirstTab()
    {
        QCOMPARE(ChildProcesses("QtWebEngine"), 0);
        QVERIFY(w->findChildren<QWebEngineView*>().isEmpty());
        const int n = Open(1031, server.Url(QStringLiteral("/page")));
        QCOMPARE(n, 1);
        QVERIFY(ChildProcesses("QtWebEngine") > 0);
        CloseAll();
    }

    void sameToolTwiceActivatesFirstTab()
    {
        const int a = Open(1131, server.Url(QStringLiteral("/page")), false);
        const int b = Open(2031, server.Url(QStringLiteral("/page")), false);
        QCOMPARE(b, a + 1);
        const int pages = w->PageControl()->count();
        QCOMPARE(w->PageControl()->currentWidget(), Part<QWidget>("tshTool", b));
        w->WebToolTabs()->OpenToolWeb(Tool(1131, server.Url(QStringLiteral("/page"))));
        QCOMPARE(w->WebToolTabs()->NbWebBrowser(), b);
        QCOMPARE(w->PageControl()->count(), pages);
        QCOMPARE(w->PageControl()->currentWidget(), Part<QWidget>("tshTool", a));
        // An empty URL opens nothing, a known ID with an empty URL still comes to the front.
        w->WebToolTabs()->OpenToolWeb(Tool(4242, QString()));
        QCOMPARE(w->WebToolTabs()->NbWebBrowser(), b);
        w->WebToolTabs()->OpenToolWeb(Tool(2031, QString()));
        QCOMPARE(w->PageControl()->currentWidget(), Part<QWidget>("tshTool", b));
        CloseAll();
    }

    // Numbers are never reused; the profile controls are off while any tab exists; two closes
    // within the timer's interval remove both tabs.
    void numberingClosingAndProfileControls()
    {
        QVERIFY(Ctl<QComboBox>(*w, "cbxProfil")->isEnabled());
        const int first = w->WebToolTabs()->NbWebBrowser() + 1;
        for (int i = 0; i < 3; ++i)
            Open(3001 + i, server.Url(QStringLiteral("/page")), false);
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 3);
        QVERIFY(!Ctl<QComboBox>(*w, "cbxProfil")->isEnabled());
        QVERIFY(!Ctl<QPushButton>(*w, "bbtManageProfiles")->isEnabled());

        const int second = first + 1;
        auto* sheet = Part<QWidget>("tshTool", second);
        w->findChild<QPushButton*>(QStringLiteral("bbtToolClose") + QString::number(second))->click();
        QCOMPARE(w->PageControl()->currentWidget(), Ctl<QWidget>(*w, "tshMain"));
        QVERIFY(!w->PageControl()->isTabVisible(w->PageControl()->indexOf(sheet)));
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 3);   // still counted until the removal runs
        QTRY_VERIFY(!Part<QWidget>("tshTool", second));
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 2);
        QVERIFY(!Ctl<QComboBox>(*w, "cbxProfil")->isEnabled());

        const int next = Open(3010, server.Url(QStringLiteral("/page")), false);
        QCOMPARE(next, first + 3);
        QVERIFY(Part<QWidget>("tshTool", next));

        // Close three at once (and one of them twice): all go, counted once each.
        w->WebToolTabs()->CloseToolWeb(first);
        w->WebToolTabs()->CloseToolWeb(first + 2);
        w->WebToolTabs()->CloseToolWeb(first + 2);
        QTRY_VERIFY(!Part<QWidget>("tshTool", first) && !Part<QWidget>("tshTool", first + 2));
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);
        QVERIFY(!Ctl<QComboBox>(*w, "cbxProfil")->isEnabled());
        QVERIFY(!Ctl<QPushButton>(*w, "bbtManageProfiles")->isEnabled());
        w->WebToolTabs()->CloseToolWeb(next);
        QTRY_COMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 0);
        QVERIFY(!Part<QWidget>("tshTool", next));
        QVERIFY(Ctl<QComboBox>(*w, "cbxProfil")->isEnabled());
        QVERIFY(Ctl<QPushButton>(*w, "bbtManageProfiles")->isEnabled());
        // A closed tool opens again, as a new tab.
        const int again = Open(3001, server.Url(QStringLiteral("/page")), false);
        QCOMPARE(again, next + 1);
        CloseAll();
    }

    void partsOfATab()
    {
        w->WebToolTabs()->SetShowSource(true);
        w->WebToolTabs()->SetStatusBarVisible(true);
        const int32_t red = 0x0000FF;   // red in the low byte
        w->WebToolTabs()->OpenToolWeb(Tool(5051, server.Url(QStringLiteral("/page")), red));
        const int n = w->WebToolTabs()->NbWebBrowser();
        auto* sheet = Part<QWidget>("tshTool", n);
        QVERIFY(sheet);
        QCOMPARE(sheet->property("tag").toInt(), 5051);
        const int index = w->PageControl()->indexOf(sheet);
        QCOMPARE(w->PageControl()->tabText(index), QStringLiteral("DEV: Tool 5051"));
        QCOMPARE(w->PageControl()->tabBar()->tabTextColor(index), QColor(255, 0, 0));
        for (const char* role : {"bbtToolSource", "bbtToolPrint", "bbtToolClose"}) {
            auto* b = Part<QPushButton>(role, n);
            QVERIFY2(b, role);
            QCOMPARE(b->property("tag").toInt(), n);
            QCOMPARE(b->size(), QSize(33, 33));
        }
        QCOMPARE(Part<QWebEngineView>("NewWebBrowser", n)->property("tag").toInt(), n);
        QCOMPARE(Part<QLabel>("stTooolName", n)->text(), QStringLiteral("DEV: Tool 5051"));
        QCOMPARE(Part<TGradientLabel>("glblTool", n)->ColorTo(), QColor(255, 0, 0));
        QCOMPARE(Part<QProgressBar>("ProgressBar", n)->height(), 3);
        for (const char* role : {"pnlToolStatut", "pnlToolZone", "imgToolZone", "pnlToolLock", "imgToolLock",
                                 "imgToolUnLock", "pnlToolTitre", "pnlToolHead", "pnlToolTitle"})
            QVERIFY2(Part<QWidget>(role, n), role);
        // The buttons keep their distance from the header's right edge.
        auto* title = Part<QWidget>("pnlToolTitle", n);
        QCOMPARE(title->width() - Part<QPushButton>("bbtToolClose", n)->geometry().right() - 1, 8);
        QCOMPARE(title->width() - Part<QPushButton>("bbtToolSource", n)->geometry().right() - 1, 90);

        w->WebToolTabs()->SetShowSource(false);
        const int m = Open(5052, server.Url(QStringLiteral("/page")), false);
        QVERIFY(!Part<QPushButton>("bbtToolSource", m));
        QVERIFY(Part<QPushButton>("bbtToolPrint", m));
        CloseAll();
    }

    void statusBarFollowsThePage()
    {
        w->WebToolTabs()->SetStatusBarVisible(true);
        const QString url = server.Url(QStringLiteral("/page"));
        const int n = Open(6001, url);
        QVERIFY(n > 0);
        QCOMPARE(Part<QLabel>("pnlToolTitre", n)->text(), QLatin1Char(' ') + url);
        auto* zone = Part<QLabel>("imgToolZone", n);
        QCOMPARE(zone->toolTip(), QStringLiteral("Local machine"));
        QCOMPARE(zone->pixmap().size(), QSize(16, 16));
        QVERIFY(Part<QLabel>("imgToolLock", n)->isHidden());
        QVERIFY(!Part<QLabel>("imgToolUnLock", n)->isHidden());
        // The padlocks, read when the first web tab was made, are those of the window.
        QCOMPARE(Part<QLabel>("imgToolUnLock", n)->pixmap().size(), QSize(16, 16));
        QCOMPARE(Part<QLabel>("imgToolLock", n)->pixmap().toImage(),
                 w->findChild<QLabel*>(QStringLiteral("imgLock"))->pixmap().toImage());

        // A long URL is cut in the status bar, not the window widened.
        const int width = w->width();   // the status bar's minimum width must stay below it
        const QString longUrl = url + QStringLiteral("?") + QString(3000, QLatin1Char('x'));
        LOAD_PAGE(Part<QWebEngineView>("NewWebBrowser", n), longUrl);
        QCOMPARE(Part<QLabel>("pnlToolTitre", n)->text(), QLatin1Char(' ') + longUrl);
        QVERIFY(Part<QWidget>("pnlToolStatut", n)->minimumSizeHint().width() < width);

        // An https page that fails to load (here: no TLS at all on the port) shows the browser's
        // error page: the padlock stays open. Only a document that did load over https closes it.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString httpsUrl = QStringLiteral("https://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
        LOAD_PAGE(Part<QWebEngineView>("NewWebBrowser", n), httpsUrl);
        QVERIFY(Part<QLabel>("imgToolLock", n)->isHidden());
        QVERIFY(!Part<QLabel>("imgToolUnLock", n)->isHidden());
        QCOMPARE(Part<QLabel>("pnlToolTitre", n)->text(), QLatin1Char(' ') + httpsUrl);
        Part<QWebEngineView>("NewWebBrowser", n)->setProperty(LoadedProperty, true);   // as after a good load
        w->WebToolTabs()->WebBrowserDocumentComplete(n);
        QVERIFY(!Part<QLabel>("imgToolLock", n)->isHidden());
        QVERIFY(Part<QLabel>("imgToolUnLock", n)->isHidden());

        // Switched off: the open status bar keeps its last content.
        w->WebToolTabs()->SetStatusBarVisible(false);
        LOAD_PAGE(Part<QWebEngineView>("NewWebBrowser", n), url);
        QCOMPARE(Part<QLabel>("pnlToolTitre", n)->text(), QLatin1Char(' ') + httpsUrl);
        QVERIFY(!Part<QLabel>("imgToolLock", n)->isHidden());

        // A tab made while it was off has no status bar; switching it on later changes nothing.
        const int m = Open(6002, url);
        for (const char* role : {"pnlToolStatut", "pnlToolTitre", "imgToolZone", "imgToolLock", "imgToolUnLock"})
            QVERIFY2(!Part<QWidget>(role, m), role);
        w->WebToolTabs()->SetStatusBarVisible(true);
        LOAD_PAGE(Part<QWebEngineView>("NewWebBrowser", m), url + QStringLiteral("?again"));
        w->WebToolTabs()->WebBrowserDownloadComplete(m);
        w->WebToolTabs()->WebBrowserDocumentComplete(m);
        QVERIFY(!Part<QWidget>("pnlToolStatut", m));
        QCOMPARE(Part<QLabel>("pnlToolTitre", n)->text(), QLatin1Char(' ') + httpsUrl);
        CloseAll();
    }

    void progressRule_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("progressMax");
        QTest::addColumn<bool>("shown");
        QTest::newRow("negative") << -1 << 100 << false;
        QTest::newRow("above maximum") << 50 << 20 << false;
        QTest::newRow("complete") << 100 << 100 << false;
        QTest::newRow("under way") << 30 << 100 << true;
        QTest::newRow("zero of zero") << 0 << 0 << false;
    }
    void progressRule()
    {
        QFETCH(int, progress);
        QFETCH(int, progressMax);
        QFETCH(bool, shown);
        w->WebToolTabs()->SetStatusBarVisible(false);   // the bar follows whatever the status-bar flag says
        const int n = w->WebToolTabs()->NbWebBrowserOpened() ? w->WebToolTabs()->NbWebBrowser() : Open(7001, server.Url(QStringLiteral("/page")));
        auto* bar = Part<QProgressBar>("ProgressBar", n);
        QVERIFY(bar);
        w->WebToolTabs()->WebBrowserProgressChange(n, 10, 50);   // a visible start
        QVERIFY(!bar->isHidden());
        w->WebToolTabs()->WebBrowserProgressChange(n, progress, progressMax);
        QCOMPARE(!bar->isHidden(), shown);
        if (shown) {
            QCOMPARE(bar->minimum(), 0);
            QCOMPARE(bar->maximum(), progressMax);
            QCOMPARE(bar->value(), progress);
        }
        // No such tab: nothing happens.
        const int tabs = w->PageControl()->count(), opened = w->WebToolTabs()->NbWebBrowserOpened();
        const bool hidden = bar->isHidden();
        const int value = bar->value();
        w->WebToolTabs()->WebBrowserProgressChange(n + 1000, 30, 100);
        QCOMPARE(w->PageControl()->count(), tabs);
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), opened);
        QCOMPARE(bar->isHidden(), hidden);
        QCOMPARE(bar->value(), value);
    }

    void printPreviewGetsTheTabsBrowser()
    {
        CloseAll();
        const int n = Open(8001, server.Url(QStringLiteral("/page")));
        QList<QWebEngineView*> previewed;
        SetPrintPreviewHook([&previewed](QWebEngineView* v) { previewed.append(v); });
        Part<QPushButton>("bbtToolPrint", n)->click();
        w->WebToolTabs()->PrintToolWeb(n + 1000);
        SetPrintPreviewHook({});
        QCOMPARE(previewed, QList<QWebEngineView*>{Part<QWebEngineView>("NewWebBrowser", n)});

        // What the preview paints: the page, through the browser.
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        QVERIFY(PrintPage(Part<QWebEngineView>("NewWebBrowser", n), &printer));
        QFile pdf(printer.outputFileName());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        CloseAll();
    }

    // The header menu: "Page source", "Forms analysis", "Print preview", the browser's commands
    // with their keys beside them, then "Close"; each entry acts on its own tab.
    void headerMenu()
    {
        const int n = Open(8101, server.Url(QStringLiteral("/page")), false);
        QMenu* menu = w->WebToolTabs()->CreateToolWebMenu(n);
        QStringList captions;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                captions << a->text();
        QCOMPARE(captions, (QStringList{QStringLiteral("Page source"), QStringLiteral("Forms analysis"),
                                        QStringLiteral("Print preview"), QStringLiteral("Back"), QStringLiteral("Forward"),
                                        QStringLiteral("Reload"), QStringLiteral("Reload, bypassing the cache"),
                                        QStringLiteral("Stop"), QStringLiteral("Find in page\u2026"), QStringLiteral("Zoom in"),
                                        QStringLiteral("Zoom out"), QStringLiteral("Actual size"), QStringLiteral("Copy address"),
                                        QStringLiteral("Next tab"), QStringLiteral("Previous tab"), QStringLiteral("Reopen closed tab"),
                                        QStringLiteral("Close")}));
        const QList<std::pair<const char*, QString>> keys{
            {"mnuToolBack", "Alt+Left"},        {"mnuToolForward", "Alt+Right"},
            {"mnuToolReload", "F5"},            {"mnuToolReloadNoCache", "Ctrl+F5"},
            {"mnuToolStop", "Esc"},             {"mnuToolFind", "Ctrl+F"},
            {"mnuToolZoomIn", "Ctrl++"},        {"mnuToolZoomOut", "Ctrl+-"},
            {"mnuToolZoomReset", "Ctrl+0"},     {"mnuToolCopyAddress", "Ctrl+L"},
            {"mnuToolNextTab", "Ctrl+Tab"},     {"mnuToolPreviousTab", "Ctrl+Shift+Backtab"},
            {"mnuToolReopen", "Ctrl+Shift+T"},  {"mnuToolClose", "Ctrl+W"},
        };
        for (const auto& [name, key] : keys) {
            auto* action = menu->findChild<QAction*>(QLatin1String(name));
            QVERIFY2(action, name);
            QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), key);
            QVERIFY(action->isShortcutVisibleInContextMenu());
        }
        for (const char* name : {"mnuToolSource", "mnuToolForms", "mnuToolPrint"})
            QVERIFY2(menu->findChild<QAction*>(QLatin1String(name))->shortcut().isEmpty(), name);
        QCOMPARE(Part<QWidget>("pnlToolTitle", n)->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(w->PageControl()->tabBar()->contextMenuPolicy(), Qt::CustomContextMenu);

        // An entry acts on the menu's tab, even with another tab in front.
        const int other = Open(8102, server.Url(QStringLiteral("/page")), false);
        QCOMPARE(w->PageControl()->currentWidget(), Part<QWidget>("tshTool", other));
        menu->findChild<QAction*>(QStringLiteral("mnuToolZoomIn"))->trigger();
        QCOMPARE(Part<QWebEngineView>("NewWebBrowser", n)->zoomFactor(), 1.1);
        QCOMPARE(Part<QWebEngineView>("NewWebBrowser", other)->zoomFactor(), 1.0);
        menu->findChild<QAction*>(QStringLiteral("mnuToolClose"))->trigger();
        QCOMPARE(w->PageControl()->currentWidget(), Ctl<QWidget>(*w, "tshMain"));
        QTRY_VERIFY(!Part<QWidget>("tshTool", n));
        QVERIFY(Part<QWidget>("tshTool", other));
        delete menu;
        CloseAll();
    }

    void downloadGoesToTheDownloadFolder()
    {
        QTemporaryDir dir;
        const QString downloads = dir.filePath(QStringLiteral("Downloads"));
        w->WebToolTabs()->SetDownloadPath(downloads);
        Open(8201, server.Url(QStringLiteral("/report.bin")), false);
        const QString target = downloads + QStringLiteral("/report.bin");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), 20000);
        QFile f(target);
        QTRY_COMPARE_WITH_TIMEOUT(f.size(), qint64(16), 20000);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("file content 123"));
        CloseAll();
    }

    // A production tab carries a band above its header, in the system's colour, with text that
    // stands out from it; no other tab has one.
    void productionBand_data()
    {
        QTest::addColumn<int>("color");
        QTest::newRow("red") << 0x0000FF;
        QTest::newRow("navy") << 0x800000;
        QTest::newRow("yellow") << 0x00FFFF;
        QTest::newRow("black") << 0;
        QTest::newRow("grey") << 0x808080;
    }
    void productionBand()
    {
        QFETCH(int, color);
        const int n = Open(9001, server.Url(QStringLiteral("/page")), false);
        QVERIFY(!Part<QWidget>(ProductionBandRole, n));

        w->WebToolTabs()->OpenToolWeb(ProductionTool(9002, server.Url(QStringLiteral("/page")), color));
        const int p = w->WebToolTabs()->NbWebBrowser();
        auto* band = Part<QLabel>(ProductionBandRole, p);
        QVERIFY(band);
        QVERIFY(band->isVisible());
        QCOMPARE(band->text(), QStringLiteral("PRODUCTION \u2014 PRD"));
        QCOMPARE(band->textFormat(), Qt::PlainText);
        const QColor background = band->palette().color(QPalette::Window);
        const QColor text = band->palette().color(QPalette::WindowText);
        QCOMPARE(background, ColorToQColor(color));
        QVERIFY(band->autoFillBackground());
        QVERIFY(text == QColor(Qt::black) || text == QColor(Qt::white));
        QVERIFY2(ContrastRatio(text, background) >= MinimumTextContrast, qPrintable(text.name()));
        // Across the whole tab, above its header, apart from the page.
        auto* sheet = Part<QWidget>("tshTool", p);
        QTRY_COMPARE(band->width(), sheet->width());
        QCOMPARE(band->y(), 0);
        QVERIFY(band->geometry().bottom() < Part<QWidget>("pnlToolHead", p)->y());
        QVERIFY(!band->geometry().intersects(Part<QWebEngineView>("NewWebBrowser", p)->geometry()));
        CloseAll();
    }

    // Nothing the page does reaches the band: not a navigation, not a script that covers the
    // top of the page with an element of its own.
    void bandStaysWhateverThePageDoes()
    {
        server.SetPage("/other", "<html><body style='margin:0'><p>other</p></body></html>");
        const int32_t red = 0x0000FF;
        w->WebToolTabs()->OpenToolWeb(ProductionTool(9101, server.Url(QStringLiteral("/page")), red));
        const int p = w->WebToolTabs()->NbWebBrowser();
        auto* band = Part<QLabel>(ProductionBandRole, p);
        auto* browser = Part<QWebEngineView>("NewWebBrowser", p);
        QTRY_VERIFY(browser->property(LoadedProperty).toBool());
        const QRect place = band->geometry();

        LOAD_PAGE(browser, server.Url(QStringLiteral("/other")));
        QVERIFY(band->isVisible());
        QCOMPARE(band->geometry(), place);

        QVariant answer;
        RUN_JS(browser,
               QStringLiteral("var d = document.createElement('div'); d.id = 'cover';"
                              "d.style.cssText = 'position:fixed;top:0;left:0;width:100%;height:300px;"
                              "background:#00ff00;z-index:2147483647';"
                              "document.body.appendChild(d); window.scrollTo(0, 0);"
                              "document.elementFromPoint(5, 5).id"),
               answer);
        QCOMPARE(answer.toString(), QStringLiteral("cover"));   // the page did cover its own top
        QVERIFY(band->isVisible());
        QCOMPARE(band->geometry(), place);
        const QImage shown = Part<QWidget>("tshTool", p)->grab(place).toImage();
        QCOMPARE(shown.pixelColor(2, 2), QColor(255, 0, 0));
        QCOMPARE(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor(255, 0, 0));
        CloseAll();
    }

    // The window title names the system of the tab in front, and says when it is production.
    void windowTitleNamesTheSystem()
    {
        const int d = Open(9201, server.Url(QStringLiteral("/page")), false);
        QCOMPARE(w->windowTitle(), QStringLiteral("DEV: Tool 9201"));
        w->WebToolTabs()->OpenToolWeb(ProductionTool(9202, server.Url(QStringLiteral("/page"))));
        QCOMPARE(w->windowTitle(), QStringLiteral("PRODUCTION \u2014 PRD: Tool 9202"));
        w->PageControl()->setCurrentWidget(Part<QWidget>("tshTool", d));
        QCOMPARE(w->windowTitle(), QStringLiteral("DEV: Tool 9201"));
        w->PageControl()->setCurrentWidget(Ctl<QWidget>(*w, "tshMain"));
        QCOMPARE(w->windowTitle(), QGuiApplication::applicationDisplayName());
        CloseAll();
    }

    // Switched off, the bands of open tabs go and new production tabs show none; switched on
    // again, all show.
    void safeguardOffHidesBands()
    {
        auto* entry = Ctl<QAction>(*w, "mnuProductionSafeguard");
        QVERIFY(entry->isChecked());
        w->WebToolTabs()->OpenToolWeb(ProductionTool(9301, server.Url(QStringLiteral("/page"))));
        const int a = w->WebToolTabs()->NbWebBrowser();
        QVERIFY(Part<QWidget>(ProductionBandRole, a)->isVisible());
        entry->trigger();
        QVERIFY(!Part<QWidget>(ProductionBandRole, a)->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("PRD: Tool 9301"));
        w->WebToolTabs()->OpenToolWeb(ProductionTool(9302, server.Url(QStringLiteral("/page"))));
        const int b = w->WebToolTabs()->NbWebBrowser();
        QVERIFY(!Part<QWidget>(ProductionBandRole, b)->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("PRD: Tool 9302"));
        entry->trigger();
        QVERIFY(Part<QWidget>(ProductionBandRole, b)->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("PRODUCTION \u2014 PRD: Tool 9302"));
        w->PageControl()->setCurrentWidget(Part<QWidget>("tshTool", a));
        QVERIFY(Part<QWidget>(ProductionBandRole, a)->isVisible());
        CloseAll();
    }

    // "Open on every system" from a web tool's menu: the systems that have a SID and the tool,
    // in role order, side by side where the tool's tab already was, that tab reused.
    void openOnEverySystem()
    {
        CloseAll();
        tyProfil profil;
        profil.ProfilName = QStringLiteral("Landscape");
        tySystems& s = profil.Systems;
        const auto system = [&s](int m, const char* role, const char* type, const char* sid) {
            s[size_t(m - 1)].SystemType = QLatin1String(role);
            s[size_t(m - 1)].ApplicationType = QLatin1String(type);
            s[size_t(m - 1)].SID = QLatin1String(sid);
            s[size_t(m - 1)].HostName = QStringLiteral("127.0.0.1");
            s[size_t(m - 1)].SystemNr = 1;
        };
        system(1, "Development", "PO74", "DEV");
        system(2, "Quality Insurance", "PO74", "");   // a gap
        system(3, "Pre-Production", "PI70", "PPR");   // its box has no NetWeaver Administrator
        system(4, "Production", "PO74", "PRD");
        system(5, "Central SLD", "SOL", "SLD");
        w->Session()->ShowUnlisted(profil);

        // PRD's NetWeaver Administrator is open already, and another tool right of it.
        Component<TSystemSelector>(w)->sbtSIDClick(Ctl<QToolButton>(*w, "sbtSID004"));
        QTest::mouseClick(Ctl<QLabel>(*w, "lblPO74_SAPNetWeaverAdministrator"), Qt::LeftButton);
        const int prd = w->WebToolTabs()->NbWebBrowser();
        Component<TSystemSelector>(w)->sbtSIDClick(Ctl<QToolButton>(*w, "sbtSID001"));
        QTest::mouseClick(Ctl<QLabel>(*w, "lblPO74_SystemLandscapeDirectory"), Qt::LeftButton);
        QCOMPARE(TabTags(w->PageControl()), (QList<int>{4042, 1031}));

        w->PageControl()->setCurrentWidget(Ctl<QWidget>(*w, "tshMain"));
        QMenu* menu = ToolMenu(*w, "lblPO74_SAPNetWeaverAdministrator");
        QVERIFY(menu);
        auto* every = menu->findChild<QAction*>(QStringLiteral("mnuOpenOnEverySystem"));
        QVERIFY(every && every->isEnabled());
        QCOMPARE(every->text(), QStringLiteral("Open on every system"));
        every->trigger();
        menu->close();
        QTRY_VERIFY(!w->findChild<QMenu*>(QStringLiteral("pmTool")));

        QCOMPARE(TabTags(w->PageControl()), (QList<int>{1042, 4042, 5042, 1031}));
        QCOMPARE(w->WebToolTabs()->NbWebBrowser(), prd + 3);   // two new tabs, PRD's reused
        QCOMPARE(w->PageControl()->indexOf(Part<QWidget>("tshTool", prd)),
                 w->PageControl()->indexOf(Part<QWidget>("tshTool", prd + 2)) + 1);
        QCOMPARE(w->PageControl()->currentWidget()->property("tag").toInt(), 1042);
        QStringList names;
        for (int i = 0; i < w->PageControl()->count(); ++i)
            if (w->PageControl()->isTabVisible(i) && w->PageControl()->widget(i)->property("tag").toInt() % 100 == 42)
                names << w->PageControl()->tabText(i);
        QCOMPARE(names, (QStringList{"DEV: NetWeaver Administrator", "PRD: NetWeaver Administrator",
                                     "SLD: NetWeaver Administrator"}));
        QVERIFY(Part<QWidget>(ProductionBandRole, prd));
        QVERIFY(!Part<QWidget>(ProductionBandRole, prd + 2) && !Part<QWidget>(ProductionBandRole, prd + 3));
        const QString prdTip = w->PageControl()->tabToolTip(w->PageControl()->indexOf(Part<QWidget>("tshTool", prd)));
        QVERIFY2(prdTip.contains(QStringLiteral("System: PRD (production)")) && prdTip.contains(QStringLiteral("Profile: Landscape")),
                 qPrintable(prdTip));
        QCOMPARE(Ctl<QLabel>(*w, "lblStatus")->toolTip(), QStringLiteral("Opened on DEV, PRD, SLD."));

        // Once more: everything is open, nothing new, the order kept.
        w->PageControl()->setCurrentWidget(Ctl<QWidget>(*w, "tshMain"));
        menu = ToolMenu(*w, "lblPO74_SAPNetWeaverAdministrator");
        QVERIFY(menu);
        menu->findChild<QAction*>(QStringLiteral("mnuOpenOnEverySystem"))->trigger();
        menu->close();
        QCOMPARE(w->WebToolTabs()->NbWebBrowser(), prd + 3);
        QCOMPARE(TabTags(w->PageControl()), (QList<int>{1042, 4042, 5042, 1031}));
        CloseAll();
        w->Session()->ShowUnlisted(tyProfil());
    }

    // Ctrl+W and Ctrl+F4 close the web tab in front; with a fixed page in front they close
    // nothing.
    void keysCloseTheWebTabInFront_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+W") << int(Qt::Key_W);
        QTest::newRow("Ctrl+F4") << int(Qt::Key_F4);
    }
    void keysCloseTheWebTabInFront()
    {
        QFETCH(int, key);
        CloseAll();
        QVERIFY(Activate());
        const int a = Open(9401, server.Url(QStringLiteral("/page")));
        const int b = Open(9402, server.Url(QStringLiteral("/page")));
        QCOMPARE(w->PageControl()->currentWidget(), Part<QWidget>("tshTool", b));
        Press(Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(w->PageControl()->currentWidget(), Ctl<QWidget>(*w, "tshMain"));
        QTRY_VERIFY(!Part<QWidget>("tshTool", b));
        QVERIFY(Part<QWidget>("tshTool", a));
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);

        for (const char* name : {"tshMain", "tshHints", "tshWeb"}) {
            auto* page = Ctl<QWidget>(*w, name);
            const int i = w->PageControl()->indexOf(page);
            const bool shown = w->PageControl()->isTabVisible(i);
            w->PageControl()->setTabVisible(i, true);
            w->PageControl()->setCurrentWidget(page);
            page->setFocus();
            Press(Qt::Key(key), Qt::ControlModifier);
            QTest::qWait(250);   // longer than the removal's delay
            QVERIFY2(w->PageControl()->isTabVisible(i), name);
            QCOMPARE(w->PageControl()->currentWidget(), page);
            QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);
            w->PageControl()->setTabVisible(i, shown);
        }
        CloseAll();
    }

    // Ctrl+Tab and Ctrl+PageDown go right, Ctrl+Shift+Tab and Ctrl+PageUp left, past either end
    // round to the other; arriving in a web tab, the keys go to its page.
    void keysMoveBetweenTabs_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("step");
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 1;
        QTest::newRow("Ctrl+PageDown") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 1;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << -1;
        QTest::newRow("Ctrl+PageUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << -1;
    }
    void keysMoveBetweenTabs()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, step);
        CloseAll();
        QVERIFY(Activate());
        QTabWidget* pages = w->PageControl();
        const int a = Open(9501, server.Url(QStringLiteral("/page")));
        const int b = Open(9502, server.Url(QStringLiteral("/page")));
        QWidget* main = Ctl<QWidget>(*w, "tshMain");
        QWidget* sheetA = Part<QWidget>("tshTool", a);
        QWidget* sheetB = Part<QWidget>("tshTool", b);
        // The tabs of the bar from the left: the fixed pages shown, then the two web tabs.
        QList<QWidget*> bar;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i))
                bar << pages->widget(i);
        QCOMPARE(bar.first(), main);
        QCOMPARE(bar.mid(bar.size() - 2), (QList<QWidget*>{sheetA, sheetB}));

        const auto press = [&] { Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        if (step > 0) {
            pages->setCurrentWidget(sheetA);
            Part<QWidget>("NewWebBrowser", a)->setFocus();
            press();
            QCOMPARE(pages->currentWidget(), sheetB);
            QVERIFY(Part<QWidget>("NewWebBrowser", b)->isAncestorOf(QApplication::focusWidget())
                    || QApplication::focusWidget() == Part<QWidget>("NewWebBrowser", b));
            press();   // past the right end: Main
            QCOMPARE(pages->currentWidget(), main);
            press();
            QCOMPARE(pages->currentWidget(), bar.value(1));
        } else {
            pages->setCurrentWidget(sheetB);
            Part<QWidget>("NewWebBrowser", b)->setFocus();
            press();
            QCOMPARE(pages->currentWidget(), sheetA);
            pages->setCurrentWidget(main);
            main->setFocus();
            press();   // past the left end: the last tab, from the Main page too
            QCOMPARE(pages->currentWidget(), sheetB);
            QVERIFY(Part<QWidget>("NewWebBrowser", b)->isAncestorOf(QApplication::focusWidget())
                    || QApplication::focusWidget() == Part<QWidget>("NewWebBrowser", b));
        }
        CloseAll();
    }

    // F5 and Ctrl+R load the page again, Ctrl+F5 bypassing the cache (the engine then asks
    // every cache on the way not to answer).
    void keysReload_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("bypass");
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+F5") << int(Qt::Key_F5) << int(Qt::ControlModifier) << true;
    }
    void keysReload()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, bypass);
        CloseAll();
        QVERIFY(Activate());
        server.SetPage("/reloaded", "<html><body>reload me</body></html>");
        const int n = Open(9601, server.Url(QStringLiteral("/reloaded")));
        QVERIFY(n > 0);
        const qsizetype before = RequestsFor("/reloaded").size();
        QSignalSpy loaded(Part<QWebEngineView>("NewWebBrowser", n), &QWebEngineView::loadFinished);
        Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(loaded.wait(20000));
        const QList<TRecordedRequest> requests = RequestsFor("/reloaded");
        QCOMPARE(requests.size(), before + 1);
        QCOMPARE(requests.last().head.toLower().contains("cache-control: no-cache"), bypass);
        CloseAll();
    }

    // Escape stops a page that does not answer; the tab stays.
    void escapeStopsALoad()
    {
        CloseAll();
        QVERIFY(Activate());
        server.SetHanging(true);
        const qsizetype before = RequestsFor("/page").size();
        const int n = Open(9701, server.Url(QStringLiteral("/page?hangs")), false);
        auto* browser = Part<QWebEngineView>("NewWebBrowser", n);
        QSignalSpy finished(browser, &QWebEngineView::loadFinished);
        QTRY_COMPARE_WITH_TIMEOUT(RequestsFor("/page").size(), before + 1, 20000);
        QVERIFY(finished.isEmpty());
        browser->setFocus();
        Press(Qt::Key_Escape);
        server.SetHanging(false);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(Part<QWidget>("tshTool", n));
        CloseAll();
    }

    void altLeftAndRightGoBackAndForward()
    {
        CloseAll();
        QVERIFY(Activate());
        server.SetPage("/second", "<html><body>second</body></html>");
        const QString first = server.Url(QStringLiteral("/page")), second = server.Url(QStringLiteral("/second"));
        const int n = Open(9801, first);
        auto* browser = Part<QWebEngineView>("NewWebBrowser", n);
        LOAD_PAGE(browser, second);
        browser->setFocus();
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        Press(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(browser->url().toString(), first);
        Press(Qt::Key_Right, Qt::AltModifier);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(browser->url().toString(), second);
        CloseAll();
    }

    // Ctrl+F opens the find bar with the cursor in its field; typing finds, Return and
    // Shift+Return go to the next and previous match, the count follows; Escape closes the bar
    // and gives the keys back to the page.
    void findBar()
    {
        CloseAll();
        QVERIFY(Activate());
        server.SetPage("/fruit", "<html><body><p>apple banana</p><p>apple cherry</p><p>apple</p></body></html>");
        const int n = Open(9901, server.Url(QStringLiteral("/fruit")));
        auto* browser = Part<QWebEngineView>("NewWebBrowser", n);
        auto* bar = Part<QWidget>("pnlToolFind", n);
        auto* edit = Part<QLineEdit>("edtToolFind", n);
        auto* count = Part<QLabel>("lblToolFindCount", n);
        QVERIFY(bar && edit && count);
        QVERIFY(!bar->isVisible());
        browser->setFocus();
        Press(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, QStringLiteral("apple"));
        QTRY_COMPARE(count->text(), QStringLiteral("1 of 3"));
        Press(Qt::Key_Return);
        QTRY_COMPARE(count->text(), QStringLiteral("2 of 3"));
        Press(Qt::Key_Return);
        QTRY_COMPARE(count->text(), QStringLiteral("3 of 3"));
        Press(Qt::Key_Return, Qt::ShiftModifier);
        QTRY_COMPARE(count->text(), QStringLiteral("2 of 3"));
        Part<QWidget>("bbtToolFindNext", n)->setFocus();
        qobject_cast<QAbstractButton*>(Part<QWidget>("bbtToolFindNext", n))->click();
        QTRY_COMPARE(count->text(), QStringLiteral("3 of 3"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("durian"));
        QTRY_COMPARE(count->text(), QStringLiteral("No matches"));
        // Escape in the field closes the bar, not the tab, and stops nothing.
        Press(Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(browser->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == browser);
        QVERIFY(Part<QWidget>("tshTool", n));
        // Opened again, the field is empty and the count gone.
        Press(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar->isVisible());
        QCOMPARE(edit->text(), QString());
        QCOMPARE(count->text(), QString());
        Press(Qt::Key_Escape);
        CloseAll();
    }

    // Ctrl+Plus (or Ctrl+=) and Ctrl+Minus step the zoom, no further than its ends; Ctrl+0 goes
    // back to 100 %. Only the tab in front changes.
    void zoomKeys()
    {
        CloseAll();
        QVERIFY(Activate());
        const int other = Open(9951, server.Url(QStringLiteral("/page")));
        const int n = Open(9952, server.Url(QStringLiteral("/page")));
        auto* browser = Part<QWebEngineView>("NewWebBrowser", n);
        browser->setFocus();
        const auto zoom = [&](Qt::Key key) {
            Press(key, Qt::ControlModifier);
            return browser->zoomFactor();
        };
        QCOMPARE(zoom(Qt::Key_Plus), 1.1);
        QCOMPARE(zoom(Qt::Key_Equal), 1.25);
        QCOMPARE(zoom(Qt::Key_Minus), 1.1);
        QCOMPARE(zoom(Qt::Key_0), 1.0);
        for (int i = 0; i < 20; ++i)
            zoom(Qt::Key_Minus);
        QCOMPARE(browser->zoomFactor(), 0.25);
        for (int i = 0; i < 20; ++i)
            zoom(Qt::Key_Plus);
        QCOMPARE(browser->zoomFactor(), 5.0);
        QCOMPARE(Part<QWebEngineView>("NewWebBrowser", other)->zoomFactor(), 1.0);
        QCOMPARE(zoom(Qt::Key_0), 1.0);
        CloseAll();
    }

    void copyAddressKey()
    {
        CloseAll();
        QVERIFY(Activate());
        const QString url = server.Url(QStringLiteral("/page?copied=1"));
        const int n = Open(9961, url);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        Part<QWidget>("NewWebBrowser", n)->setFocus();
        Press(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), url);
        CloseAll();
    }

    // A few tabs with long names all fit the window; with twenty, the window keeps its width and
    // the Main page is one click away at the left of the bar.
    void mainTabReachableWithManyTabs()
    {
        CloseAll();
        w->resize(848, 590);
        QTabWidget* pages = w->PageControl();
        QTabBar* bar = pages->tabBar();
        QWidget* main = Ctl<QWidget>(*w, "tshMain");
        const auto open = [this](int id) {
            tyWebTool tool = Tool(id, server.Url(QStringLiteral("/page")));
            tool.Tool.Name = QStringLiteral("DEV: Message Monitoring of the Adapter Engine %1").arg(id);
            w->WebToolTabs()->OpenToolWeb(tool);
        };
        for (int i = 0; i < 4; ++i)
            open(10001 + i);
        QTRY_COMPARE(w->width(), 848);
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i)) {
                const QRect tab = bar->tabRect(i);
                QVERIFY2(tab.left() >= 0 && tab.right() < bar->width(), qPrintable(pages->tabText(i)));
                QVERIFY2(tab.width() >= 40, qPrintable(pages->tabText(i)));
            }
        for (QToolButton* scroll : bar->findChildren<QToolButton*>())
            QVERIFY(!scroll->isVisible());

        for (int i = 4; i < 20; ++i)
            open(10001 + i);
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 20);
        QCOMPARE(w->width(), 848);
        QVERIFY(pages->currentWidget() != main);
        // The case in question: the Main tab itself has scrolled out at the left.
        QVERIFY(bar->tabRect(pages->indexOf(main)).left() < 0);
        // Whatever is at the far left of the bar brings the Main page.
        for (int round = 0; round < 2; ++round) {
            QTest::qWait(50);   // the bar settles after its paint
            const QPoint left(4, bar->geometry().center().y());
            QWidget* hit = pages->childAt(left);
            QVERIFY(hit);
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(pages, left));
            QCOMPARE(pages->currentWidget(), main);
            // And again from the last tab, after the bar scrolled back to the Main tab.
            pages->setCurrentIndex(pages->count() - 1);
        }
        CloseAll();
    }

    // A middle click closes the web tab under the mouse; the tab in front stays in front; the
    // fixed pages do not close.
    void middleClickClosesAWebTab()
    {
        CloseAll();
        QTabWidget* pages = w->PageControl();
        QTabBar* bar = pages->tabBar();
        QWidget* main = Ctl<QWidget>(*w, "tshMain");
        const int a = Open(10101, server.Url(QStringLiteral("/page")), false);
        const int b = Open(10102, server.Url(QStringLiteral("/page")), false);
        QWidget* sheetB = Part<QWidget>("tshTool", b);
        const auto middleClick = [&](QWidget* page) {
            QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(pages->indexOf(page)).center());
        };
        middleClick(Part<QWidget>("tshTool", a));
        QTRY_VERIFY(!Part<QWidget>("tshTool", a));
        QCOMPARE(pages->currentWidget(), sheetB);
        middleClick(main);
        QTest::qWait(250);   // longer than the removal's delay
        QVERIFY(pages->isTabVisible(pages->indexOf(main)));
        QCOMPARE(pages->currentWidget(), sheetB);
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);
        middleClick(sheetB);
        QTRY_VERIFY(!Part<QWidget>("tshTool", b));
        QCOMPARE(pages->currentWidget(), main);
    }

    // The tab's tooltip: the tool, its system and profile and its address, shown as typed.
    void tabToolTip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sid");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("production");
        QTest::addColumn<QStringList>("lines");   // the address follows
        QTest::newRow("plain") << "DEV: Runtime Workbench" << "DEV" << "Customer 1" << false
                               << QStringList{"DEV: Runtime Workbench", "System: DEV", "Profile: Customer 1"};
        QTest::newRow("production") << "PRD: Runtime Workbench" << "PRD" << "Customer 1" << true
                                    << QStringList{"PRD: Runtime Workbench", "System: PRD (production)", "Profile: Customer 1"};
        QTest::newRow("markup") << "DEV: Alerts & <b>new</b>" << "DEV" << "<i>Customer</i> 2" << false
                                << QStringList{"DEV: Alerts & <b>new</b>", "System: DEV", "Profile: <i>Customer</i> 2"};
        QTest::newRow("no system, no profile") << "Link" << "" << "" << false << QStringList{"Link"};
    }
    void tabToolTip()
    {
        QFETCH(QString, name);
        QFETCH(QString, sid);
        QFETCH(QString, profile);
        QFETCH(bool, production);
        QFETCH(QStringList, lines);
        tyWebTool tool = Tool(10201, server.Url(QStringLiteral("/page?tip")));
        tool.Tool.Name = name;
        tool.SID = sid;
        tool.Profile = profile;
        tool.Production = production;
        w->WebToolTabs()->OpenToolWeb(tool);
        const int n = w->WebToolTabs()->NbWebBrowser();
        const QString tip = w->PageControl()->tabToolTip(w->PageControl()->indexOf(Part<QWidget>("tshTool", n)));
        QTextDocument shown;
        shown.setHtml(tip);
        QCOMPARE(shown.toPlainText().split(QLatin1Char('\n')), lines << tool.Tool.URL);
        CloseAll();
    }

    // A server that takes the connection and never answers: after the limit the tab shows, in
    // place of the page, where it waits, what happened and the system's last health check, with
    // "Try again" and "Close"; once the server answers, "Try again" shows the page.
    void noAnswerMessage()
    {
        CloseAll();
        TPageServer healthServer;
        healthServer.SetPage("/", "up");
        auto* health = Component<TSystemHealth>(w);
        health->SetTargets({{HealthKey(1, 0), QUrl(healthServer.Url(QStringLiteral("/")))}});
        health->CheckAll();
        QTRY_COMPARE(health->Result(HealthKey(1, 0)).Status, tyHealth::State::Up);

        w->WebToolTabs()->SetNoAnswerLimit(1500);
        server.SetHanging(true);
        tyWebTool tool = Tool(1031, server.Url(QStringLiteral("/page?never")));
        tool.SID = QStringLiteral("DEV");
        w->WebToolTabs()->OpenToolWeb(tool);
        const int n = w->WebToolTabs()->NbWebBrowser();
        auto* panel = Part<QWidget>("pnlToolNoAnswer", n);
        auto* browser = Part<QWebEngineView>("NewWebBrowser", n);
        QVERIFY(panel);
        const int index = w->PageControl()->indexOf(Part<QWidget>("tshTool", n));
        QTRY_VERIFY(!w->PageControl()->tabIcon(index).isNull());   // the tab says it is loading
        QTest::qWait(500);
        QVERIFY(!panel->isVisible());   // not before the limit
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 10000);
        QVERIFY(!browser->isVisible());
        QCOMPARE(Part<QLabel>("lblToolNoAnswerTitle", n)->text(),
                 QStringLiteral("127.0.0.1:%1 does not answer").arg(server.Port()));
        const QString text = Part<QLabel>("lblToolNoAnswer", n)->text();
        QVERIFY2(text.contains(QStringLiteral("No answer within 1.5 s")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Last health check of DEV: answered HTTP 200")), qPrintable(text));
        QVERIFY2(text.contains(tool.Tool.URL), qPrintable(text));
        QVERIFY(Part<QPushButton>("bbtToolTryAgain", n)->isVisible());
        QVERIFY(Part<QPushButton>("bbtToolNoAnswerClose", n)->isVisible());

        // The server answers again: "Try again" loads the page.
        server.SetHanging(false);
        const qsizetype before = RequestsFor("/page").size();
        Part<QPushButton>("bbtToolTryAgain", n)->click();
        QTRY_VERIFY_WITH_TIMEOUT(browser->property(LoadedProperty).toBool(), 20000);
        QVERIFY(RequestsFor("/page").size() > before);
        QTRY_VERIFY(!panel->isVisible());
        QVERIFY(browser->isVisible());
        QTRY_VERIFY(w->PageControl()->tabIcon(index).isNull());

        // "Close" closes the tab.
        server.SetHanging(true);
        browser->load(QUrl(server.Url(QStringLiteral("/page?again"))));
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 10000);
        server.SetHanging(false);
        Part<QPushButton>("bbtToolNoAnswerClose", n)->click();
        QTRY_VERIFY(!Part<QWidget>("tshTool", n));
        health->SetTargets({});
        w->WebToolTabs()->SetNoAnswerLimit(DefaultNoAnswerLimitMs);
    }

    // An answer that comes after the message replaces it with the page.
    void lateAnswerReplacesTheMessage()
    {
        CloseAll();
        w->WebToolTabs()->SetNoAnswerLimit(1000);
        TServedPage late{"text/html", "<html><body>late</body></html>", {}, 0};
        server.SetPage("/late", late);
        const int n = Open(10301, server.Url(QStringLiteral("/late")), false);
        auto* panel = Part<QWidget>("pnlToolNoAnswer", n);
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 10000);
        QVERIFY(!Part<QLabel>("lblToolNoAnswer", n)->text().contains(QStringLiteral("Last health check")));   // no system watched
        QTRY_COMPARE(RequestsFor("/late").size(), 1);
        server.ReleaseHeld();
        auto* browser = Part<QWebEngineView>("NewWebBrowser", n);
        QTRY_VERIFY_WITH_TIMEOUT(browser->property(LoadedProperty).toBool(), 20000);
        QVERIFY(!panel->isVisible());
        QVERIFY(browser->isVisible());
        QVariant body;
        RUN_JS(browser, QStringLiteral("document.body.textContent"), body);
        QCOMPARE(body.toString(), QStringLiteral("late"));
        w->WebToolTabs()->SetNoAnswerLimit(DefaultNoAnswerLimitMs);
        CloseAll();
    }

    // A server that answers slowly: the tab, its status bar and its progress bar show the load
    // under way, and no message comes, however long the rest takes.
    void slowAnswerShowsProgress()
    {
        CloseAll();
        w->WebToolTabs()->SetStatusBarVisible(true);
        w->WebToolTabs()->SetNoAnswerLimit(1000);
        QByteArray body = "<html><head><title>slow</title></head><body><p>start</p>";
        body += QByteArray(60000, ' ') + "<p>end</p></body></html>";
        TServedPage slow{"text/html", body, {}, 4000};   // the headers and the start of the page
        server.SetPage("/slow", slow);
        const int n = Open(10401, server.Url(QStringLiteral("/slow")), false);
        auto* browser = Part<QWebEngineView>("NewWebBrowser", n);
        QSignalSpy progress(browser, &QWebEngineView::loadProgress);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(progress.cbegin(), progress.cend(),
                                             [](const QList<QVariant>& p) { return p.first().toInt() > 0; }),
                                 10000);
        QTest::qWait(1500);   // past the limit
        QVERIFY(Part<QWidget>("pnlToolNoAnswer", n));
        QVERIFY(!Part<QWidget>("pnlToolNoAnswer", n)->isVisible());
        QVERIFY(browser->isVisible());
        const int index = w->PageControl()->indexOf(Part<QWidget>("tshTool", n));
        QVERIFY(!w->PageControl()->tabIcon(index).isNull());
        auto* percent = Part<QLabel>("lblToolProgress", n);
        QVERIFY(percent);
        QVERIFY(percent->isVisible());
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{1,2} %$")).match(percent->text()).hasMatch(), qPrintable(percent->text()));
        QVERIFY(Part<QProgressBar>("ProgressBar", n)->isVisible());

        server.ReleaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(browser->property(LoadedProperty).toBool(), 20000);
        QTRY_VERIFY(w->PageControl()->tabIcon(index).isNull());
        QVERIFY(!percent->isVisible());
        QVERIFY(!Part<QProgressBar>("ProgressBar", n)->isVisible());
        w->WebToolTabs()->SetNoAnswerLimit(DefaultNoAnswerLimitMs);
        w->WebToolTabs()->SetStatusBarVisible(false);
        CloseAll();
    }

    // A connection that fails says so at once, with the engine's word for it.
    void failedConnection_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("what");
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const QString port = QString::number(closed.serverPort());
        closed.close();
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/").arg(port) << QStringLiteral("127.0.0.1:") + port
                                 << QStringLiteral("The connection was refused: nothing listens on that port. (net::ERR_CONNECTION_REFUSED)");
        QTest::newRow("unknown name") << QStringLiteral("http://pi-dev.example.test:50000/nwa") << QStringLiteral("pi-dev.example.test:50000")
                                      << QStringLiteral("The name pi-dev.example.test is unknown. (net::ERR_NAME_NOT_RESOLVED)");
        QTest::newRow("https, default port") << QStringLiteral("https://pi-prd.example.test/") << QStringLiteral("pi-prd.example.test:443")
                                             << QStringLiteral("The name pi-prd.example.test is unknown. (net::ERR_NAME_NOT_RESOLVED)");
    }
    void failedConnection()
    {
        QFETCH(QString, url);
        QFETCH(QString, where);
        QFETCH(QString, what);
        CloseAll();
        const int n = Open(10501, url);
        QVERIFY(n > 0);
        auto* panel = Part<QWidget>("pnlToolNoAnswer", n);
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(Part<QLabel>("lblToolNoAnswerTitle", n)->text(), where + QStringLiteral(" cannot be reached"));
        QCOMPARE(Part<QLabel>("lblToolNoAnswer", n)->text().section(QLatin1Char('\n'), 0, 0), what);
        QVERIFY(!Part<QWebEngineView>("NewWebBrowser", n)->isVisible());
        CloseAll();
    }

    // The zoom of one system's tabs is one: zooming a tab zooms the others of the same profile
    // and SID, and new ones, also after the tabs were closed; the settings file keeps it. The
    // status bar shows it while it is not 100 %.
    void zoomRememberedPerSystem()
    {
        CloseAll();
        QVERIFY(Activate());
        w->WebToolTabs()->SetStatusBarVisible(true);
        const auto open = [this](int id, const char* profile, const char* sid) {
            tyWebTool tool = Tool(id, server.Url(QStringLiteral("/page?zoom%1").arg(id)));
            tool.Profile = QLatin1String(profile);
            tool.SID = QLatin1String(sid);
            w->WebToolTabs()->OpenToolWeb(tool);
            const int n = w->WebToolTabs()->NbWebBrowser();
            QSignalSpy loaded(Part<QWebEngineView>("NewWebBrowser", n), &QWebEngineView::loadFinished);
            loaded.wait(20000);
            return n;
        };
        const auto zoom = [this](int n) { return Part<QWebEngineView>("NewWebBrowser", n)->zoomFactor(); };
        const int a = open(1131, "Zoom customer", "ZDV");
        const int otherSystem = open(4131, "Zoom customer", "ZPR");
        const int otherProfile = open(1132, "Other customer", "ZDV");
        w->PageControl()->setCurrentWidget(Part<QWidget>("tshTool", a));
        Part<QWidget>("NewWebBrowser", a)->setFocus();
        Press(Qt::Key_Plus, Qt::ControlModifier);
        Press(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(zoom(a), 1.25);
        QCOMPARE(Part<QLabel>("lblToolZoom", a)->text(), QStringLiteral("125 %"));
        QVERIFY(Part<QLabel>("lblToolZoom", a)->isVisible());
        QCOMPARE(SettingsOf(w).WebZoom(QStringLiteral("Zoom customer"), QStringLiteral("ZDV")), 125);

        const int b = open(1133, "Zoom customer", "ZDV");   // another tool of the same system
        QCOMPARE(zoom(b), 1.25);
        QCOMPARE(zoom(otherSystem), 1.0);
        QCOMPARE(zoom(otherProfile), 1.0);
        QVERIFY(!Part<QLabel>("lblToolZoom", otherSystem)->isVisible());

        // Zoomed in the other tab, the first follows.
        Part<QWidget>("NewWebBrowser", b)->setFocus();
        Press(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoom(b), 1.1);
        QCOMPARE(zoom(a), 1.1);
        QCOMPARE(Part<QLabel>("lblToolZoom", a)->text(), QStringLiteral("110 %"));
        // It stays over the next page the tab shows.
        LOAD_PAGE(Part<QWebEngineView>("NewWebBrowser", a), server.Url(QStringLiteral("/page?next")));
        QCOMPARE(zoom(a), 1.1);

        // As after a restart: every tab closed, the zoom comes from the file, also one that
        // another window wrote.
        CloseAll();
        QVERIFY(SettingsOf(w).SetWebZoom(QStringLiteral("Other customer"), QStringLiteral("ZDV"), 150));
        const int again = open(1131, "Zoom customer", "ZDV");
        QCOMPARE(zoom(again), 1.1);
        QCOMPARE(Part<QLabel>("lblToolZoom", again)->text(), QStringLiteral("110 %"));
        QVERIFY(Part<QLabel>("lblToolZoom", again)->isVisible());
        QCOMPARE(zoom(open(1132, "Other customer", "ZDV")), 1.5);

        // Actual size forgets it.
        w->PageControl()->setCurrentWidget(Part<QWidget>("tshTool", again));
        Part<QWidget>("NewWebBrowser", again)->setFocus();
        Press(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(zoom(again), 1.0);
        QVERIFY(!Part<QLabel>("lblToolZoom", again)->isVisible());
        QCOMPARE(SettingsOf(w).WebZoom(QStringLiteral("Zoom customer"), QStringLiteral("ZDV")), 100);
        QCOMPARE(SettingsOf(w).WebZoom(QStringLiteral("Other customer"), QStringLiteral("ZDV")), 150);
        w->WebToolTabs()->SetStatusBarVisible(false);
        CloseAll();
    }

    // Ctrl+Shift+T opens again the tabs closed last, the last first, at the page they showed,
    // from any page; ten are kept.
    void reopenClosedTab()
    {
        CloseAll();
        QVERIFY(Activate());
        server.SetPage("/second", "<html><body>second</body></html>");
        QList<int> tabs;
        for (int i = 1; i <= 12; ++i)
            tabs << Open(12000 + i, server.Url(QStringLiteral("/page?reopen=%1").arg(i)), i == 12);
        const QString moved = server.Url(QStringLiteral("/second?from=12"));
        LOAD_PAGE(Part<QWebEngineView>("NewWebBrowser", tabs.last()), moved);
        for (int n : std::as_const(tabs).first(11))
            w->WebToolTabs()->CloseToolWeb(n);
        w->PageControl()->setCurrentWidget(Part<QWidget>("tshTool", tabs.last()));
        Part<QWidget>("NewWebBrowser", tabs.last())->setFocus();
        Press(Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 0);

        auto* main = Ctl<QWidget>(*w, "tshMain");
        QCOMPARE(w->PageControl()->currentWidget(), main);
        main->setFocus();
        Press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 1);
        const int first = w->WebToolTabs()->NbWebBrowser();
        QCOMPARE(w->PageControl()->currentWidget(), Part<QWidget>("tshTool", first));
        QCOMPARE(Part<QWidget>("tshTool", first)->property("tag").toInt(), 12012);
        QSignalSpy loaded(Part<QWebEngineView>("NewWebBrowser", first), &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(Part<QWebEngineView>("NewWebBrowser", first)->url().toString(), moved);

        for (int i = 0; i < 12; ++i)   // nine more, then nothing
            Press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QList<int> expected;
        for (int i = 12; i >= 3; --i)
            expected << 12000 + i;
        QCOMPARE(TabTags(w->PageControl()), expected);
        QTRY_COMPARE_WITH_TIMEOUT(Part<QWebEngineView>("NewWebBrowser", first + 1)->url().toString(),
                                  server.Url(QStringLiteral("/page?reopen=11")), 20000);
        QMenu* menu = w->WebToolTabs()->CreateToolWebMenu(first);
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("mnuToolReopen"))->isEnabled());
        delete menu;

        // A tool that is open again is not opened twice: its tab comes to the front.
        w->WebToolTabs()->CloseToolWeb(first);
        QTRY_COMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 9);
        w->WebToolTabs()->OpenToolWeb(Tool(12012, server.Url(QStringLiteral("/page"))));
        const int count = w->WebToolTabs()->NbWebBrowser();
        Press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->WebToolTabs()->NbWebBrowser(), count);
        QCOMPARE(w->PageControl()->currentWidget()->property("tag").toInt(), 12012);
        CloseAll();
    }

    // "Reopen the web tabs of the profile's last session": while on, the settings keep the
    // tabs open, at their pages; a profile first shown with nothing open opens its tabs again,
    // on its systems as the profile describes them now. Off, or shown a second time, nothing
    // opens.
    void reopenLastSession()
    {
        CloseAll();
        auto* entry = Ctl<QAction>(*w, "mnuReopenTabs");
        QVERIFY(!entry->isChecked());
        tyProfil profil;
        profil.ProfilName = QStringLiteral("Session customer");
        tySystems& s = profil.Systems;
        const auto system = [&s](int m, const char* role, const char* sid, int32_t color) {
            s[size_t(m - 1)].SystemType = QLatin1String(role);
            s[size_t(m - 1)].ApplicationType = QStringLiteral("PO74");
            s[size_t(m - 1)].SID = QLatin1String(sid);
            s[size_t(m - 1)].HostName = QStringLiteral("127.0.0.1");
            s[size_t(m - 1)].SystemNr = 1;
            s[size_t(m - 1)].Color = color;
        };
        system(1, "Development", "SDV", 0x00FF00);
        system(2, "Quality Insurance", "SQA", 0x00FFFF);
        system(4, "Production", "SPR", 0x0000FF);

        // Off: nothing is kept.
        w->Session()->ShowUnlisted(profil);
        const auto tool = [this](int id, const char* sid, const QString& path) {
            tyWebTool t = Tool(id, server.Url(path));
            t.Tool.Name = QLatin1String(sid) + QStringLiteral(": Tool %1").arg(id);
            t.SID = QLatin1String(sid);
            t.Profile = QStringLiteral("Session customer");
            return t;
        };
        w->WebToolTabs()->OpenToolWeb(tool(1031, "SDV", QStringLiteral("/page?s=1")));
        QVERIFY(SettingsOf(w).SessionTabs(QStringLiteral("Session customer")).isEmpty());

        // On: the open tabs are kept as they change, at the page they show.
        entry->trigger();
        QVERIFY(SettingsOf(w).Common().ReopenTabs);
        w->WebToolTabs()->OpenToolWeb(tool(4042, "SPR", QStringLiteral("/page?s=2")));
        w->WebToolTabs()->OpenToolWeb(tool(2031, "SQA", QStringLiteral("/page?s=3")));
        const int moved = w->WebToolTabs()->NbWebBrowser() - 1;
        QTRY_VERIFY_WITH_TIMEOUT(Part<QWebEngineView>("NewWebBrowser", moved)->property(LoadedProperty).toBool(), 20000);
        LOAD_PAGE(Part<QWebEngineView>("NewWebBrowser", moved), server.Url(QStringLiteral("/second?s=2")));
        QTRY_COMPARE(SettingsOf(w).SessionTabs(QStringLiteral("Session customer")).value(1).URL,
                     server.Url(QStringLiteral("/second?s=2")));
        QList<int> ids;
        for (const TSettings::tySessionTab& t : SettingsOf(w).SessionTabs(QStringLiteral("Session customer")))
            ids << t.ID;
        QCOMPARE(ids, (QList<int>{1031, 4042, 2031}));

        // As another start would find it: the profile first shown, its QAS system gone meanwhile,
        // its production system now another colour.
        const QList<TSettings::tySessionTab> saved = SettingsOf(w).SessionTabs(QStringLiteral("Session customer"));
        CloseAll();
        tyProfil later = profil;
        later.ProfilName = QStringLiteral("Session customer 2");
        later.Systems[1].SID.clear();
        later.Systems[3].Color = 0xFF0000;
        QVERIFY(SettingsOf(w).SetSessionTabs(QStringLiteral("Session customer 2"), saved));
        w->Session()->ShowUnlisted(later);
        QCOMPARE(TabTags(w->PageControl()), (QList<int>{1031, 4042}));
        const int first = w->WebToolTabs()->NbWebBrowser() - 1;
        QCOMPARE(w->PageControl()->currentWidget(), Part<QWidget>("tshTool", first));
        QTRY_COMPARE_WITH_TIMEOUT(Part<QWebEngineView>("NewWebBrowser", first + 1)->url().toString(),
                                  server.Url(QStringLiteral("/second?s=2")), 20000);
        auto* band = Part<QLabel>(ProductionBandRole, first + 1);
        QVERIFY(band);
        QCOMPARE(band->palette().color(QPalette::Window), QColor(0, 0, 255));
        QVERIFY(!Part<QWidget>(ProductionBandRole, first));
        QCOMPARE(w->PageControl()->tabText(w->PageControl()->indexOf(Part<QWidget>("tshTool", first))),
                 QStringLiteral("SDV: Tool 1031"));

        // Shown again in the same window: nothing opens again.
        CloseAll();
        QVERIFY(SettingsOf(w).SetSessionTabs(QStringLiteral("Session customer 2"), saved));
        w->Session()->ShowUnlisted(profil);
        CloseAll();
        w->Session()->ShowUnlisted(later);
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 0);

        // Off: a profile first shown opens nothing.
        entry->trigger();
        QVERIFY(!SettingsOf(w).Common().ReopenTabs);
        tyProfil third = profil;
        third.ProfilName = QStringLiteral("Session customer 3");
        QVERIFY(SettingsOf(w).SetSessionTabs(QStringLiteral("Session customer 3"), saved));
        w->Session()->ShowUnlisted(third);
        QCOMPARE(w->WebToolTabs()->NbWebBrowserOpened(), 0);
        w->Session()->ShowUnlisted(tyProfil());
    }

    void cleanupTestCase() { w.reset(); }

    // A tool's name is shown as typed, in the header and on the tab.
    void namesArePlainText()
    {
        tyWebTool tool = Tool(7301, server.Url(QStringLiteral("/page")));
        tool.Tool.Name = QStringLiteral("DEV: Alerts & <b>new</b>");
        w->WebToolTabs()->OpenToolWeb(tool);
        const int n = w->WebToolTabs()->NbWebBrowser();
        auto* name = Part<QLabel>("stTooolName", n);
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(name->text(), tool.Tool.Name);
        const int index = w->PageControl()->indexOf(Part<QWidget>("tshTool", n));
        QCOMPARE(w->PageControl()->tabText(index), QStringLiteral("DEV: Alerts && <b>new</b>"));
    }
};

WEB_TEST_MAIN(TstWebTabs)
#include "tst_webtabs.moc"
