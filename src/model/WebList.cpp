// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/WebList.h"

#include "platform/IniFile.h"
#include "platform/Shell.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {
// Turns a list of titled links into INI keys and back, and supplies a built-in list. ReadWebFile
// and SaveWebFile build their key names with the same two helpers, so what one writes the other
// finds again. The vector counts from 0 and the file from 1, hence the i + 1 in both loops. UrlOK
// is not saved but worked out again from the link text. DeleteLink and MoveLink change the
// caller's vector alone; a later SaveWebFile carries the edit to disk.
const QString WebSection = QStringLiteral("Web");
const QString NbKey = QStringLiteral("Nb");

QString TitleKey(int number) { return QStringLiteral("UrlTitle") + QString::number(number); }
QString LinkKey(int number) { return QStringLiteral("UrlLink") + QString::number(number); }

// The three sites of the defaults: the service portal, the community network, the help portal.
const QString ServiceHost = QStringLiteral("service.sap.com");
const QString CommunityHost = QStringLiteral("scn.sap.com");
const QString HelpHost = QStringLiteral("help.sap.com");
}  // namespace

QVector<tyURL> DefaultWebLinks()
{
    struct Entry {
        const char* title;
        const char* scheme;
        // Points at one of the constants above, so the table itself holds no QString.
        const QString* host;
        const char* path;
    };
    static const Entry entries[] = {
        {"SAP Service Marketplace", "http", &ServiceHost, ""},
        {"Report a Product Error - Customer Messages (Call)", "http", &ServiceHost, "/message"},
        {"Search for SAP Notes", "http", &ServiceHost, "/notes"},
        {"Maintain my Single Sign-on Certificate", "http", &ServiceHost, "/sso-smp"},
        {"SSCR Keys", "http", &ServiceHost, "/sscr"},
        {"SAP Software Distribution Center", "http", &ServiceHost, "/swdc"},
        {"Output Management", "https", &CommunityHost, "/irj/sdn/printing"},
        {"SAP Community Network Downloads", "https", &CommunityHost, "/irj/scn/downloads"},
        {"Post Install steps PI 7.0", "http", &HelpHost,
         "/saphelp_nw70/helpdata/en/4b/c25a42793d1653e10000000a155106/frameset.htm"},
        {"Post Install steps PI 7.0 (Reconfiguration d'un Local IE)", "http", &HelpHost,
         "/saphelp_nw70/helpdata/en/c9/7a1041ebf0f06fe10000000a1550b0/frameset.htm"},
    };
    QVector<tyURL> links;
    for (const Entry& e : entries) {
        tyURL link;
        link.UrlTitle = QString::fromUtf8(e.title);
        // An empty path, as in the first entry, leaves the bare host without a closing slash.
        link.UrlLink = QString::fromLatin1(e.scheme) + QStringLiteral("://") + *e.host + QString::fromLatin1(e.path);
        link.UrlOK = IsValidLink(link.UrlLink);
        links.append(link);
    }
    return links;
}

QVector<tyURL> ReadWebFile(const QString& fileName)
{
    const TIniFile ini(fileName);
    // The clamp also protects the vector's size below: -3 becomes 0 and 20000 becomes 10000.
    const int nb = std::clamp(ini.ReadInteger(WebSection, NbKey, 0), 0, MaxWebLinks);
    QVector<tyURL> links(nb);
    for (int i = 0; i < nb; ++i) {
        tyURL& link = links[i];
        link.UrlTitle = ini.ReadString(WebSection, TitleKey(i + 1));
        link.UrlLink = ini.ReadString(WebSection, LinkKey(i + 1));
        link.UrlOK = IsValidLink(link.UrlLink);
    }
    return links;
}

bool SaveWebFile(const QString& fileName, const QVector<tyURL>& links, QString* error)
{
    TIniFile ini(fileName);
    // Saving 5 links over 8 leaves the keys numbered 6 to 8 in the file; this count keeps
    // ReadWebFile from picking them up.
    ini.WriteInteger(WebSection, NbKey, int(links.size()));
    for (int i = 0; i < links.size(); ++i) {
        ini.WriteString(WebSection, TitleKey(i + 1), links[i].UrlTitle);
        ini.WriteString(WebSection, LinkKey(i + 1), links[i].UrlLink);
    }
    return ini.UpdateFile(error);
}

void DeleteLink(QVector<tyURL>& links, int index)
{
    if (index >= 0 && index < links.size())
        links.removeAt(index);
}

bool MoveLink(QVector<tyURL>& links, int index, int delta)
{
    // Entries in between stay put: index 1 with delta 2 exchanges entries 1 and 3 and leaves 2
    // alone.
    const int other = index + delta;
    if (index < 0 || index >= links.size() || other < 0 || other >= links.size())
        return false;
    std::swap(links[index], links[other]);
    return true;
}
