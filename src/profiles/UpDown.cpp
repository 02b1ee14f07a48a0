// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/UpDown.h"

#include "model/WizardRules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Stacks two arrow buttons and ties them to an edit owned elsewhere. Buttons and the edit's Up and
// Down keys all end in Step, which reads the number from the edit's text and writes it back there.
// The text is the only place where the value is kept, so the edit has to outlive the stepping.
TUpDown::TUpDown(QLineEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), FAssociate(associate), FMin(min), FMax(max)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const int delta : {1, -1}) {
        auto* b = new QToolButton(this);
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(18, 11);
        b->setFocusPolicy(Qt::NoFocus);   // the edit's Up and Down keys do the same
        // A held button repeats clicked, and each repeat is one more step.
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, delta] { Step(delta); });
        layout->addWidget(b);
    }
    associate->installEventFilter(this);
}

void TUpDown::SetPosition(int value)
{
    FAssociate->setText(QString::number(value));
}

void TUpDown::Step(int delta)
{
    // The keys arrive through the edit, which may be enabled while this widget is not.
    if (!isEnabled())
        return;
    // Stepping stops at the limits instead of wrapping: within 0..9, a 9 plus 1 gives 10 and is
    // cut back to 9.
    const int value = qBound(FMin, FieldInteger(FAssociate->text()) + delta, FMax);
    // At a limit the text is already right, and leaving it alone avoids a needless write.
    if (FAssociate->text() != QString::number(value))
        SetPosition(value);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FAssociate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Consumes the key even when the value could not move, so the edit does not handle it
            // as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
