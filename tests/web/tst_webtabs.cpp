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
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/ToolMenu.h"
#include "main/uMain.h"
#include "web/PrintPreview.h"
#include "web/TGradientLabel.h"
#include "web/WebTest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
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

    void headerMenu()
    {
        const int n = Open(8101, server.Url(QStringLiteral("/page")), false);
        QMenu* menu = w->WebToolTabs()->CreateToolWebMenu(n);
        QStringList captions;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                captions << a->text();
        QCOMPARE(captions, (QStringList{QStringLiteral("Page source"), QStringLiteral("Forms analysis"),
                                        QStringLiteral("Print preview"), QStringLiteral("Close")}));
        QCOMPARE(Part<QWidget>("pnlToolTitle", n)->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(w->PageControl()->tabBar()->contextMenuPolicy(), Qt::CustomContextMenu);
        menu->findChild<QAction*>(QStringLiteral("mnuToolClose"))->trigger();
        QCOMPARE(w->PageControl()->currentWidget(), Ctl<QWidget>(*w, "tshMain"));
        QTRY_VERIFY(!Part<QWidget>("tshTool", n));
        delete menu;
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
