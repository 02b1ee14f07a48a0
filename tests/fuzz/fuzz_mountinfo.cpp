// SPDX-License-Identifier: GPL-3.0-or-later
// The mount table: any text parses; every mount found holds the path it was asked for, and
// judging it looks only below the sysfs root it is given.
#include "FuzzTarget.h"
#include "platform/Drives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<tyMountEntry> mounts = ParseMountInfo(QString::fromUtf8(FuzzBytes(data, size)));
    for (const tyMountEntry& m : mounts)
        IsNetworkFileSystem(m);
    for (const QString& path : {QStringLiteral("/"), QStringLiteral("/opt/torvalk/bin"), QStringLiteral("/media/usb/Torvalk")}) {
        const tyMountEntry* m = FindMount(mounts, path);
        if (!m)
            continue;
        const QString point = m->MountPoint;
        FUZZ_CHECK(point == QLatin1String("/") || path == point || path.startsWith(point + QLatin1Char('/')));
        // A sysfs root that does not exist: the device names come from the table, and whatever
        // they hold ("..", "/"), nothing may be found.
        FUZZ_CHECK(!IsRemovableMount(*m, QStringLiteral("/nonexistent-sysfs")));
    }
    return 0;
}
