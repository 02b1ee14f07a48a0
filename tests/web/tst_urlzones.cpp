// SPDX-License-Identifier: GPL-3.0-or-later
// Security zones by host, their names and icon paths, and loading an icon from such a path.
#include "platform/UrlZones.h"
#include "web/ZoneIcon.h"

#include <QTest>

// Checks the chain from an address to its zone number, from there to a display name and icon path,
// and from that path to a pixmap. Two tables feed zoneOfUrl and iconFromPath, while attributes
// compares fixed cases. UrlZones and ZoneIcon have to agree on the "module#number" form of the
// path, which is why one icon row takes its path from GetZoneAttributes.
class TstUrlZones : public QObject {
    Q_OBJECT
private slots:
    void zoneOfUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("zone");
        // The address doubles as the row's name, so a failure names the address.
        auto row = [](const char* url, int zone) { QTest::newRow(url) << QString::fromLatin1(url) << zone; };
        row("http://localhost:50000/sld", ZoneLocalMachine);
        // Host names compare without regard to case, and a trailing dot only marks the name as
        // fully qualified.
        row("http://LOCALHOST./x", ZoneLocalMachine);
        row("http://127.0.0.1:8080/", ZoneLocalMachine);
        row("http://127.8.9.10/", ZoneLocalMachine);
        row("http://[::1]:50000/", ZoneLocalMachine);
        row("file:///home/user/page.html", ZoneLocalMachine);
        // A file address with a host points at a share on another machine, unlike the row above.
        row("file://fileserver/share/page.html", ZoneIntranet);
        row("http://sapdev:50000/nwa", ZoneIntranet);
        row("http://10.1.2.3/", ZoneIntranet);
        row("http://172.16.0.1/", ZoneIntranet);
        row("http://172.31.255.255/", ZoneIntranet);
        row("http://192.168.1.20:50000/rwb", ZoneIntranet);
        row("http://169.254.3.4/", ZoneIntranet);
        row("http://[fd12:3456::1]/", ZoneIntranet);
        row("http://[fe80::1]/", ZoneIntranet);
        row("http://172.32.0.1/", ZoneInternet);
        row("http://11.0.0.1/", ZoneInternet);
        row("http://sapdev.example.com:50000/nwa", ZoneInternet);
        row("https://[2001:db8::1]/", ZoneInternet);
        // Starts like a private address but is a dotted name, so matching on the leading text
        // would give the wrong zone.
        row("http://10.1.2.3.example.com/", ZoneInternet);
        row("about:blank", ZoneInternet);
        row("", ZoneInvalid);
        row("no scheme at all", ZoneInvalid);
    }
    void zoneOfUrl()
    {
        QFETCH(QString, url);
        QFETCH(int, zone);
        QCOMPARE(MapUrlToZone(url), zone);
    }

    void attributes()
    {
        QCOMPARE(GetUrlZone(QStringLiteral("http://127.0.0.1/")),
                 (tyZoneAttributes{QStringLiteral("Local machine"), QStringLiteral(":/web/zones#0")}));
        QCOMPARE(GetUrlZone(QStringLiteral("http://sapdev/")).DisplayName, QStringLiteral("Local intranet"));
        QCOMPARE(GetUrlZone(QStringLiteral("http://sap.example.com/")),
                 (tyZoneAttributes{QStringLiteral("Internet"), QStringLiteral(":/web/zones#3")}));
        QCOMPARE(GetUrlZone(QString()), tyZoneAttributes{});
        // A zone number without attributes gives empty ones, as does an empty address.
        QCOMPARE(GetZoneAttributes(2), tyZoneAttributes{});
    }

    void iconFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("module and number") << QStringLiteral(":/web/zones#3") << true;
        QTest::newRow("every zone of ours") << GetZoneAttributes(ZoneIntranet).IconPath << true;
        QTest::newRow("no #") << QStringLiteral(":/web/zones") << false;
        QTest::newRow("only #number") << QStringLiteral("#3") << false;
        QTest::newRow("unknown module") << QStringLiteral(":/no/such/module#3") << false;
        // The module exists but has no icon of that number, which must give a null pixmap.
        QTest::newRow("unknown number") << QStringLiteral(":/web/zones#7") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void iconFromPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, loaded);
        const QPixmap icon = LoadZoneIcon(path);
        QCOMPARE(!icon.isNull(), loaded);
        if (loaded)
            QCOMPARE(icon.size(), QSize(16, 16));
    }
};

QTEST_MAIN(TstUrlZones)
#include "tst_urlzones.moc"
