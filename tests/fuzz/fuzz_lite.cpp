// SPDX-License-Identifier: GPL-3.0-or-later
// The small start's readers against the Qt code's: a link the small start reads is read alike by
// the Qt code, an answer it reads is the answer the Qt code reads, a settings value it is sure of
// is the INI reader's, the request lines it writes are those of the Qt code, and the systems of a
// profile file it lists are those the Qt code lists (or it leaves the file to the Qt code).
#include "FuzzTarget.h"
#include "launch/OpenRequest.h"
#include "model/ProfileFile.h"
#include "platform/IniFile.h"
#include "platform/lite/LiteCommand.h"
#include "platform/lite/LiteFolders.h"
#include "platform/lite/LiteJson.h"
#include "platform/lite/LiteProfile.h"

#include <QJsonDocument>

#include <string>

namespace {

QString Text(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TFuzzReader in{data, size};
    // A first byte with its high bit set: the rest is a profile file.
    const uint8_t first = in.Byte();
    const uint8_t kind = first & 0x80 ? 4 : first % 4;
    const QByteArray rest = FuzzBytes(in.data, in.size);
    const std::string bytes(rest.constData(), size_t(rest.size()));
    if (kind == 4) {
        std::string text;
        if (!LiteSystemsText(bytes, &text))
            return 0;
        FUZZ_CHECK(ProfileDataProblem(rest).isEmpty());
        tyProfil profil;
        ParseProfil(profil, QStringLiteral("fuzz.prf"), rest);
        FUZZ_CHECK(QByteArray(text.data(), qsizetype(text.size())) == SystemsListText(profil).toUtf8());
    } else if (kind == 0) {
        tyLiteRequest lite;
        if (!ReadLiteLink(bytes, &lite))
            return 0;
        tyOpenRequest qt;
        QString error;
        FUZZ_CHECK(ParseOpenLink(QString::fromUtf8(rest), &qt, &error));
        FUZZ_CHECK(qt == (tyOpenRequest{Text(lite.Profile), Text(lite.System), Text(lite.Tool), true}));
    } else if (kind == 1) {
        bool ok = false;
        std::string error;
        if (!ReadHandOverAnswer(bytes, &ok, &error))
            return 0;
        const QJsonDocument doc = QJsonDocument::fromJson(rest.trimmed());
        FUZZ_CHECK(doc.isObject());
        QString qtError;
        FUZZ_CHECK(HandOverAnswerOk(doc.object(), &qtError) == ok);
        FUZZ_CHECK(ok || Text(error) == qtError);
    } else if (kind == 2) {
        std::string value;
        if (!LiteIniValue(bytes, "Common", "SharedProfiles", &value))
            return 0;
        const QString file = FuzzScratchFolder() + QStringLiteral("lite.ini");
        FUZZ_CHECK(FuzzWriteFile(file, rest));
        FUZZ_CHECK(Text(value) == TIniFile(file).ReadString(QStringLiteral("Common"), QStringLiteral("SharedProfiles")));
    } else {
        const QString profile = in.Text(), system = in.Text(), tool = in.Text();
        const tyOpenRequest qt{profile, system, tool, (in.Byte() & 1) != 0};
        const QByteArray p = profile.toUtf8(), s = system.toUtf8(), t = tool.toUtf8();
        const tyLiteRequest lite{std::string(p.constData(), size_t(p.size())), std::string(s.constData(), size_t(s.size())),
                                 std::string(t.constData(), size_t(t.size())), qt.FromLink};
        const std::string line = HandOverLine(&lite);
        FUZZ_CHECK(QByteArray(line.data(), qsizetype(line.size())) == QJsonDocument(EncodeHandOver(&qt)).toJson(QJsonDocument::Compact) + '\n');
    }
    return 0;
}
