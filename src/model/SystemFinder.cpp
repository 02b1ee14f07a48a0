// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SystemFinder.h"

#include <algorithm>

bool FindSystemPlace(const tySystems& systems, const QString& sid, int maxChildren, bool skipUntyped,
                     tySystemPlace* place)
{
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

const tyChildSystem& SystemAtPlace(const tySystems& systems, const tySystemPlace& place)
{
    const tyMainSytem& s = systems[size_t(place.NoSystem - 1)];
    if (place.NoSubSystem == 0)
        return s;
    return s.Child[size_t(place.NoSubSystem - 1)];
}
