// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own pictures: PNG files read as PNG whatever their name, and an icon of files that
// knows its sizes before it reads them and reads them only when a picture is asked for.
#include "gui/Pictures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage Filled(int size, QColor color)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void pngPicture()
    {
        QTemporaryDir dir;
        const QString named = dir.filePath(QStringLiteral("red.png"));
        const QString unnamed = dir.filePath(QStringLiteral("red.dat"));   // content decides, not the name
        QVERIFY(Filled(16, Qt::red).save(named, "PNG"));
        QVERIFY(QFile::copy(named, unnamed));
        for (const QString& path : {named, unnamed}) {
            const QImage read = PngPicture(path).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(read.size(), QSize(16, 16));
            QCOMPARE(read.pixelColor(8, 8), QColor(Qt::red));
        }
        QVERIFY(PngPicture(dir.filePath(QStringLiteral("missing.png"))).isNull());
    }

    // The files need not exist when the icon is made: it reads them when first drawn.
    void fileIconReadsLate()
    {
        QTemporaryDir dir;
        const QString small = dir.filePath(QStringLiteral("16.png")), large = dir.filePath(QStringLiteral("32.png"));
        const QIcon icon = FileIcon({{small, QSize(16, 16)}, {large, QSize(32, 32)}});
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        QVERIFY(icon.availableSizes(QIcon::Disabled).isEmpty());
        QVERIFY(Filled(16, Qt::red).save(small, "PNG"));
        QVERIFY(Filled(32, Qt::blue).save(large, "PNG"));

        const QImage s = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage l = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(s.size(), QSize(16, 16));
        QCOMPARE(s.pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(l.size(), QSize(32, 32));
        QCOMPARE(l.pixelColor(16, 16), QColor(Qt::blue));
        // Read once: the files may go.
        QVERIFY(QDir(dir.path()).removeRecursively());
        QCOMPARE(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        QVERIFY(FileIcon({}).isNull());
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
