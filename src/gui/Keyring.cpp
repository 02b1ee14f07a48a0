// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/Keyring.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <qt6keychain/keychain.h>

namespace {

// The secret as the keyring keeps it: the user name and the password together, so that one
// lookup gives both.
QString SecretText(const tySavedLogon& logon)
{
    // User "a" with password "b" becomes {"password":"b","user":"a"}; ParseSecret reads the same
    // two names back.
    const QJsonObject object{{QStringLiteral("user"), logon.User}, {QStringLiteral("password"), logon.Password}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool ParseSecret(const QString& text, tySavedLogon* logon)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Only text that is no JSON object is refused, and logon is then left as it was. A missing
    // field, or one that is no string, becomes an empty string.
    if (!document.isObject())
        return false;
    logon->User = document.object().value(QStringLiteral("user")).toString();
    logon->Password = document.object().value(QStringLiteral("password")).toString();
    return true;
}

bool KeyringDidNotAnswer(QKeychain::Error error)
{
    // EntryNotFound is a proper answer from a working keyring. Any other error counts as no answer
    // and leads to Failed.
    return error != QKeychain::NoError && error != QKeychain::EntryNotFound;
}

}  // namespace

TKeyring::TKeyring(const QString& userFolder, QObject* parent)
    : QObject(parent), FIndexFile(QDir(userFolder).filePath(QStringLiteral("SavedLogons.json")))
{
    // Read at once, because Read and ReadNow ask the keyring only for keys that are listed.
    LoadIndex();
}

QString TKeyring::Service() { return QStringLiteral("Torvalk"); }

QString TKeyring::Key(const QString& profile, const QString& system, const QString& kind, const QString& place)
{
    QStringList parts;
    // A slash inside a part is encoded, so the slashes that join the parts stay unambiguous:
    // "A/B", "PRD", "x" and an empty place give "A%2FB/PRD/x/". The characters listed stay
    // readable. Changing this encoding would make keys already saved unfindable.
    for (const QString& part : {profile, system, kind, place})
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part, " :@()[]"));
    return parts.join(QLatin1Char('/'));
}

void TKeyring::LoadIndex()
{
    FIndex.clear();
    QFile file(FIndexFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Broken JSON gives an empty object and so an empty index, as an unreadable file does. Below,
    // duplicates, entries that are no strings and profiles without keys are dropped.
    const QJsonObject profiles = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        QStringList keys;
        for (const QJsonValue& key : it.value().toArray())
            if (key.isString() && !keys.contains(key.toString()))
                keys << key.toString();
        if (!keys.isEmpty())
            FIndex.insert(it.key(), keys);
    }
}

bool TKeyring::SaveIndex()
{
    QJsonObject profiles;
    for (auto it = FIndex.cbegin(); it != FIndex.cend(); ++it)
        if (!it.value().isEmpty())
            profiles.insert(it.key(), QJsonArray::fromStringList(it.value()));
    // With nothing to list, no file is made; one that exists is still rewritten, so that forgotten
    // keys leave it.
    if (profiles.isEmpty() && !QFile::exists(FIndexFile))
        return true;
    QDir().mkpath(QFileInfo(FIndexFile).absolutePath());
    return WriteFileAtomically(FIndexFile, QJsonDocument(profiles).toJson());
}

QString TKeyring::ForgetText(int removed, bool ok)
{
    QString text = removed == 0   ? QStringLiteral("No saved password of this profile was left to forget.")
                   : removed == 1 ? QStringLiteral("1 saved password of this profile forgotten.")
                                  : QStringLiteral("%1 saved passwords of this profile forgotten.").arg(removed);
    if (!ok)
        text += QStringLiteral(" The keyring did not remove every one: try again when it answers.");
    return text;
}

QStringList TKeyring::SavedKeys(const QString& profile) const { return FIndex.value(profile); }

void TKeyring::Failed(const QString& reason)
{
    // Only the first failure is announced. From then on ReadNow returns at once, while Read and
    // Write still try the keyring.
    if (FUnavailable)
        return;
    FUnavailable = true;
    emit Unavailable(QStringLiteral("The keyring does not answer (%1): passwords are asked for each time and not saved.")
                         .arg(reason));
}

void TKeyring::Read(const QString& profile, const QString& key, tyReadDone done)
{
    // A key that is not listed is answered without asking the keyring, and done then runs before
    // Read returns. Callers must cope with an answer during the call as well as a later one.
    if (!IsListed(profile, key)) {
        done(tyKeyringAnswer::NotFound, {});
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(Service(), this);
    job->setAutoDelete(true);
    job->setKey(key);
    // With this as context, the callback is dropped if the TKeyring goes first, and done is then
    // not called.
    connect(job, &QKeychain::Job::finished, this, [this, job, done](QKeychain::Job*) {
        tySavedLogon logon;
        if (job->error() == QKeychain::NoError && ParseSecret(job->textData(), &logon)) {
            done(tyKeyringAnswer::Found, logon);
        } else if (KeyringDidNotAnswer(job->error())) {
            Failed(job->errorString());
            done(tyKeyringAnswer::Unavailable, {});
        } else {
            // Also reached when the keyring returned a secret that ParseSecret refuses: it counts
            // as not found, not as a failure of the keyring.
            done(tyKeyringAnswer::NotFound, {});
        }
    });
    job->start();
}

std::optional<tySavedLogon> TKeyring::ReadNow(const QString& profile, const QString& key, int limitMs)
{
    if (!IsListed(profile, key) || FUnavailable)
        return std::nullopt;
    // Shared with the callback and kept on the heap, because the callback may run after ReadNow
    // has returned.
    struct tyWait {
        bool Done = false;
        std::optional<tySavedLogon> Logon;
        QPointer<QEventLoop> Loop;
    };
    auto wait = std::make_shared<tyWait>();
    // The answer may come after the wait gave up: it then finds no loop to end.
    Read(profile, key, [wait](tyKeyringAnswer answer, const tySavedLogon& logon) {
        wait->Done = true;
        if (answer == tyKeyringAnswer::Found)
            wait->Logon = logon;
        if (wait->Loop)
            wait->Loop->quit();
    });
    // If Read has answered already, a loop started now would have nobody to end it before the time
    // limit.
    if (!wait->Done) {
        QEventLoop loop;
        wait->Loop = &loop;
        // The timer is bound to the loop, so it cannot fire once the loop is gone. Other events
        // are handled while the loop runs, so the caller's state may change during the wait.
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Empty after a timeout, and equally when nothing was found or the keyring failed; the caller
    // cannot tell these apart.
    return wait->Logon;
}

void TKeyring::Write(const QString& profile, const QString& key, const tySavedLogon& logon, tyDone done)
{
    auto* job = new QKeychain::WritePasswordJob(Service(), this);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(SecretText(logon));
    connect(job, &QKeychain::Job::finished, this, [this, job, profile, key, done](QKeychain::Job*) {
        const bool ok = job->error() == QKeychain::NoError;
        if (ok) {
            // The key is listed only once the keyring has stored the secret. Overwriting a secret
            // whose key is listed leaves the index file alone.
            QStringList& keys = FIndex[profile];
            if (!keys.contains(key)) {
                keys << key;
                SaveIndex();
            }
        } else {
            Failed(job->errorString());
        }
        if (done)
            done(ok);
    });
    job->start();
}

void TKeyring::ForgetProfile(const QString& profile, std::function<void(int removed, bool ok)> done)
{
    const QStringList keys = FIndex.value(profile);
    // Nothing to forget counts as success, reported before the call returns.
    if (keys.isEmpty()) {
        if (done)
            done(0, true);
        return;
    }
    struct tyCount {
        int Left = 0, Removed = 0;
        QStringList Kept;   // keys whose removal failed stay listed
    };
    auto count = std::make_shared<tyCount>();
    // Set in full before the first job starts, so that an early finish cannot bring the count to
    // zero while others are still to come.
    count->Left = int(keys.size());
    for (const QString& key : keys) {
        auto* job = new QKeychain::DeletePasswordJob(Service(), this);
        job->setAutoDelete(true);
        job->setKey(key);
        connect(job, &QKeychain::Job::finished, this, [this, job, key, count, profile, done](QKeychain::Job*) {
            // An entry that is already gone counts as removed, since the aim is reached and its
            // key need not stay listed.
            if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
                ++count->Removed;
            else
                count->Kept << key;
            // Only the last job to finish goes on, so the index is saved once and done is called
            // once.
            if (--count->Left > 0)
                return;
            // With three keys and one failure, the failed key stays listed for another try and
            // done gets (2, false).
            if (count->Kept.isEmpty())
                FIndex.remove(profile);
            else
                FIndex.insert(profile, count->Kept);
            SaveIndex();
            if (done)
                done(count->Removed, count->Kept.isEmpty());
        });
        job->start();
    }
}
