// SPDX-License-Identifier: GPL-3.0-or-later
// The link file without a window: reading limits, gaps, stale keys, defaults, failed writes.
#include "model/WebList.h"
#include "platform/IniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Writes INI text into a temporary folder and checks how ReadWebFile turns it into link records,
// then how SaveWebFile changes such a file. Nb decides how many numbered UrlTitle and UrlLink
// pairs count, and several tests turn on keys that disagree with it. The folder is shared by the
// whole run, so the tests keep apart by using different file names. The last test works on a list
// in memory and touches no file.
class TestWebList : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
    // Truncate matters because the rows of read() reuse one file name: without it, the tail of a
    // longer earlier row could remain. The text is on disk once f closes at the end, before the
    // caller reads it.
    void write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("links");
        // The count is not worked out from the keys: without Nb the list is empty, even though a
        // full pair is there.
        QTest::newRow("no Nb") << QByteArray("[Web]\r\nUrlTitle1=A\r\nUrlLink1=http://a.example/\r\n")
                               << QStringList() << QStringList();
        QTest::newRow("Nb 0") << QByteArray("[Web]\r\nNb=0\r\nUrlTitle1=A\r\nUrlLink1=http://a.example/\r\n")
                              << QStringList() << QStringList();
        // A number with a trailing letter is no number at all; it is not read as 2.
        QTest::newRow("Nb not a number") << QByteArray("[Web]\r\nNb=2x\r\nUrlTitle1=A\r\n") << QStringList()
                                         << QStringList();
        QTest::newRow("Nb negative") << QByteArray("[Web]\r\nNb=-5\r\nUrlTitle1=A\r\n") << QStringList()
                                     << QStringList();
        // A gap keeps its place. Record 2 has a title and an empty link, so C stays third and is
        // not moved up.
        QTest::newRow("Nb 3 without UrlLink2")
            << QByteArray("[Web]\r\nNb=3\r\nUrlTitle1=A\r\nUrlLink1=http://a.example/\r\nUrlTitle2=B\r\n"
                          "UrlTitle3=C\r\nUrlLink3=https://c.example/x\r\n")
            << QStringList{"A", "B", "C"} << QStringList{"http://a.example/", "", "https://c.example/x"};
        QTest::newRow("keys above Nb ignored")
            << QByteArray("[Web]\r\nNb=1\r\nUrlTitle1=A\r\nUrlLink1=http://a.example/\r\nUrlTitle2=Old\r\n"
                          "UrlLink2=http://old.example/\r\n")
            << QStringList{"A"} << QStringList{"http://a.example/"};
        // Nb counts only inside the Web section.
        QTest::newRow("other section") << QByteArray("[Other]\r\nNb=2\r\n") << QStringList() << QStringList();
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, links);
        write(file("read.ini"), content);
        const QVector<tyURL> got = ReadWebFile(file("read.ini"));
        QStringList gotTitles, gotLinks;
        for (const tyURL& u : got) {
            gotTitles << u.UrlTitle;
            gotLinks << u.UrlLink;
            // Covers records whose UrlLink key is missing, such as B in the row with the gap.
            if (u.UrlLink.isEmpty())
                QVERIFY2(!u.UrlOK, "an empty link can never be followed");
        }
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotLinks, links);
    }

    void readMissingFile() { QVERIFY(ReadWebFile(file("none.ini")).isEmpty()); }

    // A hostile count must neither hang nor allocate two billion records.
    void absurdCountIsCapped()
    {
        // Keys are numbered from 1, so the last record kept, at index 9999, is UrlTitle10000.
        // UrlTitle10001 lies just past the limit and must not appear.
        write(file("huge.ini"), "[Web]\r\nNb=2000000000\r\nUrlTitle1=A\r\nUrlTitle10000=Last\r\nUrlTitle10001=Beyond\r\n");
        QElapsedTimer timer;
        timer.start();
        const QVector<tyURL> got = ReadWebFile(file("huge.ini"));
        QCOMPARE(got.size(), qsizetype(MaxWebLinks));
        QCOMPARE(got.first().UrlTitle, QStringLiteral("A"));
        QCOMPARE(got.last().UrlTitle, QStringLiteral("Last"));
        // The limit is generous so that a slow machine passes; it is there to catch a read whose
        // cost grows out of hand with the count.
        QVERIFY2(timer.elapsed() < 20000, "reading the capped list took too long");
    }

    // A shortened list writes the new count; the old keys stay in the file and are ignored.
    void shortenedListLeavesStaleKeys()
    {
        const QString path = file("short.ini");
        QVector<tyURL> links;
        for (int i = 1; i <= 5; ++i)
            links.append({QStringLiteral("T%1").arg(i), QStringLiteral("http://h%1.example/").arg(i), true});
        QVERIFY(SaveWebFile(path, links));
        // Takes out T3, so T4 is saved under number 3 and T5 under number 4. Number 5 is no longer
        // written and still holds the T5 of the first save.
        links.removeAt(2);
        QVERIFY(SaveWebFile(path, links));
        // Reads the raw keys, since ReadWebFile would hide whatever lies above Nb.
        const TIniFile ini(path);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Web"), QStringLiteral("Nb")), 4);
        QCOMPARE(ini.ReadString(QStringLiteral("Web"), QStringLiteral("UrlTitle3")), QStringLiteral("T4"));
        QCOMPARE(ini.ReadString(QStringLiteral("Web"), QStringLiteral("UrlTitle5")), QStringLiteral("T5"));
        QCOMPARE(ini.ReadString(QStringLiteral("Web"), QStringLiteral("UrlLink5")), QStringLiteral("http://h5.example/"));
        const QVector<tyURL> back = ReadWebFile(path);
        QCOMPARE(back.size(), qsizetype(4));
        // This T5 comes from key 4. The leftover copy under key 5 would have made a fifth record.
        QCOMPARE(back.at(3).UrlTitle, QStringLiteral("T5"));
    }

    // Saving keeps what the program does not own: other sections and comments.
    void saveKeepsOtherContent()
    {
        const QString path = file("keep.ini");
        // The foreign comment and section stand before Web, so a save that rebuilt the file from
        // the links alone would lose them.
        write(path, "; my links\r\n[Mine]\r\nx=1\r\n[Web]\r\nNb=0\r\n");
        QVERIFY(SaveWebFile(path, {{QStringLiteral("A"), QStringLiteral("http://a.example/"), true}}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Nb is changed from 0 to 1 where it stands; the lines before it keep their order and
        // their CR LF ends.
        QVERIFY(text.startsWith("; my links\r\n[Mine]\r\nx=1\r\n[Web]\r\nNb=1\r\n"));
        QVERIFY(text.contains("UrlTitle1=A\r\nUrlLink1=http://a.example/\r\n"));
    }

    void saveFailureReported()
    {
        // A plain file stands where the path needs a folder, so the write fails whatever rights
        // the account has. Taking away write permission would not stop an administrator.
        write(file("blocker"), "a file where a folder should be");
        const QString path = file("blocker/URL.ini");
        QString error;
        QVERIFY(!SaveWebFile(path, {{QStringLiteral("A"), QString(), false}}, &error));
        QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(path));
    }

    void defaults()
    {
        const QVector<tyURL> links = DefaultWebLinks();
        // Title and link are joined with a bar so that one comparison covers both, and the order
        // of the list as well.
        const QStringList expected = {
            "SAP Service Marketplace|http://service.sap.com",
            "Report a Product Error - Customer Messages (Call)|http://service.sap.com/message",
            "Search for SAP Notes|http://service.sap.com/notes",
            "Maintain my Single Sign-on Certificate|http://service.sap.com/sso-smp",
            "SSCR Keys|http://service.sap.com/sscr",
            "SAP Software Distribution Center|http://service.sap.com/swdc",
            "Output Management|https://scn.sap.com/irj/sdn/printing",
            "SAP Community Network Downloads|https://scn.sap.com/irj/scn/downloads",
            "Post Install steps PI 7.0|http://help.sap.com/saphelp_nw70/helpdata/en/4b/c25a42793d1653e10000000a155106/frameset.htm",
            "Post Install steps PI 7.0 (Reconfiguration d'un Local IE)|http://help.sap.com/saphelp_nw70/helpdata/en/c9/7a1041ebf0f06fe10000000a1550b0/frameset.htm",
        };
        QStringList got;
        for (const tyURL& u : links) {
            got << u.UrlTitle + QLatin1Char('|') + u.UrlLink;
            QVERIFY2(u.UrlOK, qPrintable(u.UrlLink));
        }
        QCOMPARE(got, expected);

        // written and read back unchanged
        QVERIFY(SaveWebFile(file("defaults.ini"), links));
        // Compares whole records, so titles with brackets or an apostrophe must come through the
        // INI file intact.
        QCOMPARE(ReadWebFile(file("defaults.ini")), links);
    }

    void moveAndDelete()
    {
        QVector<tyURL> links = {{"A", "", false}, {"B", "", false}, {"C", "", false}};
        // The last argument is an offset, not a target index. The first record cannot go up nor
        // the last one down, and a refused move returns false.
        QVERIFY(!MoveLink(links, 0, -1));
        QVERIFY(!MoveLink(links, 2, 1));
        QVERIFY(MoveLink(links, 0, 1));
        QCOMPARE(links.at(0).UrlTitle + links.at(1).UrlTitle + links.at(2).UrlTitle, QStringLiteral("BAC"));
        // Indexes outside the list, past the end or negative, are ignored, so the size stays 3.
        DeleteLink(links, 5);
        DeleteLink(links, -1);
        QCOMPARE(links.size(), qsizetype(3));
        // After the move the order is B, A, C, so index 1 removes A and leaves BC.
        DeleteLink(links, 1);
        QCOMPARE(links.at(0).UrlTitle + links.at(1).UrlTitle, QStringLiteral("BC"));
    }
};

// The link list needs no window, so the test runs without a graphical session.
QTEST_GUILESS_MAIN(TestWebList)
#include "tst_weblist.moc"
