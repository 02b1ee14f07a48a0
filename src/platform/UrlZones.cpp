// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UrlZones.h"

#include <QStringList>
#include <QUrl>

namespace {

// Four decimal parts 0..255; false for anything else.
bool ParseIPv4(const QString& host, int parts[4])
{
    const QStringList fields = host.split(QLatin1Char('.'));
    if (fields.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = fields[i].toInt(&ok, 10);
        // toInt also takes a leading sign or blank, so the first character must be a digit: "+10"
        // is refused. The empty test stands before front(), which needs a character to look at.
        if (!ok || v < 0 || v > 255 || fields[i].isEmpty() || !fields[i].front().isDigit())
            return false;
        parts[i] = v;
    }
    return true;
}

int ZoneOfHost(QString host)
{
    // A closing dot only marks a name as complete. Left on, "printer." would hold a dot and fall
    // to the internet at the end.
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    host = host.toLower();
    // Tested before the dot rule below, which would put "app.localhost" on the internet.
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")))
        return ZoneLocalMachine;
    int ip[4];
    if (ParseIPv4(host, ip)) {
        if (ip[0] == 127)
            return ZoneLocalMachine;
        const bool privateRange = ip[0] == 10 || (ip[0] == 172 && ip[1] >= 16 && ip[1] <= 31)
                                  || (ip[0] == 192 && ip[1] == 168) || (ip[0] == 169 && ip[1] == 254);
        return privateRange ? ZoneIntranet : ZoneInternet;
    }
    if (host.contains(QLatin1Char(':'))) {   // IPv6, as QUrl gives it: without brackets
        if (host == QLatin1String("::1"))
            return ZoneLocalMachine;
        const bool uniqueLocal = host.startsWith(QLatin1String("fc")) || host.startsWith(QLatin1String("fd"));
        // fe80::/10 fixes ten bits, so the third hex digit runs from 8 to b: "febf::1" matches,
        // "fec0::1" does not. The size test guards at(2).
        const bool linkLocal = host.size() > 3 && host.startsWith(QLatin1String("fe"))
                               && QStringLiteral("89ab").contains(host.at(2));
        return uniqueLocal || linkLocal ? ZoneIntranet : ZoneInternet;
    }
    return host.contains(QLatin1Char('.')) ? ZoneInternet : ZoneIntranet;
}

}  // namespace

int MapUrlToZone(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    // A scheme is required: "example.com" alone parses as a path and has no zone.
    if (url.trimmed().isEmpty() || !u.isValid() || u.scheme().isEmpty())
        return ZoneInvalid;
    const QString host = u.host();
    if (u.scheme() == QLatin1String("file"))   // a share on another machine is on the intranet
        return host.isEmpty() || ZoneOfHost(host) == ZoneLocalMachine ? ZoneLocalMachine : ZoneIntranet;
    if (host.isEmpty())   // about:, data:, blob: and the like: trusted no more than the internet
        return ZoneInternet;
    return ZoneOfHost(host);
}

tyZoneAttributes GetZoneAttributes(int zone)
{
    const QString icon = ZoneIconModule + QLatin1Char('#') + QString::number(zone);
    switch (zone) {
    case ZoneLocalMachine: return {QStringLiteral("Local machine"), icon};
    case ZoneIntranet: return {QStringLiteral("Local intranet"), icon};
    case ZoneInternet: return {QStringLiteral("Internet"), icon};
    // ZoneInvalid ends here too, so GetUrlZone gives two empty texts for a URL without a zone.
    default: return {};
    }
}

tyZoneAttributes GetUrlZone(const QString& url) { return GetZoneAttributes(MapUrlToZone(url)); }

bool SplitIconPath(const QString& iconPath, QString* module, QString* resourceName)
{
    // ":/web/zones#3" gives ":/web/zones" and "#3". Both results are written in either case, so
    // neither pointer may be null.
    const qsizetype hash = iconPath.indexOf(QLatin1Char('#'));
    *module = hash < 0 ? QString() : iconPath.left(hash);
    *resourceName = hash < 0 ? QString() : iconPath.mid(hash);
    return hash >= 0;
}
