// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ProfileFile.h"

#include "model/DateTimeText.h"

#include "platform/IniFile.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString Ext = QStringLiteral(".prf");

void Yield(const tyYield& yield)
{
    if (yield)
        yield();
}

// The record holds ten children; a file may say anything.
int ClampNbChild(int n) { return qBound(0, n, MaxChild); }

// Section names: "System1", "System1.Sub2", "System1.Sub2.App3", "System1.Sub2.App3.Tool1".
// Each is made in one go: a profile has hundreds of them.
QString Numbered(QStringView owner, QLatin1StringView part, int n)
{
    QString s;
    s.reserve(owner.size() + part.size() + 11);
    s.append(owner).append(part);
    if (n >= 0 && n < 10)
        s.append(QChar(u'0' + n));
    else
        s.append(QString::number(n));
    return s;
}
QString SystemSection(int i) { return Numbered({}, QLatin1StringView("System"), i); }
QString ChildSection(const QString& system, int c) { return Numbered(system, QLatin1StringView(".Sub"), c); }
QString GroupSection(const QString& owner, int j) { return Numbered(owner, QLatin1StringView(".App"), j); }
QString ToolSection(const QString& group, int k) { return Numbered(group, QLatin1StringView(".Tool"), k); }

// The fields of a profile file, in the order they are written: one table, walked by the reader
// and by the writer alike, so that a key is spelt once. Io is TFieldReader (which fills the
// record from the file) or TFieldWriter (which writes the record into the file).

class TFieldReader {
public:
    explicit TFieldReader(const TIniFile& ini) : FIni(ini) {}
    void Text(const QString& s, const QString& key, QString& v) const { v = FIni.ReadString(Section(s), key); }
    void Number(const QString& s, const QString& key, int32_t& v) const { v = FIni.ReadInteger(Section(s), key); }
    void Byte(const QString& s, const QString& key, uint8_t& v) const { v = static_cast<uint8_t>(FIni.ReadInteger(Section(s), key) & 0xFF); }
    void Flag(const QString& s, const QString& key, bool& v) const { v = FIni.ReadInteger(Section(s), key) != 0; }
    void Count(const QString& s, const QString& key, int32_t& v) const { v = ClampNbChild(FIni.ReadInteger(Section(s), key)); }
    void OptionalFlag(const QString& s, const QString& key, bool& v) const { Flag(s, key, v); }

private:
    // The table reads a section's keys one after the other: the section is looked up once.
    TIniFile::TSectionRef Section(const QString& s) const
    {
        if (!FHasLast || s != FLastName) {
            FLast = FIni.FindSection(s, {FLast.Index + 1});
            FLastName = s;
            FHasLast = true;
        }
        return FLast;
    }
    const TIniFile& FIni;
    mutable QString FLastName;
    mutable TIniFile::TSectionRef FLast;
    mutable bool FHasLast = false;
};

class TFieldWriter {
public:
    explicit TFieldWriter(TIniFile& ini) : FIni(ini) {}
    void Text(const QString& s, const QString& key, const QString& v) const { FIni.WriteString(s, key, v); }
    void Number(const QString& s, const QString& key, int32_t v) const { FIni.WriteInteger(s, key, v); }
    void Byte(const QString& s, const QString& key, uint8_t v) const { FIni.WriteInteger(s, key, v); }
    void Flag(const QString& s, const QString& key, bool v) const { FIni.WriteBool(s, key, v); }
    void Count(const QString& s, const QString& key, int32_t v) const { FIni.WriteInteger(s, key, ClampNbChild(v)); }
    // A key added after files were first written: written when on, or when the file has it
    // already, so that a file whose records do not use it stays as it always was.
    void OptionalFlag(const QString& s, const QString& key, bool v) const
    {
        if (v || FIni.ValueExists(s, key))
            FIni.WriteBool(s, key, v);
    }

private:
    TIniFile& FIni;
};

// The fields that main systems and children share, "NbChild" aside. System is tyChildSystem
// for the reader, const tyChildSystem for the writer (and so for the records below).
template <class Io, class System>
void SystemFields(const Io& io, const QString& s, System& sys)
{
    io.Text(s, QStringLiteral("SystemType"), sys.SystemType);
    io.Text(s, QStringLiteral("ApplicationType"), sys.ApplicationType);
    io.Text(s, QStringLiteral("SID"), sys.SID);
    io.Text(s, QStringLiteral("HostName"), sys.HostName);
    io.Number(s, QStringLiteral("SystemNr"), sys.SystemNr);
    io.Number(s, QStringLiteral("Color"), sys.Color);
    io.Byte(s, QStringLiteral("AppKind"), sys.AppKind);
    io.Text(s, QStringLiteral("AppRefSID"), sys.AppRefSID);
    io.OptionalFlag(s, QStringLiteral("HTTPS"), sys.Https);
}

template <class Io, class Groups>
void GroupFields(const Io& io, const QString& owner, Groups& groups, const tyYield& yield)
{
    for (int j = 1; j <= int(groups.size()); ++j) {
        Yield(yield);
        auto& g = groups[size_t(j - 1)];
        const QString gs = GroupSection(owner, j);
        io.Flag(gs, QStringLiteral("Enabled"), g.Enabled);
        io.Text(gs, QStringLiteral("GroupName"), g.GroupName);
        io.Text(gs, QStringLiteral("PictureFile"), g.PictureFile);
        for (int k = 1; k <= int(g.Tool.size()); ++k) {
            Yield(yield);
            const QString ts = ToolSection(gs, k);
            io.Text(ts, QStringLiteral("Name"), g.Tool[size_t(k - 1)].Name);
            io.Text(ts, QStringLiteral("URL"), g.Tool[size_t(k - 1)].URL);
        }
    }
}

// Every field but [DODE] Date, which is written only.
template <class Io, class Profil>
void ProfileFields(const Io& io, Profil& profil, const tyYield& yield)
{
    const QString dode = QStringLiteral("DODE");
    io.Text(dode, QStringLiteral("Name"), profil.ProfilName);
    io.Text(dode, QStringLiteral("JavaWebStart"), profil.JavaWebStart);
    io.Text(dode, QStringLiteral("FullPath"), profil.ProfilFile);

    const QString land = QStringLiteral("LandscapeType");
    auto& l = profil.LandscapeType;
    io.Flag(land, QStringLiteral("SBX"), l.SBX);
    io.Flag(land, QStringLiteral("DEV"), l.DEV);
    io.Flag(land, QStringLiteral("QAS"), l.QAS);
    io.Flag(land, QStringLiteral("PPR"), l.PPR);
    io.Flag(land, QStringLiteral("PRD"), l.PRD);
    io.Flag(land, QStringLiteral("SLD"), l.SLD);
    io.Flag(land, QStringLiteral("WithDecentralized"), l.WithDecentralized);

    for (int i = 1; i <= MaxSystem; ++i) {
        Yield(yield);
        auto& sys = profil.Systems[size_t(i - 1)];
        const QString ss = SystemSection(i);
        SystemFields(io, ss, sys);
        io.Count(ss, QStringLiteral("NbChild"), sys.NbChild);
        GroupFields(io, ss, sys.Applications, yield);
        // Children beyond the count are neither read nor written: their sections stay in the
        // file as they were.
        const int nbChild = ClampNbChild(sys.NbChild);
        for (int c = 1; c <= nbChild; ++c) {
            Yield(yield);
            auto& child = sys.Child[size_t(c - 1)];
            const QString cs = ChildSection(ss, c);
            SystemFields(io, cs, child);
            GroupFields(io, cs, child.Applications, yield);
        }
    }
}

} // namespace

void ClearProfil(tyProfil& pProfil) { pProfil = tyProfil(); }

QString SafeFileComponent(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('/'), QLatin1Char('_'));
    s.replace(QLatin1Char('\\'), QLatin1Char('_'));
    s.replace(QChar(), QLatin1Char('_'));
    if (s == QLatin1String(".") || s == QLatin1String(".."))
        s.fill(QLatin1Char('_'));
    return s;
}

QString ProfileBaseName(const QString& profilName)
{
    return SafeFileComponent(profilName.trimmed().replace(QLatin1Char(' '), QLatin1Char('_')));
}

QString BrowserDataFolder(const QString& userPath, const QString& profileName, bool shared)
{
    const QString base = ProfileBaseName(profileName);
    if (base.isEmpty())
        return QString();
    QString folder = userPath;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("Browser/");
    if (shared)
        folder += QStringLiteral("Shared profiles/");
    return folder + base + QLatin1Char('/');
}

void ReadProfil(tyProfil& profil, const QString& userPath, const QString& name, const tyYield& yield)
{
    ClearProfil(profil);
    if (name.isEmpty())
        return;
    const QString path = userPath + SafeFileComponent(name) + Ext;
    if (!QFileInfo(path).isFile())
        return;
    ProfileFields(TFieldReader(TIniFile(path)), profil, yield);
    // The profile is its file: "FullPath" only says where the file once was written (another
    // machine's path, or another profile's for a copied file).
    profil.ProfilFile = path;
}

void ParseProfil(tyProfil& profil, const QString& fileName, const QByteArray& data)
{
    ClearProfil(profil);
    ProfileFields(TFieldReader(TIniFile(fileName, data)), profil, {});
    profil.ProfilFile = fileName;
}

QString ProfileDataProblem(const QByteArray& data)
{
    for (const char c : data) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A)
            return QStringLiteral("it is not a text file");
    }
    // Section names are compared without regard to case, as the INI layer does; a byte-order
    // mark may come first.
    qsizetype from = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (from < data.size()) {
        qsizetype end = data.indexOf('\n', from);
        if (end < 0)
            end = data.size();
        if (data.mid(from, end - from).trimmed().compare("[DODE]", Qt::CaseInsensitive) == 0)
            return QString();
        from = end + 1;
    }
    return QStringLiteral("it has no [DODE] section");
}

QByteArray RelocatedProfilData(const QString& fileName, const QByteArray& data)
{
    TIniFile ini(fileName, data);
    ini.WriteString(QStringLiteral("DODE"), QStringLiteral("FullPath"), fileName);
    return ini.Contents();
}

bool SaveProfil(tyProfil& profil, const QString& userPath, QString* error, const tyYield& yield)
{
    profil.ProfilName = profil.ProfilName.trimmed();
    if (profil.ProfilName.isEmpty())
        return true;
    profil.ProfilFile = userPath + ProfileBaseName(profil.ProfilName) + Ext;

    // Loaded once and saved once: sections not written here (children beyond NbChild, lines the
    // program does not know) stay as they were, and a failed save leaves the old file whole.
    TIniFile ini(profil.ProfilFile);

    const tyProfil& written = profil;
    ProfileFields(TFieldWriter(ini), written, yield);
    ini.WriteString(QStringLiteral("DODE"), QStringLiteral("Date"), LocaleDateTimeText(QDateTime::currentDateTime()));
    return ini.UpdateFile(error);
}

QStringList ListProfiles(const QString& userPath, const tyYield& yield)
{
    QStringList names;
    if (userPath.isEmpty())
        return names;
    // Case-sensitive, like the name ReadProfil builds; regular files (or links to them) only.
    // The extension is compared here: a name filter would compile a regular expression, at
    // every start.
    QDirIterator it(userPath, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (!it.fileName().endsWith(Ext))
            continue;
        const QString base = it.fileName().chopped(Ext.size());
        if (!base.isEmpty())   // ".prf" alone names no profile that could be read back
            names.append(base);
        Yield(yield);
    }
    return names;
}
