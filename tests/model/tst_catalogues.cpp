// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/uTypes.h"

#include <QtTest>

// Pins the two built-in tables, tbApplications and tbTools, by their size, by chosen entries and
// by pairs of URLs that must stay equal. The positions are part of the check, so a tool inserted
// in the middle fails here even when its own text is right.
class TestCatalogues : public QObject {
    Q_OBJECT
private slots:
    void applications()
    {
        const auto& apps = tbApplications();
        QCOMPARE(apps.size(), 5);
        QStringList ids;
        for (const auto& a : apps)
            ids << a.ID;
        QCOMPARE(ids, (QStringList{"SOL", "PI70", "PI71", "PI73", "PO74"}));
        QCOMPARE(apps[1].Name, QStringLiteral("XI 3.0 / PI 7.0x"));
    }
    void tools()
    {
        const auto& t = tbTools();
        // Has to come before the indexing below: QCOMPARE leaves the method on a mismatch, so a
        // shorter table is never read at t[56].
        QCOMPARE(t.size(), 57);
        QCOMPARE(t[0].Name, QStringLiteral("Process integration tools"));
        QCOMPARE(t[0].URL, QStringLiteral("http://<host>:5<sys#>00/dir"));
        QCOMPARE(t[51].URL, QStringLiteral("http://<host>:5<sys#>13"));
        QCOMPARE(t[56].Name, QStringLiteral("Integration Builder"));
        // entries sharing one template stay separate
        QCOMPARE(t[32].URL, t[6].URL);
        QCOMPARE(t[53].URL, t[55].URL);
        QCOMPARE(t[54].URL, t[56].URL);
        QCOMPARE(t[41].URL, QStringLiteral("http://<host>:5<sys#>00/webdynpro/resources/sapcom/tc~pi~tools~dirmig~wd/DirectoryCockpit"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
