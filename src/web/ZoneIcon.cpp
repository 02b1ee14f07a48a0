// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ZoneIcon.h"

#include "platform/UrlZones.h"

#include <QDir>

// The resources live in a static library: nothing would pull them in without this.
static void RegisterWebResources() { Q_INIT_RESOURCE(web); }

void InitWebResources()
{
    // A function-local static is initialised on the first call, so repeated calls register nothing
    // more; the comma operator gives the void call a value to store.
    static const bool registered = (RegisterWebResources(), true);
    Q_UNUSED(registered);
}

QPixmap LoadZoneIcon(const QString& iconPath)
{
    InitWebResources();
    QString module, resourceName;
    if (!SplitIconPath(iconPath, &module, &resourceName) || module.isEmpty() || !QDir(module).exists())
        return {};
    // mid(1) drops the first character, so "#12" becomes "<module>/12.png".
    const QPixmap picture(module + QLatin1Char('/') + resourceName.mid(1) + QStringLiteral(".png"));
    if (picture.isNull())
        return {};
    // Keeping the proportions means a 32 x 16 picture comes out as 16 x 8.
    return picture.size() == QSize(16, 16)
               ? picture
               : picture.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
