// SPDX-License-Identifier: GPL-3.0-or-later
// Profiles the benchmarks build.
#pragma once

#include "model/uTypes.h"

#include <QString>

// Six systems, one of each role, of every application type, two adapter engines each; the
// servers are on this machine at ports where nothing listens, so checks end at once.
inline tyProfil SixSystems(const QString& name)
{
    static const char* const types[MaxSystem] = {"PI70", "PI71", "PI73", "PO74", "PO74", "SOL"};
    tyProfil p;
    p.ProfilName = name;
    p.LandscapeType = {true, true, true, true, true, true, false};
    for (int m = 1; m <= MaxSystem; ++m) {
        tyMainSytem& s = p.Systems[size_t(m - 1)];
        s.SystemType = QLatin1String(SystemTypeNames[m - 1]);
        s.ApplicationType = QLatin1String(types[m - 1]);
        s.SID = QStringLiteral("S%1X").arg(m);
        s.HostName = QStringLiteral("127.0.0.1");
        s.SystemNr = 90 + m;
        s.Color = 0x102030 * m;
        s.NbChild = 2;
        for (int c = 1; c <= 2; ++c) {
            tyChildSystem& ch = s.Child[size_t(c - 1)];
            ch.SystemType = s.SystemType;
            ch.ApplicationType = s.ApplicationType;
            ch.SID = QStringLiteral("A%1%2").arg(m).arg(c);
            ch.HostName = s.HostName;
            ch.SystemNr = 80 + 2 * m + c;
        }
    }
    return p;
}
