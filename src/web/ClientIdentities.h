// SPDX-License-Identifier: GPL-3.0-or-later
// Client certificates of a landscape profile: PKCS#12 files imported into the per-user folder,
// and, for the session, the certificates and keys read from them. Keys live in memory only, for
// the session; the files stay encrypted with their own password. That password is asked once
// a session and handed to the secret seam (the desktop keyring), never written anywhere.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct tyClientIdentity {
    QSslCertificate Certificate;
    QSslKey Key;
};

// Reads the certificate and key of PKCS#12 data with its password. False with *error when the
// data is no PKCS#12 file, the password is wrong, or it holds no key.
bool ReadPkcs12(const QByteArray& data, const QByteArray& password, tyClientIdentity* identity, QString* error);

// userPath + "Client certificates/" + the profile's file base name + "/"; empty without a name.
QString ClientCertificateFolder(const QString& userPath, const QString& profileName);
// The PKCS#12 files of that folder, in name order.
QStringList StoredPkcs12Files(const QString& folder);
// The name under which the secret seam keeps the password of a stored file.
QString Pkcs12SecretKey(const QString& profileName, const QString& storedFile);

// Checks fileName with password and copies it into folder (atomically, named after the
// certificate's fingerprint). *stored names the copy. False with *error when the file cannot
// be read with that password or cannot be copied.
bool ImportPkcs12(const QString& fileName, const QByteArray& password, const QString& folder,
                  tyClientIdentity* identity, QString* stored, QString* error);

// How a secret of a landscape profile is kept between sessions: Remember stores it under a key,
// Recall gives it back (nothing when it has none). Both are optional; without them every session
// asks again.
struct tySecretSeam {
    std::function<void(const QString& profileName, const QString& key, const QByteArray& secret)> Remember;
    std::function<std::optional<QByteArray>(const QString& profileName, const QString& key)> Recall;
};

// The identities read in this session, per landscape profile. One for the process: the window
// that imports and the web module that offers them share it.
class TClientIdentities : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClientIdentities)

public:
    static TClientIdentities& Session();

    QList<tyClientIdentity> Of(const QString& profileName) const { return FIdentities.value(profileName); }
    // Adds (once per certificate) and says so.
    void Add(const QString& profileName, const tyClientIdentity& identity);

    // Whether a stored file was dealt with this session (read, or its password not given).
    bool Handled(const QString& storedFile) const { return FHandled.contains(storedFile); }
    void SetHandled(const QString& storedFile) { FHandled.insert(storedFile); }

    void SetSecretSeam(tySecretSeam seam) { FSeam = std::move(seam); }
    const tySecretSeam& SecretSeam() const { return FSeam; }

    // Forgets every identity and file of the session (a test starts afresh).
    void Clear();

signals:
    void Added(const QString& profileName);

private:
    TClientIdentities() = default;
    QHash<QString, QList<tyClientIdentity>> FIdentities;
    QSet<QString> FHandled;
    tySecretSeam FSeam;
};

// Reads the stored files of the profile not dealt with yet this session: each password is
// recalled through the seam, else asked by askPassword (file name, the text of the last
// failure or empty; false: the user gave none) until it opens the file or the user gives up.
// A password that opened a file is handed to the seam's Remember. Adds what was read to the
// session. Returns the texts of files that could not be read.
QStringList LoadClientIdentities(const QString& userPath, const QString& profileName,
                                 const std::function<bool(const QString& file, const QString& failure, QByteArray* password)>& askPassword);
