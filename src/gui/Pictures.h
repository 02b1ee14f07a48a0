// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own pictures, read at the least cost: they are what start-up reads first.
#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

// The PNG picture at path (a resource), read as PNG. A plain QPixmap(path) would first load
// every image plugin installed to ask whether one of them reads the file better.
QPixmap PngPicture(const QString& path);

struct tyIconFile {
    QString Path;   // a PNG picture
    QSize Size;
};

// An icon made of PNG files of known sizes that reads them only when a picture of it is first
// asked for. As the window icon it costs nothing at start on platforms that never draw it; where
// one is drawn, the icon reads every file then.
QIcon FileIcon(const QList<tyIconFile>& files);

// A magnifying glass drawn in the given colour (that of the button's text), at 16 and 32 pixels.
QIcon MagnifierIcon(const QColor& color);
