// SPDX-License-Identifier: GPL-3.0-or-later
// The quick profile reader against the INI layer: for every file, tricky ones included, both give
// the same record, and a few of them are checked field by field.
#include "model/ProfileFile.h"

#include <QtTest>

namespace {

// The text must use bare LF and hold no NUL: a break already written as CR LF would become CR CR
// LF, and the copy below ends at the first zero byte.
QByteArray Crlf(const char* text)
{
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}

// A short profile of two systems, one child and a custom tool, as the program writes it.
const char* const Written = "[DODE]\nName=Customer\nJavaWebStart=/usr/bin/javaws\nFullPath=/elsewhere/Customer.prf\n"
                            "[LandscapeType]\nSBX=0\nDEV=1\nQAS=0\nPPR=0\nPRD=1\nSLD=0\nWithDecentralized=1\n"
                            "[System2]\nSystemType=Development\nApplicationType=PO74\nSID=DEV\nHostName=devhost\n"
                            "SystemNr=1\nColor=255\nAppKind=4\nAppRefSID=\nNbChild=1\n"
                            "[System2.App1]\nEnabled=1\nGroupName=Checks\nPictureFile=checks.png\n"
                            "[System2.App1.Tool1]\nName=SLD check\nURL=http://<host>:5<sys#>00/sld\n"
                            "[System2.Sub1]\nApplicationType=PO74\nSID=DAE\nHostName=aehost\nSystemNr=2\n"
                            "[System5]\nSystemType=Production\nSID=PRD\nHostName=prdhost\nSystemNr=$1F\nColor=-16777201\n";

// Each call starts from a fresh record, so whatever the data does not set keeps its default.
// ThroughIni passes the same file name, which ends up in ProfilFile, so the name cannot make the
// two results differ.
tyProfil Fast(const QByteArray& data)
{
    tyProfil p;
    ParseProfil(p, QStringLiteral("t.prf"), data);
    return p;
}

tyProfil ThroughIni(const QByteArray& data)
{
    tyProfil p;
    ParseProfilThroughIni(p, QStringLiteral("t.prf"), data);
    return p;
}

} // namespace

class TstProfileReader : public QObject {
    Q_OBJECT

private slots:
    // Each row is Written with a few bytes exchanged. A replace changes every match and does
    // nothing when the pattern is absent, so after an edit of Written a row can quietly turn into
    // a second "as written".
    void sameAsIni_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray w = Crlf(Written);
        QTest::newRow("as written") << w;
        QTest::newRow("LF only") << QByteArray(Written);
        QByteArray cr(Written);
        cr.replace('\n', '\r');
        QTest::newRow("CR only") << cr;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + w;
        // Dropping the last CR LF leaves the Color value of System5 ending at the end of the data.
        QTest::newRow("no final line break") << w.chopped(2);
        QTest::newRow("names in other cases") << QByteArray(w).replace("[System2.App1.Tool1]", "[SYSTEM2.app1.TOOL1]").replace("HostName=", "hOSTnAME=");
        QTest::newRow("blanks and tabs around names and values")
            << QByteArray(w).replace("[System5]", " \t[ System5 \t] trailing").replace("SID=PRD", "  SID \t=\t PRD  ");
        // The pattern SystemNr=1 hits System2 only: the child has 2, and the $ in $1F keeps
        // System5 out. The value of prdhost gets an opening and a closing quote of different
        // kinds.
        QTest::newRow("quotes") << QByteArray(w).replace("devhost", "\"devhost\"").replace("prdhost", "'prd\"").replace("SystemNr=1", "SystemNr=\"7\"");
        QTest::newRow("empty value and quoted empty") << QByteArray(w).replace("SID=DEV", "SID=").replace("SID=PRD", "SID=\"\"");
        QTest::newRow("duplicate key: the first") << QByteArray(w).replace("SID=DEV\r\n", "SID=DEV\r\nsid=OTHER\r\n");
        QTest::newRow("duplicate section: the first")
            << w + "[system2]\r\nHostName=second\r\n[System2.App1]\r\nGroupName=Second\r\n";
        QTest::newRow("keys before any section") << QByteArray("SID=XXX\r\nName=Nobody\r\n") + w;
        // Replaced text is not searched again, so the three headers put in for [System5] are not
        // expanded further: one is commented out, one lacks its bracket and the last is the real
        // one.
        QTest::newRow("comments, junk, unclosed header")
            << QByteArray(w).replace("[System5]", ";[System5]\r\n[System5\r\njunk line\r\n[System5]").replace("HostName=prdhost", "; HostName=x\r\nHostName=prdhost");
        QTest::newRow("header ends at the first ]") << QByteArray(w).replace("[System5]", "[System5]]x=y");
        QTest::newRow("numbers") << QByteArray(w).replace("SystemNr=1", "SystemNr=0x10").replace("Color=255", "Color=12abc").replace("AppKind=4", "AppKind=$1FF");
        // 2147483648 is one more than a signed 32-bit integer holds, -2147483648 is the lowest one
        // that fits.
        QTest::newRow("numbers out of range") << QByteArray(w).replace("SystemNr=1", "SystemNr=2147483648").replace("Color=255", "Color=-2147483648").replace("NbChild=1", "NbChild=99");
        QTest::newRow("negative count") << QByteArray(w).replace("NbChild=1", "NbChild=-3");
        QTest::newRow("children beyond the count are not read") << QByteArray(w).replace("NbChild=1", "NbChild=0");
        // The count moves out of the first [System2] into a third header of that section, so a
        // reader going from top to bottom meets the child section before any count.
        QTest::newRow("count after the children") << QByteArray(w).replace("NbChild=1\r\n", "").append("[System2]\r\n").append("[system2]\r\nNbChild=1\r\n");
        QTest::newRow("tenth child, no eleventh")
            << QByteArray(w).replace("NbChild=1", "NbChild=10") + "[System2.Sub10]\r\nSID=TEN\r\n[System2.Sub11]\r\nSID=ELEVEN\r\n";
        QTest::newRow("numbers written otherwise name no section")
            << QByteArray(w).replace("[System5]", "[System05]").replace("[System2.App1]", "[System2.App01]");
        // The line break in the pattern limits the change to the Name line; FullPath also contains
        // Customer, but followed by .prf.
        QTest::newRow("Windows-1252 value") << QByteArray(w).replace("Customer\r\n", "Soci\xE9t\xE9 \x80\r\n");
        QTest::newRow("UTF-8 value") << QByteArray(w).replace("Customer\r\n", "Soci\xC3\xA9t\xC3\xA9\r\n");
        QTest::newRow("Windows-1252 elsewhere on the line") << QByteArray(w).replace("HostName=devhost", "HostName=devhost\t\xE9");
        QTest::newRow("non-ASCII key name") << QByteArray(w).replace("SID=DEV", "\xC5\xBF" "ID=DEV");   // long s: "sid"
        QTest::newRow("non-ASCII section name folding to a known one")
            << QByteArray(w).replace("[System5]", "[\xC5\xBFystem5]");   // long s folds to s
        // The literal is split because e is a hex digit and would otherwise be taken into the
        // escape before it. The sign is three bytes in UTF-8 yet folds to the single letter k.
        QTest::newRow("Kelvin sign") << QByteArray(w).replace("[DODE]", "[DODE]\r\n[Dummy]\r\n\xE2\x84\xAA" "ey=1");
        // Little-endian byte-order mark. Adding a zero after each byte makes valid UTF-16 only
        // because Written is pure ASCII.
        QByteArray utf16("\xFF\xFE", 2);
        for (const char c : QByteArray(Written))
            utf16.append(c).append('\0');
        QTest::newRow("UTF-16") << utf16;
        // The length 8 is given because the text has a zero inside: d, e, v, NUL, h, 01, s, t.
        // Without it the value would stop after dev.
        QTest::newRow("NUL and control bytes") << QByteArray(w).replace("devhost", QByteArray("dev\0h\x01st", 8));
        QTest::newRow("long lines") << QByteArray(w).replace("devhost", QByteArray(5000, 'h'));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("equals in a value and in a header")
            << QByteArray(w).replace("URL=http", "URL==http=").replace("[System2.App1]", "[System2.App1=x]\r\n[System2.App1]");
    }

    // The single comparisons come first so that a failure prints both values; the last check only
    // says that the records differ.
    void sameAsIni()
    {
        QFETCH(QByteArray, data);
        const tyProfil fast = Fast(data);
        const tyProfil ini = ThroughIni(data);
        QCOMPARE(fast.ProfilName, ini.ProfilName);
        // Qt treats a null and an empty string as equal, so a key that is missing and one that is
        // there without a value are told apart only by isNull.
        QCOMPARE(fast.ProfilName.isNull(), ini.ProfilName.isNull());
        for (int i = 0; i < MaxSystem; ++i) {
            QCOMPARE(fast.Systems[size_t(i)].SID, ini.Systems[size_t(i)].SID);
            QCOMPARE(fast.Systems[size_t(i)].SID.isNull(), ini.Systems[size_t(i)].SID.isNull());
            QCOMPARE(fast.Systems[size_t(i)].NbChild, ini.Systems[size_t(i)].NbChild);
        }
        // Covers the fields not compared above, such as the applications, tools and colors.
        QVERIFY(fast == ini);
    }

    // A few answers checked for themselves, so that both readers cannot go wrong together.
    void fieldsRead()
    {
        const QByteArray w = Crlf(Written);
        tyProfil p = Fast(w);
        QCOMPARE(p.ProfilName, QStringLiteral("Customer"));
        QCOMPARE(p.ProfilFile, QStringLiteral("t.prf"));
        QVERIFY(p.LandscapeType.DEV && p.LandscapeType.PRD && p.LandscapeType.WithDecentralized && !p.LandscapeType.SBX);
        // Sections count from 1 and the array from 0, so [System2] is Systems[1] and [System5] is
        // Systems[4].
        const tyMainSytem& dev = p.Systems[1];
        QCOMPARE(dev.SID, QStringLiteral("DEV"));
        QCOMPARE(dev.Color, 255);
        QCOMPARE(dev.AppKind, 4);
        QVERIFY(!dev.AppRefSID.isNull() && dev.AppRefSID.isEmpty());   // there, but empty
        QVERIFY(dev.Applications[0].Enabled);
        QCOMPARE(dev.Applications[0].Tool[0].URL, QStringLiteral("http://<host>:5<sys#>00/sld"));
        QCOMPARE(dev.NbChild, 1);
        QCOMPARE(dev.Child[0].SID, QStringLiteral("DAE"));
        // The file has $1F, a hexadecimal number: 1 * 16 + 15 = 31.
        QCOMPARE(p.Systems[4].SystemNr, 31);
        QCOMPARE(p.Systems[4].Color, -16777201);
        // Written has no [System1], so its SID was never set and stays null, not just empty.
        QVERIFY(p.Systems[0].SID.isNull());

        // The section [System2.Sub1] is still in the data; with a count of 0 its child must equal
        // an untouched one.
        p = Fast(QByteArray(w).replace("NbChild=1", "NbChild=0"));
        QCOMPARE(p.Systems[1].Child[0], tyChildSystem());
        p = Fast(QByteArray(w).replace("Customer\r\n", "Soci\xE9t\xE9 \x80\r\n"));
        // The bytes E9 and 80 are not valid UTF-8 here, so the value is taken as Windows-1252,
        // where they are e with acute and the euro sign.
        QCOMPARE(p.ProfilName, QStringLiteral("Soci\u00E9t\u00E9 \u20AC"));
        p = Fast(QByteArray(w).replace("[System5]", "[\xC5\xBFystem5]"));
        QCOMPARE(p.Systems[4].SID, QStringLiteral("PRD"));
        // Tests both kinds of repetition at once: the second SID inside the section and the
        // HostName in a later section of the same name must both lose to the first.
        p = Fast(QByteArray(w).replace("SID=DEV\r\n", "SID=DEV\r\nsid=OTHER\r\n") + "[system2]\r\nHostName=second\r\n");
        QCOMPARE(p.Systems[1].SID, QStringLiteral("DEV"));
        QCOMPARE(p.Systems[1].HostName, QStringLiteral("devhost"));
    }
};

// Runs on a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TstProfileReader)
#include "tst_profilereader.moc"
