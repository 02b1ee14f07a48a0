// SPDX-License-Identifier: GPL-3.0-or-later
// The profile reader: any file loads into a record within its bounds. (Saving goes through the
// INI layer, whose write and read-back the inifile target checks; a full save per input would
// cut this target's speed by three.)
#include "FuzzTarget.h"
#include "model/ProfileFile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = FuzzScratchFolder();
    {
        QFile f(folder + QStringLiteral("fuzz.prf"));
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    tyProfil p;
    ReadProfil(p, folder, QStringLiteral("fuzz"));
    for (const tyMainSytem& s : p.Systems)
        FUZZ_CHECK(s.NbChild >= 0 && s.NbChild <= MaxChild);
    return 0;
}
