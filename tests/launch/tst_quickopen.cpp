// SPDX-License-Identifier: GPL-3.0-or-later
// The quick-open palette's entries, their filtering and ranking, and the recent list.
#include "launch/QuickOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

namespace {

void Set(tyChildSystem& s, const char* type, const char* sid)
{
    s.ApplicationType = QLatin1String(type);
    s.SID = QString::fromUtf8(sid);
    s.HostName = QStringLiteral("host.invalid");
}

// Customer 1: DEV (PI 7.1), PRD (PO 7.4) with engine PAE. Customer 2: P02 (PO 7.4) with a custom
// tool "SLD check". Société Générale: QSG (PI 7.0) in the quality role.
tyProfil Read(const QString& name)
{
    tyProfil p;
    p.ProfilName = name;
    if (name == QLatin1String("Customer 1")) {
        Set(p.Systems[1], "PI71", "DEV");
        p.Systems[1].SystemType = QStringLiteral("Development");
        Set(p.Systems[4], "PO74", "PRD");
        p.Systems[4].SystemType = QStringLiteral("Production");
        p.Systems[4].NbChild = 1;
        Set(p.Systems[4].Child[0], "PO74", "PAE");
    } else if (name == QLatin1String("Customer 2")) {
        Set(p.Systems[4], "PO74", "P02");
        p.Systems[4].SystemType = QStringLiteral("Production");
        p.Systems[4].AppKind = 4;
        tyToolGroup& g = p.Systems[4].Applications[1];
        g.Enabled = true;
        g.GroupName = QStringLiteral("Checks");
        g.PictureFile = QStringLiteral("checks.png");
        g.Tool[0] = {QStringLiteral("SLD check"), QStringLiteral("http://<host>:5<sys#>00/sldcheck")};
    } else {
        Set(p.Systems[2], "PI70", "QSG");
        p.Systems[2].SystemType = QStringLiteral("Quality Insurance");
    }
    return p;
}

const QStringList Profiles{QStringLiteral("Customer 1"), QStringLiteral("Customer 2"), QStringLiteral("Société Générale")};

}  // namespace

class TestQuickOpen : public QObject {
    Q_OBJECT

private:
    QVector<tyPaletteEntry> FEntries;

    QStringList Texts(const QVector<int>& shown) const
    {
        QStringList texts;
        for (int i : shown)
            texts.append(FEntries[i].Text());
        return texts;
    }

private slots:
    void initTestCase()
    {
        FEntries = PaletteEntries(Profiles, &Read);
    }

    void entries()
    {
        // DEV 6, PRD 7, PAE 3, P02 7 + 1 custom, QSG 4.
        QCOMPARE(FEntries.size(), 28);
        const tyPaletteEntry& first = FEntries.front();
        QCOMPARE(first.Text(), QStringLiteral("Customer 1 \u203A DEV \u203A Entreprise Services Builder"));
        QCOMPARE(first.Role, QStringLiteral("Development"));
        const auto custom = std::find_if(FEntries.begin(), FEntries.end(), [](const tyPaletteEntry& e) { return e.Tool.Tag == 61; });
        QVERIFY(custom != FEntries.end());
        QCOMPARE(custom->Text(), QStringLiteral("Customer 2 \u203A P02 \u203A SLD check"));
        QCOMPARE(custom->PictureFile, QStringLiteral("checks.png"));
        QCOMPARE(custom->Key(), QStringLiteral("Customer 2|P02|61"));
        const auto engine = std::find_if(FEntries.begin(), FEntries.end(), [](const tyPaletteEntry& e) { return e.NoSubSystem == 1; });
        QCOMPARE(engine->System, QStringLiteral("PRD/1"));
        QCOMPARE(engine->Role, QStringLiteral("Production engine 1"));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("expected");   // the whole list shown, in order

        const QString sep = QStringLiteral(" \u203A ");
        auto t = [&sep](const char* profile, const char* system, const char* tool) -> QString {
            return QString::fromUtf8(profile) + sep + QLatin1String(system) + sep + QLatin1String(tool);
        };
        const QStringList none;
        QTest::newRow("system and tool") << "dev rwb" << none << QStringList{t("Customer 1", "DEV", "Runtime Workbench")};
        QTest::newRow("any order, any case") << "RWB Dev" << none << QStringList{t("Customer 1", "DEV", "Runtime Workbench")};
        QTest::newRow("an abbreviation on every profile")
            << "rwb" << none
            << QStringList{t("Customer 1", "DEV", "Runtime Workbench"), t("Société Générale", "QSG", "Runtime Workbench")};
        QTest::newRow("accents not typed") << "societe nwa" << none << QStringList{};   // PI 7.0 has no administrator
        QTest::newRow("accents typed, profile and role words")
            << "GÉNÉRALE quality int" << none
            << QStringList{t("Société Générale", "QSG", "Integration Repository"), t("Société Générale", "QSG", "Integration Directory")};
        QTest::newRow("role and engine") << "production engine conf" << none
                                         << QStringList{t("Customer 1", "PRD/1", "Configuration and Monitoring Home")};
        QTest::newRow("a whole word before an abbreviation")
            << "sld" << none
            << QStringList{t("Customer 2", "P02", "SLD check"), t("Customer 1", "DEV", "System Landscape Directory"),
                           t("Customer 1", "PRD", "System Landscape Directory"), t("Customer 1", "PRD/1", "System Landscape Directory"),
                           t("Customer 2", "P02", "System Landscape Directory"), t("Société Générale", "QSG", "System Landscape Directory")};
        QTest::newRow("then the more recent")
            << "sld" << QStringList{"Customer 2|P02|31", "Customer 1|PRD/1|31"}
            << QStringList{t("Customer 2", "P02", "SLD check"), t("Customer 2", "P02", "System Landscape Directory"),
                           t("Customer 1", "PRD/1", "System Landscape Directory"), t("Customer 1", "DEV", "System Landscape Directory"),
                           t("Customer 1", "PRD", "System Landscape Directory"), t("Société Générale", "QSG", "System Landscape Directory")};
        QTest::newRow("nothing typed: the recent ones, most recent first")
            << "" << QStringList{"Customer 1|PRD|42", "Gone|XYZ|31", "Customer 1|DEV|41"}
            << QStringList{t("Customer 1", "PRD", "SAP NetWeaver Administrator"), t("Customer 1", "DEV", "Runtime Workbench")};
        QTest::newRow("nothing typed, nothing recent") << "  " << none << QStringList{};
        // The roles' short keys, as users type them.
        QTest::newRow("role short key") << "qas rwb" << none << QStringList{t("Société Générale", "QSG", "Runtime Workbench")};
        QTest::newRow("role short key beside another SID")
            << "prd sld check" << none << QStringList{t("Customer 2", "P02", "SLD check")};
        QTest::newRow("role short key of a role not there") << "ppr" << none << QStringList{};
        QTest::newRow("no match") << "dev xyz" << none << QStringList{};
        QTest::newRow("not the middle of a word") << "time" << none << QStringList{};
    }

    void filter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, recent);
        QFETCH(QStringList, expected);
        QCOMPARE(Texts(FilterPalette(FEntries, typed, recent)), expected);
    }

    void limit()
    {
        QCOMPARE(FilterPalette(FEntries, QStringLiteral("customer"), {}).size(), 24);
        const QVector<int> three = FilterPalette(FEntries, QStringLiteral("customer"), {}, 3);
        QCOMPARE(three, FilterPalette(FEntries, QStringLiteral("customer"), {}).mid(0, 3));
    }

    // The cache builds a profile's entries again only when its file changed.
    void cacheFollowsFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QHash<QString, int> reads;
        QHash<QString, tyProfil> stored{{QStringLiteral("A"), Read(QStringLiteral("Customer 1"))},
                                        {QStringLiteral("B"), Read(QStringLiteral("Customer 2"))}};
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile f(folder + name + QStringLiteral(".prf"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(QStringLiteral("A"), "a");
        write(QStringLiteral("B"), "b");
        const auto fileOf = [&folder](const QString& n) -> QString { return folder + n + QStringLiteral(".prf"); };
        const auto read = [&](const QString& n) {
            ++reads[n];
            return stored.value(n);
        };
        TPaletteCache cache;
        QCOMPARE(cache.Entries({QStringLiteral("A"), QStringLiteral("B")}, fileOf, read).size(), 16 + 8);
        QCOMPARE(cache.Entries({QStringLiteral("A"), QStringLiteral("B")}, fileOf, read).size(), 16 + 8);
        QCOMPARE(reads.value(QStringLiteral("A")), 1);
        QCOMPARE(reads.value(QStringLiteral("B")), 1);

        // B edited: only B is read again, and shows as it is now.
        stored[QStringLiteral("B")] = Read(QStringLiteral("Société Générale"));
        write(QStringLiteral("B"), "bb");
        const QVector<tyPaletteEntry> now = cache.Entries({QStringLiteral("A"), QStringLiteral("B")}, fileOf, read);
        QCOMPARE(now.size(), 16 + 4);
        QCOMPARE(now.back().SID, QStringLiteral("QSG"));
        QCOMPARE(reads.value(QStringLiteral("A")), 1);
        QCOMPARE(reads.value(QStringLiteral("B")), 2);
        // A removed from the list, then back: read again.
        QCOMPARE(cache.Entries({QStringLiteral("B")}, fileOf, read).size(), 4);
        cache.Entries({QStringLiteral("A"), QStringLiteral("B")}, fileOf, read);
        QCOMPARE(reads.value(QStringLiteral("A")), 2);

        // Stamps given instead of files (a shared profile, known from its folder's listing): the
        // same rule, and no file is looked at.
        // A's stamp differs from its file's (same size, an hour older), so A is read once more.
        const QDateTime older = QFileInfo(fileOf(QStringLiteral("A"))).lastModified().addSecs(-3600);
        QHash<QString, tyProfileStamp> stamps{{QStringLiteral("A"), {older, 1}},
                                              {QStringLiteral("B"), {}}};
        const auto stampOf = [&stamps](const QString& n) { return stamps.value(n); };
        cache.EntriesByStamp({QStringLiteral("A"), QStringLiteral("B")}, stampOf, read);
        cache.EntriesByStamp({QStringLiteral("A"), QStringLiteral("B")}, stampOf, read);
        QCOMPARE(reads.value(QStringLiteral("A")), 3);   // once: its stamp stayed
        QCOMPARE(reads.value(QStringLiteral("B")), 4);   // each time: no stamp, no telling
        stamps[QStringLiteral("A")].Size = 2;
        cache.EntriesByStamp({QStringLiteral("A"), QStringLiteral("B")}, stampOf, read);
        QCOMPARE(reads.value(QStringLiteral("A")), 4);
    }

    void recentList()
    {
        QStringList recent;
        for (int i = 0; i < 60; ++i)
            recent = WithRecent(recent, QString::number(i));
        QCOMPARE(recent.size(), 50);
        QCOMPARE(recent.front(), QStringLiteral("59"));
        QCOMPARE(recent.back(), QStringLiteral("10"));
        recent = WithRecent(recent, QStringLiteral("30"));
        QCOMPARE(recent.size(), 50);
        QCOMPARE(recent.mid(0, 2), (QStringList{"30", "59"}));
        QCOMPARE(recent.count(QStringLiteral("30")), 1);
    }
};

QTEST_GUILESS_MAIN(TestQuickOpen)
#include "tst_quickopen.moc"
