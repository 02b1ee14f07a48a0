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
#include <QTest>
#include <QUrl>

#include <type_traits>

// The control of that name below root, found by object name. A missing control fails the test
// with its name; the test then goes on with a stand-in that belongs to no window (never shown,
// never freed), so that a renamed control is one failed test, not a crashed test program.
template <class T>
T* Ctl(const QObject& root, const char* name)
{
    static_assert(std::is_default_constructible_v<T>, "Ctl needs a class it can stand in for");
    T* control = root.findChild<T*>(QLatin1String(name));
    if (!control) {
        QTest::qFail(qPrintable(QStringLiteral("no %1 named %2 below %3")
                                    .arg(QLatin1String(T::staticMetaObject.className()), QLatin1String(name),
                                         root.objectName())),
                     __FILE__, __LINE__);
        control = new T;
        control->setObjectName(QStringLiteral("missing ") + QLatin1String(name));
    }
    return control;
}

// The messages shown from now until one has come (at most ms), with any that follow within a
// moment: a message that is said a turn of the event loop after what the test waited for.
inline QList<Dlg::Shown> AwaitShown(int ms = 10000)
{
    QList<Dlg::Shown> shown;
    // Nothing coming in time is an empty list, which the caller checks.
    (void)QTest::qWaitFor([&shown] { return !(shown += Dlg::TakeShown()).isEmpty(); }, ms);
    QTest::qWait(50);
    return shown + Dlg::TakeShown();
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
