// SPDX-License-Identifier: GPL-3.0-or-later
// What tests reach of the main window: its components, found as children by their class (each
// is the only one of its class in a window), and its settings file. Opening a tool by request
// as a later start would, answered at once.
#pragma once

#include "launch/OpenRequest.h"
#include "main/TToolLauncher.h"
#include "main/uMain.h"
#include "model/Settings.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// The component of class T below root; fails the test (with the class's name) when missing.
template <class T>
T* Component(const QObject& root)
{
    T* part = root.findChild<T*>();
    if (!part)
        QTest::qFail(qPrintable(QStringLiteral("no component of class %1")
                                    .arg(QLatin1String(T::staticMetaObject.className()))),
                     __FILE__, __LINE__);
    return part;
}
template <class T>
T* Component(const QObject* root)
{
    return Component<T>(*root);
}
template <class T, class W>
T* Component(const std::unique_ptr<W>& root)
{
    return Component<T>(*root);
}

inline TSettings SettingsOf(const TfrmMain& w) { return TSettings(SettingsFileName(w.Folders().UserPath)); }
inline TSettings SettingsOf(const TfrmMain* w) { return SettingsOf(*w); }
inline TSettings SettingsOf(const std::unique_ptr<TfrmMain>& w) { return SettingsOf(*w); }

// Opens what the request names as a request from outside does (waiting for the shared folder
// first), and returns the answer; a Java Web Start tool, which starts after the answer, has
// started (or asked) by the time this returns.
inline QString OpenTool(TfrmMain& w, const tyOpenRequest& request)
{
    bool answered = false;
    QString error;
    w.Launcher()->Request(request, [&answered, &error](const QString& e) {
        answered = true;
        error = e;
    });
    if (!QTest::qWaitFor([&answered] { return answered; }, 10000))
        return QStringLiteral("no answer");
    QCoreApplication::sendPostedEvents(w.Launcher(), QEvent::MetaCall);
    return error;
}
inline QString OpenTool(TfrmMain* w, const tyOpenRequest& request) { return OpenTool(*w, request); }
inline QString OpenTool(const std::unique_ptr<TfrmMain>& w, const tyOpenRequest& request) { return OpenTool(*w, request); }
