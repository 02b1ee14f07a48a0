// SPDX-License-Identifier: GPL-3.0-or-later
// The production safeguard: whether production tabs carry their band, and whether a Java Web
// Start tool of a production system asks before it starts. The answers are kept in the settings
// file, per profile; the launcher asks the question, this class decides when.
#pragma once

#include "model/Settings.h"

#include <QString>

class TProductionSafeguard {
public:
    // on: the setting as read at start.
    TProductionSafeguard(const TSettings& settings, bool on) : FSettings(settings), FOn(on) {}

    bool On() const { return FOn; }
    // Switches it and keeps that in the settings; false with the reason when it cannot be kept
    // (it is switched all the same).
    bool SetOn(bool on, QString* error = nullptr);

    // Whether starting a tool of that kind in that profile asks first: only a production tool,
    // only while the safeguard is on, and not for a profile whose answer was "don't ask again".
    bool MustAsk(bool production, const tyProfileKey& profile) const;
    // Whether the answer can be remembered: a profile without a name has nothing to keep it by.
    static bool CanRemember(const tyProfileKey& profile) { return !profile.Name.isEmpty(); }
    // Remembers "don't ask again" for the profile, or forgets it (ask again).
    bool SetAsk(const tyProfileKey& profile, bool ask, QString* error = nullptr) const;
    // Whether "ask again" means anything for the profile: on, and its answer remembered.
    bool CanAskAgain(const tyProfileKey& profile) const;

private:
    TSettings FSettings;
    bool FOn;
};
