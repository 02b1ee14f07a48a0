// SPDX-License-Identifier: GPL-3.0-or-later
// The client end of the instance socket (see platform/SingleInstance.h) without Qt, for the
// small start that hands a request over to a running window.
#pragma once

#include <string>
#include <string_view>

// The socket's file name for a per-user folder: "torvalk-<key>.socket", the key being the first
// 16 hexadecimal digits of the SHA-256 of the folder's canonical path (UTF-8).
std::string InstanceSocketName(std::string_view canonicalUserPath);

// The session's runtime folder ($XDG_RUNTIME_DIR) when it is an absolute, clean path of a
// folder of the user's that nobody else may write to; false otherwise (then the Qt code decides).
bool LiteRuntimeFolder(std::string* folder);

enum class tyLiteHandOver {
    NoInstance,   // nobody listens there
    NotSure,      // the socket or its folder is not safe, or it is somebody else's: not used here
    Delivered,    // the answer line is in *answer
    NoAnswer,     // the request was sent (or being sent) and no answer came: *refusal says why
};

// Sends line to the program listening at socketPath and reads its answer line (without the
// line break), within timeoutMs.
tyLiteHandOver LiteHandOver(const std::string& socketPath, std::string_view line, int timeoutMs, std::string* answer,
                            std::string* refusal);
