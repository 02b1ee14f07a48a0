// SPDX-License-Identifier: GPL-3.0-or-later
// The landscape rules in plain C++ that the profile record (model/uTypes.h), the lists of the Qt
// code (launch/OpenRequest) and the small start share: how many systems and engines a profile
// holds, the application types, how system numbers and engines are written; and the small
// start's reading of a profile's systems for "torvalk list PROFILE".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int MaxChild = 10;      // the record holds ten children
inline constexpr int MaxShownChild = 9;  // the main window and the wizard use nine
inline constexpr int MaxSystem = 6;

// A larger profile file is no profile of ours and is not read whole.
inline constexpr long long MaxProfileBytes = 1024 * 1024;

struct tyApplicationType {
    std::string_view ID;     // as a profile stores it
    std::string_view Name;   // as lists show it
};
// In their significant order.
inline constexpr tyApplicationType ApplicationTypes[] = {
    {"SOL", "Solution Manager"},
    {"PI70", "XI 3.0 / PI 7.0x"},
    {"PI71", "PI 7.1x"},
    {"PI73", "PI 7.3x"},
    {"PO74", "PO 7.4x"},
};

// A system number as addresses and lists write it: at least two digits ("05").
std::string SystemNrText(std::int32_t systemNr);

// An engine of a main system is named "SID/N" (its main system's SID, the separator, its
// number); its role is "<role> engine N", or "engine N" under a main system without a role.
inline constexpr char EngineSeparator = '/';
inline constexpr std::string_view EngineWord = "engine ";
std::string EngineName(std::string_view mainSid, int n);
std::string EngineRole(std::string_view mainRole, int n);

// The lines of "torvalk list PROFILE" for the bytes of a profile file: each system with a SID,
// then its engines, tab-separated (name, role, SID, application type, host, system number).
// False when not sure: bytes that are no profile (the Qt code names the problem), that are no
// ASCII or UTF-8 text, hold control bytes but tab and line ends, or that the profile reader
// would leave to the general INI reader.
bool LiteSystemsText(std::string_view bytes, std::string* text);

// How a name in the profile list compares with a name given on the command line (trimmed), as
// the Qt code compares them without regard to case: Same, Other, or NotSure when it takes more
// than ASCII case folding to tell.
enum class tyNameMatch { Same, Other, NotSure };
tyNameMatch MatchProfileName(std::string_view listed, std::string_view typed);
