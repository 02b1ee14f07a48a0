// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TrustStore.h"

#include "model/ProfileFile.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedRead.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Written by TrustFileData and demanded by ParseTrustFile: with a changed text, existing lists
// would no longer parse and Load would set them aside.
const QByteArray Header = QByteArrayLiteral("# Trusted server certificates: host and SHA-256 fingerprint");

// Upper-case digits are refused because Check compares fingerprints byte for byte.
bool IsHex64(const QByteArray& s)
{
    return s.size() == 64
           && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A host name or address as a URL carries it: no blank, control byte, slash or the like.
bool IsHostText(const QByteArray& s)
{
    if (s.isEmpty() || s.size() > 255)
        return false;
    // Refusing blanks also keeps the file format sound, since a space separates host from
    // fingerprint. The cast makes bytes from 0x80 up compare as 128 to 255 whether or not char is
    // signed.
    return std::all_of(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b > 0x20 && b < 0x7F && c != '/' && c != '\\' && c != '#' && c != '?' && c != '@';
    });
}

// Parsing, Check and Trust all pass hosts through here, so that they compare one spelling: "
// [FE80::1] " becomes "fe80::1". Trimming comes first, or the brackets would not be found at the
// ends.
QString NormalHost(const QString& host)
{
    QString h = host.trimmed().toLower();
    // An IPv6 address comes in brackets from a URL's authority.
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    return h;
}

}  // namespace

QString ShownFingerprint(const QByteArray& fingerprint)
{
    QStringList pairs;
    // Takes whole pairs only: "ab12" gives "AB:12", and an odd last digit is left out.
    for (qsizetype i = 0; i + 1 < fingerprint.size(); i += 2)
        pairs << QString::fromLatin1(fingerprint.mid(i, 2)).toUpper();
    return pairs.join(QLatin1Char(':'));
}

QString TrustFilePath(const QString& userPath, const QString& profileName)
{
    const QString base = ProfileBaseName(profileName);
    if (base.isEmpty() || userPath.isEmpty())
        return {};
    // userPath is joined as it stands, so it must end with a separator.
    return userPath + QStringLiteral("Certificates/") + base + QStringLiteral(".trust");
}

// All or nothing: entries are gathered in found and handed over only once every line has passed,
// so a single bad line refuses the whole list.
bool ParseTrustFile(const QByteArray& data, QList<tyTrustedCertificate>* entries)
{
    entries->clear();
    QList<tyTrustedCertificate> found;
    const QList<QByteArray> lines = data.split('\n');
    if (lines.value(0).trimmed() != Header)
        return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Drops one CR, so a list saved with CR LF line ends still parses.
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        if (line.isEmpty())
            continue;
        // Exactly one space is accepted; two in a row would give three fields.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 2 || !IsHostText(fields[0]) || !IsHex64(fields[1]))
            return false;
        // Normalized before the duplicate test, so that "Host" and "host" count as the same one.
        const QString host = NormalHost(QString::fromLatin1(fields[0]));
        // One certificate a host: a list that names two for one host was not written by us.
        if (std::any_of(found.begin(), found.end(), [&host](const tyTrustedCertificate& e) { return e.Host == host; }))
            return false;
        found.append({host, fields[1]});
    }
    *entries = found;
    return true;
}

QByteArray TrustFileData(const QList<tyTrustedCertificate>& entries)
{
    QByteArray data = Header + '\n';
    for (const tyTrustedCertificate& e : entries)
        data += e.Host.toLatin1() + ' ' + e.Fingerprint + '\n';
    return data;
}

TTrustStore::TTrustStore(QString path) : FPath(std::move(path)) {}

bool TTrustStore::Load(QString* message)
{
    // Cleared first, so that loading again never leaves earlier entries behind when the file is
    // gone or refused.
    FEntries.clear();
    if (FPath.isEmpty() || !QFileInfo::exists(FPath))
        return true;
    QFile file(FPath);
    QByteArray data;
    bool readable = false;
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaxFileBytes) {
        // Asks for one byte more than allowed, so that a file which grew after the size check
        // shows up as too large instead of being cut to a list that might still parse.
        data = ReadAtMost(file, MaxFileBytes + 1);
        readable = file.error() == QFileDevice::NoError && data.size() <= MaxFileBytes;
    }
    // Closed before the rename below, as Windows does not rename a file that is held open this
    // way.
    file.close();
    if (readable && ParseTrustFile(data, &FEntries))
        return true;
    FEntries.clear();
    // Set aside, never read again, never trusted: the user may look at it.
    const QString aside = FPath + QStringLiteral(".unreadable-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // QFile::rename does not overwrite: if a file of that name exists, it fails and the second
    // message is given.
    const bool moved = QFile::rename(FPath, aside);
    if (message) {
        *message = moved ? QStringLiteral("The list of always trusted certificates could not be read; it was set aside as "
                                          "%1 and no certificate of it is trusted.")
                               .arg(QDir::toNativeSeparators(aside))
                         : QStringLiteral("The list of always trusted certificates %1 could not be read and could not "
                                          "be set aside; no certificate of it is trusted.")
                               .arg(QDir::toNativeSeparators(FPath));
    }
    return false;
}

tyTrust TTrustStore::Check(const QString& host, const QByteArray& fingerprint) const
{
    const QString h = NormalHost(host);
    for (const tyTrustedCertificate& e : FEntries)
        if (e.Host == h)
            return !fingerprint.isEmpty() && e.Fingerprint == fingerprint ? tyTrust::Trusted : tyTrust::Changed;
    return tyTrust::Unknown;
}

bool TTrustStore::Trust(const QString& host, const QByteArray& fingerprint, QString* error)
{
    const QString h = NormalHost(host);
    // Only ASCII hosts pass, so the Latin-1 bytes written to the file read back as the same host.
    // This comes before any change, so a refusal leaves the entries as they were.
    if (!IsHostText(h.toLatin1()) || h.toLatin1() != h.toUtf8() || !IsHex64(fingerprint)) {
        if (error)
            *error = QStringLiteral("This certificate cannot be kept for that host.");
        return false;
    }
    // The old entry must go before the new one is added: two for one host would make
    // ParseTrustFile refuse the entire file at the next Load.
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [&h](const tyTrustedCertificate& e) { return e.Host == h; }),
                   FEntries.end());
    FEntries.append({h, fingerprint});
    // Without a path the choice lives in memory only, and that counts as success.
    if (FPath.isEmpty())
        return true;
    // The result is not looked at here: a folder that could not be made shows as a failure of the
    // write below.
    QDir().mkpath(QFileInfo(FPath).absolutePath());
    QString why;
    if (WriteFileAtomically(FPath, TrustFileData(FEntries), &why))
        return true;
    if (error)
        *error = QStringLiteral("Unable to write to %1: %2").arg(QDir::toNativeSeparators(FPath), why);
    return false;
}
