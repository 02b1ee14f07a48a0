// SPDX-License-Identifier: GPL-3.0-or-later
// The URL check of the link list: any text is judged without a crash.
#include "FuzzTarget.h"
#include "platform/Shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Mostly a search for crashes and undefined behaviour in the parse; a link that passes has
    // at least a scheme.
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    if (IsValidLink(text))
        FUZZ_CHECK(text.contains(QLatin1Char(':')));
    return 0;
}
