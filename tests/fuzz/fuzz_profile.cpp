// SPDX-License-Identifier: GPL-3.0-or-later
// The profile reader: any file loads into a record within its bounds, and into the same record as
// through the INI layer. The bytes are parsed as the window's reader does after reading the file
// off the interface thread; reading the file itself is the INI layer's, which the inifile target
// covers together with saving and reading back.
#include "FuzzTarget.h"
#include "model/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tyProfil p;
    const QByteArray bytes = FuzzBytes(data, size);
    ParseProfil(p, QStringLiteral("fuzz.prf"), bytes);
    for (const tyMainSytem& s : p.Systems)
        FUZZ_CHECK(s.NbChild >= 0 && s.NbChild <= MaxChild);
    // The quick reader and the INI layer read every file alike.
    tyProfil ini;
    ParseProfilThroughIni(ini, QStringLiteral("fuzz.prf"), bytes);
    FUZZ_CHECK(p == ini);
    return 0;
}
