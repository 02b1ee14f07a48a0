// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration entry that imports a client certificate (a PKCS#12 file) into a profile.
#pragma once

#include <QString>

class QWidget;

// Asks for the file and its password (again after a refused one, until the user cancels),
// keeps a copy in the profile's folder and the certificate with its key for the session, where
// the profile's tabs offer it to servers that ask for one. Says what happened.
void ImportClientCertificate(QWidget* parent, const QString& userPath, const QString& profileName);
