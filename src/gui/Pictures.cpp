// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/Pictures.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

// Turns PNG files into pixmaps and icons, with the format fixed beforehand so that Qt does not
// probe for it. FileIcon wraps a list of paths in an icon engine, which decodes them at the first
// request to paint, measure or fetch a picture and then answers from the icon it has built.
// MagnifierIcon reads its two pictures at once and recolours them. A picture that cannot be read
// becomes a null pixmap, which QIcon::addPixmap ignores, so a failure shows as a missing size and
// not as an error.
QPixmap PngPicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

namespace {

class TFileIconEngine : public QIconEngine {
public:
    explicit TFileIconEngine(QList<tyIconFile> files) : FFiles(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Loaded().pixmap(size, scale, mode, state);
    }
    // The sizes are known without reading: the files are the normal, "off" pictures.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // Once the files are loaded the real pixmaps answer; until then the sizes are those the
        // caller stated, which are not checked against the files.
        if (!FLoaded.isNull())
            return FLoaded.availableSizes(mode, state);
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const tyIconFile& f : std::as_const(FFiles))
                sizes.append(f.Size);
        return sizes;
    }
    // Goes by the list alone, so asking does not trigger the read; an icon whose files are all
    // unreadable still counts as not null.
    bool isNull() override { return FFiles.isEmpty(); }
    QString key() const override { return QStringLiteral("TFileIconEngine"); }
    // A copy made before loading reads the files for itself; one made afterwards shares the
    // pixmaps already decoded.
    QIconEngine* clone() const override { return new TFileIconEngine(*this); }

private:
    const QIcon& Loaded()
    {
        // If no file could be read, FLoaded stays null and the next request tries them all again.
        if (FLoaded.isNull())
            for (const tyIconFile& f : std::as_const(FFiles))
                FLoaded.addPixmap(PngPicture(f.Path));
        return FLoaded;
    }

    QList<tyIconFile> FFiles;
    QIcon FLoaded;
};

}  // namespace

// The QIcon takes ownership of the engine and deletes it.
QIcon FileIcon(const QList<tyIconFile>& files) { return QIcon(new TFileIconEngine(files)); }

QIcon MagnifierIcon(const QColor& color)
{
    // The shapes come as pictures whose coverage is their alpha, coloured here pixel by pixel:
    // drawing them with a pen at start brought the painter's stroking code and the maths library's
    // tables into memory for one small icon.
    QIcon icon;
    // rgb() drops the colour's own alpha, so the picture alone decides how opaque a pixel is.
    const QRgb rgb = color.rgb();
    for (const char* file : {":/main/magnifier-16.png", ":/main/magnifier-32.png"}) {
        QImageReader reader(QLatin1String(file), "png");
        reader.setAutoDetectImageFormat(false);
        // ARGB32 is not premultiplied, so the colour can be replaced without scaling it by the
        // alpha. An unreadable picture stays null here, has height 0 and skips the loop.
        QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), qAlpha(line[x]));
        }
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}
