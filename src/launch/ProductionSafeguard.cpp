// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/ProductionSafeguard.h"

bool TProductionSafeguard::SetOn(bool on, QString* error)
{
    // Set before the write, so MustAsk and CanAskAgain follow the new value whatever the write
    // returns.
    FOn = on;
    return FSettings.SetProductionSafeguard(on, error);
}

bool TProductionSafeguard::MustAsk(bool production, const tyProfileKey& profile) const
{
    // The stored answer is looked up only once both cheaper conditions hold.
    return production && FOn && FSettings.AskBeforeProduction(profile);
}

bool TProductionSafeguard::SetAsk(const tyProfileKey& profile, bool ask, QString* error) const
{
    return FSettings.SetAskBeforeProduction(profile, ask, error);
}

bool TProductionSafeguard::CanAskAgain(const tyProfileKey& profile) const
{
    // A profile without a name stops at CanRemember, before any lookup in the settings.
    return FOn && CanRemember(profile) && !FSettings.AskBeforeProduction(profile);
}
