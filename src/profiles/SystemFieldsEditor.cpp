// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/SystemFieldsEditor.h"

#include "model/WizardRules.h"
#include "profiles/FieldValidator.h"
#include "profiles/SystemListLayout.h"
#include "profiles/uColorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

// Builds a page on which a list picks a system and the fields beside it edit that system. A
// changed field goes through Write, which asks FTarget for the record, changes one member and
// emits Edited. Show takes the other direction and puts a record's values into the fields, but
// most of its setters raise the same change signals and so reach Write too. The target should
// therefore already stand for the shown system when Show runs, or enabled fields write the values
// into another record.
TSystemFieldsEditor::TSystemFieldsEditor(const tySystemFieldNames& names, tyAppTypeLock appTypeLock, QWidget* parent)
    : QWidget(parent), FAppTypeLock(appTypeLock)
{
    setObjectName(QLatin1String(names.Page));
    FList = new QListWidget(this);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets eventFilter see the list's focus events without a subclass of QListWidget.
    FList->installEventFilter(this);
    FAppType = new QComboBox(this);
    FSID = new QLineEdit(this);
    FSID->setValidator(new TFieldValidator(3, TFieldValidator::UpperCase, FSID));
    FHostName = new QLineEdit(this);
    FSystemNumber = new QLineEdit(this);
    // Two digits at most, so typing can give 0 to 99 only.
    FSystemNumber->setValidator(new TFieldValidator(2, TFieldValidator::Digits, FSystemNumber));
    FColor = new TColorBox(this);
    FHttps = new QCheckBox(QStringLiteral("&HTTPS: the Java stack answers over TLS on port 5<sys#>01"), this);
    const std::pair<QWidget*, const char*> named[] = {{FList, names.List},         {FAppType, names.AppType},
                                                      {FSID, names.SID},           {FHostName, names.HostName},
                                                      {FSystemNumber, names.SystemNumber}, {FColor, names.Color},
                                                      {FHttps, names.Https}};
    for (const auto& [control, name] : named)
        control->setObjectName(QLatin1String(name));
    // Nothing is picked yet. With AppTypeOpen the application type stays enabled even now.
    SetFieldsEnabled(false);

    connect(FAppType, &QComboBox::currentIndexChanged, this, [this] {
        // The ID comes from the item's data, which holds the full entry; the visible text has lost
        // it.
        Write(FAppType, [this](tyChildSystem& s) { s.ApplicationType = AppTypeEntryToId(FAppType->currentData().toString()); });
    });
    connect(FSID, &QLineEdit::textChanged, this, [this](const QString& text) {
        Write(FSID, [&text](tyChildSystem& s) { s.SID = text; });
    });
    connect(FHostName, &QLineEdit::textChanged, this, [this](const QString& text) {
        Write(FHostName, [&text](tyChildSystem& s) { s.HostName = text; });
    });
    connect(FSystemNumber, &QLineEdit::textChanged, this, [this](const QString& text) {
        Write(FSystemNumber, [&text](tyChildSystem& s) { s.SystemNr = FieldInteger(text); });
    });
    connect(FColor, &TColorBox::Change, this, [this] {
        Write(FColor, [this](tyChildSystem& s) { s.Color = FColor->Selected(); });
    });
    connect(FHttps, &QCheckBox::toggled, this, [this](bool on) {
        Write(FHttps, [on](tyChildSystem& s) { s.Https = on; });
    });

    // Created without a parent: LayOutBesideSystemList hands it to the page's layout at the end.
    // The pointer is kept so that AddRow can append rows later.
    FForm = new QFormLayout;
    FForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    FForm->addRow(QStringLiteral("Application Type"), FAppType);
    FForm->addRow(QStringLiteral("SID"), FSID);
    FForm->addRow(QStringLiteral("Host name"), FHostName);
    FForm->addRow(QStringLiteral("System number"), FSystemNumber);
    FForm->addRow(QStringLiteral("Color for this system"), FColor);
    FForm->addRow(FHttps);
    LayOutBesideSystemList(this, FList, FForm, 1);
}

bool TSystemFieldsEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Reached with the keyboard, the list selects the row it shows as current (the first one
    // when none is): the fields beside it then edit that system, rather than taking what is
    // typed into them for nobody.
    if (watched == FList && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason && FList->selectedItems().isEmpty()
        && FList->count() > 0)
        FList->setCurrentRow(std::max(0, FList->currentRow()), QItemSelectionModel::ClearAndSelect);
    // The event is passed on in every case, so the list still does its own focus handling after
    // the row has been selected.
    return QWidget::eventFilter(watched, event);
}

void TSystemFieldsEditor::AddRow(QWidget* label, QLayout* field)
{
    FForm->addRow(label, field);
}

void TSystemFieldsEditor::FillApplicationTypes(const QStringList& entries)
{
    // The list shows the name only.
    const QSignalBlocker block(FAppType);
    // Clearing and refilling move the current index, and without the blocker each move would write
    // an application type to the target record.
    FAppType->clear();
    for (const QString& e : entries)
        FAppType->addItem(VisibleEntryText(e), e);
    FAppType->setCurrentIndex(0);
}

// Enabling is more than looks: Write drops changes from a disabled control, so this also decides
// whether shown values reach the target.
void TSystemFieldsEditor::SetFieldsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{FSID, FHostName, FSystemNumber, FColor, FHttps})
        w->setEnabled(enabled);
    if (FAppTypeLock == AppTypeLocked)
        FAppType->setEnabled(enabled);
}

// The copy matters: each setter below may run Write and the receivers of Edited, which can change
// the target record. With a reference to that same record, later fields could show values altered
// halfway through.
void TSystemFieldsEditor::Show(tyChildSystem system)
{
    QStringList entries;
    for (int i = 0; i < FAppType->count(); ++i)
        entries.append(FAppType->itemData(i).toString());
    // An ID outside the catalogue shows the empty entry; being shown does not change it.
    const int index = AppTypeIdToEntry(entries, system.ApplicationType);
    {
        // Blocked unlike the fields below: for an unknown ID entry 0 is shown, and its signal
        // would replace the record's own ID with that of the empty entry.
        const QSignalBlocker block(FAppType);
        FAppType->setCurrentIndex(index < 0 ? 0 : index);
    }
    FSID->setText(system.SID);
    FHostName->setText(system.HostName);
    FSystemNumber->setText(QString::number(system.SystemNr));
    FColor->SetSelected(system.Color);
    FHttps->setChecked(system.Https);
}

// The one way from a control into the record. Nothing is written and Edited stays silent when the
// control is disabled, no target function is set, or the function returns nullptr.
void TSystemFieldsEditor::Write(const QWidget* control, const std::function<void(tyChildSystem&)>& write)
{
    if (!control->isEnabled() || !FTarget)
        return;
    // Asked anew for each change rather than stored, so the write follows the current pick and no
    // old pointer is kept.
    tyChildSystem* s = FTarget();
    if (!s)
        return;
    // Written before Edited goes out, so that receivers already find the new value in the record.
    write(*s);
    emit Edited();
}
