// SPDX-License-Identifier: GPL-3.0-or-later
// The scripts that find, fill and watch the standard logon form of a Java application server
// page: a form with a user field and a password field named j_username and j_password (or with
// the ids logonuidfield and logonpassfield), or a form posted to j_security_check with a text
// and a password field. They run in the application's own script world, so that the page's
// scripts neither see nor change them; values enter them only as JSON literals.
#pragma once

#include <QString>

namespace LogonForm {

// An expression: null when the page has no logon form, else {index, action} of the first.
QString FindScript();
// Fills the form with that index with user and password and submits it; true when it did.
QString FillScript(int index, const QString& user, const QString& password);
// Reports each submit of a logon form to the web channel's object "logon" (Submitted(user,
// password)); runs after the web channel's own script, once per document.
QString WatchScript();

}  // namespace LogonForm
