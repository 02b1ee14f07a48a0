// SPDX-License-Identifier: GPL-3.0-or-later
// The quick-open palette's entries, their filtering and ranking, and the recent list.
#include "launch/QuickOpen.h"

#include "launch/NameMatch.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>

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

// A landscape of many systems: every role, engines sharing the main system's custom tools, and
// tool groups whose names repeat across profiles.
tyProfil Landscape(const QString& name, int n)
{
    static const char* const types[] = {"PO74", "PI71", "PI70", "PO74", "PO74", "SOL"};
    tyProfil p;
    p.ProfilName = name;
    for (int m = 1; m <= MaxSystem; ++m) {
        if ((m + n) % 4 == 0)
            continue;   // a role left empty
        tyMainSytem& s = p.Systems[size_t(m - 1)];
        s.SystemType = QLatin1String(SystemTypeNames[m - 1]);
        Set(s, types[m - 1], qPrintable(QStringLiteral("%1%2").arg(QChar(QLatin1Char(char('A' + m - 1)))).arg(n, 2, 10, QLatin1Char('0'))));
        s.SystemNr = m;
        s.Color = 0x102030 * m + n;
        s.AppKind = 4;
        for (int g = 0; g < 2; ++g) {
            tyToolGroup& group = s.Applications[size_t(g)];
            group.Enabled = true;
            group.GroupName = QStringLiteral("Group %1").arg(g + 1);
            group.PictureFile = QStringLiteral("group%1.png").arg(g + n % 2);
            group.Tool[0] = {QStringLiteral("Message Monitor %1").arg(g + 1), QStringLiteral("http://<host>:5<sys#>00/mm")};
            group.Tool[1] = {QStringLiteral("Channel Check %1").arg(g + m), QStringLiteral("http://<host>:5<sys#>00/cc")};
        }
        s.NbChild = 1 + (m + n) % 3;
        for (int c = 1; c <= s.NbChild; ++c) {
            tyChildSystem& e = s.Child[size_t(c - 1)];
            Set(e, types[m - 1], qPrintable(QStringLiteral("E%1%2").arg(n).arg(10 * m + c)));
            e.SystemNr = c;
            e.AppKind = c == 1 ? 2 : 0;   // the first shares the main system's custom tools
        }
    }
    return p;
}

// How a typed word matches a list of words, entry by entry, as the ranking is described: a
// whole word 3, the start of one 2, else 0; plus 4 for an abbreviation from the first word and
// 8 for one from any word (of two letters or more, not for a whole word).
int PlainMatch(const QString& t, const QStringList& words)
{
    int bits = 0;
    for (const QString& w : words)
        bits = std::max(bits, w == t ? 3 : w.startsWith(t) ? 2 : 0);
    if (t.size() >= 2 && bits < 3) {
        if (IsAbbreviation(t, words))
            bits |= 4 | 8;
        else if (IsAbbreviation(t, words, true))
            bits |= 8;
    }
    return bits;
}

// The ranking done the plain way, each entry on its own: every typed word must match the SID,
// the profile, the role or the tool; a whole word beats a start, the SID and the tool count a
// little more, a tool's abbreviation as much as a start, the profile's or a later word's a
// little less; then the more recent, then list order. Nothing typed: the recent ones.
QVector<int> PlainFilter(const QVector<tyPaletteEntry>& entries, const QString& typed, const QStringList& recent, int limit)
{
    const QStringList words = TypedWords(typed);
    struct tyHit {
        int Score, Place, Index;
    };
    std::vector<tyHit> hits;
    for (int i = 0; i < entries.size(); ++i) {
        const tyPaletteEntry& e = entries[i];
        const int place = int(recent.indexOf(e.Key()));
        if (words.isEmpty()) {
            if (place >= 0)
                hits.push_back({0, place, i});
            continue;
        }
        int total = 0;
        for (const QString& t : words) {
            const int sid = PlainMatch(t, e.SidWords), profile = PlainMatch(t, e.ProfileWords), role = PlainMatch(t, e.RoleWords);
            const int tool = PlainMatch(t, e.ToolWords);
            int term = (sid & 3) ? (sid & 3) * 4 + 1 : 0;
            term = std::max({term, (profile & 3) * 4, (role & 3) * 4, (profile & 4) ? 6 : 0});
            term = std::max({term, (tool & 3) ? (tool & 3) * 4 + 1 : 0, (tool & 4) ? 9 : (tool & 8) ? 6 : 0});
            if (term == 0) {
                total = -1;
                break;
            }
            total += term;
        }
        if (total > 0)
            hits.push_back({total, place < 0 ? int(recent.size()) : place, i});
    }
    std::sort(hits.begin(), hits.end(), [](const tyHit& a, const tyHit& b) {
        return std::tie(b.Score, a.Place, a.Index) < std::tie(a.Score, b.Place, b.Index);
    });
    QVector<int> shown;
    for (const tyHit& h : hits)
        if (limit < 0 || shown.size() < limit)
            shown.append(h.Index);
    return shown;
}

const QStringList Profiles{QStringLiteral("Customer 1"), QStringLiteral("Customer 2"), QStringLiteral("Société Générale")};

// Everything an entry says, one line each.
QStringList Described(const QVector<tyPaletteEntry>& entries)
{
    QStringList lines;
    for (const tyPaletteEntry& e : entries)
        lines.append(QStringList{e.Text(), e.Key(), e.SID, e.Role, QString::number(e.NoSystem), QString::number(e.NoSubSystem),
                                 QString::number(e.Color), QString::number(e.Tool.Tag), e.Tool.LabelName, e.Tool.Click.Caption,
                                 e.Tool.Click.ComponentName, e.Tool.Click.Hint, QString::number(e.Tool.Click.Tag),
                                 QString::number(int(e.Tool.Click.PI70Shown) + 2 * int(e.Tool.Click.PI71Shown)), e.PictureFile,
                                 e.ProfileWords.join(u','), e.RoleWords.join(u','), e.SidWords.join(u','), e.ToolWords.join(u',')}
                         .join(u';'));
    return lines;
}
QStringList Described(const TPaletteEntries& entries) { return Described(entries.ToVector()); }

// Three profiles in files A, B and C of a folder, read through a counting hook; each Open is a
// start of its own (a cache of its own) with the index file given.
struct tyIndexFixture {
    QString Folder;
    QStringList Names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    QHash<QString, tyProfil> Stored{{QStringLiteral("A"), Read(QStringLiteral("Customer 1"))},
                                    {QStringLiteral("B"), Read(QStringLiteral("Customer 2"))},
                                    {QStringLiteral("C"), Read(QStringLiteral("Société Générale"))}};
    QHash<QString, int> Counted;

    explicit tyIndexFixture(QString folder) : Folder(std::move(folder))
    {
        for (const QString& n : Names)
            Write(n, n.toLatin1());
    }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(Folder + name + QStringLiteral(".prf"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the test profile");
    }
    TPaletteEntries Open(const QString& index)
    {
        TPaletteCache cache;
        cache.SetIndexFile(index);
        return cache.Entries(
            Names, [this](const QString& n) -> QString { return Folder + n + QStringLiteral(".prf"); },
            [this](const QString& n) {
                ++Counted[n];
                return Stored.value(n);
            });
    }
    int ReadsOf(const QString& name) const { return Counted.value(name); }
    int Reads() const
    {
        int n = 0;
        for (const int c : Counted)
            n += c;
        return n;
    }
};

enum class Damage {
    Empty, HeaderOnly, Half, LastByte, Trailing, Garbage, Magic, Version, ProfileCount, PartLength, StringLength, StringCount,
    EntryCount, FewerEntries, ToolRef
};

// Where the first profile's count of strings lies: after the magic, the version, the count of
// profiles, the part's length, its name, its file, its stamp and its count of entries.
qsizetype StringCountAt(const QByteArray& data)
{
    const auto u32 = [&data](qsizetype at) {
        quint32 v;
        std::memcpy(&v, data.constData() + at, 4);
        return qsizetype(qFromLittleEndian(v));
    };
    qsizetype at = 16;
    at += 4 + 2 * u32(at);   // the name
    at += 4 + 2 * u32(at);   // the file
    return at + 16 + 4;
}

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
        const TPaletteEntries now = cache.Entries({QStringLiteral("A"), QStringLiteral("B")}, fileOf, read);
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
        QHash<QString, tyProfileStamp> stamps{{QStringLiteral("A"), {older, 1, QString()}},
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

    // The entries kept in the index file are used by the next start: an unchanged profile is
    // not read again, a changed one is, and one no longer listed is dropped from the file.
    void indexKeptAcrossStarts()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString index = folder + PaletteIndexFileName;
        tyIndexFixture f(folder);
        const TPaletteEntries first = f.Open(index);
        QCOMPARE(f.Reads(), 3);
        QVERIFY(QFileInfo::exists(index));

        // The next start: nothing read, the same entries.
        const TPaletteEntries second = f.Open(index);
        QCOMPARE(f.Reads(), 3);
        QCOMPARE(Described(second), Described(first));

        // One file changed on disk: only that profile is read again, and shows as it is now.
        f.Stored[QStringLiteral("B")] = Read(QStringLiteral("Société Générale"));
        f.Write(QStringLiteral("B"), "changed, and longer");
        const TPaletteEntries third = f.Open(index);
        QCOMPARE(f.Reads(), 4);
        QCOMPARE(f.ReadsOf(QStringLiteral("B")), 2);
        QCOMPARE(third.size(), 16 + 4 + 4);
        QCOMPARE(f.Open(index).size(), third.size());
        QCOMPARE(f.Reads(), 4);

        // A profile no longer listed leaves the file; listed again, it is read again.
        f.Names.removeOne(QStringLiteral("A"));
        QCOMPARE(f.Open(index).size(), 4 + 4);
        f.Names.prepend(QStringLiteral("A"));
        f.Open(index);
        QCOMPARE(f.ReadsOf(QStringLiteral("A")), 2);
        QCOMPARE(f.Reads(), 5);
    }

    // The index file is kept as read while the program runs; a file cut short in place meanwhile
    // (not the way it is written) costs nothing: the next write makes the parts again.
    void indexCutWhileKept()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString index = folder + PaletteIndexFileName;
        tyIndexFixture f(folder);
        const TPaletteEntries built = f.Open(index);
        TPaletteCache cache;
        cache.SetIndexFile(index);
        const auto fileOf = [&f](const QString& n) -> QString { return f.Folder + n + QStringLiteral(".prf"); };
        const auto read = [&f](const QString& n) {
            ++f.Counted[n];
            return f.Stored.value(n);
        };
        QCOMPARE(Described(cache.Entries(f.Names, fileOf, read)), Described(built));
        QCOMPARE(f.Reads(), 3);
        QFile file(index);
        QVERIFY(file.resize(file.size() / 3));

        f.Stored[QStringLiteral("B")] = Read(QStringLiteral("Société Générale"));
        f.Write(QStringLiteral("B"), "changed, and longer");
        const TPaletteEntries now = cache.Entries(f.Names, fileOf, read);
        QCOMPARE(f.Reads(), 4);
        QCOMPARE(now.size(), 16 + 4 + 4);
        // The file written is whole: the next start reads nothing.
        QCOMPARE(Described(f.Open(index)), Described(now));
        QCOMPARE(f.Reads(), 4);
    }

    void damagedIndexIsRebuilt_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("empty") << int(Damage::Empty);
        QTest::newRow("header only") << int(Damage::HeaderOnly);
        QTest::newRow("cut in half") << int(Damage::Half);
        QTest::newRow("last byte missing") << int(Damage::LastByte);
        QTest::newRow("a byte more") << int(Damage::Trailing);
        QTest::newRow("garbage") << int(Damage::Garbage);
        QTest::newRow("other magic") << int(Damage::Magic);
        QTest::newRow("other version") << int(Damage::Version);
        QTest::newRow("huge profile count") << int(Damage::ProfileCount);
        QTest::newRow("huge part length") << int(Damage::PartLength);
        QTest::newRow("huge string length") << int(Damage::StringLength);
        QTest::newRow("huge string count") << int(Damage::StringCount);
        QTest::newRow("huge entry count") << int(Damage::EntryCount);
        QTest::newRow("one entry fewer") << int(Damage::FewerEntries);
        QTest::newRow("tool number out of range") << int(Damage::ToolRef);
    }

    void damagedIndexIsRebuilt()
    {
        QFETCH(int, damage);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString index = folder + PaletteIndexFileName;
        tyIndexFixture f(folder);
        const TPaletteEntries built = f.Open(index);
        QCOMPARE(f.Reads(), 3);
        QFile file(index);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray data = file.readAll();
        file.close();
        QVERIFY(data.size() > 64);
        const auto put = [&data](qsizetype at, quint32 v) {
            const quint32 le = qToLittleEndian(v);
            std::memcpy(data.data() + at, &le, 4);
        };
        switch (Damage(damage)) {
        case Damage::Empty: data.clear(); break;
        case Damage::HeaderOnly: data.truncate(8); break;
        case Damage::Half: data.truncate(data.size() / 2); break;
        case Damage::LastByte: data.chop(1); break;
        case Damage::Trailing: data.append('\0'); break;
        case Damage::Garbage: {
            QRandomGenerator random(30);
            for (char& c : data)
                c = char(random.bounded(256));
            break;
        }
        case Damage::Magic: data[0] = 'X'; break;
        case Damage::Version: put(4, 0xFFFF); break;
        case Damage::ProfileCount: put(8, 0xFFFFFFFF); break;
        case Damage::PartLength: put(12, 0x7FFFFFFF); break;
        case Damage::StringLength: put(16, 0x7FFFFFFF); break;
        case Damage::StringCount: put(StringCountAt(data), 0x7FFFFFFF); break;
        case Damage::EntryCount: put(StringCountAt(data) - 4, 0x7FFFFFFF); break;
        case Damage::FewerEntries: {
            quint32 v;
            std::memcpy(&v, data.constData() + StringCountAt(data) - 4, 4);
            put(StringCountAt(data) - 4, qFromLittleEndian(v) - 1);
            break;
        }
        case Damage::ToolRef: put(data.size() - 4, 0xFFFFFF); break;
        }
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
        file.close();

        // Nothing taken from it: every profile read again, the same entries, and a sound file
        // written for the next start.
        const TPaletteEntries again = f.Open(index);
        QCOMPARE(f.Reads(), 6);
        QCOMPARE(Described(again), Described(built));
        f.Open(index);
        QCOMPARE(f.Reads(), 6);
    }

    // Over many profiles, read from their files at one start and from the index file at the
    // next: the same entries, and for every typing the same list as ranking each entry on its
    // own gives, whole or cut to a few.
    void sameAsEntryByEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("some");   // whether anything matches
        for (const char* typed : {"", "  ", "c", "cu", "customer", "customer 2", "c2", "c2 chan", "prd", "qas", "qas rwb", "e1", "e112",
                                  "sld", "message monitor 2", "mm", "mm2", "production engine 1 conf", "engine", "rwb dev", "a|b",
                                  "b prd", "soc gen", "check 3", "nwa", "sap net"})
            QTest::newRow(typed) << QString::fromUtf8(typed) << true;
        for (const char* typed : {"prd rwb", "xyz", "group", "ustomer"})
            QTest::newRow(typed) << QString::fromUtf8(typed) << false;
    }

    void sameAsEntryByEntry()
    {
        QFETCH(QString, typed);
        QFETCH(bool, some);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        tyIndexFixture f(folder);
        f.Names = QStringList{QStringLiteral("Customer 1"), QStringLiteral("Customer 2"), QStringLiteral("A|B"),
                              QStringLiteral("Société Générale"), QStringLiteral("Customer 12")};
        f.Stored.clear();
        for (int n = 0; n < f.Names.size(); ++n) {
            f.Stored.insert(f.Names[n], Landscape(f.Names[n], n + 1));
            f.Write(f.Names[n], f.Names[n].toUtf8());
        }
        const QString index = folder + PaletteIndexFileName;
        const QVector<tyPaletteEntry> plain = PaletteEntries(f.Names, [&f](const QString& n) { return f.Stored.value(n); });
        const TPaletteEntries built = f.Open(index);
        const TPaletteEntries read = f.Open(index);
        QCOMPARE(f.Reads(), f.Names.size());   // the second start took them from the index file
        QVERIFY(plain.size() > 300);
        QCOMPARE(Described(built), Described(plain));
        QCOMPARE(Described(read), Described(plain));

        // Recent ones of several profiles (one named with the separator in it), one twice, and
        // keys of nothing.
        const auto ofProfile = [&plain](const char* profile, int k) {
            const auto it = std::find_if(plain.begin(), plain.end(), [profile](const tyPaletteEntry& e) { return e.Profile == QString::fromUtf8(profile); });
            return (it + k)->Key();
        };
        const QStringList recent{ofProfile("Customer 2", 30), QStringLiteral("Gone|XYZ|31"), ofProfile("A|B", 12), ofProfile("Customer 1", 3),
                                 ofProfile("Customer 2", 30), plain.back().Key(), QStringLiteral("Customer 1|A01|x"),
                                 ofProfile("Société Générale", 0)};
        const TPaletteIndex kept(read);
        for (const int limit : {-1, 1, 5, 200}) {
            const QVector<int> expected = PlainFilter(plain, typed, recent, limit);
            QCOMPARE(expected.isEmpty(), !some);
            QCOMPARE(kept.Filter(typed, recent, limit), expected);
            QCOMPARE(FilterPalette(plain, typed, recent, limit), expected);
        }
    }

    // A keystroke scores only the word that changed, against what matched its start: typing,
    // deleting and typing again gives what a fresh index gives.
    void keystrokesAsFresh()
    {
        const TPaletteIndex kept(FEntries);
        const QStringList recent{QStringLiteral("Customer 1|PRD|42")};
        QStringList typed;
        for (const QString& text : {QStringLiteral("sld check"), QStringLiteral("prd rwb"), QStringLiteral("customer 1 dev"),
                                    QStringLiteral("qas runtime"), QStringLiteral("c2 sld")}) {
            for (qsizetype k = 1; k <= text.size(); ++k)
                typed.append(text.left(k));
            for (qsizetype k = text.size() - 1; k >= 1; --k)
                typed.append(text.left(k));
        }
        typed.append({QStringLiteral("rw"), QStringLiteral("rwx"), QStringLiteral("rw"), QStringLiteral("r"), QStringLiteral("")});
        int nonEmpty = 0;
        for (const QString& t : typed) {
            const QVector<int> expected = TPaletteIndex(FEntries).Filter(t, recent);
            QCOMPARE(kept.Filter(t, recent), expected);
            nonEmpty += expected.isEmpty() ? 0 : 1;
        }
        QVERIFY(nonEmpty > typed.size() / 2);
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
