// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/uManageProfiles.h"

#include "gui/uDialogs.h"
#include "model/ProfileFile.h"
#include "profiles/uWizard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmManageProfiles::TfrmManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile)
    : QDialog(parent), FStore(store), Fjws_list_file(jwsListFile)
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
    button("bbtClose", "Close", &QDialog::accept);
    bbtEdit->setEnabled(false);
    bbtDelete->setEnabled(false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lbxProfile, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lbxProfile->setFixedSize(220, 240);
}

QString TfrmManageProfiles::SelectedEntry() const
{
    const QList<QListWidgetItem*> items = lbxProfile->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void TfrmManageProfiles::RefreshProfileList()
{
    {
        const QSignalBlocker block(lbxProfile);
        lbxProfile->clear();
        lbxProfile->addItems(FStore.List());
    }
    lbxProfileClick();
}

void TfrmManageProfiles::lbxProfileClick()
{
    const bool selected = !lbxProfile->selectedItems().isEmpty();
    bbtEdit->setEnabled(selected);
    bbtDelete->setEnabled(selected);
}

void TfrmManageProfiles::SaveAndRefresh(tyProfil& profil)
{
    QString error;
    if (!FStore.Save(profil, &error))
        Dlg::Error(this, error);
    RefreshProfileList();
}

void TfrmManageProfiles::bbtNewClick()
{
    tyProfil fresh;
    ClearProfil(fresh);
    EditProfile(this, fresh, Fjws_list_file, FStore);
    if (!fresh.ProfilName.isEmpty())
        SaveAndRefresh(fresh);
}

void TfrmManageProfiles::bbtEditClick()
{
    const QString entry = SelectedEntry();
    if (entry.isEmpty())
        return;
    tyProfil profil = FStore.Read(entry);
    EditProfile(this, profil, Fjws_list_file, FStore);
    // Written back whatever the wizard's outcome: after Cancel it is the profile as read.
    SaveAndRefresh(profil);
}

void TfrmManageProfiles::bbtDeleteClick()
{
    const QString entry = SelectedEntry();
    if (entry.isEmpty())
        return;
    if (!Dlg::Confirm(this, QStringLiteral("Delete profile \"") + entry + QStringLiteral("\" ?")))
        return;
    QString error;
    if (!FStore.Delete(entry, &error))
        Dlg::Error(this, error);
    RefreshProfileList();
}

void ShowManageProfiles(QWidget* parent, const TProfileStore& store, const QString& jwsListFile)
{
    TfrmManageProfiles dialog(parent, store, jwsListFile);
    dialog.RefreshProfileList();
    dialog.exec();
}
