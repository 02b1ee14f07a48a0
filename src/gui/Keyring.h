// SPDX-License-Identifier: GPL-3.0-or-later
// Saved logons (a user name and its password) in the desktop's keyring: the Secret Service on
// Linux, through QtKeychain, which serves Windows and macOS the same way. Every call is
// asynchronous and answers through its callback on the calling thread; nothing waits for the
// keyring.
//
// A logon is kept under a key made of the profile, the system (its SID, or SID/n for its n-th
// adapter engine), the kind of prompt ("http", "proxy", "form") and where it came from (the
// server and realm, or the logon form's address). The keyring holds the secret; an index of the
// keys saved per profile, without any secret, lies in the user folder so that "forget the saved
// passwords of this profile" finds them all.
//
// When the keyring does not answer (no Secret Service, locked and refused, no D-Bus session),
// Unavailable() says so once; nothing is ever kept anywhere else.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct tySavedLogon {
    QString User;
    QString Password;
};

enum class tyKeyringAnswer {
    Found,
    NotFound,
    Unavailable,   // the keyring did not answer or refused; the text of the reason goes along
};

class TKeyring : public QObject {
    Q_OBJECT

public:
    // userFolder: where the index of saved keys lies (with or without a trailing separator).
    explicit TKeyring(const QString& userFolder, QObject* parent = nullptr);

    // The keyring's service name under which every logon is kept.
    static QString Service();
    // The key of a logon. Parts are escaped so that no two different sets of parts give the
    // same key.
    static QString Key(const QString& profile, const QString& system, const QString& kind, const QString& place);
    // The index file.
    QString IndexFile() const { return FIndexFile; }

    using tyReadDone = std::function<void(tyKeyringAnswer answer, const tySavedLogon& logon)>;
    using tyDone = std::function<void(bool ok)>;
    // Reads the logon of key. A key that the index does not list for that profile is not looked
    // up: it answers NotFound at once.
    void Read(const QString& profile, const QString& key, tyReadDone done);
    // Read for a caller that cannot wait for a callback (a password asked inside a modal step):
    // the events go on while it waits, at most limitMs. Nothing when the key is not saved, the
    // keyring does not answer, or the time runs out.
    std::optional<tySavedLogon> ReadNow(const QString& profile, const QString& key, int limitMs = 3000);
    // Saves logon under key and lists key in the profile's index.
    void Write(const QString& profile, const QString& key, const tySavedLogon& logon, tyDone done = {});
    // Removes every logon saved for the profile, and its index; done gets how many were removed
    // and whether every removal succeeded.
    void ForgetProfile(const QString& profile, std::function<void(int removed, bool ok)> done = {});
    // The status line's report of a ForgetProfile.
    static QString ForgetText(int removed, bool ok);
    // The keys the index lists for a profile; whether it lists key.
    QStringList SavedKeys(const QString& profile) const;
    bool IsListed(const QString& profile, const QString& key) const { return FIndex.value(profile).contains(key); }

    // Whether the keyring failed to answer so far in this session.
    bool IsUnavailable() const { return FUnavailable; }

signals:
    // The first time the keyring does not answer, with a line for the status line.
    void Unavailable(const QString& text);

private:
    void Failed(const QString& reason);
    void LoadIndex();
    bool SaveIndex();

    QString FIndexFile;
    QHash<QString, QStringList> FIndex;   // profile name -> keys saved
    bool FUnavailable = false;
};
