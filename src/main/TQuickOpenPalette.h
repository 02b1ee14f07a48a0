// SPDX-License-Identifier: GPL-3.0-or-later
// The quick-open palette: a field and a list above the main page. Typing filters every tool of
// every system of every profile; Up and Down move, Enter chooses, Escape closes and gives the
// focus back to where it was.
#pragma once

#include "launch/QuickOpen.h"

#include <QFrame>
#include <QPointer>
#include <QVector>

class QLabel;
class QLineEdit;
class QListView;
class TPaletteModel;

class TQuickOpenPalette : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQuickOpenPalette)

public:
    // Lies over parent, at its top; commonPath holds the pictures of custom tool groups.
    TQuickOpenPalette(QWidget* parent, QString commonPath);

    // Shows the palette with these entries, the field empty (so the recent ones show).
    void Popup(TPaletteEntries entries, QStringList recent);
    // A line under the list, for why the chosen entry could not be opened.
    void ShowMessage(const QString& text);
    void Close();

    QLineEdit* Field() const { return FField; }
    QListView* List() const { return FList; }
    // The entries shown, in order.
    QVector<const tyPaletteEntry*> Shown() const;
    const tyPaletteEntry* Current() const;

signals:
    void Chosen(const tyPaletteEntry& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refilter();
    void Place();
    void ChooseCurrent();

    QLineEdit* FField = nullptr;
    QListView* FList = nullptr;
    QLabel* FMessage = nullptr;
    TPaletteModel* FModel = nullptr;
    QPointer<QWidget> FFocusBefore;
};
