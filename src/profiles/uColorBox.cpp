// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/uColorBox.h"

#include "gui/uColors.h"
#include "gui/uDialogs.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QQueue>

namespace {
// Answers for AskColor in test mode, shared by all colour boxes and used up in the order they were
// pushed.
QQueue<QColor> gCustomColors;

QIcon swatch(int32_t value)
{
    QPixmap pm(16, 12);
    pm.fill(ColorToQColor(value));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // The outline reaches one pixel beyond the given width and height, so 15 by 11 fits the 16 by
    // 12 pixmap.
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    return QIcon(pm);
}
}  // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent)
{
    for (const auto* list : {&StandardColors(), &ExtendedColors(), &SystemColors()})
        for (const tyNamedColor& c : *list)
            addItem(swatch(c.Value), c.Name, c.Value);
    // Has to stay the last entry, since CustomIndex is count() - 1; an item added after it would
    // be taken for the custom one.
    addItem(swatch(0), QStringLiteral("Custom..."), 0);
    setMaxVisibleItems(16);
    connect(this, &QComboBox::currentIndexChanged, this, &TColorBox::IndexChanged);
    // activated comes only from the user, and also when the current entry is picked again, so a
    // second pick of "Custom..." asks for a colour again.
    connect(this, &QComboBox::activated, this, &TColorBox::Activated);
}

int32_t TColorBox::Selected() const
{
    const int i = currentIndex();
    return i < 0 ? 0 : itemData(i).toInt();
}

void TColorBox::SetSelected(int32_t color)
{
    int index = -1;
    // The custom entry is left out, so a named colour wins over an equal custom one. Of several
    // names with one value the first is taken.
    for (int i = 0; i < CustomIndex(); ++i) {
        if (itemData(i).toInt() == color) {
            index = i;
            break;
        }
    }
    // Read before SetCustom, which can change the value of the entry that is current now.
    const int32_t before = Selected();
    // Keeps IndexChanged quiet, so that Change goes out at most once, below, and by value: moving
    // between two entries of equal colour emits nothing.
    FInternal = true;
    if (index < 0) {
        SetCustom(color);
        index = CustomIndex();
    }
    setCurrentIndex(index);
    FPrevIndex = index;
    FInternal = false;
    if (Selected() != before)
        emit Change();
}

void TColorBox::PushCustomColor(const QColor& color) { gCustomColors.enqueue(color); }

void TColorBox::SetCustom(int32_t color)
{
    setItemData(CustomIndex(), color);
    setItemIcon(CustomIndex(), swatch(color));
}

void TColorBox::IndexChanged(int index)
{
    // The custom entry waits for Activated, which asks for the colour.
    if (FInternal || index == CustomIndex())
        return;
    // Remembered as the entry to go back to if the colour dialog is cancelled later.
    FPrevIndex = index;
    emit Change();
}

void TColorBox::Activated(int index)
{
    if (FInternal || index != CustomIndex())
        return;
    const QColor chosen = AskColor();
    FInternal = true;
    if (chosen.isValid()) {
        SetCustom(QColorToColor(chosen));
        FPrevIndex = index;
    } else {
        // Cancelled: the box returns to the last settled entry, and FInternal keeps that move from
        // emitting Change.
        setCurrentIndex(FPrevIndex);
    }
    FInternal = false;
    if (chosen.isValid())
        emit Change();
}

QColor TColorBox::AskColor()
{
    const QColor initial = ColorToQColor(itemData(CustomIndex()).toInt());
    if (Dlg::TestMode())
        return gCustomColors.isEmpty() ? QColor() : gCustomColors.dequeue();
    return QColorDialog::getColor(initial, this, QStringLiteral("Custom color"));
}
