// SPDX-License-Identifier: GPL-3.0-or-later
// The web module states the interface version it was built for; one of another version is
// refused with a message naming both versions, and no tab is counted. This test links no web
// code, so the module file decides.
#include "TestEnv.h"
#include "main/TWebToolTabs.h"
#include "gui/WebTabs.h"
#include "model/uTypes.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

class TestModuleVersion : public QObject {
    Q_OBJECT

private slots:
    void otherVersionIsRefused()
    {
        QString error;
        QVERIFY(!LoadWebModule(QStringLiteral(TORVALK_OTHER_MODULE_DIR), &error));
        QVERIFY2(error.contains(QStringLiteral("is built for interface version %1; this program needs version %2.")
                                    .arg(WebTabsInterfaceVersion + 1)
                                    .arg(WebTabsInterfaceVersion)),
                 qPrintable(error));
    }

    void missingModuleIsReported()
    {
        QTemporaryDir empty;
        QString error;
        QVERIFY(!LoadWebModule(empty.path(), &error));
        QVERIFY(!error.isEmpty());
    }

    void openingATabSaysWhyAndCountsNothing()
    {
        QTabWidget pages;
        auto* main = new QWidget(&pages);
        pages.addTab(main, QStringLiteral("Main"));
        TWebToolTabs tabs(&pages, main);
        tabs.SetModuleFolder(QStringLiteral(TORVALK_OTHER_MODULE_DIR));
        QSignalSpy failed(&tabs, &TWebToolTabs::Failed);
        QSignalSpy counted(&tabs, &TWebToolTabs::OpenedCountChanged);
        tyWebTool tool;
        tool.ID = 5051;
        tool.Tool.Name = QStringLiteral("DEV: Tool");
        tool.Tool.URL = QStringLiteral("http://127.0.0.1:1/");
        tabs.OpenToolWeb(tool);
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().first().toString().startsWith(
            QStringLiteral("Web tools cannot be opened: the web module could not be loaded.\n")));
        QCOMPARE(counted.size(), 0);
        QCOMPARE(tabs.NbWebBrowser(), 0);
        QCOMPARE(tabs.NbWebBrowserOpened(), 0);
        QCOMPARE(pages.count(), 1);
    }
};

QTEST_MAIN(TestModuleVersion)
#include "tst_moduleversion.moc"
