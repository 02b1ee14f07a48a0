// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/uShell.h"

#include "gui/uDialogs.h"
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// While this is empty the desktop opens the URL, so setting an empty function ends the override.
std::function<bool(const QUrl&)> gHook;

int OpenTarget(const QString& target)
{
    // A target that fails this check reaches neither the hook nor the desktop.
    const int check = CheckOpenTarget(target);
    if (check <= 32)
        return check;
    // "notes.txt" has no scheme, so it is taken as a file and made absolute against the current
    // folder; a target with a scheme such as https stays a URL.
    const bool localPath = QDir::isAbsolutePath(target) || QUrl(target).scheme().isEmpty();
    const QUrl url = localPath ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()) : QUrl(target);
    const bool opened = gHook ? gHook(url) : QDesktopServices::openUrl(url);
    // Both ways of opening answer only yes or no, so each failure here gets the same code.
    return opened ? ShellOk : ShellNoAssociation;
}

}  // namespace

int ShellOpen(QWidget* parent, const QString& target)
{
    const int result = OpenTarget(target);
    if (result <= 32)
        Dlg::Message(parent, Dlg::Kind::Error, ShellOpenErrorText(result, target), QMessageBox::Ok, ShellErrorCaption);
    return result;
}

void ShellOpenQuiet(QWidget*, const QString& target)
{
    OpenTarget(target);
}

void SetShellOpenHook(std::function<bool(const QUrl&)> hook) { gHook = std::move(hook); }
