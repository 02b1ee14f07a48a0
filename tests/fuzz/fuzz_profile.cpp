// SPDX-License-Identifier: GPL-3.0-or-later
// The profile reader: any file loads into a record within its bounds, and that record saves and
// loads again with the same structure.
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

    // The name read decides the file saved to; a name the file system refuses just fails.
    QString error;
    tyProfil saved = p;
    if (!SaveProfil(saved, folder, &error) || saved.ProfilName.isEmpty())
        return 0;
    tyProfil back;
    ReadProfil(back, folder, ProfileBaseName(saved.ProfilName));
    for (int i = 0; i < MaxSystem; ++i) {
        const tyMainSytem& a = saved.Systems[size_t(i)];
        const tyMainSytem& b = back.Systems[size_t(i)];
        FUZZ_CHECK(a.NbChild == b.NbChild && a.SystemNr == b.SystemNr && a.Color == b.Color && a.AppKind == b.AppKind);
        for (size_t j = 0; j < a.Applications.size(); ++j)
            FUZZ_CHECK(a.Applications[j].Enabled == b.Applications[j].Enabled);
    }
    FUZZ_CHECK(back.LandscapeType == saved.LandscapeType);
    return 0;
}
