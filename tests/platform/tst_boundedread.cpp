// SPDX-License-Identifier: GPL-3.0-or-later
// Reading at most so many bytes, from a file and from a pipe (a device without a size).
#include "platform/BoundedRead.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TstBoundedRead : public QObject {
    Q_OBJECT

private slots:
    void readsUpToTheLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("pipe");
        const int max = 40000;   // more than one piece of a pipe
        for (const bool pipe : {false, true}) {
            const char* kind = pipe ? "pipe" : "file";
            for (const int size : {0, 10, max - 1, max, max + 1, 3 * max})
                QTest::addRow("%s, %d bytes, limit %d", kind, size, max) << size << max << pipe;
            QTest::addRow("%s, limit 0", kind) << 100 << 0 << pipe;
        }
    }
    void readsUpToTheLimit()
    {
        QFETCH(int, size);
        QFETCH(int, max);
        QFETCH(bool, pipe);
        QByteArray content(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            content[i] = char('a' + (i * 7) % 26);
        QFile in;
        QTemporaryDir dir;
        int fds[2] = {-1, -1};
        if (pipe) {
            // Everything written first (a pipe holds 64 KiB), then the writing end closed.
            QVERIFY(::pipe(fds) == 0);
            const QByteArray written = content.left(std::min(size, 65536));
            QCOMPARE(::write(fds[1], written.constData(), size_t(written.size())), ssize_t(written.size()));
            ::close(fds[1]);
            content = written;
            QVERIFY(in.open(fds[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
            QVERIFY(in.isSequential());
        } else {
            QFile out(dir.filePath(QStringLiteral("f")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(content), qint64(size));
            out.close();
            in.setFileName(out.fileName());
            QVERIFY(in.open(QIODevice::ReadOnly));
        }
        const QByteArray got = ReadAtMost(in, max);
        QCOMPARE(got, content.left(max));
        // What is left is read by a second call, from where the first stopped.
        QCOMPARE(got + ReadAtMost(in, 1 << 20), content);
    }
};

QTEST_GUILESS_MAIN(TstBoundedRead)
#include "tst_boundedread.moc"
