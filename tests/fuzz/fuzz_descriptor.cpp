// SPDX-License-Identifier: GPL-3.0-or-later
// The descriptor check and the line-end rewrite a stored descriptor gets: any answer of a
// server is classified without a crash, and its rewrite ends every line in CR LF, keeps every
// other byte, and changes nothing when applied again.
#include "FuzzTarget.h"
#include "launch/JnlpStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = FuzzBytes(data, size);
    IsJnlpDocument(body);
    const QByteArray lines = ToCrLfLines(body);
    FUZZ_CHECK(ToCrLfLines(lines) == lines);
    FUZZ_CHECK(body.isEmpty() == lines.isEmpty());
    FUZZ_CHECK(body.isEmpty() || lines.endsWith("\r\n"));
    QByteArray kept = body, written = lines;
    kept.replace('\r', "").replace('\n', "");
    written.replace('\r', "").replace('\n', "");
    FUZZ_CHECK(kept == written);
    return 0;
}
