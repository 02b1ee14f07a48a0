// SPDX-License-Identifier: GPL-3.0-or-later
// The few pieces of text handling the small start needs without Qt: UTF-8 checks, the one-line
// JSON of a hand-over request and of its answer (see launch/OpenRequest.h, EncodeHandOver and
// HandOverAnswerOk, which the running window speaks).
#pragma once

#include <string>
#include <string_view>

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view text);
// The value of a hexadecimal digit, -1 for any other character.
int HexDigit(char c);

// What a later start asks of the running window: come forward, or open a tool.
struct tyLiteRequest {
    std::string Profile, System, Tool;   // UTF-8
    bool FromLink = false;
};

// The request as one line of JSON with its line break; open null: come forward. The names must
// be UTF-8.
std::string HandOverLine(const tyLiteRequest* open);

// Reads the window's answer (one JSON object, without its line break): *ok is whether "ok" is
// true, *error the "error" text (empty when there is none). False when the text is no JSON
// object this reader understands.
bool ReadHandOverAnswer(std::string_view text, bool* ok, std::string* error);
