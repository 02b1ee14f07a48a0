// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of this process, for the start-up probes and the benchmarks. Header only, so that the
// benchmark's bare window can measure itself the same way without linking any of the program.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// A figure of /proc/self/status in kB (field: "VmHWM:", "VmRSS:", …); -1 when unknown.
inline qint64 ProcStatusKB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The resident high-water mark of this process in kB; -1 when unknown.
inline qint64 PeakResidentKB() { return ProcStatusKB("VmHWM:"); }
// What this process holds resident now, in kB; -1 when unknown.
inline qint64 ResidentKB() { return ProcStatusKB("VmRSS:"); }
