// SPDX-License-Identifier: GPL-3.0-or-later
// torvalk:// links: any text is judged without a crash, a link that is accepted is made again
// into one that means the same, and a link made of any three names reads back as those names.
#include "FuzzTarget.h"
#include "launch/OpenRequest.h"

namespace {

bool SameNames(const tyOpenRequest& a, const tyOpenRequest& b)
{
    return a.Profile == b.Profile && a.System == b.System && a.Tool == b.Tool;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TFuzzReader in{data, size};
    if (in.Byte() & 1) {
        // Text as it arrives from a browser or the command line.
        const QString text = QString::fromUtf8(in.Rest());
        tyOpenRequest parsed;
        QString error;
        if (ParseOpenLink(text, &parsed, &error)) {
            FUZZ_CHECK(parsed.FromLink);
            FUZZ_CHECK(!parsed.Profile.trimmed().isEmpty() && !parsed.System.trimmed().isEmpty() && !parsed.Tool.trimmed().isEmpty());
            tyOpenRequest again;
            FUZZ_CHECK(ParseOpenLink(MakeOpenLink(parsed.Profile, parsed.System, parsed.Tool), &again, &error));
            FUZZ_CHECK(SameNames(parsed, again));
        } else {
            FUZZ_CHECK(!error.isEmpty());
        }
        return 0;
    }
    // Names as profiles, systems and tools may spell them.
    const QString profile = in.Text(), system = in.Text(), tool = in.Text();
    // A blank name is refused by the reader, and never made into a link.
    if (profile.trimmed().isEmpty() || system.trimmed().isEmpty() || tool.trimmed().isEmpty())
        return 0;
    const QString link = MakeOpenLink(profile, system, tool);
    // A link goes through a desktop, a browser and a shell: it holds nothing that one of them
    // could take for its own.
    for (const QChar c : link)
        FUZZ_CHECK(c.unicode() > 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') && c != QLatin1Char('\'')
                   && c != QLatin1Char(' ') && c != QLatin1Char('`') && c != QLatin1Char('\\'));
    tyOpenRequest parsed;
    QString error;
    FUZZ_CHECK(ParseOpenLink(link, &parsed, &error));
    FUZZ_CHECK(SameNames(parsed, {profile, system, tool}));
    return 0;
}
