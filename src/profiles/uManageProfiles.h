// SPDX-License-Identifier: GPL-3.0-or-later
// The manage-profiles dialog: lists the stored profiles and creates, edits or deletes one. It
// borrows the main window's current profile as the working record and always gives it back.
#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;
class TfrmMain;

class TfrmManageProfiles : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmManageProfiles)

public:
    TfrmManageProfiles(TfrmMain* frmMain, const QString& jwsListFile);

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
    TfrmMain* FMain;
};

// Runs the manage-profiles dialog modally over the main window.
void ShowManageProfiles(TfrmMain* frmMain, const QString& jwsListFile);
