// SPDX-License-Identifier: GPL-3.0-or-later
// Small event filters that windows share.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a function whenever the watched widget changes size: keeps children placed by hand
// where they belong. It belongs to the watched widget and goes with it.
class TResizeHook : public QObject {
public:
    TResizeHook(QWidget* watched, std::function<void()> onResize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> FOnResize;
};

// The one application-wide event filter: swallows Ctrl+N before any window sees it.
class TCtrlNFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
