// SPDX-License-Identifier: GPL-3.0-or-later
// The profile list of the bottom bar (cbxProfil): shows the entries of the profile session and
// the one it has selected, and hands a pick of the user to it. Filling the list picks nothing.
#pragma once

#include <QComboBox>

class TProfileSession;
struct tyProfileEntry;

class TProfileBox : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProfileBox)

public:
    TProfileBox(TProfileSession* session, QWidget* parent);

private:
    void ShowEntries();
    int IndexOf(const tyProfileEntry& entry) const;

    TProfileSession* FSession;
};
