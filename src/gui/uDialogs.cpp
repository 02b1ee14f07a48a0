// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/uDialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QQueue>

#include <utility>

namespace Dlg {
namespace {
// While set, the functions below open no window: each takes its reply from the queue for its kind,
// and those that show a message also append it to gShown. File dialogs leave no record. The queues
// are process-wide, so leftovers reach the next test unless ClearShown runs.
bool gTestMode = false;
QQueue<QMessageBox::StandardButton> gAnswers;
// Shared by OpenFileName and SaveFileName, so names must be pushed in the order the dialogs come
// up.
QQueue<QString> gFileNames;
QQueue<int> gChoices;
QQueue<std::pair<bool, bool>> gChecked;   // Yes, box ticked
QList<Shown> gShown;

QString defaultCaption(Kind kind)
{
    switch (kind) {
    case Kind::Information: return QStringLiteral("Information");
    case Kind::Warning: return QStringLiteral("Warning");
    case Kind::Error: return QStringLiteral("Error");
    case Kind::Confirmation: return QStringLiteral("Confirm");
    }
    return QString();
}

QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    // The order of this list decides: Yes | No gives Yes, so Confirm answers true in test mode
    // when nothing is queued. A set with none of these four gives NoButton.
    for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        if (buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}
}  // namespace

QMessageBox::StandardButton Message(QWidget* parent, Kind kind, const QString& text,
                                    QMessageBox::StandardButtons buttons, const QString& caption)
{
    // Settled before the test branch, so a recorded caption is the one a user would see.
    const QString title = caption.isEmpty() ? defaultCaption(kind) : caption;
    if (gTestMode) {
        gShown.append({kind, title, text});
        return gAnswers.isEmpty() ? firstButton(buttons) : gAnswers.dequeue();
    }
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case Kind::Information: icon = QMessageBox::Information; break;
    case Kind::Warning: icon = QMessageBox::Warning; break;
    case Kind::Error: icon = QMessageBox::Critical; break;
    case Kind::Confirmation: icon = QMessageBox::Question; break;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

bool Confirm(QWidget* parent, const QString& text)
{
    return Message(parent, Kind::Confirmation, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int Choose(QWidget* parent, Kind kind, const QString& text, const QStringList& buttons, const QString& caption)
{
    const QString title = caption.isEmpty() ? defaultCaption(kind) : caption;
    if (gTestMode) {
        gShown.append({kind, title, text});
        return gChoices.isEmpty() ? -1 : gChoices.dequeue();
    }
    QMessageBox box(kind == Kind::Error ? QMessageBox::Critical
                    : kind == Kind::Warning ? QMessageBox::Warning
                    : kind == Kind::Confirmation ? QMessageBox::Question
                                                 : QMessageBox::Information,
                    title, text, QMessageBox::NoButton, parent);
    // Keeps the buttons in caption order, because the result is the clicked button's place in this
    // list: for "Retry" and "Skip", pressing Skip gives 1.
    QList<QAbstractButton*> added;
    for (const QString& b : buttons)
        added.append(box.addButton(b, QMessageBox::ActionRole));
    // first() and last() must not be called on an empty list. A single caption serves as both
    // default and Escape button.
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
        box.setEscapeButton(added.last());
    }
    box.exec();
    // indexOf gives -1 for a button not in the list. Escape counts as pressing the last button, so
    // it returns that index, not -1.
    return int(added.indexOf(box.clickedButton()));
}

bool ConfirmChecked(QWidget* parent, const QString& text, const QString& checkText, bool* checked,
                    const QString& caption)
{
    const QString title = caption.isEmpty() ? defaultCaption(Kind::Confirmation) : caption;
    if (gTestMode) {
        gShown.append({Kind::Confirmation, title, text, checkText});
        const auto [yes, ticked] = gChecked.isEmpty() ? std::pair{true, false} : gChecked.dequeue();
        *checked = ticked;
        return yes;
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Stays null without checkText, and *checked then ends up false.
    QCheckBox* check = nullptr;
    if (!checkText.isEmpty()) {
        check = new QCheckBox(checkText, &box);
        box.setCheckBox(check);
    }
    // The check box belongs to box, so its state has to be read before this function returns and
    // destroys both.
    const bool yes = box.exec() == QMessageBox::Yes;
    *checked = check && check->isChecked();
    return yes;
}

QString OpenFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
{
    if (gTestMode)
        return gFileNames.isEmpty() ? QString() : gFileNames.dequeue();
    return QFileDialog::getOpenFileName(parent, caption, startPath, filter);
}

QString SaveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
{
    if (gTestMode)
        return gFileNames.isEmpty() ? QString() : gFileNames.dequeue();
    return QFileDialog::getSaveFileName(parent, caption, startPath, filter);
}

void SetTestMode(bool on) { gTestMode = on; }
bool TestMode() { return gTestMode; }
void PushAnswer(QMessageBox::StandardButton answer) { gAnswers.enqueue(answer); }
void PushFileName(const QString& fileName) { gFileNames.enqueue(fileName); }
void PushChoice(int index) { gChoices.enqueue(index); }
void PushChecked(bool yes, bool checked) { gChecked.enqueue({yes, checked}); }
// Hands over the list and leaves it empty in one step; queued answers stay.
QList<Shown> TakeShown() { return std::exchange(gShown, {}); }
void ClearShown()
{
    // Drops unused answers as well as the record, but leaves test mode as it is.
    gShown.clear();
    gAnswers.clear();
    gFileNames.clear();
    gChoices.clear();
    gChecked.clear();
}

}  // namespace Dlg
