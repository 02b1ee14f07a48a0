// SPDX-License-Identifier: GPL-3.0-or-later
// A large shared profile folder: 10,000 small profiles listed, the memory the listing holds, and
// listing again after one file changed. Aims: the first listing below 2 s and 100 MB.
#include "model/ProfileFile.h"
#include "model/SharedProfiles.h"
#include "platform/PeakMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Fills a temporary folder with generated one-system profiles, then scans it twice and prints both
// times. The second scan is handed the first one's result, so the figures set a scan from nothing
// against one with an earlier listing to go by.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    // The slash must be there, since file names are joined straight onto this string below.
    const QString folder = dir.path() + QStringLiteral("/");
    for (int i = 0; i < count; ++i) {
        tyProfil p;
        p.ProfilName = QStringLiteral("Team %1").arg(i);
        p.LandscapeType.DEV = true;
        p.Systems[0].SystemType = QStringLiteral("Development");
        p.Systems[0].ApplicationType = QStringLiteral("PO74");
        // SIDs repeat every 100 profiles: numbers 7 and 107 both get D07, while their names stay
        // distinct.
        p.Systems[0].SID = QStringLiteral("D%1").arg(i % 100, 2, 10, QLatin1Char('0'));
        p.Systems[0].HostName = QStringLiteral("127.0.0.1");
        if (!SaveProfil(p, folder)) {
            std::fprintf(stderr, "cannot write the profiles\n");
            return 1;
        }
    }
    // Read after the writing, so that memory already resident by then is not counted as the
    // listing's.
    const qint64 before = ResidentKB();
    QElapsedTimer timer;
    timer.start();
    tySharedListing listing = ScanSharedProfiles(folder, false);
    const double firstMs = double(timer.nsecsElapsed()) / 1e6;
    const qint64 held = ResidentKB() - before;

    // Needs a count of at least 8, as numbering starts at 0.
    QFile touched(folder + QStringLiteral("Team_7.prf"));
    if (touched.open(QIODevice::Append))
        touched.write("; changed\r\n");
    touched.close();
    timer.restart();
    // The old listing stays intact during the scan: the assignment happens only once the call has
    // returned.
    listing = ScanSharedProfiles(folder, false, &listing);
    const double againMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("shared folder of %d profiles: first listing %.0f ms holding %.1f MiB (aim: 2000 ms, 100 MiB); "
                "after one file changed %.0f ms; %lld listed\n",
                count, firstMs, double(held) / 1024, againMs, qlonglong(listing.Profiles.size()));
    return 0;
}
