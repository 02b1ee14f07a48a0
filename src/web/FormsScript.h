// SPDX-License-Identifier: GPL-3.0-or-later
// The scripts that read and change a page's forms and source, run in the page through
// QWebEnginePage::runJavaScript (in an isolated world, so that the page's own scripts cannot
// replace what they call). Text from the user enters them only as JSON string literals.
// Forms are reached through the prototypes' own getters and methods, because a control named
// "submit", "name", "length" or "elements" shadows the form's property of that name.
#pragma once

#include "model/FormsReport.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// A JavaScript string literal holding text, whatever it contains.
QString JsString(const QString& text);

// The root element's outer HTML, or null.
QString PageSourceScript();

// {count, forms: [{name, fields: [names]}]}, one entry per form of the page.
QString FormsReportScript();

// The report lines for its answer: FormsReportLines in model/FormsReport.h.

// Sets one field of the form with that zero-based index; nothing for a form or field that is
// not there. Answers true when a field was found.
QString AssignFieldValueScript(int formIndex, const QString& fieldName, const QString& newValue);

// Submits the form with that zero-based index, without its submit event, as a script's
// form.submit() would; nothing for a form that is not there. Answers true when it submitted.
QString SubmitScript(int formIndex);
