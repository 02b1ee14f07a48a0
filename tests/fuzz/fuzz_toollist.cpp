// SPDX-License-Identifier: GPL-3.0-or-later
// The tool chooser's list: any file gives tools whose names and URLs are single trimmed lines,
// and never more tools than the file has lines.
#include "FuzzTarget.h"
#include "model/ToolList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    DecodeListText(bytes);
    const QVector<tyCustomTool> tools = ParseToolList(bytes);
    FUZZ_CHECK(tools.size() <= bytes.count('\n') + bytes.count('\r') + 1);
    for (const tyCustomTool& t : tools) {
        for (const QString& s : {t.Name, t.URL}) {
            FUZZ_CHECK(!s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n')));
            FUZZ_CHECK(s == s.trimmed());
        }
    }
    return 0;
}
