// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines the small start (app/main.cpp) carries out itself, read without Qt. Only
// plain forms are taken; anything else (options, odd bytes, a link it does not read exactly as
// launch/OpenRequest.cpp reads it, a mistake) is Other, and left to the Qt code, which gives the
// answer and the error texts.
#pragma once

#include "platform/lite/LiteJson.h"

#include <string_view>

enum class tyLiteCommandKind { Start, Open, List, ListSystems, Help, Version, Other };

struct tyLiteCommand {
    tyLiteCommandKind Kind = tyLiteCommandKind::Other;
    tyLiteRequest Open;   // Open
    std::string Profile;  // ListSystems: the name given, as it was given
};

// argv as main() gets it, the program first.
tyLiteCommand ReadLiteCommand(int argc, const char* const* argv);

// A torvalk: link of the plain form that links are made in: "torvalk://open?profile=…&sid=…&
// tool=…", each parameter once, its value of unreserved characters and percent escapes that
// decode to UTF-8 text without a null character, not blank. False for anything else, which
// need not be wrong: the Qt code judges it.
bool ReadLiteLink(std::string_view link, tyLiteRequest* request);
