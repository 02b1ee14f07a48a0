// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TProfileBox.h"

#include "model/ProfileSession.h"

// Shows the session's profile entries in a drop-down list and reports the user's choice back to
// the session. EntriesChanged leads to ShowEntries, which fills the list and marks the selected
// entry; a pick goes the other way, through Pick. Rows and entries share the same order, so a row
// number serves as an index into Entries.
TProfileBox::TProfileBox(TProfileSession* session, QWidget* parent) : QComboBox(parent), FSession(session)
{
    setObjectName(QStringLiteral("cbxProfil"));
    setEditable(false);
    connect(FSession, &TProfileSession::EntriesChanged, this, &TProfileBox::ShowEntries);
    // Only a pick by the user counts: filling the list must not load a profile.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QList<tyProfileEntry>& entries = FSession->Entries();
        // An index outside the entries is passed on as an empty entry.
        FSession->Pick(index >= 0 && index < entries.size() ? entries.at(index) : tyProfileEntry());
    });
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int index) { setToolTip(itemData(index, Qt::ToolTipRole).toString()); });
}

// The box belongs to the frame and the frame to parent; the font set on the frame reaches the box
// by inheritance.
TProfileBox* TProfileBox::InFrame(TProfileSession* session, QWidget* parent, const QFont& font, const QRect& place)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("pnlProfil"));
    frame->setFont(font);
    frame->setGeometry(place);
    auto* box = new TProfileBox(session, frame);
    box->setGeometry(QRect(QPoint(0, 0), place.size()));
    return box;
}

void TProfileBox::ShowEntries()
{
    const QList<tyProfileEntry>& entries = FSession->Entries();
    // Rebuilds the list only when the number of entries or one of the texts differs.
    bool same = count() == entries.size();
    for (int i = 0; same && i < count(); ++i)
        same = itemText(i) == FSession->EntryText(entries.at(i));
    if (!same) {
        clear();
        for (const tyProfileEntry& entry : entries) {
            addItem(FSession->EntryText(entry));
            // The box is too narrow for a long name with its mark: its tooltip tells the whole entry.
            setItemData(count() - 1, FSession->EntryTip(entry), Qt::ToolTipRole);
        }
    }
    // Done even when the texts are unchanged, as the selection may have moved.
    setCurrentIndex(IndexOf(FSession->Selected()));
}

int TProfileBox::IndexOf(const tyProfileEntry& entry) const
{
    // An empty name or an unknown entry gives -1, which leaves the box without a current item.
    return entry.Name.isEmpty() ? -1 : int(FSession->Entries().indexOf(entry));
}
