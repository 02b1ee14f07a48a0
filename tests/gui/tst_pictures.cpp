// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own pictures: PNG files read as PNG whatever their name, and an icon of files that
// knows its sizes before it reads them and reads them only when a picture is asked for, and the
// magnifier coloured to match the buttons' text.
#include "gui/Pictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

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

    // The magnifier in the colour asked for, at both sizes: the shape a pen draws (a ring and a
    // handle), each pixel in that colour.
    void magnifierTakesItsColour()
    {
        Q_INIT_RESOURCE(main);
        for (const QColor& color : {QColor(0x12, 0x9a, 0xde), QColor(Qt::white), QColor(Qt::black)}) {
            const QIcon icon = MagnifierIcon(color);
            for (const int size : {16, 32}) {
                const QImage got = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(got.size(), QSize(size, size));
                QImage drawn(size, size, QImage::Format_ARGB32_Premultiplied);
                drawn.fill(Qt::transparent);
                QPainter painter(&drawn);
                painter.setRenderHint(QPainter::Antialiasing);
                const qreal u = size / 16.0;
                painter.setPen(QPen(color, 1.6 * u, Qt::SolidLine, Qt::RoundCap));
                painter.drawEllipse(QRectF(2 * u, 2 * u, 8 * u, 8 * u));
                painter.drawLine(QPointF(9.2 * u, 9.2 * u), QPointF(14 * u, 14 * u));
                painter.end();
                drawn = drawn.convertToFormat(QImage::Format_ARGB32);
                int coverage = 0;   // in pixels
                for (int y = 0; y < size; ++y) {
                    for (int x = 0; x < size; ++x) {
                        const QRgb g = got.pixel(x, y), d = drawn.pixel(x, y);
                        QVERIFY2(std::abs(qAlpha(g) - qAlpha(d)) <= 8, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                        coverage += qAlpha(g);
                        if (qAlpha(g) == 255)
                            QCOMPARE(QColor(g), color);
                    }
                }
                // A ring of 8 and a handle of 5 units' length, 1.6 units wide.
                QVERIFY2(coverage / 255 >= size * size / 8, qPrintable(QString::number(coverage / 255)));
            }
        }
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
