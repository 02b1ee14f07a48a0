// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/uManageProfiles.h"

#include "gui/uDialogs.h"
#include "model/ProfileFile.h"
#include "model/SharedProfiles.h"
#include "profiles/uWizard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What an item of lbxProfile holds besides its text.
constexpr int EntryNameRole = Qt::UserRole;
// The kind is stored beside the name so that SelectedEntry can tell an own profile from a shared
// one without parsing the item's text.
constexpr int EntryKindRole = Qt::UserRole + 1;

}  // namespace

// Builds the dialog with an empty list; RefreshProfileList fills it and has to be called before
// the dialog is shown, as ShowManageProfiles does. The store is kept as a member object, but
// shared is kept as a pointer only, so the listing must outlive the dialog.
TfrmManageProfiles::TfrmManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile,
                                       const TSharedProfiles* shared)
    : QDialog(parent), FStore(store), Fjws_list_file(jwsListFile), FShared(shared)
{
    setObjectName(QStringLiteral("frmManageProfiles"));
    setWindowTitle(QStringLiteral("Manage profiles"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lbxProfile = new QListWidget(this);
    lbxProfile->setObjectName(QStringLiteral("lbxProfile"));
    lbxProfile->setSelectionMode(QAbstractItemView::SingleSelection);
    // Clicks and the list keys both move the selection; Enter or a double click edits.
    connect(lbxProfile, &QListWidget::itemSelectionChanged, this, &TfrmManageProfiles::lbxProfileClick);
    connect(lbxProfile, &QListWidget::itemActivated, this, [this] {
        if (bbtEdit->isEnabled())
            bbtEditClick();
    });
    // The list passes Enter on to the dialog after activating the item, which would press the
    // default button (New) as soon as Edit is done: Enter on the list is taken here instead.
    lbxProfile->installEventFilter(this);

    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](const char* name, const char* caption, auto click) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, click);
        buttons->addWidget(b);
        return b;
    };
    button("bbtNew", "New", &TfrmManageProfiles::bbtNewClick);
    bbtEdit = button("bbtEdit", "Edit", &TfrmManageProfiles::bbtEditClick);
    bbtDelete = button("bbtDelete", "Delete", &TfrmManageProfiles::bbtDeleteClick);
    buttons->addStretch();
    // Close has nothing to save: each action writes to the store at once.
    button("bbtClose", "Close", &QDialog::accept);
    bbtEdit->setEnabled(false);
    bbtDelete->setEnabled(false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lbxProfile, 1);
    layout->addLayout(buttons);
    // The dialog always takes the size its layout asks for and cannot be resized; the fixed list
    // size below makes that size definite.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lbxProfile->setFixedSize(220, 240);

    if (FShared)
        connect(FShared, &TSharedProfiles::Listed, this, &TfrmManageProfiles::SharedListed);
}

bool TfrmManageProfiles::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbxProfile && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (bbtEdit->isEnabled())
                bbtEditClick();
            // Reports the key as handled even with Edit disabled, so Enter on an empty selection
            // does not reach the default button either.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An empty Name means that nothing is selected; callers test for that before they use the entry.
tyProfileEntry TfrmManageProfiles::SelectedEntry() const
{
    const QList<QListWidgetItem*> items = lbxProfile->selectedItems();
    if (items.isEmpty())
        return {};
    return {items.first()->data(EntryNameRole).toString(), tyProfileKind(items.first()->data(EntryKindRole).toInt())};
}

void TfrmManageProfiles::FillList()
{
    // Holds back the selection signal while the items are replaced, so lbxProfileClick does not
    // run on a half-filled list. The buttons are therefore stale afterwards, and both callers of
    // FillList run lbxProfileClick themselves.
    const QSignalBlocker block(lbxProfile);
    lbxProfile->clear();
    const QStringList shared = FShared ? FShared->Listing().Names() : QStringList();
    for (const tyProfileEntry& entry : MergeProfileEntries(FStore.List(), shared)) {
        // The displayed text may differ from the profile's name, so the name travels in the item's
        // data. Passing the list as parent appends the item and gives the list ownership.
        auto* item = new QListWidgetItem(ProfileEntryText(entry), lbxProfile);
        item->setData(EntryNameRole, entry.Name);
        item->setData(EntryKindRole, int(entry.Kind));
        if (entry.IsShared()) {
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
            item->setToolTip(QStringLiteral("Shared, read-only: Edit copies it to your profiles"));
        }
    }
}

void TfrmManageProfiles::RefreshProfileList()
{
    FillList();
    lbxProfileClick();
}

void TfrmManageProfiles::SharedListed()
{
    // Has to be read before FillList, which deletes the items that the selection refers to.
    const tyProfileEntry selected = SelectedEntry();
    FillList();
    // Name and kind must both match. If the entry is gone from the new listing, nothing gets
    // selected and the closing lbxProfileClick turns Edit and Delete off.
    for (int i = 0; i < lbxProfile->count() && !selected.Name.isEmpty(); ++i) {
        QListWidgetItem* item = lbxProfile->item(i);
        if (item->data(EntryNameRole).toString() == selected.Name
            && tyProfileKind(item->data(EntryKindRole).toInt()) == selected.Kind) {
            const QSignalBlocker block(lbxProfile);
            lbxProfile->setCurrentItem(item);
        }
    }
    lbxProfileClick();
}

// Sets the buttons from the selection: an own profile enables Edit and Delete, a shared one only
// Edit, no selection neither.
void TfrmManageProfiles::lbxProfileClick()
{
    const tyProfileEntry entry = SelectedEntry();
    const bool selected = !entry.Name.isEmpty();
    bbtEdit->setEnabled(selected);
    // A shared profile is removed in the shared folder, by whoever keeps it.
    bbtDelete->setEnabled(selected && !entry.IsShared());
    bbtEdit->setToolTip(entry.IsShared() ? QStringLiteral("Copy to my profiles, then edit the copy") : QString());
}

void TfrmManageProfiles::SaveAndRefresh(tyProfil& profil)
{
    QString error;
    // A failed save is reported, but the list is still read anew so that it shows what the store
    // really holds.
    if (!FStore.Save(profil, &error))
        Dlg::Error(this, error);
    RefreshProfileList();
}

void TfrmManageProfiles::bbtNewClick()
{
    tyProfil fresh;
    ClearProfil(fresh);
    // The result is not needed: after Cancel fresh is still as ClearProfil left it, and a profile
    // without a name is not saved.
    EditProfile(this, fresh, Fjws_list_file, FStore);
    if (!fresh.ProfilName.isEmpty())
        SaveAndRefresh(fresh);
}

void TfrmManageProfiles::bbtEditClick()
{
    const tyProfileEntry selected = SelectedEntry();
    const QString entry = selected.Name;
    if (entry.isEmpty())
        return;
    if (selected.IsShared()) {
        CopyAndEdit(entry);
        return;
    }
    tyProfil profil = FStore.Read(entry);
    EditProfile(this, profil, Fjws_list_file, FStore);
    // Written back whatever the wizard's outcome: after Cancel it is the profile as read.
    SaveAndRefresh(profil);
}

void TfrmManageProfiles::CopyAndEdit(const QString& name)
{
    const QString text = QStringLiteral("%1 is a shared profile and cannot be changed here. Copy it to your profiles "
                                        "and edit the copy?")
                             .arg(name);
    const QStringList buttons{QStringLiteral("Copy to my profiles"), QStringLiteral("Cancel")};
    // Only answer 0, the position of the copy button in the list above, goes on.
    if (Dlg::Choose(this, Dlg::Kind::Confirmation, text, buttons) != 0)
        return;
    // The bytes of the last listing: the shared folder is not waited on here.
    const tySharedProfile* shared = FShared ? FShared->Listing().Find(name) : nullptr;
    // The profile is looked up after the question, since a new listing can arrive while that is
    // open. The text set here says which step failed: the lookup or the copy.
    QString error;
    if (!shared)
        error = QStringLiteral("The shared profile %1 is no longer in the shared folder.").arg(name);
    else if (FStore.CopyToOwn(name, shared->Data, &error)) {
        // The wizard gets the copy as read back from the store, so from here on it is an ordinary
        // own profile.
        tyProfil profil = FStore.Read(name);
        EditProfile(this, profil, Fjws_list_file, FStore);
        // As for any Edit, written back whatever the wizard's outcome: the copy stays.
        SaveAndRefresh(profil);
        return;
    }
    // Reached only when the profile was not found or could not be copied; the list is refreshed to
    // show the present state.
    Dlg::Error(this, error);
    RefreshProfileList();
}

void TfrmManageProfiles::bbtDeleteClick()
{
    const tyProfileEntry selected = SelectedEntry();
    const QString entry = selected.Name;
    // The same condition that disables the Delete button, checked again before anything is
    // removed.
    if (entry.isEmpty() || selected.IsShared())
        return;
    if (!Dlg::Confirm(this, QStringLiteral("Delete profile \"") + entry + QStringLiteral("\" ?")))
        return;
    QString error;
    if (!FStore.Delete(entry, &error))
        Dlg::Error(this, error);
    RefreshProfileList();
}

void ShowManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile,
                        const TSharedProfiles* shared)
{
    TfrmManageProfiles dialog(parent, store, jwsListFile, shared);
    // Fills the list and sets the buttons before the dialog's event loop starts.
    dialog.RefreshProfileList();
    dialog.exec();
}
