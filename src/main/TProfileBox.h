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
    // A box in its own frame (pnlProfil) at place in parent, in font. The box takes the font from
    // the frame: a font set on the box itself would make it build its drop-down list at once,
    // where it is otherwise made when first opened.
    static TProfileBox* InFrame(TProfileSession* session, QWidget* parent, const QFont& font, const QRect& place);

private:
    void ShowEntries();
    int IndexOf(const tyProfileEntry& entry) const;

    TProfileSession* FSession;
};
