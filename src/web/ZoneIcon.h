// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

// Registers the web tabs' pictures (button images, zone icons); safe to call again.
void InitWebResources();

// The 16 x 16 icon of an icon path "module#number" (platform/UrlZones): the picture
// "<number>.png" of the module's folder. Empty for a path without "#", a module that is not
// there or a picture that cannot be read.
QPixmap LoadZoneIcon(const QString& iconPath);
