// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a page's forms, read from the answer that the page script of the forms dialog
// gives (web/FormsScript.h). Kept apart from the web engine: the answer is outside data.
#pragma once

#include <QStringList>
#include <QVariant>

// The report lines for the answer of FormsReportScript; false when the answer is not one.
bool FormsReportLines(const QVariant& answer, QStringList* lines);
