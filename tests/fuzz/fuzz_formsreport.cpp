// SPDX-License-Identifier: GPL-3.0-or-later
// The answers of the page scripts of the forms and source dialogs, as the engine hands them over
// (JSON values turned into QVariant): any answer is reported or refused without a crash, and a
// report starts with the form count and names no more forms than the answer holds.
#include "FuzzTarget.h"
#include "model/FormsReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // A bare value ("null", a string, a number) is an answer too.
    const QVariant answer = doc.isNull() ? QJsonDocument::fromJson(QByteArray("[").append(bytes).append(']')).array().at(0).toVariant()
                                         : doc.toVariant();

    // The source dialog shows the answer as text.
    answer.toString();

    QStringList lines;
    if (!FormsReportLines(answer, &lines)) {
        FUZZ_CHECK(lines.isEmpty());
        return 0;
    }
    FUZZ_CHECK(lines.size() >= 2 && lines.at(0).startsWith(QLatin1String("Form count: ")));
    const qsizetype forms = answer.toMap().value(QStringLiteral("forms")).toList().size();
    qsizetype named = 0;
    for (const QString& line : lines)
        named += line.startsWith(QLatin1String("Name of form #")) ? 1 : 0;
    FUZZ_CHECK(named <= forms);
    return 0;
}
