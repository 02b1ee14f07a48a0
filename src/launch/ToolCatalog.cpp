// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/ToolCatalog.h"

#include "model/SystemFinder.h"

#include <algorithm>

namespace {

// Holds the fixed layout of the tool boxes as constant tables and works out from them which tools
// a system offers. SystemTools turns the system's application type into a box, takes that box's
// labels, adds the custom tools from the groups CustomToolGroups points to, and completes the
// click data of each. ResolveOnEverySystem builds that list for one main system after another and
// passes the matching click to ResolveTool. The tables are tied together by label name and tag, so
// a changed name or tag has to be changed wherever it is used.
const tySectionDef PO74Sections[] = {
    {"imgPO74_EntrepriseServicesRepository", 16, 37, "repository", "lblPO74_EntrepriseServicesRepository", 72, 31, "Entreprise Services Repository"},
    {"imgPO74_IntegrationDirectory", 344, 37, "directory", "lblPO74_IntegrationDirectory", 400, 31, "Integration Directory"},
    {"imgPO74_SystemLandscape", 16, 112, "landscape", "lblPO74_SystemLandscape", 72, 106, "System Landscape"},
    {"imgPO74_ConfigurationAndMonitoring", 344, 112, "monitoring", "lblPO74_ConfigurationAndMonitoring", 400, 106, "Configuration and Monitoring"},
};
// The separator carries tag 0, which makes SystemTools skip it. The other tags must exist in
// ToolTable, or a click ends in the error text of ResolveTool.
const tyToolLabelDef PO74Tools[] = {
    {"lblPO74_EntrepriseServicesBuilder", 72, 54, "Entreprise Services Builder", 12},
    {"lblPO74_Separator", 232, 54, " | ", 0},
    {"lblPO74_WebUI", 247, 54, "Web UI", 13},
    {"lblPO74_ServicesRegistry", 72, 74, "Services Registry", 14},
    {"lblPO74_IntegrationBuilder", 400, 54, "Integration Builder", 22},
    {"lblPO74_SystemLandscapeDirectory", 72, 129, "System Landscape Directory", 31},
    {"lblPO74_ConfigurationAndMonitoringHome", 400, 129, "Configuration and Monitoring Home", 43},
    {"lblPO74_SAPNetWeaverAdministrator", 400, 149, "SAP NetWeaver Administrator", 42},
};
// SystemTools compares these strings exactly with the Name fields of PO74Tools, so a label renamed
// there must be renamed here too, or adapter engines would start to offer it. The picture and
// section title names match no tool in that comparison.
const char* const PO74MainOnly[] = {
    "imgPO74_EntrepriseServicesRepository", "lblPO74_EntrepriseServicesRepository",
    "lblPO74_EntrepriseServicesBuilder", "lblPO74_Separator", "lblPO74_WebUI", "lblPO74_ServicesRegistry",
    "imgPO74_IntegrationDirectory", "lblPO74_IntegrationDirectory", "lblPO74_IntegrationBuilder",
};

const tySectionDef PI71Sections[] = {
    {"imgPI71_EntrepriseServicesRepository", 16, 37, "repository", "lblPI71_EntrepriseServicesRepository", 72, 31, "Entreprise Services Repository"},
    {"imgPI71_IntegrationDirectory", 344, 37, "directory", "lblPI71_IntegrationDirectory", 400, 31, "Integration Directory"},
    {"imgPI71_SystemLandscape", 16, 112, "landscape", "lblPI71_SystemLandscape", 72, 106, "System Landscape"},
    {"imgPI71_ConfigurationAndMonitoring", 344, 112, "monitoring", "lblPI71_ConfigurationAndMonitoring", 400, 106, "Configuration and Monitoring"},
};
// Tags 11 and 21 also occur in the PI70 box under other captions. The PI71Shown flag set in
// SystemTools lets ResolveTool pick the name that fits this box.
const tyToolLabelDef PI71Tools[] = {
    {"lblPI71_EntrepriseServicesBuilder", 72, 54, "Entreprise Services Builder", 11},
    {"lblPI71_ServicesRegistry", 72, 74, "Services Registry", 14},
    {"lblPI71_IntegrationBuilder", 400, 54, "Integration Builder", 21},
    {"lblPI71_SystemLandscapeDirectory", 70, 129, "System Landscape Directory", 31},
    {"lblPI71_RuntimeWorkbench", 400, 129, "Runtime Workbench", 41},
    {"lblPI71_NetWeaverAdministrator", 400, 149, "NetWeaver Administrator", 42},
};

const tySectionDef PI70Sections[] = {
    {"imgPI70_IntegrationBuilderDesign", 16, 37, "design", "lblPI70_IntegrationBuilderDesign", 72, 31, "Integration Builder: Design"},
    {"imgPI70_IntegrationBuilderConfiguration", 344, 37, "configuration", "lblPI70_IntegrationBuilderConfiguration", 400, 31, "Integration Builder: Configuration"},
    {"imgPI70_SystemLandscape", 16, 112, "landscape", "lblPI70_SystemLandscape", 72, 106, "System Landscape"},
    {"imgPI70_IntegrationMonitoring", 344, 112, "monitoring", "lblPI70_IntegrationMonitoring", 400, 106, "Integration Monitoring"},
};
const tyToolLabelDef PI70Tools[] = {
    {"lblPI70_IntegrationRepository", 72, 54, "Integration Repository", 11},
    {"lblPI70_IntegrationDirectory", 400, 54, "Integration Directory", 21},
    {"lblPI70_SystemLandscapeDirectory", 72, 129, "System Landscape Directory", 31},
    {"lblPI70_RuntimeWorkbench", 400, 129, "Runtime Workbench", 41},
};

const tySectionDef SLDSections[] = {
    {"imgSLD_SystemLandscape", 16, 37, "landscape", "lblSLD_SystemLandscape", 72, 31, "System Landscape"},
    {"imgSLD_ConfigurationAndMonitoring", 344, 37, "monitoring", "lblSLD_ConfigurationAndMonitoring", 400, 31, "Configuration and Monitoring"},
};
const tyToolLabelDef SLDTools[] = {
    {"lblSLD_SystemLandscapeDirectory", 72, 54, "System Landscape Directory", 31},
    {"lblSLD_SAPNetWeaverAdministrator", 400, 54, "SAP NetWeaver Administrator", 42},
};

// The spans refer to the arrays above, which have static storage, so what ToolBoxDefs hands out
// stays valid for the whole run.
const tyToolBoxDef Boxes[] = {
    {tyToolBox::PO74, "gbxPO74", "Process Integration Tools", PO74Sections, PO74Tools},
    {tyToolBox::PI71, "gbxPI71", "Exchange Infrastructure Tools", PI71Sections, PI71Tools},
    {tyToolBox::PI70, "gbxPI70", "Exchange Infrastructure Tools", PI70Sections, PI70Tools},
    {tyToolBox::SLD, "gbxSLD", "SLD Tools", SLDSections, SLDTools},
};

}  // namespace

std::span<const tyToolBoxDef> ToolBoxDefs() { return Boxes; }
std::span<const char* const> PO74MainOnlyNames() { return PO74MainOnly; }

// Types are recognised by their position in tbApplications, so that list must hold at least five
// entries in this order; swapping two of them would give systems the wrong box. The comparison is
// exact, including case.
tyToolBox ToolBoxOf(const QString& type)
{
    const QVector<tyApplication>& apps = tbApplications();
    if (type.isEmpty())
        return tyToolBox::None;
    if (type == apps[0].ID)
        return tyToolBox::SLD;
    if (type == apps[1].ID)
        return tyToolBox::PI70;
    if (type == apps[2].ID)
        return tyToolBox::PI71;
    // Two application types share the PO74 box.
    if (type == apps[3].ID || type == apps[4].ID)
        return tyToolBox::PO74;
    return tyToolBox::None;
}

// The result points into profil and must not be used after the profile is changed or destroyed.
// Only one step is followed: the source system's own groups are returned whatever its AppKind
// says, so references cannot run in a circle.
const tyGoupApplications* CustomToolGroups(const tyProfil& profil, int noSystem, int noSubSystem)
{
    const tyChildSystem& s = SelectedSystem(profil, noSystem, noSubSystem);
    switch (s.AppKind) {
    case 1: {
        // The first system in profile order wins if several are of this type. The text must match
        // exactly, so without such an entry there are no custom tools.
        const auto dev = std::find_if(profil.Systems.begin(), profil.Systems.end(), [](const tyMainSytem& m) {
            return m.SystemType == QLatin1String("Development");
        });
        return dev != profil.Systems.end() ? &dev->Applications : nullptr;
    }
    case 2:
        // The parent's tools; a main system has no parent.
        return noSubSystem != 0 ? &profil.Systems[size_t(noSystem - 1)].Applications : nullptr;
    case 3: {
        // place is read only after a successful search; an AppRefSID that names no system gives no
        // tools.
        tySystemPlace place;
        if (FindSystemPlace(profil.Systems, s.AppRefSID, MaxShownChild, false, &place))
            return &SystemAtPlace(profil.Systems, place).Applications;
        return nullptr;
    }
    case 4:
        return &s.Applications;
    default:   // 0: no tools; above 4: unknown
        return nullptr;
    }
}

QVector<tySystemTool> SystemTools(const tyProfil& profil, int noSystem, int noSubSystem)
{
    QVector<tySystemTool> tools;
    // Checked before CustomToolGroups is called, because its case 2 indexes Systems with noSystem
    // - 1 directly.
    if (noSystem < 1 || noSystem > MaxSystem || noSubSystem < 0 || noSubSystem > MaxShownChild)
        return tools;
    const tyChildSystem& s = SelectedSystem(profil, noSystem, noSubSystem);
    const tyToolBox box = ToolBoxOf(s.ApplicationType);
    const std::span<const char* const> mainOnly = PO74MainOnlyNames();
    for (const tyToolBoxDef& def : ToolBoxDefs()) {
        if (def.Box != box)
            continue;
        for (const tyToolLabelDef& t : def.Tools) {
            if (t.Tag == 0)
                continue;
            // An adapter engine with the PO74 box is left with tags 31, 43 and 42, while its main
            // system also gets 12, 13, 14 and 22.
            if (noSubSystem != 0 && box == tyToolBox::PO74
                && std::any_of(mainOnly.begin(), mainOnly.end(), [&](const char* n) { return qstrcmp(n, t.Name) == 0; }))
                continue;
            tySystemTool tool;
            tool.Tag = t.Tag;
            tool.Label = QLatin1String(t.Caption);
            tool.LabelName = QLatin1String(t.Name);
            tools.append(tool);
        }
    }
    if (const tyGoupApplications* groups = CustomToolGroups(profil, noSystem, noSubSystem)) {
        for (int j = 1; j <= 4; ++j) {
            const tyToolGroup& g = (*groups)[size_t(j - 1)];
            if (!g.Enabled)
                continue;
            for (int k = 1; k <= 2; ++k) {
                const tyCustomTool& c = g.Tool[size_t(k - 1)];
                if (c.Name.trimmed().isEmpty())
                    continue;
                tySystemTool tool;
                // The tag encodes group and place: group 1, tool 1 gives 51 and group 4, tool 2
                // gives 82, the two ends of the custom tag range. It depends on the position
                // alone, so a disabled group or unnamed tool leaves a gap and the other tags do
                // not shift.
                tool.Tag = 10 * (j + 4) + k;
                tool.Label = c.Name;
                tool.LabelName = QStringLiteral("lblTOOLS_G%1_Tool%2").arg(j).arg(k);
                // ResolveTool takes a custom tool's address from the click, as ToolTable has no
                // entry for it.
                tool.Click.Hint = c.URL;
                tools.append(tool);
            }
        }
    }
    // Runs after both sources have been added, so standard and custom tools get their click data
    // in the same way. With any box but PI70 and PI71 both flags stay false.
    for (tySystemTool& tool : tools) {
        tool.Click.Tag = tool.Tag;
        tool.Click.Caption = tool.Label;
        tool.Click.ComponentName = tool.LabelName;
        tool.Click.PI70Shown = box == tyToolBox::PI70;
        tool.Click.PI71Shown = box == tyToolBox::PI71;
    }
    return tools;
}

QVector<tyToolResolution> ResolveOnEverySystem(const tyProfil& profil, const tyToolClick& click)
{
    const bool custom = click.Tag >= FirstCustomToolTag && click.Tag <= LastCustomToolTag;
    QVector<tyToolResolution> resolved;
    for (int m : MainSystemsInRoleOrder(profil)) {
        const QVector<tySystemTool> tools = SystemTools(profil, m, 0);
        const auto same = std::find_if(tools.begin(), tools.end(), [&](const tySystemTool& t) {
            const bool tCustom = t.Tag >= FirstCustomToolTag && t.Tag <= LastCustomToolTag;
            // A standard tool needs the same tag: a click on tag 12 finds nothing on a PI71
            // system, whose builder has tag 11. For a custom tool the range test keeps a standard
            // label with the same caption from matching.
            return custom ? tCustom && t.Label == click.Caption : t.Tag == click.Tag;
        });
        if (same == tools.end())
            continue;
        // The click found on that system is resolved, not the one passed in, since the URL
        // template and the box flags can differ. Tag 11, for example, is named differently on PI70
        // and PI71.
        const tyToolResolution r = ResolveTool(profil, m, 0, same->Click);
        // The URL needs its own test: an empty one does not end in .jnlp and therefore counts as a
        // web tab.
        if (r.Error.isEmpty() && r.Launch == tyLaunchKind::WebTab && !r.WebTool.Tool.URL.isEmpty())
            resolved.append(r);
    }
    return resolved;
}
