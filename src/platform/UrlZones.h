// SPDX-License-Identifier: GPL-3.0-or-later
// Security zones of URLs, decided by the host alone: the local machine, the local intranet
// (single-label names and private addresses) and the internet. Each zone has a display name and
// an icon path "module#number", where the module is our own icon set (a resource folder holding
// "<number>.png").
#pragma once

#include <QString>

inline constexpr int ZoneInvalid = -1;
inline constexpr int ZoneLocalMachine = 0;
inline constexpr int ZoneIntranet = 1;
inline constexpr int ZoneInternet = 3;

// The module of the zone icons.
inline const QString ZoneIconModule = QStringLiteral(":/web/zones");

struct tyZoneAttributes {
    QString DisplayName;   // empty when the URL has no zone
    QString IconPath;      // "module#number", empty when the URL has no zone
    bool operator==(const tyZoneAttributes&) const = default;
};

// The zone of a URL; ZoneInvalid for an empty or unparsable one.
int MapUrlToZone(const QString& url);

// The attributes of a zone number; empty for a number that is not one of ours.
tyZoneAttributes GetZoneAttributes(int zone);

// MapUrlToZone and GetZoneAttributes in one.
tyZoneAttributes GetUrlZone(const QString& url);

// Splits an icon path at its first "#": the module before it, the resource name from the "#"
// on. False (and both empty) for a path without "#".
bool SplitIconPath(const QString& iconPath, QString* module, QString* resourceName);
