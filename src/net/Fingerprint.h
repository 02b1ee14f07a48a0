// SPDX-License-Identifier: GPL-3.0-or-later
// The fingerprint of a certificate as the list of trusted certificates keeps it (model/TrustStore):
// SHA-256 of its DER form, 64 lower-case hex digits; empty for a null certificate. Here, in the
// code that links the network library, so that the core needs none.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QSslCertificate>

inline QByteArray CertificateFingerprint(const QSslCertificate& certificate)
{
    if (certificate.isNull())
        return {};
    return certificate.digest(QCryptographicHash::Sha256).toHex();
}
