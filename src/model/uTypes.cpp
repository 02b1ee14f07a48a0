// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/uTypes.h"

// Builds two read-only catalogues, one by converting the ApplicationTypes table to QString, the
// other by joining tool names and paths into URL templates. Each accessor fills a local static on
// its first call and afterwards returns a reference to that same vector, so callers may keep the
// reference while the program runs. Rows keep the order of their source tables. The placeholders
// <host> and <sys#> stay in the templates as plain text; nothing here replaces them.
const QVector<tyApplication>& tbApplications()
{
    // The lambda runs once, and the language makes other threads wait if they call during that
    // first run. The static is const, so later readers need no lock.
    static const QVector<tyApplication> apps = [] {
        QVector<tyApplication> v;
        // Pointer and length are passed together, so the conversion does not depend on a closing
        // zero in the table's text.
        for (const tyApplicationType& a : ApplicationTypes)
            v.append({QString::fromUtf8(a.ID.data(), qsizetype(a.ID.size())), QString::fromUtf8(a.Name.data(), qsizetype(a.Name.size()))});
        return v;
    }();
    return apps;
}

const QVector<tyCustomTool>& tbTools()
{
    // Built on first use like the application types, so a program that does not ask for the tools
    // never builds their strings.
    static const QVector<tyCustomTool> tools = [] {
        // Raw pointers keep the table free of QString objects; the conversion happens once, in the
        // loop below. A null path is a marker, not an empty path.
        struct Row { const char* name; const char* path; };
        // Every template but "SAP Management Console" is http://<host>:5<sys#>00 + path.
        static const Row rows[] = {
            {"Process integration tools", "/dir"},
            {"Service Registry", "/sr"},
            {"System Landscape Directory", "/sld"},
            {"Configuration and Monitoring Home", "/pimon"},
            {"SAP NetWeaver Administrator", "/nwa"},
            {"NWA Quick Link", "/nwa/quicklinks"},
            {"System information", "/nwa/sysinfo"},
            {"Application Communication", "/nwa/appcommunication"},
            {"NWA - Authentication", "/nwa/auth"},
            {"NWA - Certificates and Keys", "/nwa/key-storage"},
            {"NWA - CAF Authorization Tool", "/nwa/caf-suth"},
            {"NWA - Destinations", "/nwa/destinations"},
            {"NWA - Identity Management", "/nwa/identity"},
            {"NWA - SPNEGO Configuration", "/nwa/spnegoconfig"},
            {"NWA - Trusted Systems", "/nwa/trusted-systems"},
            {"NWA - Virus Scan Provider", "/nwa/virus-scan"},
            {"NWA - Adobe Document Services", "/nwa/adobe"},
            {"NWA - Application Modules", "/nwa/app-modules"},
            {"NWA - Application Resources", "/nwa/app-resources"},
            {"NWA - Internationalization", "/nwa/internationalization"},
            {"NWA - Java HTTP Provider Configuration", "/nwa/http"},
            {"NWA - Java Class Loader Viewer", "/nwa/classloader"},
            {"NWA - Java Configuration Browser", "/nwa/cfg-browser"},
            {"NWA - Java System Properties", "/nwa/sys-config"},
            {"NWA - JCo RFC Provider", "/nwa/jco-destinations"},
            {"NWA - JMS Server Configuration", "/nwa/jms"},
            {"NWA - Licenses", "/nwa/licenses"},
            {"NWA - Log Configuration", "/nwa/log-config"},
            {"NWA - Message Server", "/nwa/msg-server"},
            {"NWA - SLD Data Supplier Configuration", "/nwa/sld-config"},
            {"NWA - Services Registry Configuration", "/nwa/srmanagement"},
            {"NWA - Session Management", "/nwa/sessionmgt"},
            {"NWA - System Info", "/nwa/sysinfo"},
            {"NWA - Configuration Wizard", "/nwa/cfg-wizard"},
            {"NWA - Single Service Administration", "/nwa/ssadmin"},
            {"NWA - Log Viewer", "/nwa/logs"},
            {"SAP PI monitoring tools", "/nwapi"},
            {"Web Services Navigator", "/wsnavigator"},
            {"B2B Integration Cockpit", "/b2bic"},
            {"Axis framework", "/XIAxisAdapter/Message-Servlet"},
            {"User Management Engine (UME)", "/useradmin"},
            {"Integration Directory Migration tool", "/webdynpro/resources/sapcom/tc~pi~tools~dirmig~wd/DirectoryCockpit"},
            {"SAP BPM OData", "/bpmodata"},
            {"SAP BPM Inbox", "/bpminbox"},
            {"BPM Analytics Dashboard", "/bpmanalytics"},
            {"Rules Manager", "/rulesmanager"},
            {"Development Infrastructure", "/devinf/main"},
            {"Component Build Service", "/webdynpro/dispatcher/sapcom/tcCBSWebUI/WebUI"},
            {"SAP NW Development Infrastructure", "/dtr"},
            {"Export Service", "/webdynpro/dispatcher/sapcom/tc~di~cts~config~webui/Export"},
            {"Composite Application Framework", "/caf"},
            {"SAP Management Console", nullptr},
            {"XPI Inspector", "/xpi_inspector"},
            {"Integration Repository", "/rep/start/repository.jnlp"},
            {"Integration Directory", "/rep/start/directory.jnlp"},
            {"Entreprise Services Builder", "/rep/start/repository.jnlp"},
            {"Integration Builder", "/rep/start/directory.jnlp"},
        };
        QVector<tyCustomTool> list;
        // One allocation is enough, since each row gives exactly one entry.
        list.reserve(int(std::size(rows)));
        for (const Row& r : rows) {
            // With <sys#> replaced by 02, a row with a path leads to port 5 02 00, that is 50200,
            // followed by the path. The null path selects 5 02 13, that is 50213, with nothing
            // after it. An empty string instead of null would give the port ending in 00.
            const QString url = r.path ? QStringLiteral("http://<host>:5<sys#>00") + QLatin1String(r.path)
                                       : QStringLiteral("http://<host>:5<sys#>13");
            list.append({QString::fromUtf8(r.name), url});
        }
        return list;
    }();
    return tools;
}
