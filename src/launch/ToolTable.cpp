// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/ToolTable.h"

#include "model/SystemFinder.h"

#include <QRegularExpression>

#include <algorithm>

// Turns a click on a tool label into a name, an address and a way to launch it. ResolveTool picks
// the selected record, takes name and template from the click for custom tags or from the table
// for the others, switches the template to TLS if the system asks for it, and then fills in host
// and instance number. The launch kind is read from the end of the finished address. The table is
// built on the first call and shared by later ones.
const QVector<tyToolEntry>& ToolTable()
{
    static const QVector<tyToolEntry> table = {
        {11, QStringLiteral("Integration Repository"), QStringLiteral("Entreprise Services Builder"),
         QStringLiteral("http://<host>:5<sys#>00/rep/start/repository.jnlp")},
        {12, QStringLiteral("Entreprise Services Builder"), {},
         QStringLiteral("http://<host>:5<sys#>00/rep/start/sso/Repository.jsp")},
        {13, QStringLiteral("Web UI"), {}, QStringLiteral("http://<host>:5<sys#>00/rep/webui/ext?method=home")},
        {14, QStringLiteral("Services Registry"), {}, QStringLiteral("http://<host>:5<sys#>00/sr")},
        {21, QStringLiteral("Integration Directory"), QStringLiteral("Integration Builder"),
         QStringLiteral("http://<host>:5<sys#>00/rep/start/directory.jnlp")},
        {22, QStringLiteral("Integration Builder"), {},
         QStringLiteral("http://<host>:5<sys#>00/dir/start/sso/Directory.jsp")},
        {31, QStringLiteral("System Landscape Directory"), {}, QStringLiteral("http://<host>:5<sys#>00/sld")},
        {41, QStringLiteral("Runtime Workbench"), {}, QStringLiteral("http://<host>:5<sys#>00/rwb")},
        {42, QStringLiteral("NetWeaver Administrator"), {}, QStringLiteral("http://<host>:5<sys#>00/nwa")},
        {43, QStringLiteral("Configuration and Monitoring Home"), {}, QStringLiteral("http://<host>:5<sys#>00/pimon")},
    };
    return table;
}

const tyChildSystem& SelectedSystem(const tyProfil& profil, int noSystem, int noSubSystem)
{
    // Static, because the function returns a reference that must outlive the call.
    static const tyChildSystem none;
    if (noSystem < 1 || noSystem > MaxSystem || noSubSystem < 0 || noSubSystem > MaxShownChild)
        return none;
    const tyMainSytem& main = profil.Systems[size_t(noSystem - 1)];
    if (noSubSystem == 0)
        return main;
    return main.Child[size_t(noSubSystem - 1)];
}

QString FormatSystemNr(int32_t systemNr)
{
    const std::string text = SystemNrText(systemNr);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The pattern looks for the unfilled placeholders, so this has to run before ResolveUrlTemplate.
// The lookahead refuses a longer port such as 5<sys#>000 and leaves the following character in the
// rest, so a path, query or fragment is carried over unchanged.
QString SecureUrlTemplate(const QString& urlTemplate)
{
    // Blanks around the template are the user's typing, not part of the address.
    static const QRegularExpression standard(QStringLiteral("^(\\s*)http://<host>:5<sys#>00(?=[/?#]|\\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = standard.match(urlTemplate);
    if (!m.hasMatch())
        return urlTemplate;
    return m.captured(1) + QStringLiteral("https://<host>:5<sys#>01") + urlTemplate.mid(m.capturedEnd());
}

QString ResolveUrlTemplate(const QString& urlTemplate, const QString& hostName, int32_t systemNr)
{
    QString url = urlTemplate;
    url.replace(QLatin1String("<host>"), hostName, Qt::CaseInsensitive);
    url.replace(QLatin1String("<sys#>"), FormatSystemNr(systemNr), Qt::CaseInsensitive);
    return url;
}

QString SystemRoleText(const tyProfil& profil, int noSystem, int noSubSystem)
{
    if (noSystem < 1 || noSystem > MaxSystem)
        return QString();
    const QString role = profil.Systems[size_t(noSystem - 1)].SystemType.trimmed();
    if (noSubSystem == 0)
        return role;
    // Gives "Production, adapter engine 2", or just "adapter engine 2" when the main system has no
    // type.
    return (role.isEmpty() ? QString() : role + QStringLiteral(", ")) + QStringLiteral("adapter engine %1").arg(noSubSystem);
}

tyToolResolution ResolveTool(const tyProfil& profil, int noSystem, int noSubSystem, const tyToolClick& click)
{
    tyToolResolution r;
    // Tag 31 on engine 3 of main system 2 gives 2331, from which ToolSystem reads 2 and
    // ToolSubSystem reads 3. This works only while tags stay below 100 and engine numbers below
    // 10.
    r.WebTool.ID = click.Tag + 1000 * noSystem + 100 * noSubSystem;

    const tyChildSystem& sys = SelectedSystem(profil, noSystem, noSubSystem);
    r.SID = sys.SID;
    r.WebTool.Color = sys.Color;
    r.WebTool.SID = sys.SID;
    r.WebTool.Role = SystemRoleText(profil, noSystem, noSubSystem);
    r.WebTool.Profile = profil.ProfilName;
    r.WebTool.Production = IsProductionSystem(profil, noSystem);

    QString name;
    QString urlTemplate;
    if (click.Tag >= FirstCustomToolTag && click.Tag <= LastCustomToolTag) {
        name = click.Caption;
        urlTemplate = click.Hint;
    } else {
        const QVector<tyToolEntry>& table = ToolTable();
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const tyToolEntry& e) { return e.Tag == click.Tag; });
        // Name and template stay empty here and the code below still runs, so callers have to look
        // at Error before using the result.
        if (it == table.end()) {
            r.Error = click.ComponentName + QLatin1Char('.') + QString::number(click.Tag)
                      + QStringLiteral(" manquant !");
        } else {
            urlTemplate = it->URL;
            // Entries with a single name ignore the box flags. Tags 11 and 21 have two names and
            // appear only in the PI70 and PI71 boxes, where SystemTools sets one of the flags.
            if (it->NamePI71.isEmpty())
                name = it->Name;
            else if (click.PI70Shown)
                name = it->Name;
            else if (click.PI71Shown)
                name = it->NamePI71;
        }
    }

    r.ToolName = name;
    r.WebTool.Tool.Name = sys.SID + QStringLiteral(": ") + name;
    if (sys.Https)
        urlTemplate = SecureUrlTemplate(urlTemplate);
    r.WebTool.Tool.URL = ResolveUrlTemplate(urlTemplate, sys.HostName, sys.SystemNr);
    // Tests the resolved address, case included: among the built-in tools only tags 11 and 21 end
    // this way. An address with a query after .jnlp opens as a web tab.
    r.Launch = r.WebTool.Tool.URL.endsWith(QLatin1String(".jnlp"), Qt::CaseSensitive)
                   ? tyLaunchKind::JavaWebStart
                   : tyLaunchKind::WebTab;
    return r;
}
