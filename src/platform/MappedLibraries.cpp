// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MappedLibraries.h"

#include "platform/lite/LiteMapped.h"

#include <QFile>

// Hands the raw maps bytes to the shared parser and decodes the names it returns with the local
// 8-bit encoding; a maps file that cannot be opened yields an empty list.
QStringList MappedLibrariesIn(const QByteArray& maps)
{
    QStringList found;
    for (const std::string& name : MappedLibraryNames(std::string_view(maps.constData(), size_t(maps.size()))))
        found.append(QString::fromLocal8Bit(name.data(), qsizetype(name.size())));
    return found;
}

QStringList MappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? MappedLibrariesIn(maps.readAll()) : QStringList();
}
