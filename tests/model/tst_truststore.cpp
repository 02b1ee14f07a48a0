// SPDX-License-Identifier: GPL-3.0-or-later
// The per-profile list of always trusted certificates: what a list is, the answers it gives,
// atomic saves, and a spoilt list set aside without trusting anything of it.
#include "model/TrustStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Ends in a line feed, so a row can append its first entry line directly. A list that lacks this
// line is refused whole.
const QByteArray Header = "# Trusted server certificates: host and SHA-256 fingerprint\n";
// Sixty-four lower-case hex digits, the text form of a 32-byte SHA-256 value. Being well formed,
// it lets a refused row fail for its one planted defect.
const QByteArray A(64, 'a');
const QByteArray B(64, 'b');

// Makes the parent folder first, because QFile creates files but not folders. A failed QVERIFY
// returns from this helper alone, so the calling test carries on. The data reaches the disk when f
// closes at the end of the function.
void Write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

}  // namespace

// Feeds raw bytes to ParseTrustFile, then drives TTrustStore against real files in a temporary
// folder. The store tests call Load, ask Check or add with Trust, then open a second store on the
// same path, so that the answers come from the disk and not from memory. Each test has its own
// folder and shares nothing but the constants above.
class TstTrustStore : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("entries");
        QTest::newRow("empty list") << Header << true << 0;
        QTest::newRow("two hosts") << Header + "pihost " + A + "\nother.example " + B + "\n" << true << 2;
        // Chopping the line feed off Header lets the CR LF follow its text directly. The blank
        // line is skipped and not counted, which leaves one entry.
        QTest::newRow("CR LF lines, blank line") << Header.chopped(1) + "\r\npihost " + A + "\r\n\r\n" << true << 1;
        QTest::newRow("no header") << "pihost " + A + "\n" << false << 0;
        QTest::newRow("empty file") << QByteArray() << false << 0;
        QTest::newRow("short fingerprint") << Header + "pihost " + A.left(63) + "\n" << false << 0;
        QTest::newRow("upper-case hex") << Header + "pihost " + A.toUpper() + "\n" << false << 0;
        QTest::newRow("not hex") << Header + "pihost " + QByteArray(64, 'g') + "\n" << false << 0;
        QTest::newRow("three fields") << Header + "pihost " + A + " x\n" << false << 0;
        QTest::newRow("markup host") << Header + "<b>host</b>/x " + A + "\n" << false << 0;
        // Host names compare without regard to case, so PIHOST repeats pihost with another
        // fingerprint. The list is refused rather than one of the two being picked.
        QTest::newRow("host twice") << Header + "pihost " + A + "\nPIHOST " + B + "\n" << false << 0;
        QTest::newRow("good then garbage") << Header + "pihost " + A + "\n\x01\x02garbage\n" << false << 0;
        // The explicit length of 10 keeps the two zero bytes; without it the QByteArray would end
        // at the first of them.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << false << 0;
    }
    void parse()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, ok);
        QFETCH(int, entries);
        // Starts with one entry in the output, so a refused parse must clear it: if the old entry
        // stayed, the size would be 1 where the rows expect 0.
        QList<tyTrustedCertificate> found{{QStringLiteral("left over"), A}};
        QCOMPARE(ParseTrustFile(data, &found), ok);
        QCOMPARE(found.size(), entries);
    }

    // A trusted certificate, another one for the same host, and a host never seen: three answers.
    void checkAndSave()
    {
        QTemporaryDir dir;
        // The folder is passed with its closing slash, and the blank in the profile name turns
        // into an underscore.
        const QString path = TrustFilePath(dir.path() + QLatin1Char('/'), QStringLiteral("Customer 1"));
        QCOMPARE(path, dir.path() + QStringLiteral("/Certificates/Customer_1.trust"));
        {
            TTrustStore store(path);
            // No file exists yet. That counts as an empty list and not as a failure.
            QVERIFY(store.Load());
            QCOMPARE(store.Check(QStringLiteral("pihost"), A), tyTrust::Unknown);
            // Stored in mixed case and looked up below in lower and upper case.
            QVERIFY(store.Trust(QStringLiteral("PiHost"), A));
            QVERIFY(store.Trust(QStringLiteral("other"), B));
        }
        TTrustStore store(path);
        QVERIFY(store.Load());
        QCOMPARE(store.Check(QStringLiteral("pihost"), A), tyTrust::Trusted);
        QCOMPARE(store.Check(QStringLiteral("PIHOST"), A), tyTrust::Trusted);
        QCOMPARE(store.Check(QStringLiteral("pihost"), B), tyTrust::Changed);
        // A known host that shows no fingerprint is Changed, not Unknown: Unknown is kept for
        // hosts without an entry.
        QCOMPARE(store.Check(QStringLiteral("pihost"), QByteArray()), tyTrust::Changed);
        QCOMPARE(store.Check(QStringLiteral("newhost"), A), tyTrust::Unknown);
        // A new certificate for a host takes the old one's place.
        QVERIFY(store.Trust(QStringLiteral("pihost"), B));
        // The previous store is still alive here, so Trust itself must have written the file;
        // nothing waits for a destructor.
        TTrustStore again(path);
        QVERIFY(again.Load());
        QCOMPARE(again.Check(QStringLiteral("pihost"), B), tyTrust::Trusted);
        QCOMPARE(again.Check(QStringLiteral("pihost"), A), tyTrust::Changed);
        // pihost and other: the new fingerprint replaced the old entry instead of adding a third.
        QCOMPARE(again.Entries().size(), 2);
        // Saved whole, with no temporary left beside it.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Customer_1.trust")});
    }

    void refusesWhatCannotBeKept_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("fingerprint");
        QTest::newRow("empty host") << "" << A;
        // A blank separates the fields of a line, so this host would read back as three fields and
        // spoil the whole list.
        QTest::newRow("blank in host") << "pi host" << A;
        QTest::newRow("markup") << "<script>x</script>" << A;
        QTest::newRow("10 KB host") << QString(10240, QLatin1Char('h')) << A;
        QTest::newRow("no fingerprint") << "pihost" << QByteArray();
        // Three characters plus 61 make the right length of 64, so only a check of the characters
        // can refuse it.
        QTest::newRow("fingerprint with markup") << "pihost" << QByteArray("<b>") + A.left(61);
    }
    void refusesWhatCannotBeKept()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, fingerprint);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.trust"));
        TTrustStore store(path);
        QString error;
        QVERIFY(!store.Trust(host, fingerprint, &error));
        QVERIFY(!error.isEmpty());
        // The refusal comes before any write, so not even an empty list is left behind.
        QVERIFY(!QFile::exists(path));
        QVERIFY(store.Entries().isEmpty());
    }

    // A spoilt list is renamed aside, said so, and trusts nothing, not even its readable lines;
    // the next load finds no list and starts afresh.
    void spoiltListSetAside_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("garbage line") << Header + "pihost " + A + "\nnot a line\n";
        QTest::newRow("no header") << "pihost " + A + "\n";
        // The padding is blank lines, which the parser skips, so the size alone is the reason to
        // refuse this list.
        QTest::newRow("too large") << Header + "pihost " + A + "\n" + QByteArray(TTrustStore::MaxFileBytes, '\n');
    }
    void spoiltListSetAside()
    {
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Certificates/p.trust"));
        Write(path, data);
        TTrustStore store(path);
        QString message;
        QVERIFY(!store.Load(&message));
        QCOMPARE(store.Check(QStringLiteral("pihost"), A), tyTrust::Unknown);
        QVERIFY(!QFile::exists(path));
        // The end of the new name is not fixed, hence the wildcard; the message must still give
        // the full name.
        const QStringList aside = QDir(dir.filePath(QStringLiteral("Certificates"))).entryList({QStringLiteral("p.trust.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY2(message.contains(aside[0]) && message.contains(QStringLiteral("set aside")), qPrintable(message));
        // The same size shows that the file was moved whole, even when it was too large to be
        // read.
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("Certificates/") + aside[0])).size(), qint64(data.size()));
        TTrustStore next(path);
        QString none;
        QVERIFY(next.Load(&none));
        QVERIFY(none.isEmpty());
        QVERIFY(next.Entries().isEmpty());
    }

    void shownFingerprint()
    {
        // This form is for display: the list file itself takes lower-case digits without colons.
        // An empty fingerprint gives an empty text, with no stray colon.
        QCOMPARE(ShownFingerprint("0a1b2c"), QStringLiteral("0A:1B:2C"));
        QCOMPARE(ShownFingerprint(QByteArray()), QString());
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below supplies the code
// for the Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(TstTrustStore)
#include "tst_truststore.moc"
