// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced: Java Web Start launch, NWDS.
#include "main/uMain.h"

#include <QNetworkAccessManager>

void TfrmMain::LaunchJavaWebStart(const QString&, const QString&, const QString&, const QString&, const QString&) {}
void TfrmMain::RunNWDS(bool) {}
QNetworkAccessManager* TfrmMain::Http()
{
    if (!FHttp)
        FHttp = new QNetworkAccessManager(this);
    return FHttp;
}
