// SPDX-License-Identifier: GPL-3.0-or-later
// The manage-profiles dialog: lists the stored profiles and creates, edits or deletes one,
// reading and writing them through the profile store.
#pragma once

#include "model/ProfileStore.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

class TfrmManageProfiles : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmManageProfiles)

public:
    TfrmManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile);

    void RefreshProfileList();

private:
    void lbxProfileClick();
    void bbtNewClick();
    void bbtEditClick();
    void bbtDeleteClick();
    QString SelectedEntry() const;
    void SaveAndRefresh(tyProfil& profil);

    QListWidget* lbxProfile = nullptr;
    QPushButton* bbtEdit = nullptr;
    QPushButton* bbtDelete = nullptr;
    TProfileStore FStore;
    QString Fjws_list_file;
};

// Runs the manage-profiles dialog modally over parent.
void ShowManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile);
