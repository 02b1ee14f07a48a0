// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a main system or one of its children by SID, and the systems by role.
#pragma once

#include "model/uTypes.h"

#include <QList>
#include <QString>

struct tySystemPlace {
    int NoSystem = 0;      // 1..6
    int NoSubSystem = 0;   // 0: the main system itself; 1..: its child
};

// The first main system or child whose SID equals sid, main systems 1..6 in order, each main
// system before its children 1..NbChild (NbChild taken as 0..maxChildren). With skipUntyped, a
// main system without a SystemType is passed over together with its children.
bool FindSystemPlace(const tySystems& systems, const QString& sid, int maxChildren, bool skipUntyped,
                     tySystemPlace* place);

// The system a place found above names.
const tyChildSystem& SystemAtPlace(const tySystems& systems, const tySystemPlace& place);

// The role (0..5, the index in SystemTypeNames) that a SystemType names, or -1. Blanks around
// the name and letter case do not matter.
int RoleOf(const QString& systemType);

// Whether main system noSystem (1..6) holds the production role; its adapter engines share it.
bool IsProductionSystem(const tyProfil& profil, int noSystem);

// The main systems that have a SID, by number, in role order (systems of no known role last,
// each group by number).
QList<int> MainSystemsInRoleOrder(const tyProfil& profil);
