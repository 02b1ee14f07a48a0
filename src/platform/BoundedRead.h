// SPDX-License-Identifier: GPL-3.0-or-later
// Reading at most so many bytes of a device: what reads a file or an answer with a limit goes
// through this. QIODevice::read(max) sets aside max bytes before it reads; for a file of a few
// kilobytes read with a limit of a megabyte, that is a megabyte taken from the system.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

// Up to max bytes from the device's position: a file is read by the size it has now (and a byte
// more, to see it grow), a device without a size in pieces.
inline QByteArray ReadAtMost(QIODevice& in, qint64 max)
{
    constexpr qint64 piece = 16 * 1024;
    QByteArray data;
    for (;;) {
        const qint64 left = max - data.size();
        const qint64 want = std::min(left, in.isSequential() ? piece : std::max<qint64>(in.size() - in.pos(), 0) + 1);
        if (want <= 0)
            break;
        const QByteArray got = in.read(want);
        if (got.isEmpty())
            break;
        data += got;
    }
    return data;
}
