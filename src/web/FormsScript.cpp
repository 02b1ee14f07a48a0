// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/FormsScript.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Helpers shared by every script; the names follow the dialog's operations.
const char* const Prelude = R"JS(
"use strict";
const get = (proto, name, obj) => Object.getOwnPropertyDescriptor(proto, name).get.call(obj);
const collLength = c => get(HTMLCollection.prototype, "length", c);
const collItem = (c, i) => HTMLCollection.prototype.item.call(c, i);
const docForms = () => get(Document.prototype, "forms", document);
const tagName = e => get(Element.prototype, "tagName", e);
const formElements = f => get(HTMLFormElement.prototype, "elements", f);
function CountForms() { return collLength(docForms()); }
function FormByIndex(i) { return i >= 0 && i < CountForms() ? collItem(docForms(), i) : null; }
function ListFieldNames(form) {
  const elements = formElements(form);
  const n = collLength(elements);
  const names = [];
  for (let i = 0; i <= n; i++) {
    const e = collItem(elements, i);
    if (!e) continue;
    const t = tagName(e);
    if (t === "INPUT" || t === "SELECT" || t === "TEXTAREA") names.push(e.name || "");
  }
  return names;
}
function AssignFieldValue(form, fieldName, newValue) {
  let e = HTMLFormControlsCollection.prototype.namedItem.call(formElements(form), fieldName);
  if (e && !(e instanceof Element)) e = NodeList.prototype.item.call(e, 0);  // several: instance 0
  if (!e) return false;
  const t = tagName(e);
  if (t === "INPUT") {
    if (e.type !== "radio" && e.type !== "checkbox") e.value = newValue;
    else e.checked = newValue === "checked";
  } else if (t === "SELECT" || t === "TEXTAREA") {
    e.value = newValue;
  }
  return true;
}
)JS";

// The prelude and body share one function that runs at once, so the helpers stay out of the global
// scope and the body's return statement gives the script its answer. "use strict" is the first
// statement inside and so covers both. The newline before the closing brace keeps a body that ends
// in a line comment from swallowing it.
QString Wrap(const QString& body)
{
    return QStringLiteral("(function () {") + QLatin1String(Prelude) + body + QStringLiteral("\n})()");
}

}  // namespace

// QJsonDocument takes only an array or object at the top, so the text is serialised as a
// one-element array, which also escapes quotes, backslashes and control characters.
QString JsString(const QString& text)
{
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    // Drops the array's brackets: a"b was serialised as ["a\"b"] and leaves "a\"b", quotes
    // included.
    json = json.mid(1, json.size() - 2);
    // Line and paragraph separators end a line in older script engines even inside a literal.
    json.replace(QChar(0x2028), QLatin1String("\\u2028"));
    json.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return json;
}

// Goes through the prototype's getter because a form or image named documentElement would shadow
// the property on document.
QString PageSourceScript()
{
    return Wrap(QStringLiteral(
        "const root = get(Document.prototype, \"documentElement\", document);\n"
        "return root ? root.outerHTML : null;"));
}

// An entry is null when its form cannot be fetched, so positions in forms still match the
// zero-based indexes the other scripts take.
QString FormsReportScript()
{
    return Wrap(QStringLiteral(
        "const count = CountForms();\n"
        "const forms = [];\n"
        "for (let k = 1; k <= count; k++) {\n"
        "  const form = FormByIndex(k - 1);\n"
        "  forms.push(form ? {name: get(HTMLFormElement.prototype, \"name\", form), fields: ListFieldNames(form)} : null);\n"
        "}\n"
        "return {count: count, forms: forms};"));
}

// The index is filled in first and both strings in a single arg call, so a field name such as "%3"
// is not taken for a placeholder. A radio button or checkbox is checked only by the exact value
// "checked"; other text clears it.
QString AssignFieldValueScript(int formIndex, const QString& fieldName, const QString& newValue)
{
    return Wrap(QStringLiteral("const form = FormByIndex(%1);\n"
                               "return form ? AssignFieldValue(form, %2, %3) : false;")
                    .arg(formIndex)
                    .arg(JsString(fieldName), JsString(newValue)));
}

// An index out of range, negative ones included, gives null from FormByIndex and the answer false.
// The prototype's submit also skips the browser's field validation.
QString SubmitScript(int formIndex)
{
    return Wrap(QStringLiteral("const form = FormByIndex(%1);\n"
                               "if (!form) return false;\n"
                               "HTMLFormElement.prototype.submit.call(form);\n"
                               "return true;")
                    .arg(formIndex));
}
