// SPDX-License-Identifier: GPL-3.0-or-later
// Shared set-up for tests: every folder the program uses points into one temporary folder, no
// dialog or desktop call ever waits for a person, and the start-up disk search is not run.
#pragma once

#include "gui/uDialogs.h"
#include "gui/uShell.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

// The control of that name below root, found by object name; fails the test when missing.
template <class T>
T* Ctl(const QObject& root, const char* name)
{
    T* control = root.findChild<T*>(QLatin1String(name));
    if (!control)
        qWarning("no control named %s", name);
    return control;
}

struct TTestEnv {
    QTemporaryDir root;
    QString userDir, commonDir, exeDir;   // each with a trailing "/"
    QList<QUrl> opened;                   // what ShellOpen / ShellOpenQuiet were asked to open

    // withJavawsList: create an empty Javaws.lst so that creating the main window does not
    // start the disk search.
    explicit TTestEnv(bool withJavawsList = true)
    {
        userDir = root.filePath(QStringLiteral("user")) + QLatin1Char('/');
        commonDir = root.filePath(QStringLiteral("common")) + QLatin1Char('/');
        exeDir = root.filePath(QStringLiteral("exe")) + QLatin1Char('/');
        for (const QString& d : {userDir, commonDir, exeDir})
            QDir().mkpath(d);
        qputenv("TORVALK_USER_DIR", userDir.toLocal8Bit());
        qputenv("TORVALK_COMMON_DIR", commonDir.toLocal8Bit());
        if (withJavawsList) {
            QFile f(commonDir + QStringLiteral("Javaws.lst"));
            f.open(QIODevice::WriteOnly);
        }
        Dlg::SetTestMode(true);
        Dlg::ClearShown();
        SetShellOpenHook([this](const QUrl& url) { opened.append(url); return true; });
    }
    ~TTestEnv() { SetShellOpenHook({}); }
};
