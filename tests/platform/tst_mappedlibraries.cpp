// SPDX-License-Identifier: GPL-3.0-or-later
// Which shared libraries a text of /proc/<pid>/maps names, and those of this very process.
#include "platform/MappedLibraries.h"

#include <QTest>

// Checks how shared library names are picked out of memory map text, first with made-up text and
// then with the running process. The rows of fromText_data reach fromText through columns fetched
// by name, and MappedLibrariesIn must return exactly the expected list, order included.
// ofThisProcess calls MappedLibraries, whose full result depends on the machine, so it looks for a
// few names by their start.
class TestMappedLibraries : public QObject {
    Q_OBJECT

private slots:
    void fromText_data()
    {
        QTest::addColumn<QByteArray>("maps");
        QTest::addColumn<QStringList>("libraries");
        const QByteArray core = "7f0000000000-7f0000100000 r--p 00000000 08:01 1234  /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2\n";
        const QByteArray coreText = "7f0000100000-7f0000500000 r-xp 00100000 08:01 1234  /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2\n";
        // Core is mapped twice with the other library in between, so dropping only neighbouring
        // repeats would still give three names.
        QTest::newRow("each once, in the order first mapped")
            << core + "7f0000600000-7f0000700000 r--p 00000000 08:01 99  /opt/t/lib/torvalk/libtorvalk_window.so\n" + coreText
            << QStringList{QStringLiteral("libQt6Core.so.6.4.2"), QStringLiteral("libtorvalk_window.so")};
        // The last two paths hold .so within .sock and .sofa, so finding those three characters
        // does not make a file a library.
        QTest::newRow("not libraries: anonymous, heap, stack, the program, a socket, a data file")
            << QByteArray("55d000000000-55d000001000 r--p 00000000 08:01 77  /usr/bin/torvalk\n"
                          "55d000100000-55d000200000 rw-p 00000000 00:00 0  [heap]\n"
                          "7ffc00000000-7ffc00021000 rw-p 00000000 00:00 0  [stack]\n"
                          "7f0000800000-7f0000900000 rw-p 00000000 00:00 0 \n"
                          "7f0000900000-7f0000901000 r--s 00000000 00:05 12  /run/user/0/torvalk-1.sock\n"
                          "7f0000a00000-7f0000b00000 r--p 00000000 08:01 13  /usr/share/fonts/x.sofa\n")
            << QStringList();
        // With the line cut at blanks, the sixth field would be just /opt/my.
        QTest::newRow("a path with blanks") << QByteArray("7f0000000000-7f0000001000 r--p 00000000 08:01 5  /opt/my apps/libx.so.1\n")
                                            << QStringList{QStringLiteral("libx.so.1")};
        QTest::newRow("empty") << QByteArray() << QStringList();
    }

    void fromText()
    {
        QFETCH(QByteArray, maps);
        QFETCH(QStringList, libraries);
        QCOMPARE(MappedLibrariesIn(maps), libraries);
    }

    // This test links Qt Core and not Qt Widgets.
    void ofThisProcess()
    {
        const QStringList mapped = MappedLibraries();
        // Compares the start because a version may follow, as in libQt6Core.so.6.4.2.
        const auto has = [&mapped](const QString& start) {
            return std::any_of(mapped.begin(), mapped.end(), [&start](const QString& l) { return l.startsWith(start); });
        };
        QVERIFY2(has(QStringLiteral("libQt6Core.so")), qPrintable(mapped.join(QLatin1Char(' '))));
        QVERIFY2(has(QStringLiteral("libc.so")), qPrintable(mapped.join(QLatin1Char(' '))));
        QVERIFY2(!has(QStringLiteral("libQt6Widgets.so")), qPrintable(mapped.join(QLatin1Char(' '))));
    }
};

// A QCoreApplication is enough here, and it loads no display plugin.
QTEST_GUILESS_MAIN(TestMappedLibraries)
#include "tst_mappedlibraries.moc"
