// SPDX-License-Identifier: GPL-3.0-or-later
// The mount table: any text parses; every mount found holds the path it was asked for.
#include "FuzzTarget.h"
#include "platform/Drives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    const QList<tyMountEntry> mounts = ParseMountInfo(text);
    for (const tyMountEntry& m : mounts)
        IsNetworkFileSystem(m);
    for (const QString& path : {QStringLiteral("/"), QStringLiteral("/opt/torvalk/bin"), QStringLiteral("/media/usb/Torvalk")}) {
        if (const tyMountEntry* m = FindMount(mounts, path)) {
            const QString point = m->MountPoint;
            FUZZ_CHECK(point == QLatin1String("/") || path == point || path.startsWith(point + QLatin1Char('/')));
        }
        // A sysfs root that does not exist: only the table is under test here.
        IsPortableLocation(path, text, QStringLiteral("/nonexistent-sysfs"));
    }
    return 0;
}
