// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MappedLibraries.h"

#include <QFile>
#include <QSet>

QStringList MappedLibrariesIn(const QByteArray& maps)
{
    QStringList found;
    QSet<QString> seen;
    for (const QByteArray& line : maps.split('\n')) {
        // address perms offset device inode path: the path is the rest after the fifth field.
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray path = line.mid(slash).trimmed();
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        // "libfoo.so", "libfoo.so.6", "libfoo.so.6.4.2"; not "foo.sock" or a data file.
        const qsizetype so = name.indexOf(".so");
        if (so <= 0 || (so + 3 != name.size() && name.at(so + 3) != '.'))
            continue;
        const QString text = QString::fromLocal8Bit(name);
        if (!seen.contains(text)) {
            seen.insert(text);
            found.append(text);
        }
    }
    return found;
}

QStringList MappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? MappedLibrariesIn(maps.readAll()) : QStringList();
}
