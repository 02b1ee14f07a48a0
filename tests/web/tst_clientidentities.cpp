// SPDX-License-Identifier: GPL-3.0-or-later
// Client certificates of a profile: importing a PKCS#12 file made at test time, the password
// asked once a session and handed to the secret seam, never written to any file.
#include "../TlsServer.h"
#include "web/ClientIdentities.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Password = QStringLiteral("p12-s3cret-Zq");
}

class TstClientIdentities : public QObject {
    Q_OBJECT

    QTemporaryDir made;
    QString p12;

    // Every file below folder that holds text.
    static QStringList FilesContaining(const QString& folder, const QByteArray& text)
    {
        QStringList found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (ReadAll(file).contains(text))
                found << file;
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(MakeClientCertificate(made.path(), Password, &error), qPrintable(error));
        p12 = made.filePath(QStringLiteral("client.p12"));
    }
    void init() { TClientIdentities::Session().Clear(); TClientIdentities::Session().SetSecretSeam({}); }

    void readWithPassword_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("ok");
        QTest::newRow("right") << Password.toUtf8() << true;
        QTest::newRow("wrong") << QByteArray("nope") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void readWithPassword()
    {
        QFETCH(QByteArray, password);
        QFETCH(bool, ok);
        tyClientIdentity identity;
        QString error;
        QCOMPARE(ReadPkcs12(ReadAll(p12), password, &identity, &error), ok);
        if (ok) {
            QCOMPARE(identity.Certificate.subjectInfo(QSslCertificate::CommonName), QStringList{QStringLiteral("Test user")});
            QVERIFY(!identity.Key.isNull());
        } else {
            QVERIFY(!error.isEmpty());
        }
        QVERIFY(!ReadPkcs12(ReadAll(made.filePath(QStringLiteral("client.pem"))), Password.toUtf8(), &identity, nullptr));
    }

    // The import keeps a copy of the (still encrypted) file in the profile's folder; a later
    // session reads it with the password recalled, or asks once when nothing is recalled.
    void importThenLaterSessions()
    {
        QTemporaryDir user;
        const QString userPath = user.path() + QLatin1Char('/');
        const QString folder = ClientCertificateFolder(userPath, QStringLiteral("Customer 1"));
        QCOMPARE(folder, userPath + QStringLiteral("Client certificates/Customer_1/"));
        tyClientIdentity identity;
        QString stored, error;
        QVERIFY(!ImportPkcs12(p12, "wrong", folder, &identity, &stored, &error));
        QVERIFY(StoredPkcs12Files(folder).isEmpty());
        QVERIFY2(ImportPkcs12(p12, Password.toUtf8(), folder, &identity, &stored, &error), qPrintable(error));
        QCOMPARE(StoredPkcs12Files(folder), QStringList{stored});
        QCOMPARE(ReadAll(stored), ReadAll(p12));

        // A new session without a keyring: asked once; a wrong answer asks again with the reason.
        QHash<QString, QByteArray> keyring;
        int remembered = 0;
        TClientIdentities& session = TClientIdentities::Session();
        session.SetSecretSeam({[&](const QString&, const QString& key, const QByteArray& secret) { keyring[key] = secret; ++remembered; }, {}});
        QStringList asked;
        QList<QByteArray> answers{"wrong", Password.toUtf8()};
        auto ask = [&](const QString& file, const QString& failure, QByteArray* password) {
            asked << file + QLatin1Char('|') + failure;
            if (answers.isEmpty())
                return false;
            *password = answers.takeFirst();
            return true;
        };
        QSignalSpy added(&session, &TClientIdentities::Added);
        QVERIFY(LoadClientIdentities(userPath, QStringLiteral("Customer 1"), ask).isEmpty());
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0].endsWith(QLatin1Char('|')));
        QVERIFY(!asked[1].endsWith(QLatin1Char('|')));   // says the last one was refused
        QCOMPARE(session.Of(QStringLiteral("Customer 1")).size(), 1);
        QCOMPARE(session.Of(QStringLiteral("Customer 1"))[0].Certificate, identity.Certificate);
        QCOMPARE(added.size(), 1);
        QCOMPARE(remembered, 1);
        QCOMPARE(keyring.value(Pkcs12SecretKey(QStringLiteral("Customer 1"), stored)), Password.toUtf8());
        QVERIFY(session.Of(QStringLiteral("Customer 2")).isEmpty());

        // Once a session: not asked again.
        QVERIFY(LoadClientIdentities(userPath, QStringLiteral("Customer 1"), ask).isEmpty());
        QCOMPARE(asked.size(), 2);

        // The next session recalls the password and asks nothing.
        session.Clear();
        session.SetSecretSeam({{}, [&](const QString&, const QString& key) -> std::optional<QByteArray> {
                                   if (keyring.contains(key))
                                       return keyring.value(key);
                                   return std::nullopt;
                               }});
        LoadClientIdentities(userPath, QStringLiteral("Customer 1"), ask);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(session.Of(QStringLiteral("Customer 1")).size(), 1);

        // Cancelled: nothing read, and not asked again this session.
        session.Clear();
        session.SetSecretSeam({});
        LoadClientIdentities(userPath, QStringLiteral("Customer 1"), ask);
        QCOMPARE(asked.size(), 3);
        QVERIFY(session.Of(QStringLiteral("Customer 1")).isEmpty());
        LoadClientIdentities(userPath, QStringLiteral("Customer 1"), ask);
        QCOMPARE(asked.size(), 3);

        // The password is in no file of the per-user folder.
        QCOMPARE(FilesContaining(user.path(), Password.toUtf8()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstClientIdentities)
#include "tst_clientidentities.moc"
