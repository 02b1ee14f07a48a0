// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ToolPicture.h"

#include <QFileInfo>

namespace {
// Tries a file, then a resource, and shrinks what is too large; if neither loads, the result is a
// null pixmap.
constexpr int PictureSize = 48;
}

QPixmap LoadToolPicture(const QString& path, const QString& fallbackResource)
{
    QPixmap picture;
    if (QFileInfo(path).isFile())
        picture.load(path);
    if (picture.isNull())
        picture.load(fallbackResource);
    // 96 x 64 becomes 48 x 32; smaller pictures are not enlarged.
    if (picture.width() > PictureSize || picture.height() > PictureSize)
        picture = picture.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}
