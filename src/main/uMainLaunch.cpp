// SPDX-License-Identifier: GPL-3.0-or-later
// Java Web Start launch and NWDS start of the main window.
#include "main/uMain.h"

#include "model/Settings.h"

#include "launch/JnlpLauncher.h"
#include "setup/uNWDSsetup.h"
#include "gui/uDialogs.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace {

bool IsExistingFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

TJnlpLauncher* TfrmMain::JnlpLauncher()
{
    if (!FJnlpLauncher) {
        FJnlpLauncher = new TJnlpLauncher(this);
        connect(FJnlpLauncher, &TJnlpLauncher::Failed, this, [this](const QString& text) { Dlg::Error(this, text); });
    }
    return FJnlpLauncher;
}

void TfrmMain::RunNWDS(bool launch)
{
    TSettings settings(FSettingsFile);
    tyNWDSConfig config = settings.NWDS();

    // The menu entry always shows the dialog; the button only when the program is missing.
    if (!launch || !IsExistingFile(config.Executable))
        EditNWDSConfig(this, config);
    // A path that names no program is not kept.
    if (!IsExistingFile(config.Executable))
        return;

    // Both keys in one save, over the file as it is after the dialog.
    QString error;
    if (!settings.SetNWDS(config, &error))
        Dlg::Error(this, error);
    if (!launch)
        return;
    QStringList arguments;
    if (IsExistingFile(config.Java))
        arguments << QStringLiteral("-vm") << config.Java;
    ShellRun(config.Executable, arguments, QFileInfo(config.Executable).absolutePath() + QLatin1Char('/'));
}
