// SPDX-License-Identifier: GPL-3.0-or-later
// The text rules of INI files, shared by TIniFile and by readers that go over the bytes of a
// file once for the few keys they know: the plain rules (platform/lite/LiteIniText.h: what a
// line is, where lines end, how a value is unquoted and read as a number) and how the bytes of a
// line that is no UTF-8 are decoded.
#pragma once

#include "platform/Cp1252.h"
#include "platform/lite/LiteIniText.h"

#include <QString>

#include <type_traits>

namespace IniText {

static_assert(std::is_same_v<qsizetype, tyIniSize>, "the plain rules count as the Qt texts do");

inline QString DecodeCp1252(const char* p, qsizetype n)
{
    QString s(n, Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        out[i] = Cp1252Char(b);
    }
    return s;
}

} // namespace IniText
