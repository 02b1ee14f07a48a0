// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/uMain.h"
#include "model/uTypes.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Torvalk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORVALK_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Torvalk"));
    tbApplications();   // the catalogues exist before any window
    tbTools();
    app.installEventFilter(new TCtrlNFilter(&app));
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}
