// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/WizardRules.h"

#include "model/SystemFinder.h"

namespace {
// Decides, from a tyProfil alone, where a wizard goes next, when a page is complete and what its
// lists show. AssignSlots sets the SystemType of each slot, and a non-empty SystemType is what
// marks a slot as in use for the checks and lists further down, so it has to run before them. The
// list builders hide data behind these 100 blanks and the matching readers cut it out again by
// position, so a change to one side needs the same change to the other.
const QString blanks100 = QString(100, QLatin1Char(' '));
// This is 21 characters long and must keep containing childMarker, by which child entries are
// recognised.
const QString childPrefix = QStringLiteral("     Non-Central AAE ");
const QString childMarker = QStringLiteral("Non-Central AAE");

bool roleTicked(const tyLandscape& l, int role)
{
    // The numbers follow SystemTypeNames, because AssignSlots uses one role number for both the
    // flag and the name.
    switch (role) {
    case 0: return l.SBX;
    case 1: return l.DEV;
    case 2: return l.QAS;
    case 3: return l.PPR;
    case 4: return l.PRD;
    case 5: return l.SLD;
    }
    return false;
}

bool identified(const tyChildSystem& s)
{
    // SystemNr is not tested, so a system number of 0 does not hold the page back.
    return !s.ApplicationType.isEmpty() && !s.SID.isEmpty() && !s.HostName.isEmpty();
}
}  // namespace

int NextPage(int page, bool withDecentralized)
{
    switch (page) {
    case wpLandscape: return wpIdentification;
    case wpIdentification: return withDecentralized ? wpNonCentralAAE : wpApplications;
    case wpNonCentralAAE: return wpApplications;
    case wpApplications: return wpName;
    }
    return -1;
}

int PrevPage(int page, bool withDecentralized)
{
    switch (page) {
    case wpIdentification: return wpLandscape;
    case wpNonCentralAAE: return wpIdentification;
    // Mirrors NextPage: both need the same flag, or going back would show a page that was skipped
    // on the way forward.
    case wpApplications: return withDecentralized ? wpNonCentralAAE : wpIdentification;
    case wpName: return wpApplications;
    }
    return -1;
}

QStringList AssignSlots(tyProfil& profil)
{
    QStringList types;
    // Without this, a slot filled by an earlier, larger selection would still count as in use.
    for (auto& s : profil.Systems)
        s.SystemType.clear();
    int slot = 0;
    for (int role = 0; role < MaxSystem; ++role) {
        if (!roleTicked(profil.LandscapeType, role))
            continue;
        const QString type = QLatin1String(SystemTypeNames[role]);
        // With DEV and PRD ticked, Systems[0] becomes "Development" and Systems[1] "Production".
        // The children's SystemType is not touched here; SetChildCount copies it from the parent.
        profil.Systems[slot++].SystemType = type;
        types.append(type);
    }
    return types;
}

bool LandscapeComplete(const tyLandscape& l, const QString& javaWebStart, int javawsOffered)
{
    // Central SLD alone is no landscape to work in.
    return (l.SBX || l.DEV || l.QAS || l.PPR || l.PRD) && (!javaWebStart.isEmpty() || javawsOffered == 0);
}

bool IdentificationComplete(const tyProfil& profil)
{
    // A profile with no slot in use passes; LandscapeComplete is the check that refuses an empty
    // selection.
    for (const auto& s : profil.Systems)
        if (!s.SystemType.isEmpty() && !identified(s))
            return false;
    return true;
}

bool NonCentralComplete(const tyProfil& profil)
{
    for (const auto& s : profil.Systems) {
        if (s.SystemType.isEmpty())
            continue;
        // NbChild is a plain integer, so it is bounded before it indexes the Child array.
        const int n = qBound(0, int(s.NbChild), MaxChild);
        for (int c = 0; c < n; ++c)
            if (!identified(s.Child[c]))
                return false;
    }
    return true;
}

bool HasNonCentralChildren(const tyProfil& profil)
{
    for (const auto& s : profil.Systems)
        if (!s.SystemType.isEmpty() && s.NbChild > 0)
            return true;
    return false;
}

int SlotOfSystemType(const tyProfil& profil, const QString& systemType)
{
    // An empty text would otherwise match the first unused slot.
    if (systemType.isEmpty())
        return 0;
    for (int i = 0; i < MaxSystem; ++i)
        if (profil.Systems[i].SystemType == systemType)
            return i + 1;
    return 0;
}

void SetChildCount(tyMainSytem& system, int count)
{
    system.NbChild = count;
    // Runs over all children, not just count, so that lowering the count clears the rest. Only
    // SystemType is cleared: a child's SID and host come back when the count is raised again.
    for (int c = 0; c < MaxChild; ++c)
        system.Child[c].SystemType = c < count ? system.SystemType : QString();
}

int FieldInteger(const QString& text)
{
    bool ok = false;
    // Text that is no number, or too large for an int, also gives 0.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QStringList ApplicationTypeEntries()
{
    QStringList entries{QString()};
    for (const tyApplication& a : tbApplications())
        entries.append(a.Name + blanks100 + a.ID);
    return entries;
}

QString AppTypeEntryToId(const QString& entry)
{
    // With a name of 20 characters the ID starts at position 120, so the cut at 80 falls among the
    // blanks and trimming removes the rest. Names must stay within 80 characters for this to hold.
    return entry.mid(80).trimmed();
}

int AppTypeIdToEntry(const QStringList& entries, const QString& id)
{
    // Works for IDs of up to ten characters. An empty id finds the empty entry at index 0.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].right(10).trimmed() == id)
            return i;
    return -1;
}

QStringList NonCentralEntries(const tyProfil& profil)
{
    QStringList entries;
    for (const auto& s : profil.Systems) {
        if (s.SystemType.isEmpty())
            continue;
        entries.append(s.SystemType);
        const int n = qBound(0, int(s.NbChild), MaxChild);
        for (int c = 1; c <= n; ++c)
            entries.append(childPrefix + QString::number(c) + blanks100 + s.SystemType);
    }
    return entries;
}

bool IsNonCentralChildEntry(const QString& entry)
{
    return entry.contains(childMarker);
}

QString NonCentralEntryParent(const QString& entry)
{
    // For child 1 the parent's type starts at 21 + 1 + 100 = 122, so position 49 lies in the
    // blanks. A main entry is shorter than that and gives an empty text.
    return entry.mid(49, 200).trimmed();   // characters 50 to 249
}

int NonCentralEntryChild(const QString& entry)
{
    // For child 3 the two characters read are "3" and a blank, which FieldInteger trims. Main
    // entries have no "AAE" and give 0.
    const int at = entry.indexOf(QStringLiteral("AAE"));
    if (at < 0)
        return 0;
    // Two characters after "AAE ", so that a tenth child reads back as 10.
    return FieldInteger(entry.mid(at + 4, 2));
}

QString VisibleEntryText(const QString& entry)
{
    const int at = entry.indexOf(blanks100);
    return at < 0 ? entry : entry.left(at);
}

QStringList AppSystemEntries(const tyProfil& profil)
{
    QStringList entries;
    for (const auto& s : profil.Systems) {
        if (s.SystemType.isEmpty())
            continue;
        entries.append(s.SID);
        const int n = qBound(0, int(s.NbChild), MaxChild);
        for (int c = 0; c < n; ++c)
            entries.append(QStringLiteral("     ") + s.Child[c].SID);
    }
    return entries;
}

bool FindSystemBySID(const tyProfil& profil, const QString& sid, int* noSystem, int* noSubSystem)
{
    // Only the landscape's slots (those with a SystemType) and their ten children count here.
    tySystemPlace place;
    // On failure both outputs keep their old values, so the caller must test the result first.
    if (!FindSystemPlace(profil.Systems, sid, MaxChild, true, &place))
        return false;
    *noSystem = place.NoSystem;
    *noSubSystem = place.NoSubSystem;
    return true;
}

bool ToolChoiceEnabled(int kind, bool isChild, const QString& systemType)
{
    switch (kind) {
    // The text has to match the "Development" entry of SystemTypeNames, which AssignSlots stores.
    case 1: return isChild || systemType != QLatin1String("Development");
    case 2: return isChild;
    default: return true;
    }
}

bool GroupEnabled(const tyToolGroup& group)
{
    for (const auto& t : group.Tool)
        if (!t.Name.isEmpty() && !t.URL.isEmpty())
            return true;
    return false;
}

void UpdateGroupsEnabled(tyChildSystem& system)
{
    // Enabled is derived from the tools, so call this after changing them. For a main system it
    // covers its own groups, not those of its children.
    for (auto& g : system.Applications)
        g.Enabled = GroupEnabled(g);
}
