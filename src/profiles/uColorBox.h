// SPDX-License-Identifier: GPL-3.0-or-later
// A colour box: the standard, extended and system colours by name, and last a custom colour
// that the user picks in a colour dialog.
#pragma once

#include <QColor>
#include <QComboBox>
#include <cstdint>

class TColorBox : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TColorBox)

public:
    explicit TColorBox(QWidget* parent = nullptr);

    int32_t Selected() const;
    // Selects the named colour of that value, or puts the value into the custom entry.
    // Emits Change when the selected colour changes.
    void SetSelected(int32_t color);
    int CustomIndex() const { return count() - 1; }

    // The colour dialog; in test mode it answers from this queue (empty: cancelled) instead.
    static void PushCustomColor(const QColor& color);

signals:
    void Change();

private:
    void IndexChanged(int index);
    void Activated(int index);
    void SetCustom(int32_t color);
    QColor AskColor();
    int FPrevIndex = 0;
    bool FInternal = false;
};
