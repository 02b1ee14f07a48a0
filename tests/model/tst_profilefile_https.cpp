// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTPS option of systems and engines in the profile file: files without it read as off
// and are written as they always were; the key appears only where a system uses it.
#include "model/ProfileFile.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

tyProfil TwoSystems()
{
    tyProfil p;
    p.ProfilName = QStringLiteral("Secure landscape");
    p.LandscapeType.DEV = p.LandscapeType.PRD = true;
    for (int i : {1, 4}) {
        tyMainSytem& m = p.Systems[size_t(i)];
        m.SID = i == 1 ? QStringLiteral("DEV") : QStringLiteral("PRD");
        m.HostName = m.SID.toLower();
        m.SystemNr = i;
        m.NbChild = 2;
        m.Child[0].SID = QStringLiteral("AE") + QString::number(i);
        m.Child[1].SID = QStringLiteral("AF") + QString::number(i);
    }
    return p;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file without its date line, which every save writes anew.
QByteArray WithoutDate(QByteArray data)
{
    static const QRegularExpression date(QStringLiteral("\r\nDate=[^\r]*"));
    return QString::fromUtf8(data).remove(date).toUtf8();
}

}  // namespace

class TstProfileFileHttps : public QObject {
    Q_OBJECT

private slots:
    // Off everywhere, the file has no such key: the same bytes as a file written before the
    // option existed, saved again unchanged.
    void offWritesNothing()
    {
        QTemporaryDir dir;
        const QString user = dir.path() + QLatin1Char('/');
        tyProfil p = TwoSystems();
        QVERIFY(SaveProfil(p, user));
        const QByteArray first = Bytes(p.ProfilFile);
        QVERIFY(!first.contains("HTTPS"));
        tyProfil read;
        ReadProfil(read, user, QStringLiteral("Secure_landscape"));
        for (const tyMainSytem& m : read.Systems) {
            QVERIFY(!m.Https);
            for (const tyChildSystem& c : m.Child)
                QVERIFY(!c.Https);
        }
        QVERIFY(SaveProfil(read, user));
        QCOMPARE(WithoutDate(Bytes(p.ProfilFile)), WithoutDate(first));
    }

    // On for one system and one engine: the key is written in their sections only, read back
    // there only; switched off again it stays, as 0.
    void onForSomeSystems()
    {
        QTemporaryDir dir;
        const QString user = dir.path() + QLatin1Char('/');
        tyProfil p = TwoSystems();
        p.Systems[1].Https = true;
        p.Systems[4].Child[1].Https = true;
        QVERIFY(SaveProfil(p, user));
        {
            TIniFile ini(p.ProfilFile);
            QCOMPARE(ini.ReadString(QStringLiteral("System2"), QStringLiteral("HTTPS")), QStringLiteral("1"));
            QCOMPARE(ini.ReadString(QStringLiteral("System5.Sub2"), QStringLiteral("HTTPS")), QStringLiteral("1"));
            QCOMPARE(QString::fromUtf8(Bytes(p.ProfilFile)).count(QStringLiteral("HTTPS=")), 2);
        }
        tyProfil read;
        ReadProfil(read, user, QStringLiteral("Secure_landscape"));
        QVERIFY(read.Systems[1].Https);
        QVERIFY(!read.Systems[1].Child[0].Https);
        QVERIFY(!read.Systems[4].Https);
        QVERIFY(!read.Systems[4].Child[0].Https);
        QVERIFY(read.Systems[4].Child[1].Https);
        read.ProfilFile = p.ProfilFile;
        QCOMPARE(read, p);

        read.Systems[1].Https = false;
        QVERIFY(SaveProfil(read, user));
        TIniFile ini(p.ProfilFile);
        QCOMPARE(ini.ReadString(QStringLiteral("System2"), QStringLiteral("HTTPS")), QStringLiteral("0"));
        tyProfil again;
        ReadProfil(again, user, QStringLiteral("Secure_landscape"));
        QVERIFY(!again.Systems[1].Https);
        QVERIFY(again.Systems[4].Child[1].Https);
    }

    // Values as a hand-edited or foreign file may have them: read with the integer rules.
    void readValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("hex") << "0x1" << true;
        QTest::newRow("quoted") << "\"1\"" << true;
        QTest::newRow("word") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void readValues()
    {
        QFETCH(QString, value);
        QFETCH(bool, on);
        const QByteArray data = "[DODE]\r\nName=X\r\n[System1]\r\nSID=DEV\r\nHTTPS=" + value.toUtf8() + "\r\nNbChild=1\r\n"
                                "[System1.Sub1]\r\nSID=AE1\r\nhttps=" + value.toUtf8() + "\r\n";
        tyProfil p;
        ParseProfil(p, QStringLiteral("X.prf"), data);
        QCOMPARE(p.Systems[0].Https, on);
        QCOMPARE(p.Systems[0].Child[0].Https, on);
        QVERIFY(!p.Systems[1].Https);
    }
};

QTEST_GUILESS_MAIN(TstProfileFileHttps)
#include "tst_profilefile_https.moc"
