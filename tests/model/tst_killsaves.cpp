// SPDX-License-Identifier: GPL-3.0-or-later
// Saves killed at random moments. This executable is also its own helper: started with
// "--save-loop", it makes the saves it is given (a full profile, the settings, the link list, the
// tool list, a descriptor, the first-start copy of the link list) over and over, each round with
// a new generation number, until it is killed. After every kill each file must be whole and hold
// either what it held before the helper started or what one of the helper's rounds wrote, and
// the only other files may be our temporary ones, which the next save in their folder removes.
// Most kills hit a helper that repeats a single kind of save, so that even a short save is hit
// several times; the others hit rounds of all six.
#include "TestFiles.h"
#include "launch/JnlpStore.h"
#include "model/Folders.h"
#include "model/ProfileFile.h"
#include "model/Settings.h"
#include "model/ToolList.h"
#include "model/WebList.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

constexpr int Kills = 50;
constexpr int LinkCount = 40;
const QString ProfileName = QStringLiteral("Kill Test");
const QString DescriptorUrl = QStringLiteral("http://pi.example.test:50000/tools/KillTest.jnlp");

// Where the helper writes, below one root folder.
struct tyPlaces {
    QString User, Common, First;   // each ends with "/"
    QString Settings, Links, Tools, Descriptor, CopySource, Copy;
    QString Profile;

    explicit tyPlaces(const QString& root)
    {
        User = root + QStringLiteral("/user/");
        Common = root + QStringLiteral("/common/");
        First = root + QStringLiteral("/first/");
        Settings = User + QStringLiteral("torvalk.ini");
        Links = User + QStringLiteral("URL.ini");
        Tools = Common + QString::fromLatin1(ToolListFileName);
        CopySource = Common + QStringLiteral("URL.ini");
        Copy = First + QStringLiteral("URL.ini");
        Profile = User + ProfileBaseName(ProfileName) + QStringLiteral(".prf");
        tyJnlpPaths paths;
        JnlpPaths(User, ProfileName, QStringLiteral("KT1"), DescriptorUrl, &paths);
        Descriptor = paths.File;
    }
    QStringList Folders() const { return {User, Common, First, QFileInfo(Descriptor).path() + QLatin1Char('/')}; }
};

// Every text of the profile names its generation, so a value from another round shows.
tyProfil MakeProfil(int g)
{
    tyProfil p;
    p.ProfilName = ProfileName;
    p.JavaWebStart = QStringLiteral("/usr/bin/javaws");
    p.LandscapeType = {true, g % 2 == 0, true, false, true, true, g % 3 == 0};
    auto fill = [g](tyChildSystem& s, const QString& tag) {
        const QString gen = QStringLiteral(" g%1").arg(g);
        s.SystemType = QStringLiteral("Type ") + tag + gen;
        s.ApplicationType = QStringLiteral("PO74");
        s.SID = QStringLiteral("S%1").arg(g % 1000);
        s.HostName = tag.toLower() + QStringLiteral(".g%1.example.test").arg(g);
        s.SystemNr = g % 100;
        s.Color = g;
        s.AppKind = uint8_t(g % 5);
        s.AppRefSID = QStringLiteral("R") + tag + gen;
        for (int j = 0; j < 4; ++j) {
            tyToolGroup& group = s.Applications[size_t(j)];
            group.Enabled = (g + j) % 2 == 0;
            group.GroupName = QStringLiteral("Group %1 of %2").arg(j + 1).arg(tag) + gen;
            group.PictureFile = QStringLiteral("pic%1_%2.png").arg(j).arg(g);
            for (int k = 0; k < 2; ++k) {
                group.Tool[size_t(k)].Name = QStringLiteral("Tool %1.%2 %3").arg(j + 1).arg(k + 1).arg(tag) + gen;
                group.Tool[size_t(k)].URL = QStringLiteral("http://<host>:5<sys#>00/t/%1/%2?g=%3").arg(j).arg(k).arg(g);
            }
        }
    };
    for (int i = 0; i < MaxSystem; ++i) {
        tyMainSytem& m = p.Systems[size_t(i)];
        fill(m, QStringLiteral("M%1").arg(i + 1));
        m.NbChild = MaxShownChild;
        for (int c = 0; c < MaxShownChild; ++c)
            fill(m.Child[size_t(c)], QStringLiteral("M%1C%2").arg(i + 1).arg(c + 1));
    }
    return p;
}

QVector<tyURL> MakeLinks(int g)
{
    QVector<tyURL> links;
    for (int i = 1; i <= LinkCount; ++i)
        links.append({QStringLiteral("Link %1 of generation %2").arg(i).arg(g),
                      QStringLiteral("https://links.example.test/%1/page-%2.html").arg(g).arg(i), true});
    return links;
}

// The link file as SaveWebFile writes it for these links, built here by hand.
QByteArray LinkFileBytes(int g)
{
    QByteArray out = "[Web]\r\nNb=" + QByteArray::number(LinkCount) + "\r\n";
    const QVector<tyURL> links = MakeLinks(g);
    for (int i = 0; i < links.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        out += "UrlTitle" + n + "=" + links[i].UrlTitle.toUtf8() + "\r\nUrlLink" + n + "=" + links[i].UrlLink.toUtf8() + "\r\n";
    }
    return out;
}

// Other settings around the one the helper changes, so that a cut file would show.
QByteArray SettingsFiller()
{
    QByteArray out = "[Window]\r\n";
    for (int i = 0; i < 200; ++i)
        out += "Key" + QByteArray::number(i) + "=" + QByteArray(40, char('a' + i % 26)) + "\r\n";
    return out + "[Common]\r\nStatutVisible=TRUE\r\n";
}

// The helper saves the last profile's name with the generation in it. Generation 0: the file as
// the test made it, before the first save.
QString LastProfilOf(int g) { return ProfileName + QStringLiteral(" g%1").arg(g); }

QByteArray SettingsBytes(int g)
{
    return g == 0 ? SettingsFiller() : SettingsFiller() + "LastProfil=" + LastProfilOf(g).toUtf8() + "\r\n";
}

// A descriptor of about 20 KB, its lines already ended by CR LF as the store writes them.
QByteArray DescriptorBytes(int g)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<jnlp codebase=\"http://pi.example.test:50000/g"
                   + QByteArray::number(g) + "\">\r\n<resources>\r\n";
    for (int i = 0; i < 250; ++i)
        out += "<jar href=\"lib/part" + QByteArray::number(i) + "-g" + QByteArray::number(g) + ".jar\" download=\"eager\"/>\r\n";
    return out + "</resources>\r\n</jnlp>\r\n";
}

QByteArray ToolListBytes()
{
    QByteArray out;
    for (const tyCustomTool& t : tbTools())
        out += t.Name.toUtf8() + '\t' + t.URL.toUtf8() + "\r\n";
    return out;
}

QByteArray CopySourceBytes()
{
    QByteArray out = "[Web]\r\nNb=15000\r\n";
    for (int i = 1; i <= 15000; ++i)
        out += "UrlTitle" + QByteArray::number(i) + "=Shared link " + QByteArray::number(i) + "\r\nUrlLink" + QByteArray::number(i)
             + "=https://shared.example.test/" + QByteArray::number(i) + "\r\n";
    return out;
}

// The kinds of save, in the order a round makes them.
enum class tySave { Profile, Settings, Links, Tools, Descriptor, Copy };
constexpr tySave AllSaves[] = {tySave::Profile, tySave::Settings, tySave::Links, tySave::Tools, tySave::Descriptor, tySave::Copy};
constexpr char SaveLetters[] = "psltdc";

bool Save(const tyPlaces& at, tySave kind, int g, QString* error)
{
    switch (kind) {
    case tySave::Profile: {
        tyProfil p = MakeProfil(g);
        return SaveProfil(p, at.User, error);
    }
    case tySave::Settings: return TSettings(at.Settings).SetLastProfil(LastProfilOf(g), error);
    case tySave::Links: return SaveWebFile(at.Links, MakeLinks(g), error);
    case tySave::Tools: return WriteToolList(at.Tools, error);
    case tySave::Descriptor: return WriteDescriptor(at.Descriptor, DescriptorBytes(g), error);
    case tySave::Copy:
        // The first start copies the shared list only while the user has none.
        QFile::remove(at.Copy);
        return CopyFileBlocks(at.CopySource, at.Copy, error);
    }
    return false;
}

// The helper: rounds of the saves named by letters (see SaveLetters) from generation start on;
// with oneRound, a single round.
int SaveLoop(const QString& root, int start, const QByteArray& letters, bool oneRound)
{
    const tyPlaces at(root);
    QDir().mkpath(QFileInfo(at.Descriptor).path());
    QVector<tySave> saves;
    for (tySave kind : AllSaves)
        if (letters.contains(SaveLetters[int(kind)]))
            saves.append(kind);
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (int g = start;; ++g) {
        for (tySave kind : saves) {
            QString error;
            if (!Save(at, kind, g, &error)) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
                return 1;
            }
        }
        if (oneRound)
            return 0;
    }
}

}  // namespace

class TstKillSaves : public QObject {
    Q_OBJECT

private slots:
    void killedSavesLeaveWholeFiles();

private:
    // The generation of each file, by kind of save (0: not there; the tool list and the copy,
    // which never change, are 1 when there). Fails the test when a file is not whole.
    void CheckFiles(const tyPlaces& at, QVector<int>* generations);
};

void TstKillSaves::CheckFiles(const tyPlaces& at, QVector<int>* generations)
{
    generations->fill(0, std::size(AllSaves));
    int& gProfile = (*generations)[int(tySave::Profile)];
    if (QFileInfo::exists(at.Profile)) {
        tyProfil back;
        ReadProfil(back, at.User, ProfileBaseName(ProfileName));
        gProfile = back.Systems[0].Color;
        tyProfil expected = MakeProfil(gProfile);
        expected.ProfilFile = at.Profile;
        QVERIFY2(back == expected, qPrintable(QStringLiteral("profile of generation %1 is not whole").arg(gProfile)));
        QVERIFY(ReadAll(at.Profile).endsWith("\r\n"));
    }
    // A later start lists the profile and nothing else.
    QCOMPARE(ListProfiles(at.User), gProfile > 0 ? QStringList{ProfileBaseName(ProfileName)} : QStringList());

    int& gSettings = (*generations)[int(tySave::Settings)];
    gSettings = TSettings(at.Settings).LastProfil().section(QLatin1Char('g'), -1).toInt();
    QCOMPARE(ReadAll(at.Settings), SettingsBytes(gSettings));

    if (QFileInfo::exists(at.Links)) {
        const QVector<tyURL> links = ReadWebFile(at.Links);
        QCOMPARE(links.size(), LinkCount);
        const int g = links.first().UrlTitle.section(QLatin1Char(' '), -1).toInt();
        QCOMPARE(ReadAll(at.Links), LinkFileBytes(g));
        (*generations)[int(tySave::Links)] = g;
    }

    if (QFileInfo::exists(at.Tools)) {
        QCOMPARE(ReadAll(at.Tools), ToolListBytes());
        (*generations)[int(tySave::Tools)] = 1;
    }

    if (QFileInfo::exists(at.Descriptor)) {
        const QByteArray bytes = ReadAll(at.Descriptor);
        const qsizetype from = bytes.indexOf("50000/g") + 7;
        const int g = bytes.mid(from, bytes.indexOf('"', from) - from).toInt();
        QCOMPARE(bytes, DescriptorBytes(g));
        (*generations)[int(tySave::Descriptor)] = g;
    }

    if (QFileInfo::exists(at.Copy)) {
        QCOMPARE(ReadAll(at.Copy), CopySourceBytes());
        (*generations)[int(tySave::Copy)] = 1;
    }
}

void TstKillSaves::killedSavesLeaveWholeFiles()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const tyPlaces at(root.path());
    for (const QString& folder : {at.User, at.Common, at.First})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteAll(at.Settings, SettingsFiller()));
    QVERIFY(WriteAll(at.CopySource, CopySourceBytes()));

    // Only these names may lie in the folders once a save has run in each after the kills.
    const QStringList expectedNames{QFileInfo(at.Profile).fileName(), QFileInfo(at.Settings).fileName(),
                                    QFileInfo(at.Links).fileName(), QFileInfo(at.Tools).fileName(),
                                    QFileInfo(at.CopySource).fileName(), QFileInfo(at.Copy).fileName(),
                                    QFileInfo(at.Descriptor).fileName()};
    auto strayFiles = [&](bool oursOnly) {
        QStringList stray;
        for (const QString& folder : at.Folders())
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (!expectedNames.contains(name) && (!oursOnly || IsAtomicTemporaryName(name)))
                    stray << name;
        return stray;
    };

    QVector<int> before(std::size(AllSaves), 0), after;
    int next = 1;                 // the first generation the next helper writes
    // Kills that left a new temporary file, by kind of save alone, and last for the rounds of all.
    QVector<int> killsInside(std::size(AllSaves) + 1, 0);
    QStringList strayBefore;
    for (int kill = 0; kill < Kills; ++kill) {
        // Seven kills for each kind of save alone, then rounds of all six.
        const int single = kill / 7;
        const QByteArray letters = single < int(std::size(AllSaves)) ? QByteArray(1, SaveLetters[single]) : QByteArray(SaveLetters);
        QProcess helper;
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--save-loop"), root.path(), QString::number(next), QString::fromLatin1(letters)});
        QVERIFY2(helper.waitForReadyRead(10000), qPrintable(helper.readAllStandardError()));
        // The kill's random moment: up to 30 ms into the saves.
        QThread::usleep(QRandomGenerator::global()->bounded(30000));
        QCOMPARE(helper.state(), QProcess::Running);
        helper.kill();
        QVERIFY(helper.waitForFinished(10000));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        // Beside the files there can only be the helper's own temporary files.
        const QStringList stray = strayFiles(false);
        QCOMPARE(strayFiles(true), stray);
        for (const QString& name : stray)
            if (!strayBefore.contains(name)) {
                ++killsInside[qMin(single, int(std::size(AllSaves)))];
                break;
            }
        strayBefore = stray;

        CheckFiles(at, &after);
        if (QTest::currentTestFailed())
            return;
        // Old or new: what the file held before, or what a round of this helper wrote. The copy
        // is removed before each copy, as if the user had none: it may be missing, never partial.
        for (tySave kind : AllSaves) {
            const int i = int(kind);
            const bool constant = kind == tySave::Tools || kind == tySave::Copy;
            QVERIFY2(after[i] == before[i] || (constant ? after[i] == 1 : after[i] >= next) || (kind == tySave::Copy && after[i] == 0),
                     qPrintable(QStringLiteral("%1: generation %2 after %3, the helper began at %4")
                                    .arg(QLatin1Char(SaveLetters[i])).arg(after[i]).arg(before[i]).arg(next)));
        }
        before = after;
        next = *std::max_element(after.cbegin(), after.cend()) + 1;
    }
    QString inside;
    for (tySave kind : AllSaves)
        inside += QStringLiteral(" %1:%2").arg(QLatin1Char(SaveLetters[int(kind)])).arg(killsInside[int(kind)]);
    qInfo("kills that fell inside a save, by kind:%s all:%d", qPrintable(inside), killsInside.back());
    QVERIFY2(std::accumulate(killsInside.cbegin(), killsInside.cend(), 0) > 0, "no kill fell inside a save: the test showed nothing");

    // A round that is not killed clears the temporary files the kills left in each folder.
    QProcess last;
    last.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--save-loop"), root.path(), QString::number(next), QString::fromLatin1(SaveLetters), QStringLiteral("--once")});
    QVERIFY(last.waitForFinished(30000));
    QCOMPARE(last.exitCode(), 0);
    CheckFiles(at, &after);
    QCOMPARE(after, (QVector<int>{next, next, next, 1, next, 1}));
    QCOMPARE(strayFiles(false), QStringList());
}

int main(int argc, char** argv)
{
    if (argc >= 5 && qstrcmp(argv[1], "--save-loop") == 0)
        return SaveLoop(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), QByteArray(argv[4]), argc >= 6 && qstrcmp(argv[5], "--once") == 0);
    QCoreApplication app(argc, argv);
    TstKillSaves test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killsaves.moc"
