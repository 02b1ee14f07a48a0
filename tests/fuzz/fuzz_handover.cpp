// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over message between two starts: any line is decoded without a crash, and a request
// sent as one line of JSON arrives as it was sent.
#include "FuzzTarget.h"
#include "launch/OpenRequest.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// As the socket carries it: one compact JSON object and a line feed.
QByteArray Line(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n'; }

bool Decode(const QByteArray& line, tyOpenRequest* request)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed());
    return doc.isObject() && DecodeHandOver(doc.object(), request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TFuzzReader in{data, size};
    if (in.Byte() & 1) {
        // Whatever another process writes to the socket.
        tyOpenRequest request;
        if (Decode(in.Rest(), &request)) {
            const QByteArray line = Line(EncodeHandOver(&request));
            FUZZ_CHECK(line.indexOf('\n') == line.size() - 1);
            tyOpenRequest again;
            FUZZ_CHECK(Decode(line, &again));
            FUZZ_CHECK(again == request);
        }
        const QJsonDocument doc = QJsonDocument::fromJson(in.Rest());
        QString error;
        if (doc.isObject() && !HandOverAnswerOk(doc.object(), &error))
            FUZZ_CHECK(Line(EncodeHandOverAnswer(error.isEmpty() ? QStringLiteral("?") : error)).count('\n') == 1);
        return 0;
    }
    const tyOpenRequest sent{in.Text(), in.Text(), in.Text(), bool(in.Byte() & 1)};
    const QByteArray line = Line(EncodeHandOver(&sent));
    // One line whatever the names hold: the server reads up to the first line feed.
    FUZZ_CHECK(line.indexOf('\n') == line.size() - 1);
    tyOpenRequest received;
    FUZZ_CHECK(Decode(line, &received));
    FUZZ_CHECK(received == sent);
    tyOpenRequest none;
    FUZZ_CHECK(!Decode(Line(EncodeHandOver(nullptr)), &none));
    return 0;
}
