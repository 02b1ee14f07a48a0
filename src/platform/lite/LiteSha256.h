// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 without a library, for the small start's socket name.
#pragma once

#include <array>
#include <string>
#include <string_view>

std::array<unsigned char, 32> Sha256(std::string_view bytes);
// The digest in lower-case hexadecimal.
std::string Sha256Hex(std::string_view bytes);
