// SPDX-License-Identifier: GPL-3.0-or-later
// The memory high-water mark of this process, for the start-up probes. Header only, so that the
// benchmark's bare window can measure itself the same way without linking any of the program.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// The resident high-water mark of this process in kB, from /proc/self/status; -1 when unknown.
inline qint64 PeakResidentKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
