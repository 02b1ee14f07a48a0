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
QString SystemSection(int i) { return QStringLiteral("System") + QString::number(i); }
QString ChildSection(const QString& system, int c) { return system + QStringLiteral(".Sub") + QString::number(c); }
QString GroupSection(const QString& owner, int j) { return owner + QStringLiteral(".App") + QString::number(j); }
QString ToolSection(const QString& group, int k) { return group + QStringLiteral(".Tool") + QString::number(k); }

// The nine fields that main systems and children share, "NbChild" aside.
void ReadCommon(const TIniFile& ini, const QString& s, tyChildSystem& sys)
{
    sys.SystemType = ini.ReadString(s, QStringLiteral("SystemType"));
    sys.ApplicationType = ini.ReadString(s, QStringLiteral("ApplicationType"));
    sys.SID = ini.ReadString(s, QStringLiteral("SID"));
    sys.HostName = ini.ReadString(s, QStringLiteral("HostName"));
    sys.SystemNr = ini.ReadInteger(s, QStringLiteral("SystemNr"));
    sys.Color = ini.ReadInteger(s, QStringLiteral("Color"));
    sys.AppKind = static_cast<uint8_t>(ini.ReadInteger(s, QStringLiteral("AppKind")) & 0xFF);
    sys.AppRefSID = ini.ReadString(s, QStringLiteral("AppRefSID"));
}

void WriteCommon(TIniFile& ini, const QString& s, const tyChildSystem& sys)
{
    ini.WriteString(s, QStringLiteral("SystemType"), sys.SystemType);
    ini.WriteString(s, QStringLiteral("ApplicationType"), sys.ApplicationType);
    ini.WriteString(s, QStringLiteral("SID"), sys.SID);
    ini.WriteString(s, QStringLiteral("HostName"), sys.HostName);
    ini.WriteInteger(s, QStringLiteral("SystemNr"), sys.SystemNr);
    ini.WriteInteger(s, QStringLiteral("Color"), sys.Color);
    ini.WriteInteger(s, QStringLiteral("AppKind"), sys.AppKind);
    ini.WriteString(s, QStringLiteral("AppRefSID"), sys.AppRefSID);
}

void ReadGroups(const TIniFile& ini, const QString& owner, tyGoupApplications& groups, const tyYield& yield)
{
    for (int j = 1; j <= int(groups.size()); ++j) {
        Yield(yield);
        tyToolGroup& g = groups[size_t(j - 1)];
        const QString gs = GroupSection(owner, j);
        g.Enabled = ini.ReadBool(gs, QStringLiteral("Enabled"));
        g.GroupName = ini.ReadString(gs, QStringLiteral("GroupName"));
        g.PictureFile = ini.ReadString(gs, QStringLiteral("PictureFile"));
        for (int k = 1; k <= int(g.Tool.size()); ++k) {
            Yield(yield);
            const QString ts = ToolSection(gs, k);
            g.Tool[size_t(k - 1)].Name = ini.ReadString(ts, QStringLiteral("Name"));
            g.Tool[size_t(k - 1)].URL = ini.ReadString(ts, QStringLiteral("URL"));
        }
    }
}

void WriteGroups(TIniFile& ini, const QString& owner, const tyGoupApplications& groups, const tyYield& yield)
{
    for (int j = 1; j <= int(groups.size()); ++j) {
        Yield(yield);
        const tyToolGroup& g = groups[size_t(j - 1)];
        const QString gs = GroupSection(owner, j);
        ini.WriteBool(gs, QStringLiteral("Enabled"), g.Enabled);
        ini.WriteString(gs, QStringLiteral("GroupName"), g.GroupName);
        ini.WriteString(gs, QStringLiteral("PictureFile"), g.PictureFile);
        for (int k = 1; k <= int(g.Tool.size()); ++k) {
            Yield(yield);
            const QString ts = ToolSection(gs, k);
            ini.WriteString(ts, QStringLiteral("Name"), g.Tool[size_t(k - 1)].Name);
            ini.WriteString(ts, QStringLiteral("URL"), g.Tool[size_t(k - 1)].URL);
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

namespace {

void ReadFrom(const TIniFile& ini, tyProfil& profil, const tyYield& yield)
{
    const QString dode = QStringLiteral("DODE");
    profil.ProfilName = ini.ReadString(dode, QStringLiteral("Name"));
    profil.JavaWebStart = ini.ReadString(dode, QStringLiteral("JavaWebStart"));
    profil.ProfilFile = ini.ReadString(dode, QStringLiteral("FullPath"));

    const QString land = QStringLiteral("LandscapeType");
    tyLandscape& l = profil.LandscapeType;
    l.SBX = ini.ReadBool(land, QStringLiteral("SBX"));
    l.DEV = ini.ReadBool(land, QStringLiteral("DEV"));
    l.QAS = ini.ReadBool(land, QStringLiteral("QAS"));
    l.PPR = ini.ReadBool(land, QStringLiteral("PPR"));
    l.PRD = ini.ReadBool(land, QStringLiteral("PRD"));
    l.SLD = ini.ReadBool(land, QStringLiteral("SLD"));
    l.WithDecentralized = ini.ReadBool(land, QStringLiteral("WithDecentralized"));

    for (int i = 1; i <= MaxSystem; ++i) {
        Yield(yield);
        tyMainSytem& sys = profil.Systems[size_t(i - 1)];
        const QString ss = SystemSection(i);
        ReadCommon(ini, ss, sys);
        sys.NbChild = ClampNbChild(ini.ReadInteger(ss, QStringLiteral("NbChild")));
        ReadGroups(ini, ss, sys.Applications, yield);
        for (int c = 1; c <= sys.NbChild; ++c) {
            Yield(yield);
            tyChildSystem& child = sys.Child[size_t(c - 1)];
            const QString cs = ChildSection(ss, c);
            ReadCommon(ini, cs, child);
            ReadGroups(ini, cs, child.Applications, yield);
        }
    }
}

}  // namespace

void ReadProfil(tyProfil& profil, const QString& userPath, const QString& name, const tyYield& yield)
{
    ClearProfil(profil);
    if (name.isEmpty())
        return;
    const QString path = userPath + SafeFileComponent(name) + Ext;
    if (!QFileInfo(path).isFile())
        return;
    ReadFrom(TIniFile(path), profil, yield);
}

void ParseProfil(tyProfil& profil, const QString& fileName, const QByteArray& data)
{
    ClearProfil(profil);
    ReadFrom(TIniFile(fileName, data), profil, {});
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

    const QString dode = QStringLiteral("DODE");
    ini.WriteString(dode, QStringLiteral("Name"), profil.ProfilName);
    ini.WriteString(dode, QStringLiteral("JavaWebStart"), profil.JavaWebStart);
    ini.WriteString(dode, QStringLiteral("FullPath"), profil.ProfilFile);
    ini.WriteString(dode, QStringLiteral("Date"), LocaleDateTimeText(QDateTime::currentDateTime()));

    const QString land = QStringLiteral("LandscapeType");
    const tyLandscape& l = profil.LandscapeType;
    ini.WriteBool(land, QStringLiteral("SBX"), l.SBX);
    ini.WriteBool(land, QStringLiteral("DEV"), l.DEV);
    ini.WriteBool(land, QStringLiteral("QAS"), l.QAS);
    ini.WriteBool(land, QStringLiteral("PPR"), l.PPR);
    ini.WriteBool(land, QStringLiteral("PRD"), l.PRD);
    ini.WriteBool(land, QStringLiteral("SLD"), l.SLD);
    ini.WriteBool(land, QStringLiteral("WithDecentralized"), l.WithDecentralized);

    for (int i = 1; i <= MaxSystem; ++i) {
        Yield(yield);
        const tyMainSytem& sys = profil.Systems[size_t(i - 1)];
        const QString ss = SystemSection(i);
        const int nbChild = ClampNbChild(sys.NbChild);
        WriteCommon(ini, ss, sys);
        ini.WriteInteger(ss, QStringLiteral("NbChild"), nbChild);
        WriteGroups(ini, ss, sys.Applications, yield);
        for (int c = 1; c <= nbChild; ++c) {
            Yield(yield);
            const tyChildSystem& child = sys.Child[size_t(c - 1)];
            const QString cs = ChildSection(ss, c);
            WriteCommon(ini, cs, child);
            WriteGroups(ini, cs, child.Applications, yield);
        }
    }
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
