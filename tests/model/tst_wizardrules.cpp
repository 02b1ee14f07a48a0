// SPDX-License-Identifier: GPL-3.0-or-later
// Window-free rules of profile management: routing, slots, hidden list data, tool list, folder delete.
#include "platform/FolderTree.h"
#include "model/ToolList.h"
#include "model/WizardRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Does not create folders, so a caller must make the parent first. A failed open ends this helper
// but not the test that called it. The file is closed on return, which matters to the deletions
// that follow.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}
}  // namespace

// Checks the wizard's decisions as plain function calls: which page comes next, when the landscape
// page is complete, and which system sits in which slot. The slot tests need AssignSlots to run
// after each change of the ticked kinds, because that call is what moves the types. List entries
// are tested both ways, built from data and then decoded from their text. The tool list and folder
// tests work on real files in temporary folders.
class TestWizardRules : public QObject {
    Q_OBJECT
private slots:
    void routing_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("withDecentralized");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("prev");
        // In both result columns -1 means that there is no page to go to.
        QTest::newRow("landscape: prev does nothing") << int(wpLandscape) << true << int(wpIdentification) << -1;
        // withDecentralized decides whether the non-central page is part of the route. Without it,
        // the steps forward from here and back from the applications page both pass over it.
        QTest::newRow("identification without AAE skips a page") << int(wpIdentification) << false << int(wpApplications) << int(wpLandscape);
        QTest::newRow("identification with AAE") << int(wpIdentification) << true << int(wpNonCentralAAE) << int(wpLandscape);
        QTest::newRow("non-central") << int(wpNonCentralAAE) << true << int(wpApplications) << int(wpIdentification);
        QTest::newRow("applications back without AAE") << int(wpApplications) << false << int(wpName) << int(wpIdentification);
        QTest::newRow("applications back with AAE") << int(wpApplications) << true << int(wpName) << int(wpNonCentralAAE);
        QTest::newRow("name: next goes nowhere") << int(wpName) << true << -1 << int(wpApplications);
    }
    void routing()
    {
        QFETCH(int, page);
        QFETCH(bool, withDecentralized);
        QFETCH(int, next);
        QFETCH(int, prev);
        QCOMPARE(NextPage(page, withDecentralized), next);
        QCOMPARE(PrevPage(page, withDecentralized), prev);
    }

    void landscapeComplete_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("javaWebStart");
        QTest::addColumn<int>("offered");   // entries of the javaws list
        QTest::addColumn<bool>("complete");
        const QString jws = QStringLiteral("/usr/bin/javaws");
        QTest::newRow("development with a javaws") << QStringList{"DEV"} << jws << 2 << true;
        QTest::newRow("nothing ticked") << QStringList{} << jws << 2 << false;
        // A central SLD is no system kind of its own: at least one other kind must be ticked as
        // well.
        QTest::newRow("central SLD alone") << QStringList{"SLD"} << jws << 1 << false;
        QTest::newRow("central SLD and production") << QStringList{"SLD", "PRD"} << jws << 1 << true;
        // As long as the list offers a javaws, one has to be chosen.
        QTest::newRow("javaws offered, none chosen") << QStringList{"DEV"} << QString() << 2 << false;
        // An offer of 0 lifts the demand for a javaws, but not the demand for a ticked kind, as
        // the next two rows show.
        QTest::newRow("no javaws on the computer: web tools only") << QStringList{"QAS"} << QString() << 0 << true;
        QTest::newRow("no javaws and nothing ticked") << QStringList{} << QString() << 0 << false;
        QTest::newRow("no javaws and central SLD alone") << QStringList{"SLD"} << QString() << 0 << false;
    }
    void landscapeComplete()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, javaWebStart);
        QFETCH(int, offered);
        QFETCH(bool, complete);
        tyLandscape l;
        l.SBX = ticked.contains(QStringLiteral("SBX"));
        l.DEV = ticked.contains(QStringLiteral("DEV"));
        l.QAS = ticked.contains(QStringLiteral("QAS"));
        l.PPR = ticked.contains(QStringLiteral("PPR"));
        l.PRD = ticked.contains(QStringLiteral("PRD"));
        l.SLD = ticked.contains(QStringLiteral("SLD"));
        QCOMPARE(LandscapeComplete(l, javaWebStart, offered), complete);
    }

    void slotsPackInRoleOrderAndOnlyTypesMove()
    {
        tyProfil p;
        p.LandscapeType.DEV = p.LandscapeType.QAS = true;
        // Fills the slots from the front: Development gets slot 0 and Quality Insurance slot 1.
        AssignSlots(p);
        p.Systems[0].SID = QStringLiteral("DEV");
        p.Systems[1].SID = QStringLiteral("QAS");
        p.Systems[1].NbChild = 2;
        p.LandscapeType.SBX = true;
        // Sandbox comes first in role order, so the two other types move up by one slot, to 1 and
        // 2.
        QCOMPARE(AssignSlots(p), (QStringList{"Sandbox", "Development", "Quality Insurance"}));
        // Slot 0 is now the Sandbox but still carries the SID typed for Development. Likewise slot
        // 1 turns from Quality Insurance into Development and keeps its 2 children.
        QCOMPARE(p.Systems[0].SystemType, QStringLiteral("Sandbox"));
        QCOMPARE(p.Systems[0].SID, QStringLiteral("DEV"));   // data stays in its slot
        QCOMPARE(p.Systems[1].NbChild, 2);
        // un-ticking the last kind frees its slot
        p.LandscapeType.QAS = false;
        AssignSlots(p);
        // Two kinds remain for slots 0 and 1, so the type in slot 2 must be cleared or the old
        // name would linger.
        QVERIFY(p.Systems[2].SystemType.isEmpty());
        // A type that holds no slot is answered with 0, not -1.
        QCOMPARE(SlotOfSystemType(p, QStringLiteral("Quality Insurance")), 0);
    }

    void applicationTypeEntries()
    {
        const QStringList entries = ApplicationTypeEntries();
        // One blank entry followed by five applications, so entry i belongs to tbApplications()[i
        // - 1].
        QCOMPARE(entries.size(), 6);
        QVERIFY(entries[0].isEmpty());
        // At least 100 blanks follow the visible name. The ID is decoded from the entry text
        // alone, so trimming or shortening an entry can lose it.
        QVERIFY(entries[3].startsWith(QStringLiteral("PI 7.1x") + QString(100, QLatin1Char(' '))));
        for (int i = 1; i < entries.size(); ++i) {
            const QString id = tbApplications()[i - 1].ID;
            QCOMPARE(AppTypeEntryToId(entries[i]), id);
            QCOMPARE(AppTypeIdToEntry(entries, id), i);
        }
        // The blank entry and the empty ID stand for each other, at index 0. An ID that is in no
        // entry gives -1, so the two cases stay apart.
        QCOMPARE(AppTypeEntryToId(entries[0]), QString());
        QCOMPARE(AppTypeIdToEntry(entries, QString()), 0);
        QCOMPARE(AppTypeIdToEntry(entries, QStringLiteral("XX99")), -1);
    }

    void nonCentralEntriesCarryParentAndChild()
    {
        tyProfil p;
        p.LandscapeType.DEV = p.LandscapeType.PRD = true;
        AssignSlots(p);
        SetChildCount(p.Systems[1], 10);   // ten children: only a hand-made file holds them
        const QStringList entries = NonCentralEntries(p);
        // Development, Production and the ten children of Production, which make 12. Children
        // follow their parent, so child c stands at index 1 + c.
        QCOMPARE(entries.size(), 12);
        QCOMPARE(entries[0], QStringLiteral("Development"));
        // The visible part keeps its five leading blanks, which indent a child under its parent.
        QCOMPARE(VisibleEntryText(entries[2]), QStringLiteral("     Non-Central AAE 1"));
        for (int c = 1; c <= 10; ++c) {
            const QString& e = entries[1 + c];
            QVERIFY(IsNonCentralChildEntry(e));
            QCOMPARE(NonCentralEntryParent(e), QStringLiteral("Production"));
            // With c = 10 the number has two digits; decoding only one digit would give 1 or 0.
            QCOMPARE(NonCentralEntryChild(e), c);
        }
        QVERIFY(!IsNonCentralChildEntry(entries[1]));
    }

    void childCountLoweredAndRaised()
    {
        tyMainSytem m;
        m.SystemType = QStringLiteral("Production");
        SetChildCount(m, 3);
        m.Child[2].SID = QStringLiteral("C3");
        // Lowering the count clears the type of the children beyond it but keeps their other data,
        // so the SID is still there when the count goes up again.
        SetChildCount(m, 1);
        QVERIFY(m.Child[2].SystemType.isEmpty());
        QCOMPARE(m.Child[2].SID, QStringLiteral("C3"));
        SetChildCount(m, 3);
        // A child that comes back takes the type of its parent.
        QCOMPARE(m.Child[2].SystemType, QStringLiteral("Production"));
        QCOMPARE(m.Child[2].SID, QStringLiteral("C3"));
    }

    void groupEnabledNeedsOneCompleteTool()
    {
        tyToolGroup g;
        g.Tool[0].Name = QStringLiteral("name only");
        g.Tool[1].URL = QStringLiteral("http://url.only");
        // There is a name and there is a URL, but in two different tools. Both must be in the same
        // tool to enable the group.
        QVERIFY(!GroupEnabled(g));
        g.Tool[1].Name = QStringLiteral("complete");
        QVERIFY(GroupEnabled(g));
    }

    void emptiedNumberFieldIsZero()
    {
        // An emptied field counts as 0 instead of failing, and a leading zero does no harm.
        QCOMPARE(FieldInteger(QString()), 0);
        QCOMPARE(FieldInteger(QStringLiteral("05")), 5);
    }

    void toolListWrittenFromCatalogue()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("URLtools.txt"));
        QString error;
        QVERIFY2(WriteToolList(path, &error), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // Equal counts for CR LF and for line feeds alone show that no line ends in a bare line
        // feed.
        QCOMPARE(data.count("\r\n"), 57);
        QCOMPARE(data.count('\n'), 57);
        // A tab parts name and address. The host and system number are still placeholders here;
        // writing the list does not fill them in.
        QVERIFY(data.startsWith("Process integration tools\thttp://<host>:5<sys#>00/dir\r\n"));
        QVector<tyCustomTool> tools;
        QVERIFY(ReadToolList(path, &tools));
        // Reading the file back gives the catalogue again, in the same order.
        QCOMPARE(tools, tbTools());
    }

    void toolListParsing()
    {
        // Five lines give four tools because the blank one is skipped. Blanks around name and
        // address are trimmed, and a repeated name is kept as a second tool. A line without a tab
        // becomes an address with an empty name, and only the first tab splits, so "tabs\there"
        // stays in one piece.
        const QVector<tyCustomTool> tools = ParseToolList(
            "  Mine \t http://a/1 \r\nMine\thttp://a/2\r\n  no tab here  \r\n\r\nTwo\ttabs\there\n");
        QCOMPARE(tools.size(), 4);
        QCOMPARE(tools[0], (tyCustomTool{"Mine", "http://a/1"}));
        QCOMPARE(tools[1], (tyCustomTool{"Mine", "http://a/2"}));
        QCOMPARE(tools[2], (tyCustomTool{"", "no tab here"}));
        QCOMPARE(tools[3], (tyCustomTool{"Two", "tabs\there"}));
        // an 8-bit file from the Windows program
        QCOMPARE(ParseToolList("Caf\xe9\thttp://x\r\n").first().Name, QStringLiteral("Caf\u00e9"));
    }

    void unreadableToolList()
    {
        QTemporaryDir dir;
        QVector<tyCustomTool> tools;
        QString error;
        QVERIFY(!ReadToolList(dir.filePath(QStringLiteral("missing.txt")), &tools, &error));
        QVERIFY(!error.isEmpty());
        // Missing parent folders are not created; the write fails instead.
        QVERIFY(!WriteToolList(dir.filePath(QStringLiteral("no/such/folder/URLtools.txt")), &error));
    }

    void deleteFolderTree()
    {
        QTemporaryDir root;
        const QString tree = root.filePath(QStringLiteral("Test_1"));
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/sub/deeper")));
        writeFile(tree + QStringLiteral("/a.jnlp"), "x");
        writeFile(tree + QStringLiteral("/sub/deeper/b.jnlp"), "y");
        // a link to a folder outside is removed as a link, never followed
        const QString outside = root.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        writeFile(outside + QStringLiteral("/keep.txt"), "k");
        QVERIFY(QFile::link(outside, tree + QStringLiteral("/link")));
        QVERIFY(DeleteFolderTree(tree));
        // The link stood inside the tree, so the folder could go only once the link was gone too.
        QVERIFY(!QFileInfo::exists(tree));
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));

        // a hidden file is left alone, and so is the folder that holds it
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/sub")));
        writeFile(tree + QStringLiteral("/sub/.hidden"), "h");
        writeFile(tree + QStringLiteral("/visible"), "v");
        // False means that something was left, not that nothing was done: the visible file beside
        // the hidden one's folder is already deleted.
        QVERIFY(!DeleteFolderTree(tree));
        QVERIFY(QFileInfo::exists(tree + QStringLiteral("/sub/.hidden")));
        QVERIFY(!QFileInfo::exists(tree + QStringLiteral("/visible")));

        // A folder that does not exist counts as a failure, not as already deleted.
        QVERIFY(!DeleteFolderTree(root.filePath(QStringLiteral("never"))));
    }
};

QTEST_GUILESS_MAIN(TestWizardRules)
#include "tst_wizardrules.moc"
