// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/uDialogs.h"

#include <QFileDialog>
#include <QPushButton>
#include <QQueue>

namespace Dlg {
namespace {
bool gTestMode = false;
QQueue<QMessageBox::StandardButton> gAnswers;
QQueue<QString> gFileNames;
QQueue<int> gChoices;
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
    for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        if (buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}
}  // namespace

QMessageBox::StandardButton Message(QWidget* parent, Kind kind, const QString& text,
                                    QMessageBox::StandardButtons buttons, const QString& caption)
{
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
    QList<QAbstractButton*> added;
    for (const QString& b : buttons)
        added.append(box.addButton(b, QMessageBox::ActionRole));
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
        box.setEscapeButton(added.last());
    }
    box.exec();
    return int(added.indexOf(box.clickedButton()));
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
QList<Shown> TakeShown() { return std::exchange(gShown, {}); }
void ClearShown() { gShown.clear(); gAnswers.clear(); gFileNames.clear(); gChoices.clear(); }

}  // namespace Dlg
