// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the sign-in tests: a driver that answers the sign-in dialogs with the keyboard as
// they come, and the search of written files for a password.
#pragma once

#include "web/SignInDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

inline QByteArray FileText(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files below the folders that hold needle in any of the forms a program could have
// written it: as it is, in UTF-16, percent-encoded, or in a Basic authorization header.
inline QStringList FilesHolding(const QStringList& folders, const QByteArray& user, const QByteArray& needle)
{
    const QString text = QString::fromUtf8(needle);
    const QList<QByteArray> forms{needle,
                                  QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2),
                                  QUrl::toPercentEncoding(text),
                                  QByteArray(user + ':' + needle).toBase64()};
    QStringList found;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = it.next();
            const QByteArray bytes = FileText(name);
            for (const QByteArray& form : forms)
                if (bytes.contains(form)) {
                    found << name;
                    break;
                }
        }
    }
    return found;
}

// Answers the sign-in dialogs as they come, in order, with the keyboard; a dialog that nobody
// expected is counted and cancelled.
class TDialogDriver : public QObject {
public:
    using tyAnswer = std::function<void(TSignInDialog&)>;
    QList<tyAnswer> answers;
    int shown = 0, unexpected = 0;
    QStringList refusedLines, realms, hosts, systems;
    QList<bool> canRemember;

    TDialogDriver()
    {
        FTimer.setInterval(30);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<TSignInDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == FLast)
                return;
            FLast = dialog;
            ++shown;
            const QLabel* refused = dialog->findChild<QLabel*>(QStringLiteral("lblSignInRefused"));
            refusedLines << (refused && !refused->isHidden() ? refused->text() : QString());
            realms << Label(dialog, "lblSignInRealm");
            const QCheckBox* remember = dialog->findChild<QCheckBox*>(QStringLiteral("chkSignInRemember"));
            canRemember << (remember && remember->isEnabled());
            hosts << Label(dialog, "lblSignInHost");
            systems << Label(dialog, "lblSignInSystem");
            if (answers.isEmpty()) {
                ++unexpected;
                dialog->reject();
                return;
            }
            answers.takeFirst()(*dialog);
        });
        FTimer.start();
    }

    static QString Label(const QDialog* dialog, const char* name)
    {
        const QLabel* label = dialog->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("(none)");
    }
    // Types user, Tab, password, and when asked Tab and Space on "Remember", then Enter.
    static tyAnswer SignIn(const QByteArray& user, const QByteArray& password, bool remember = false)
    {
        return [user, password, remember](TSignInDialog& dialog) {
            // The keys go to the dialog's widgets themselves: they are typed also when the window
            // manager is slow to activate it.
            (void)QTest::qWaitForWindowActive(&dialog);
            auto key = [&dialog](Qt::Key k) { QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, k); };
            auto* userField = dialog.findChild<QLineEdit*>(QStringLiteral("edtSignInUser"));
            if (dialog.focusWidget() == userField) {
                userField->clear();
                QTest::keyClicks(userField, QString::fromUtf8(user));
                key(Qt::Key_Tab);
            }
            QTest::keyClicks(dialog.focusWidget(), QString::fromUtf8(password));
            if (remember) {
                key(Qt::Key_Tab);
                key(Qt::Key_Space);
            }
            key(Qt::Key_Return);
        };
    }
    static tyAnswer Cancel()
    {
        return [](TSignInDialog& dialog) {
            // The keys go to the dialog's widgets themselves: they are typed also when the window
            // manager is slow to activate it.
            (void)QTest::qWaitForWindowActive(&dialog);
            QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
        };
    }

private:
    QTimer FTimer;
    QPointer<TSignInDialog> FLast;
};

