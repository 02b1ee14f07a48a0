// SPDX-License-Identifier: GPL-3.0-or-later
// Acting on modal dialogs from a test: a dialog run by exec() blocks the test's own code, so the
// test leaves a watcher behind that acts as soon as the dialog is open.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Watches for modal dialogs of type T while it lives and runs act on each new one (or only the
// first, with once). A dialog left open by a failed check inside act is closed, so that a test
// cannot hang. A once-watcher that sees no dialog within a few seconds gives up.
template <typename T>
class TModalWatch {
public:
    explicit TModalWatch(std::function<void(T*)> act, bool once = false) : FAct(std::move(act)), FOnce(once)
    {
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] { Poll(); });
        FTimer.start(5);
    }
    int Opened = 0;   // dialogs acted on so far

private:
    void Poll()
    {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || dialog == FLast) {
            if (FOnce && Opened == 0 && ++FTries > 1000)
                FTimer.stop();
            return;
        }
        FLast = dialog;
        ++Opened;
        if (FOnce)
            FTimer.stop();
        QPointer<T> open(dialog);
        FAct(dialog);
        if (open && open->isVisible() && QTest::currentTestFailed())
            open->close();
    }

    std::function<void(T*)> FAct;
    bool FOnce;
    QTimer FTimer;
    QPointer<T> FLast;
    int FTries = 0;
};

// Runs act on the next modal dialog of type T as soon as it is open (it is opened by exec()
// after this call). The watcher deletes itself once it has acted or given up.
template <typename T>
void WhenModal(std::function<void(T*)> act)
{
    auto watch = std::make_shared<std::unique_ptr<TModalWatch<T>>>();
    *watch = std::make_unique<TModalWatch<T>>(
        [watch, act](T* dialog) {
            act(dialog);
            // Deleting the watcher from inside its own timer's slot is not safe: later.
            QTimer::singleShot(0, [watch] { watch->reset(); });
        },
        true);
    // A watcher that gave up, or whose deletion was still queued when the test ended, goes with
    // the application.
    QObject::connect(qApp, &QObject::destroyed, [watch] { watch->reset(); });
}
