// SPDX-License-Identifier: GPL-3.0-or-later
// The server certificates a user chose to trust always, kept per landscape profile: one file in
// the per-user folder, host and SHA-256 fingerprint a line. A host has at most one trusted
// certificate; a different one for the same host is not trusted, and is told apart from a host
// never seen, so that the question can say the certificate changed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct tyTrustedCertificate {
    QString Host;            // lower case, without port
    QByteArray Fingerprint;  // SHA-256 of the certificate's DER form, 64 lower-case hex digits
    bool operator==(const tyTrustedCertificate&) const = default;
};

enum class tyTrust { Unknown, Trusted, Changed };

// "AB:CD:…": the SHA-256 fingerprint as it is shown.
QString ShownFingerprint(const QByteArray& fingerprint);
// The fingerprint of a certificate as the store keeps it: net/Fingerprint.h.

// userPath + "Certificates/" + the profile's file base name + ".trust"; empty without a name.
QString TrustFilePath(const QString& userPath, const QString& profileName);

class TTrustStore {
public:
    // An empty path keeps nothing (a profile without a name).
    explicit TTrustStore(QString path);

    // Reads the file. A missing file trusts nothing, quietly. A file that is not a list of ours
    // (or is too large to be one) is renamed aside, trusts nothing, and *message says so and where
    // it went; false then.
    bool Load(QString* message = nullptr);

    tyTrust Check(const QString& host, const QByteArray& fingerprint) const;
    // Trusts fingerprint for host from now on (in place of another one) and saves the file at
    // once, atomically. False with the reason in *error when it cannot be written; the memory
    // keeps the choice for the session even then.
    bool Trust(const QString& host, const QByteArray& fingerprint, QString* error = nullptr);

    const QList<tyTrustedCertificate>& Entries() const { return FEntries; }
    const QString& Path() const { return FPath; }

    // Largest file taken for a list: a few thousand hosts.
    static constexpr qint64 MaxFileBytes = 1 << 20;

private:
    QString FPath;
    QList<tyTrustedCertificate> FEntries;
};

// The entries of a trust file's bytes; false (and no entries) when they are not such a list.
bool ParseTrustFile(const QByteArray& data, QList<tyTrustedCertificate>* entries);
QByteArray TrustFileData(const QList<tyTrustedCertificate>& entries);
