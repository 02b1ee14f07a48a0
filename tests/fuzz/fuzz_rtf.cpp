// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader: any bytes give some HTML, without a crash and in bounded time.
#include "FuzzTarget.h"
#include "platform/RtfReader.h"

#include <QElapsedTimer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QElapsedTimer clock;
    clock.start();
    const QString html = RtfToHtml(FuzzBytes(data, size));
    // Far beyond what the hints document needs; an input that takes longer is a fault.
    FUZZ_CHECK(clock.elapsed() < 5000);
    FUZZ_CHECK(html.size() < 64 * (qsizetype(size) + 1024));
    return 0;
}
