// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a group of tools, as the main window and the wizard show it.
#pragma once

#include <QPixmap>
#include <QString>

// The picture in the file at path, or the one in fallbackResource when there is no such file
// or it is no readable picture; scaled down, keeping its aspect, to fit in 48 x 48 pixels.
QPixmap LoadToolPicture(const QString& path, const QString& fallbackResource);
