// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

// A font of the family at a size in pixels, as the windows' fixed layouts are measured.
inline QFont MakeFont(const char* family, int pixelSize, bool bold = false)
{
    QFont f{QString::fromLatin1(family)};
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
