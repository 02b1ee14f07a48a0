// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/Pictures.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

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
        if (!FLoaded.isNull())
            return FLoaded.availableSizes(mode, state);
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const tyIconFile& f : std::as_const(FFiles))
                sizes.append(f.Size);
        return sizes;
    }
    bool isNull() override { return FFiles.isEmpty(); }
    QString key() const override { return QStringLiteral("TFileIconEngine"); }
    QIconEngine* clone() const override { return new TFileIconEngine(*this); }

private:
    const QIcon& Loaded()
    {
        if (FLoaded.isNull())
            for (const tyIconFile& f : std::as_const(FFiles))
                FLoaded.addPixmap(PngPicture(f.Path));
        return FLoaded;
    }

    QList<tyIconFile> FFiles;
    QIcon FLoaded;
};

}  // namespace

QIcon FileIcon(const QList<tyIconFile>& files) { return QIcon(new TFileIconEngine(files)); }

QIcon MagnifierIcon(const QColor& color)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal u = size / 16.0;
        painter.setPen(QPen(color, 1.6 * u, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(QRectF(2 * u, 2 * u, 8 * u, 8 * u));
        painter.drawLine(QPointF(9.2 * u, 9.2 * u), QPointF(14 * u, 14 * u));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
