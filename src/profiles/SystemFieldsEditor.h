// SPDX-License-Identifier: GPL-3.0-or-later
// One wizard page that describes systems: the list that picks a system, and beside it the fields
// every system has (application type, SID, host name, system number, tab colour, HTTPS). The
// identification page and the non-central adapter engine page are each one of these, under
// their own object names.
#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLayout;
class QLineEdit;
class QListWidget;
class TColorBox;
struct tyChildSystem;

// The object names of one page's controls.
struct tySystemFieldNames {
    const char* Page;
    const char* List;
    const char* AppType;
    const char* SID;
    const char* HostName;
    const char* SystemNumber;
    const char* Color;
    const char* Https;
};

class TSystemFieldsEditor : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSystemFieldsEditor)

public:
    // Whether the application type is locked with the other fields while nothing editable is
    // picked, or stays open all the time.
    enum tyAppTypeLock { AppTypeLocked, AppTypeOpen };

    TSystemFieldsEditor(const tySystemFieldNames& names, tyAppTypeLock appTypeLock, QWidget* parent = nullptr);

    QListWidget* List() const { return FList; }
    // Adds a row of the page's own below the shared fields.
    void AddRow(QWidget* label, QLayout* field);

    // Fills the application types: each entry keeps its hidden ID in the item's data.
    void FillApplicationTypes(const QStringList& entries);
    void SetFieldsEnabled(bool enabled);
    // Shows the values of a copy of the system: shown values reach the target like typed ones.
    void Show(tyChildSystem system);
    // Where the user's changes go: the record target returns, or nowhere while it returns nullptr.
    void SetTarget(std::function<tyChildSystem*()> target) { FTarget = std::move(target); }

signals:
    void Edited();   // a field has changed the target record

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A change of an enabled control is written to the target record.
    void Write(const QWidget* control, const std::function<void(tyChildSystem&)>& write);

    tyAppTypeLock FAppTypeLock;
    std::function<tyChildSystem*()> FTarget;
    QListWidget* FList = nullptr;
    QFormLayout* FForm = nullptr;
    QComboBox* FAppType = nullptr;
    QLineEdit* FSID = nullptr;
    QLineEdit* FHostName = nullptr;
    QLineEdit* FSystemNumber = nullptr;
    TColorBox* FColor = nullptr;
    QCheckBox* FHttps = nullptr;
};
