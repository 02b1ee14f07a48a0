// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Settings.h"

#include "model/DateTimeText.h"
#include "platform/IniFile.h"
#include "platform/ProgramFile.h"

#include <QCoreApplication>
#include <QList>
#include <QFileInfo>
#include <QStringList>
#include <QTime>
#include <QUrl>

#include <algorithm>

namespace {

// Sections and keys, spelled as the files of earlier versions have them.
const QString SectionCommon = QStringLiteral("Common");
const QString KeyLastProfil = QStringLiteral("LastProfil");
const QString KeyStatutVisible = QStringLiteral("StatutVisible");
const QString KeyShowSource = QStringLiteral("ShowSource");
const QString KeyCheckSystems = QStringLiteral("CheckSystems");
const QString KeyCheckDescriptors = QStringLiteral("CheckDescriptors");
const QString KeyProductionSafeguard = QStringLiteral("ProductionSafeguard");
const QString KeyProductionNoConfirm = QStringLiteral("ProductionNoConfirm");
const QString KeyProductionNoConfirmShared = QStringLiteral("ProductionNoConfirmShared");
const QString KeySharedProfiles = QStringLiteral("SharedProfiles");

const QString SectionQuickOpen = QStringLiteral("QuickOpen");
const QString KeyRecent = QStringLiteral("Recent");
constexpr int MaxRecentTools = 50;

const QString SectionZoom = QStringLiteral("Zoom");
const QString KeyReopenTabs = QStringLiteral("ReopenTabs");
const QString KeyKeepWebSignIns = QStringLiteral("KeepWebSignIns");
const QString SectionSession = QStringLiteral("Session");

const QString SectionNWDS = QStringLiteral("NWDS");
const QString KeyNWDSExecutable = QStringLiteral("Executable");
const QString KeyNWDSJava = QStringLiteral("Java");

const QString SectionSearch = QStringLiteral("DODE");
const QString KeySearchStart = QStringLiteral("JavaWebStart_Start");
const QString KeySearchStop = QStringLiteral("JavaWebStart_Stop");
const QString KeySearchDuration = QStringLiteral("JavaWebStart_Duration");
const QString KeySearchDurationSec = QStringLiteral("JavaWebStart_DurationSec");

// Flags are stored as these words; anything else reads as off.
const QString True = QStringLiteral("TRUE");
const QString False = QStringLiteral("FALSE");

// A list of profile names in one value: each name percent-encoded (so that a comma, a quote or
// a blank at either end survives the file), joined by commas.
QStringList NameList(const QString& value)
{
    QStringList names;
    for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names.append(QUrl::fromPercentEncoding(part.trimmed().toUtf8()));   // escapes and raw text, both UTF-8
    return names;
}

QString NameListValue(const QStringList& names)
{
    QStringList parts;
    for (const QString& name : names)
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(name)));
    return parts.join(QLatin1Char(','));
}

// Switches of [Common]: on only when written "TRUE", or on unless written "FALSE".
bool OnWhenTrue(const TIniFile& ini, const QString& key) { return ini.ReadString(SectionCommon, key) == True; }
bool OnUnlessFalse(const TIniFile& ini, const QString& key) { return ini.ReadString(SectionCommon, key) != False; }

bool WriteOne(const QString& file, const QString& section, const QString& key, const QString& value, QString* error)
{
    TIniFile ini(file);
    ini.WriteString(section, key, value);
    return ini.UpdateFile(error);
}

}  // namespace

QString SettingsFileName(const QString& userPath) { return SettingsFileName(userPath, ProgramFile()); }

QString SettingsFileName(const QString& userPath, const QString& executable)
{
    QString base = QFileInfo(executable).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("torvalk");
    return userPath + base + QStringLiteral(".ini");
}

TSettings::tyCommon TSettings::Common() const
{
    const TIniFile ini(FFileName);
    tyCommon c;
    c.LastProfil = ini.ReadString(SectionCommon, KeyLastProfil);
    c.SharedProfiles = ini.ReadString(SectionCommon, KeySharedProfiles);
    c.StatusBarVisible = OnWhenTrue(ini, KeyStatutVisible);
    c.ShowSource = OnWhenTrue(ini, KeyShowSource);
    c.CheckDescriptors = OnWhenTrue(ini, KeyCheckDescriptors);
    c.CheckSystems = OnUnlessFalse(ini, KeyCheckSystems);
    c.ProductionSafeguard = OnUnlessFalse(ini, KeyProductionSafeguard);
    c.ReopenTabs = OnWhenTrue(ini, KeyReopenTabs);
    c.KeepWebSignIns = OnWhenTrue(ini, KeyKeepWebSignIns);
    return c;
}

QString TSettings::LastProfil() const { return TIniFile(FFileName).ReadString(SectionCommon, KeyLastProfil); }

bool TSettings::SetLastProfil(const QString& name, QString* error) const
{
    return WriteOne(FFileName, SectionCommon, KeyLastProfil, name, error);
}

bool TSettings::SetStatusBarVisible(bool on, QString* error) const
{
    return WriteOne(FFileName, SectionCommon, KeyStatutVisible, on ? True : False, error);
}

bool TSettings::SetShowSource(bool on, QString* error) const
{
    return WriteOne(FFileName, SectionCommon, KeyShowSource, on ? True : False, error);
}

bool TSettings::CheckSystems() const { return OnUnlessFalse(TIniFile(FFileName), KeyCheckSystems); }

bool TSettings::SetCheckSystems(bool on, QString* error) const
{
    return WriteOne(FFileName, SectionCommon, KeyCheckSystems, on ? True : False, error);
}

QStringList TSettings::RecentTools() const
{
    TIniFile ini(FFileName);
    QStringList keys;
    for (int i = 1; i <= MaxRecentTools; ++i) {
        const QString key = ini.ReadString(SectionQuickOpen, KeyRecent + QString::number(i));
        if (key.isEmpty())
            break;
        keys.append(key);
    }
    return keys;
}

bool TSettings::SetRecentTools(const QStringList& keys, QString* error) const
{
    TIniFile ini(FFileName);
    for (int i = 1; i <= MaxRecentTools; ++i) {
        const QString name = KeyRecent + QString::number(i);
        if (i <= keys.size())
            ini.WriteString(SectionQuickOpen, name, keys[i - 1]);
        else if (!ini.ReadString(SectionQuickOpen, name).isEmpty())
            ini.WriteString(SectionQuickOpen, name, QString());   // the list ends at the first empty key
    }
    return ini.UpdateFile(error);
}

bool TSettings::CheckDescriptors() const { return OnWhenTrue(TIniFile(FFileName), KeyCheckDescriptors); }

bool TSettings::SetCheckDescriptors(bool on, QString* error) const
{
    return WriteOne(FFileName, SectionCommon, KeyCheckDescriptors, on ? True : False, error);
}

bool TSettings::ProductionSafeguard() const { return OnUnlessFalse(TIniFile(FFileName), KeyProductionSafeguard); }

bool TSettings::SetProductionSafeguard(bool on, QString* error) const
{
    return WriteOne(FFileName, SectionCommon, KeyProductionSafeguard, on ? True : False, error);
}

bool TSettings::AskBeforeProduction(const tyProfileKey& profile) const
{
    const QString& key = profile.Shared ? KeyProductionNoConfirmShared : KeyProductionNoConfirm;
    return !NameList(TIniFile(FFileName).ReadString(SectionCommon, key)).contains(profile.Name);
}

bool TSettings::SetAskBeforeProduction(const tyProfileKey& profile, bool ask, QString* error) const
{
    const QString& key = profile.Shared ? KeyProductionNoConfirmShared : KeyProductionNoConfirm;
    TIniFile ini(FFileName);
    QStringList names = NameList(ini.ReadString(SectionCommon, key));
    if (ask == !names.contains(profile.Name))
        return true;
    if (ask)
        names.removeAll(profile.Name);
    else
        names.append(profile.Name);
    ini.WriteString(SectionCommon, key, NameListValue(names));
    return ini.UpdateFile(error);
}

namespace {

// A name as part of a key: percent-encoded with its capitals encoded too (keys match without
// regard to case, names do not); no comma, blank or equals sign is left in it.
QString KeyPart(const QString& name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(name, QByteArray(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

// The key of a system in [Zoom]: profile and SID joined by a comma.
QString ZoomKey(const QString& profile, const QString& sid) { return KeyPart(profile) + QLatin1Char(',') + KeyPart(sid); }

}  // namespace

int TSettings::WebZoom(const QString& profile, const QString& sid) const
{
    const int percent = TIniFile(FFileName).ReadInteger(SectionZoom, ZoomKey(profile, sid), 100);
    return percent >= MinWebZoom && percent <= MaxWebZoom ? percent : 100;
}

bool TSettings::SetWebZoom(const QString& profile, const QString& sid, int percent, QString* error) const
{
    TIniFile ini(FFileName);
    const QString key = ZoomKey(profile, sid);
    if (percent == 100 || percent < MinWebZoom || percent > MaxWebZoom) {
        if (ini.ReadString(SectionZoom, key).isEmpty())
            return true;
        ini.WriteString(SectionZoom, key, QString());
    } else {
        ini.WriteInteger(SectionZoom, key, percent);
    }
    return ini.UpdateFile(error);
}

bool TSettings::SetReopenTabs(bool on, QString* error) const
{
    return WriteOne(FFileName, SectionCommon, KeyReopenTabs, on ? True : False, error);
}

bool TSettings::SetKeepWebSignIns(bool on, QString* error) const
{
    return WriteOne(FFileName, SectionCommon, KeyKeepWebSignIns, on ? True : False, error);
}

// Each tab as its ID, name and address, percent-encoded, joined by blanks; the tabs joined by
// commas.
QList<TSettings::tySessionTab> TSettings::SessionTabs(const QString& profile) const
{
    QList<tySessionTab> tabs;
    const QString value = TIniFile(FFileName).ReadString(SectionSession, KeyPart(profile));
    for (const QString& entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList fields = entry.trimmed().split(QLatin1Char(' '));
        bool number = false;
        const int id = fields.value(0).toInt(&number);
        if (fields.size() != 3 || !number || id <= 0)
            continue;   // not written here
        const QString name = QUrl::fromPercentEncoding(fields[1].toUtf8());
        const QString url = QUrl::fromPercentEncoding(fields[2].toUtf8());
        if (url.isEmpty())
            continue;
        tabs.append({id, name, url});
        if (tabs.size() == MaxSessionTabs)
            break;
    }
    return tabs;
}

bool TSettings::SetSessionTabs(const QString& profile, const QList<tySessionTab>& tabs, QString* error) const
{
    QStringList entries;
    for (const tySessionTab& tab : tabs.first(std::min<qsizetype>(tabs.size(), MaxSessionTabs)))
        entries << QString::number(tab.ID) + QLatin1Char(' ') + QString::fromLatin1(QUrl::toPercentEncoding(tab.Name))
                       + QLatin1Char(' ') + QString::fromLatin1(QUrl::toPercentEncoding(tab.URL));
    TIniFile ini(FFileName);
    const QString key = KeyPart(profile);
    const QString value = entries.join(QLatin1Char(','));
    if (ini.ReadString(SectionSession, key) == value)
        return true;
    ini.WriteString(SectionSession, key, value);
    return ini.UpdateFile(error);
}

QString TSettings::SharedProfiles() const
{
    return TIniFile(FFileName).ReadString(SectionCommon, KeySharedProfiles);
}

bool TSettings::SetSharedProfiles(const QString& folder, QString* error) const
{
    return WriteOne(FFileName, SectionCommon, KeySharedProfiles, folder, error);
}

tyNWDSConfig TSettings::NWDS() const
{
    const TIniFile ini(FFileName);
    return {ini.ReadString(SectionNWDS, KeyNWDSExecutable), ini.ReadString(SectionNWDS, KeyNWDSJava)};
}

bool TSettings::SetNWDS(const tyNWDSConfig& config, QString* error) const
{
    TIniFile ini(FFileName);
    ini.WriteString(SectionNWDS, KeyNWDSExecutable, config.Executable);
    ini.WriteString(SectionNWDS, KeyNWDSJava, config.Java);
    return ini.UpdateFile(error);
}

int TSettings::JavawsSearchSeconds() const { return TIniFile(FFileName).ReadInteger(SectionSearch, KeySearchDurationSec, 0); }

bool TSettings::SetJavawsSearchTimes(const tyJavawsSearchTimes& times, QString* error) const
{
    TIniFile ini(FFileName);
    ini.WriteString(SectionSearch, KeySearchStart, LocaleDateTimeText(times.Start));
    ini.WriteString(SectionSearch, KeySearchStop, LocaleDateTimeText(times.Stop));
    ini.WriteString(SectionSearch, KeySearchDuration,
                    LocaleTimeText(QTime(0, 0).addMSecs(int(times.Milliseconds % (24 * 3600 * 1000)))));
    ini.WriteInteger(SectionSearch, KeySearchDurationSec, int(times.Milliseconds / 1000));
    return ini.UpdateFile(error);
}
