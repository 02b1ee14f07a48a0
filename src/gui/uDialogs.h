// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam through which windows show message boxes, input boxes and file dialogs.
// In test mode nothing is shown: each call is recorded and answered from a queue that the
// test fills (or with the default answer when the queue is empty).
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace Dlg {

enum class Kind { Information, Warning, Error, Confirmation };

struct Shown {
    Kind kind;
    QString caption;
    QString text;
    QString checkText = QString();   // the check box under a ConfirmChecked question
};

// Message box; returns the button pressed. Captions default to the kind's name
// ("Information", "Warning", "Error", "Confirm").
QMessageBox::StandardButton Message(QWidget* parent, Kind kind, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    const QString& caption = QString());
inline void Error(QWidget* parent, const QString& text) { Message(parent, Kind::Error, text); }
// Yes/No question; true for Yes.
bool Confirm(QWidget* parent, const QString& text);
// Message box with buttons of our own captions, the first the default and the last the one of
// Escape; returns the index of the button pressed, -1 when the box was closed otherwise.
int Choose(QWidget* parent, Kind kind, const QString& text, const QStringList& buttons,
           const QString& caption = QString());

// Yes/No question with a check box under it, shown clear (none without checkText); true for
// Yes. *checked tells whether the box was ticked when the question was answered. No is the
// default button, so that Enter alone does not go ahead.
bool ConfirmChecked(QWidget* parent, const QString& text, const QString& checkText, bool* checked,
                    const QString& caption = QString());

// File dialogs; an empty result means cancelled.
QString OpenFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter = QString());
QString SaveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter = QString());

// --- test seam ---
void SetTestMode(bool on);
bool TestMode();
void PushAnswer(QMessageBox::StandardButton answer);   // next message box answer
void PushFileName(const QString& fileName);            // next file dialog answer ("" = cancel)
void PushChoice(int index);                            // next Choose answer (default: -1)
void PushChecked(bool yes, bool checked);              // next ConfirmChecked answer (default: Yes, clear)
QList<Shown> TakeShown();                              // messages shown since the last call
void ClearShown();

}  // namespace Dlg
