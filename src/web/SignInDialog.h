// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in dialog of a web tab: which system asks (SID, role and its colour), the server
// and realm, the user name and password, and whether to remember them in the keyring. Host and
// realm come from the server and are shown as plain text, cut to a line.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

struct tySignInPrompt {
    QString SID;           // the system's SID (or SID/n for an adapter engine)
    QString Role;          // its role in the landscape
    QColor Color;          // its colour
    QString Host;          // the server (or proxy) that asks, host[:port]
    QString Realm;         // as the server names it
    bool Proxy = false;    // a proxy asks, not the system
    QString User;          // the user name to start from
    // Why the dialog comes again: empty the first time.
    QString Refused;
    bool CanRemember = true;   // false while the keyring does not answer
};

class TSignInDialog : public QDialog {
    Q_OBJECT

public:
    TSignInDialog(const tySignInPrompt& prompt, QWidget* parent = nullptr);

    QString User() const;
    QString Password() const;
    bool Remember() const;

    // The longest a line of server-given text is shown, in characters, before the width
    // decides.
    static constexpr int MaxShownChars = 300;
    // The widest a line of the dialog gets, in average characters of its font.
    static constexpr int LineChars = 72;
    // A server-given text as one line of plain text that fits width in metrics.
    static QString OneLine(const QString& text, const QFontMetrics& metrics, int width);

private:
    QLineEdit* FUser;
    QLineEdit* FPassword;
    QCheckBox* FRemember;
};
