// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: writes the shared link file with the default links, so that an installed
// program finds it beside its executable (where users usually cannot write).
#include "model/WebList.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: torvalk_defaultlinks <URL.ini>\n";
        return 2;
    }
    QString error;
    if (!SaveWebFile(args.at(1), DefaultWebLinks(), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
