// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/LogonForm.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// fields(form): the user and password fields of a logon form, or null.
const char* FieldsFunction = R"JS(
function torvalkLogonFields(f) {
    var p = f.querySelector('input[name="j_password" i], input#logonpassfield');
    var u = f.querySelector('input[name="j_username" i], input#logonuidfield');
    if (!p || !u) {
        if (!/j_security_check/i.test(f.getAttribute('action') || ''))
            return null;
        p = p || f.querySelector('input[type="password" i]');
        u = u || f.querySelector('input[type="text" i], input[type="email" i], input:not([type])');
    }
    if (!p || !u || String(p.type).toLowerCase() !== 'password')
        return null;
    return {user: u, password: p};
}
)JS";

}  // namespace

namespace LogonForm {

// The function declaration comes first and the call last, so the call's value is the script's
// answer. Forms are tried in document order, and the index returned is the one FillScript expects.
// String() turns action into text even where a control of that name shadows it.
QString FindScript()
{
    return QLatin1String(FieldsFunction) + QStringLiteral(R"JS(
(function () {
    for (var i = 0; i < document.forms.length; ++i)
        if (torvalkLogonFields(document.forms[i]))
            return {index: i, action: String(document.forms[i].action)};
    return null;
})())JS");
}

// The three values travel as one JSON array that becomes the argument v: index 0 and user "a"
// arrive as v[0] and v[1].
QString FillScript(int index, const QString& user, const QString& password)
{
    const QString values = QString::fromUtf8(QJsonDocument(QJsonArray{index, user, password}).toJson(QJsonDocument::Compact));
    // The fields are looked up again, since the page may have changed after FindScript; false then
    // means nothing was submitted. The input and change events let page scripts notice the new
    // values. The direct submit raises no submit event, so WatchScript does not report a filled
    // logon.
    return QLatin1String(FieldsFunction) + QStringLiteral(R"JS(
(function (v) {
    var f = document.forms[v[0]];
    var fields = f ? torvalkLogonFields(f) : null;
    if (!fields)
        return false;
    fields.user.value = v[1];
    fields.password.value = v[2];
    ['input', 'change'].forEach(function (type) {
        fields.user.dispatchEvent(new Event(type, {bubbles: true}));
        fields.password.dispatchEvent(new Event(type, {bubbles: true}));
    });
    HTMLFormElement.prototype.submit.call(f);
    return true;
})()JS") + values + QStringLiteral(")");
}

// The flag on window keeps a second run from adding another listener. Listening in the capture
// phase sees the submit before the form's own handlers can stop it. Until the channel has
// delivered its object, logon is null and submits go unreported.
QString WatchScript()
{
    return QLatin1String(FieldsFunction) + QStringLiteral(R"JS(
(function () {
    if (window.torvalkLogonWatched)
        return;
    window.torvalkLogonWatched = true;
    var logon = null;
    new QWebChannel(qt.webChannelTransport, function (channel) { logon = channel.objects.logon; });
    document.addEventListener('submit', function (e) {
        var fields = e.target && e.target.tagName === 'FORM' ? torvalkLogonFields(e.target) : null;
        if (logon && fields && fields.user.value && fields.password.value)
            logon.Submitted(fields.user.value, fields.password.value);
    }, true);
})())JS");
}

}  // namespace LogonForm
