// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ClientIdentities.h"

#include "model/ProfileFile.h"
#include "model/TrustStore.h"
#include "net/Fingerprint.h"
#include "platform/BoundedRead.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Keeps client certificates with their keys, as PKCS#12 files in a folder per profile and as
// opened identities in one object for the session. An import opens the picked file with its
// password and writes an unchanged copy under a name taken from the fingerprint. Loading later
// goes through those copies, trying a remembered password before asking for one. Both ways open a
// bundle through ReadPkcs12, and adding an identity to the session emits a signal that lets open
// tabs pick it up.
const QString P12Ext = QStringLiteral(".p12");
// Larger than any certificate bundle a server asks for: a file beyond it is not read.
constexpr qint64 MaxPkcs12Bytes = 1 << 20;

// A file of exactly 1048576 bytes is still read, one byte more is refused. The read is bounded as
// well, since a file can grow after its size was checked. Here error must not be null.
bool ReadSmallFile(const QString& fileName, QByteArray* data, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    if (file.size() > MaxPkcs12Bytes) {
        *error = QStringLiteral("%1 is too large for a certificate file.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    *data = ReadAtMost(file, MaxPkcs12Bytes);
    return true;
}

}  // namespace

// A bundle without a private key fails too, as it could not sign in. A wrong password and a
// damaged file give the same message, and identity is left untouched on failure.
bool ReadPkcs12(const QByteArray& data, const QByteArray& password, tyClientIdentity* identity, QString* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QSslKey key;
    QSslCertificate certificate;
    QList<QSslCertificate> chain;
    if (!QSslCertificate::importPkcs12(&buffer, &key, &certificate, &chain, password) || key.isNull()
        || certificate.isNull()) {
        if (error)
            *error = QStringLiteral("The file is no PKCS#12 certificate with its key, or the password is wrong.");
        return false;
    }
    identity->Certificate = certificate;
    identity->Key = key;
    return true;
}

// The parts are joined as they are, so userPath must end with a slash: "/home/u/" and the base
// name "dev" give "/home/u/Client certificates/dev/".
QString ClientCertificateFolder(const QString& userPath, const QString& profileName)
{
    const QString base = ProfileBaseName(profileName);
    if (base.isEmpty() || userPath.isEmpty())
        return {};
    return userPath + QStringLiteral("Client certificates/") + base + QLatin1Char('/');
}

// Sorted by name, so the password questions come in a steady order. Temporary names of atomic
// writes are left out, as they may be incomplete.
QStringList StoredPkcs12Files(const QString& folder)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (name.endsWith(P12Ext) && !IsAtomicTemporaryName(name))
            files << dir.filePath(name);
    return files;
}

// Import and load must build the same key, or a remembered password is not found. For the base
// name "dev" and a file "ab12.p12" it is "client-certificate/dev/ab12".
QString Pkcs12SecretKey(const QString& profileName, const QString& storedFile)
{
    return QStringLiteral("client-certificate/") + ProfileBaseName(profileName) + QLatin1Char('/')
           + QFileInfo(storedFile).completeBaseName();
}

bool ImportPkcs12(const QString& fileName, const QByteArray& password, const QString& folder, tyClientIdentity* identity,
                  QString* stored, QString* error)
{
    QString why;
    QByteArray data;
    // The password is proved before anything is written, so a refused one leaves neither folder
    // nor copy behind.
    if (!ReadSmallFile(fileName, &data, &why) || !ReadPkcs12(data, password, identity, &why)) {
        if (error)
            *error = why;
        return false;
    }
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("A client certificate needs a profile to belong to.");
        return false;
    }
    QDir().mkpath(folder);
    // The same certificate always gets the same name, so importing it again replaces its copy
    // instead of adding a second.
    const QString target = folder + QString::fromLatin1(CertificateFingerprint(identity->Certificate).left(16)) + P12Ext;
    if (!WriteFileAtomically(target, data, &why)) {
        if (error)
            *error = QStringLiteral("Unable to write to %1: %2").arg(QDir::toNativeSeparators(target), why);
        return false;
    }
    if (stored)
        *stored = target;
    return true;
}

TClientIdentities& TClientIdentities::Session()
{
    static TClientIdentities session;
    return session;
}

void TClientIdentities::Add(const QString& profileName, const tyClientIdentity& identity)
{
    QList<tyClientIdentity>& list = FIdentities[profileName];
    // A known certificate is not added again and emits nothing. The signal comes after the append,
    // so that its receivers already find the new identity.
    if (std::any_of(list.begin(), list.end(), [&identity](const tyClientIdentity& i) { return i.Certificate == identity.Certificate; }))
        return;
    list.append(identity);
    emit Added(profileName);
}

void TClientIdentities::Clear()
{
    // The handled files are forgotten as well, so that a later load opens them again.
    FIdentities.clear();
    FHandled.clear();
}

QStringList LoadClientIdentities(const QString& userPath, const QString& profileName,
                                 const std::function<bool(const QString&, const QString&, QByteArray*)>& askPassword)
{
    QStringList problems;
    TClientIdentities& session = TClientIdentities::Session();
    for (const QString& file : StoredPkcs12Files(ClientCertificateFolder(userPath, profileName))) {
        if (session.Handled(file))
            continue;
        // Marked before the outcome is known: a file that cannot be read, or whose question was
        // cancelled, is not brought up again in this session.
        session.SetHandled(file);
        QByteArray data;
        QString why;
        if (!ReadSmallFile(file, &data, &why)) {
            problems << why;
            continue;
        }
        const QString key = Pkcs12SecretKey(profileName, file);
        const tySecretSeam& seam = session.SecretSeam();
        tyClientIdentity identity;
        bool read = false;
        // A remembered password that no longer fits fails without a message, and the loop below
        // asks for a new one.
        if (seam.Recall)
            if (const std::optional<QByteArray> kept = seam.Recall(profileName, key))
                read = ReadPkcs12(data, *kept, &identity, nullptr);
        QString failure;
        while (!read) {
            QByteArray password;
            // Cancelling gives up this file only; the next one is still tried.
            if (!askPassword || !askPassword(file, failure, &password))
                break;
            read = ReadPkcs12(data, password, &identity, &failure);
            // Only a password that opened the file is remembered, and before it is overwritten.
            if (read && seam.Remember)
                seam.Remember(profileName, key, password);
            password.fill('\0');
        }
        if (read)
            session.Add(profileName, identity);
    }
    return problems;
}
