// SPDX-License-Identifier: GPL-3.0-or-later
// The manage-profiles dialog: lists the stored profiles and creates, edits or deletes one,
// reading and writing them through the profile store. The team's shared profiles are listed
// after the user's own, marked; they are read-only: Edit offers to copy one to the user's
// profiles and edits the copy, and they cannot be deleted here.
#pragma once

#include "model/ProfileStore.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;
class TSharedProfiles;

class TfrmManageProfiles : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmManageProfiles)

public:
    // shared: the listing of the shared profile folder that the main window keeps; without it
    // only the user's own profiles are listed.
    TfrmManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile,
                       const TSharedProfiles* shared = nullptr);

    // Lists the profiles anew, with none selected.
    void RefreshProfileList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lbxProfileClick();
    void bbtNewClick();
    void bbtEditClick();
    void bbtDeleteClick();
    tyProfileEntry SelectedEntry() const;
    void FillList();
    // A new listing of the shared folder arrived while the dialog is open: the selection stays.
    void SharedListed();
    // Copies the shared profile to the user's own and runs the wizard on the copy.
    void CopyAndEdit(const QString& name);
    void SaveAndRefresh(tyProfil& profil);

    QListWidget* lbxProfile = nullptr;
    QPushButton* bbtEdit = nullptr;
    QPushButton* bbtDelete = nullptr;
    TProfileStore FStore;
    QString Fjws_list_file;
    const TSharedProfiles* FShared;
};

// Runs the manage-profiles dialog modally over parent.
void ShowManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile,
                        const TSharedProfiles* shared = nullptr);
