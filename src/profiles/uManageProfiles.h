// SPDX-License-Identifier: GPL-3.0-or-later
// The manage-profiles dialog: lists the stored profiles and creates, edits or deletes one,
// through the profile store.
#pragma once

#include "model/uTypes.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;
class TProfileStore;

class TfrmManageProfiles : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmManageProfiles)

public:
    TfrmManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile);

    QString Fjws_list_file;

    void RefreshProfileList();
    void lbxProfileClick();
    void bbtNewClick();
    void bbtEditClick();
    void bbtDeleteClick();

    QListWidget* lbxProfile = nullptr;
    QPushButton* bbtNew = nullptr;
    QPushButton* bbtEdit = nullptr;
    QPushButton* bbtDelete = nullptr;
    QPushButton* bbtClose = nullptr;

private:
    QString SelectedEntry() const;
    void SaveProfile(tyProfil& profil);
    const TProfileStore& FStore;
};

// Runs the manage-profiles dialog modally over parent.
void ShowManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile);
