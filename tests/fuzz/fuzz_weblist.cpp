// SPDX-License-Identifier: GPL-3.0-or-later
// The link list: any file gives at most MaxWebLinks links; a short list, saved and read again,
// keeps its length and every title and link that reading gives back unchanged.
#include "FuzzTarget.h"
#include "model/WebList.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"

namespace {

// A value that reading returns as it was written: no blanks around it, no outer quotes.
bool ReadsBackAsWritten(const QString& v)
{
    const QString t = v.trimmed();
    if (v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n')) || v.startsWith(QLatin1Char(' '))
        || v.startsWith(QLatin1Char('\t')) || v.endsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char('\t')))
        return false;
    return !(t.size() >= 2 && t.front() == t.back() && (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('\'')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    // A count near MaxWebLinks costs ten thousand reads per input and only meets the clamp,
    // which the unit tests cover; the fuzzer's time goes to the entries instead.
    if (TIniFile(QString(), bytes).ReadInteger(QStringLiteral("Web"), QStringLiteral("Nb"), 0) > 256)
        return 0;
    const QString path = FuzzScratchFolder() + QStringLiteral("URL.ini");
    if (!FuzzWriteFile(path, bytes))
        return 0;
    const QVector<tyURL> links = ReadWebFile(path);
    FUZZ_CHECK(links.size() <= MaxWebLinks);
    for (const tyURL& link : links)
        FUZZ_CHECK(link.UrlOK == IsValidLink(link.UrlLink));

    // A long list costs a long save; the short ones check the same rules, many times faster.
    // An empty one has nothing to read back (writing a count into any file is the INI target's).
    if (links.isEmpty() || links.size() > 64)
        return 0;
    QString error;
    FUZZ_CHECK(SaveWebFile(path, links, &error));
    const QVector<tyURL> back = ReadWebFile(path);
    FUZZ_CHECK(back.size() == links.size());
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (ReadsBackAsWritten(links[i].UrlTitle))
            FUZZ_CHECK(back[i].UrlTitle == links[i].UrlTitle);
        if (ReadsBackAsWritten(links[i].UrlLink))
            FUZZ_CHECK(back[i].UrlLink == links[i].UrlLink && back[i].UrlOK == links[i].UrlOK);
    }
    return 0;
}
