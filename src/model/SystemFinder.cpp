// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SystemFinder.h"

#include <algorithm>

// Writes *place only on a match, so after false the caller's value stands as it was. SIDs are
// compared exactly, letter case included.
bool FindSystemPlace(const tySystems& systems, const QString& sid, int maxChildren, bool skipUntyped,
                     tySystemPlace* place)
{
    // Keeps the child loop within MaxChild whatever the caller passes; a negative maxChildren
    // becomes 0 and only main systems are searched.
    const int bound = std::clamp(maxChildren, 0, MaxChild);
    for (int i = 0; i < MaxSystem; ++i) {
        const tyMainSytem& s = systems[size_t(i)];
        if (skipUntyped && s.SystemType.isEmpty())
            continue;
        if (s.SID == sid) {
            *place = {i + 1, 0};
            return true;
        }
        const int n = std::clamp(int(s.NbChild), 0, bound);
        for (int c = 0; c < n; ++c) {
            if (s.Child[size_t(c)].SID == sid) {
                *place = {i + 1, c + 1};
                return true;
            }
        }
    }
    return false;
}

// Needs a place from a successful search: NoSystem 0, the default, would index before the first
// system. The reference points into systems and lives no longer than it.
const tyChildSystem& SystemAtPlace(const tySystems& systems, const tySystemPlace& place)
{
    const tyMainSytem& s = systems[size_t(place.NoSystem - 1)];
    if (place.NoSubSystem == 0)
        return s;
    return s.Child[size_t(place.NoSubSystem - 1)];
}

int RoleOf(const QString& systemType)
{
    const QString type = systemType.trimmed();
    for (int role = 0; role < MaxSystem; ++role)
        if (type.compare(QLatin1String(SystemTypeNames[role]), Qt::CaseInsensitive) == 0)
            return role;
    return -1;
}

bool IsProductionSystem(const tyProfil& profil, int noSystem)
{
    if (noSystem < 1 || noSystem > MaxSystem)
        return false;
    return RoleOf(profil.Systems[size_t(noSystem - 1)].SystemType) == ProductionRole;
}

QList<int> MainSystemsInRoleOrder(const tyProfil& profil)
{
    QList<int> systems;
    for (int m = 1; m <= MaxSystem; ++m)
        if (!profil.Systems[size_t(m - 1)].SID.isEmpty())
            systems.append(m);
    // RoleOf gives -1 for an unknown type, which would sort first, so it is ranked MaxSystem,
    // after the last role. With systems 1, 2 and 3 of roles 3, none and 0, the ranks are 3, 6 and
    // 0 and the order is 3, 1, 2.
    const auto rank = [&profil](int m) {
        const int role = RoleOf(profil.Systems[size_t(m - 1)].SystemType);
        return role < 0 ? MaxSystem : role;
    };
    std::stable_sort(systems.begin(), systems.end(), [&rank](int a, int b) { return rank(a) < rank(b); });
    return systems;
}
