// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FormsReport.h"

#include <QVariantList>
#include <QVariantMap>

// Turns the script's answer into text lines: the stated count, a blank line, then each form's name
// and fields. Without a map holding "count" it returns false and leaves the list empty.
bool FormsReportLines(const QVariant& answer, QStringList* lines)
{
    lines->clear();
    if (answer.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = answer.toMap();
    if (!map.contains(QStringLiteral("count")))
        return false;
    const int count = map.value(QStringLiteral("count")).toInt();
    const QVariantList forms = map.value(QStringLiteral("forms")).toList();
    lines->append(QStringLiteral("Form count: ") + QString::number(count));
    lines->append(QString());
    // Bounded by both numbers: a count of 5 with 2 forms reports 5 but lists 2.
    for (int k = 1; k <= count && k <= forms.size(); ++k) {
        const QVariant form = forms.at(k - 1);
        // A skipped entry still uses up its number, so later forms keep their position.
        if (form.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap f = form.toMap();
        lines->append(QStringLiteral("Name of form #%1 is \"%2\"").arg(k).arg(f.value(QStringLiteral("name")).toString()));
        const QStringList fields = f.value(QStringLiteral("fields")).toStringList();
        for (int i = 0; i < fields.size(); ++i)
            lines->append(QStringLiteral("Field #%1 called %2").arg(i).arg(fields.at(i)));
    }
    return true;
}
