// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/uGetURL.h"

#include "gui/uDialogs.h"
#include "model/ToolList.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Shows tool names in a sorted list with the URL of the selected one below, and holds the picked
// tool in FURL. FURLs is the source: it must be loaded before FillToolList, and the list filled
// before SelectName. Each change of selection runs ListBoxClick, which finds the tool by its name.
// SelectTool takes these steps in order and runs the dialog.
TfrmGetURL::TfrmGetURL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGetURL"));
    setWindowTitle(QStringLiteral("Choose a tool"));
    setSizeGripEnabled(true);
    resize(460, 420);

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pnlURL = new QLabel(this);
    pnlURL->setObjectName(QStringLiteral("pnlURL"));
    pnlURL->setFrameShape(QFrame::StyledPanel);
    pnlURL->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pnlURL->setMinimumHeight(24);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox);
    layout->addWidget(pnlURL);
    layout->addLayout(buttons);

    // Clicks and list keys both move the selection.
    connect(ListBox, &QListWidget::itemSelectionChanged, this, &TfrmGetURL::ListBoxClick);
    // Activating an entry, by Enter or usually a double click, accepts the dialog like OK.
    connect(ListBox, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmGetURL::ReadToolList(const QString& path, QString* error)
{
    // The leading :: reaches the free function; without it the name would mean this method.
    return ::ReadToolList(path, &FURLs, error);
}

void TfrmGetURL::FillToolList()
{
    QStringList names;
    for (const tyCustomTool& t : FURLs)
        names.append(t.Name);
    // Sorts without regard to case and settles ties by exact comparison, so "ABC" comes before
    // "abc" whatever their order in the file.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // Clearing drops the selection, and the blocker keeps that from calling ListBoxClick during
    // the refill.
    const QSignalBlocker block(ListBox);
    ListBox->clear();
    ListBox->addItems(names);
}

void TfrmGetURL::SelectName(const QString& name)
{
    for (int i = 0; i < ListBox->count(); ++i) {
        if (ListBox->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            // The first match wins. The move raises itemSelectionChanged, which brings FURL and
            // the URL line up to date.
            ListBox->setCurrentRow(i);
            return;
        }
    }
    ListBox->setCurrentRow(-1);
    ListBox->clearSelection();
}

void TfrmGetURL::ListBoxClick()
{
    const QList<QListWidgetItem*> selected = ListBox->selectedItems();
    // Without a selection the URL line and FURL keep their last values.
    if (selected.isEmpty())
        return;
    const QString name = selected.first()->text();
    // Looked up by name because the sorted rows do not match the positions in FURLs. If two tools
    // share a name, the first one in FURLs is taken for either row.
    for (const tyCustomTool& t : FURLs) {
        if (t.Name == name) {
            pnlURL->setText(t.URL);
            FURL = t;
            return;
        }
    }
}

// Prepares the list file, loads it, preselects the given tool and runs the dialog. Trouble with
// the file does not end the choice: it leads to one warning and the built-in tools.
tyCustomTool SelectTool(QWidget* parent, const tyCustomTool& tool, const QString& commonPath)
{
    const QString path = QDir(commonPath).filePath(QLatin1String(ToolListFileName));
    TfrmGetURL dialog(parent);
    QString error;
    // The file is written only when it does not exist, so an existing list is never replaced here.
    // A failed write leaves its reason in error for the message below.
    bool usable = QFileInfo::exists(path) || WriteToolList(path, &error);
    QString problem;
    if (!usable)
        problem = QStringLiteral("Unable to write to %1: %2").arg(QDir::toNativeSeparators(path), error);
    else if (!dialog.ReadToolList(path, &error))
        problem = QStringLiteral("Unable to read %1: %2").arg(QDir::toNativeSeparators(path), error);
    if (!problem.isEmpty()) {
        // The chooser still works from the built-in tools; the user learns why the file was not used.
        dialog.FURLs = tbTools();
        Dlg::Message(parent, Dlg::Kind::Warning, problem + QStringLiteral("\nThe built-in tool list is shown instead."));
    }
    dialog.FillToolList();
    // Preselects the current tool, so that OK without another pick returns the list's entry of
    // that name.
    dialog.SelectName(tool.Name);
    dialog.ListBoxClick();
    if (dialog.exec() == QDialog::Accepted)
        return dialog.FURL;
    // Cancel, Esc and closing the window all end here, with the caller's tool unchanged.
    return tool;
}
