// SPDX-License-Identifier: GPL-3.0-or-later
// Landscape records and the two built-in catalogues (application types, tool templates).
#pragma once

#include "platform/lite/LiteProfile.h"

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

struct tyCustomTool {
    QString Name;
    QString URL;   // a template with <host> and <sys#>, or a plain URL
    bool operator==(const tyCustomTool&) const = default;
};

struct tyToolGroup {
    bool Enabled = false;
    QString GroupName;
    QString PictureFile;                 // relative to the shared data folder
    std::array<tyCustomTool, 2> Tool;    // tools 1..2 are Tool[0..1]
    bool operator==(const tyToolGroup&) const = default;
};

using tyGoupApplications = std::array<tyToolGroup, 4>;   // groups 1..4 are [0..3]

struct tyLandscape {
    bool SBX = false;
    bool DEV = false;
    bool QAS = false;
    bool PPR = false;
    bool PRD = false;
    bool SLD = false;
    bool WithDecentralized = false;
    bool operator==(const tyLandscape&) const = default;
};

// The fields that a main system and a non-central adapter engine share.
struct tyChildSystem {
    QString SystemType;
    QString ApplicationType;
    QString SID;
    QString HostName;
    int32_t SystemNr = 0;
    int32_t Color = 0;        // red in the low byte; negative values are system-colour codes
    uint8_t AppKind = 0;
    QString AppRefSID;
    bool Https = false;       // its Java stack is served over TLS: https on port 5<sys#>01
    tyGoupApplications Applications;
    bool operator==(const tyChildSystem&) const = default;
};

struct tyMainSytem : tyChildSystem {
    int32_t NbChild = 0;
    std::array<tyChildSystem, MaxChild> Child;   // children 1..10 are Child[0..9]
    bool operator==(const tyMainSytem&) const = default;
};

using tySystems = std::array<tyMainSytem, MaxSystem>;   // systems 1..6 are [0..5]

struct tyProfil {
    QString ProfilName;
    QString ProfilFile;
    QString JavaWebStart;
    tyLandscape LandscapeType;
    tySystems Systems;
    bool operator==(const tyProfil&) const = default;
};

struct tyURL {
    QString UrlTitle;
    QString UrlLink;
    bool UrlOK = false;
    bool operator==(const tyURL&) const = default;
};

struct tyWebTool {
    int32_t ID = 0;
    tyCustomTool Tool;
    int32_t Color = 0;
    QString SID;               // of the system the tool opens on
    QString Role;              // that system's role, as shown to the user
    QString Profile;           // the name of the profile the system belongs to
    bool Production = false;   // that system is the production system or one of its engines
};

struct tyNWDSConfig {
    QString Executable;
    QString Java;
};

struct tyApplication {
    QString ID;
    QString Name;
};

// Read-only catalogues, in their significant order.
const QVector<tyApplication>& tbApplications();   // ApplicationTypes (platform/lite/LiteProfile.h)
const QVector<tyCustomTool>& tbTools();           // 57 entries

// Role names, in role order (the order of the tyLandscape flags).
inline constexpr const char* SystemTypeNames[MaxSystem] = {
    "Sandbox", "Development", "Quality Insurance", "Pre-Production", "Production", "Central SLD"};
inline constexpr int ProductionRole = 4;   // SystemTypeNames[ProductionRole] is "Production"
