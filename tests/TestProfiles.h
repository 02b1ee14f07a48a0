// SPDX-License-Identifier: GPL-3.0-or-later
// The profiles that tests build. Their systems are on this machine (127.0.0.1, at ports where
// nobody answers), so that a window showing one checks its systems without a name lookup or a
// packet beyond loopback.
#pragma once

#include "model/ProfileFile.h"
#include "model/uTypes.h"

#include <QString>
#include <QTest>

inline const QString TestHost = QStringLiteral("127.0.0.1");

// Application type, SID and instance number of a system (or an adapter engine), on TestHost.
inline void SetSystem(tyChildSystem& s, const QString& type, const QString& sid, int nr = 1)
{
    s.ApplicationType = type;
    s.SID = sid;
    s.HostName = TestHost;
    s.SystemNr = nr;
}

// A profile named name of one system in the given role (0..5: sandbox, development, quality,
// pre-production, production, central SLD), with that SID and type, at the given place of the
// profile's systems (the first by default; its button is sbtSID00<slot + 1>).
inline tyProfil OneSystemProfile(const QString& name, const QString& sid, int role = 1,
                                 const QString& type = QStringLiteral("PO74"), int slot = 0)
{
    tyProfil p;
    p.ProfilName = name;
    bool* const roles[MaxSystem] = {&p.LandscapeType.SBX, &p.LandscapeType.DEV, &p.LandscapeType.QAS,
                                    &p.LandscapeType.PPR, &p.LandscapeType.PRD, &p.LandscapeType.SLD};
    *roles[role] = true;
    tyMainSytem& s = p.Systems[size_t(slot)];
    s.SystemType = QLatin1String(SystemTypeNames[role]);
    SetSystem(s, type, sid);
    return p;
}

// Saves p into folder as the program does (its file: the name with "_" for blanks), failing the
// test when it cannot; gives the file.
inline QString SaveTestProfile(tyProfil p, const QString& folder)
{
    QString error;
    if (!SaveProfil(p, folder, &error))
        QTest::qFail(qPrintable(QStringLiteral("cannot save profile %1: %2").arg(p.ProfilName, error)), __FILE__,
                     __LINE__);
    return p.ProfilFile;
}
