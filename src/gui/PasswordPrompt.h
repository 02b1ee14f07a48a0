// SPDX-License-Identifier: GPL-3.0-or-later
// The one place that asks the user for a password. In test mode (Dlg::SetTestMode) nothing is
// shown: each question is recorded (never its answer) and answered from a queue the test fills,
// cancelled when the queue is empty.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace Dlg {

// Asks for a password, its characters hidden; false when the user cancelled. text says what it
// opens (shown as plain text); failure, when not empty, the reason the last one was refused.
bool AskPassword(QWidget* parent, const QString& caption, const QString& text, const QString& failure, QByteArray* password);

// --- test seam ---
void PushPassword(const std::optional<QByteArray>& password);   // next answer; nullopt: cancel
QStringList TakePasswordQuestions();                             // "text" or "text | failure" of each question

}  // namespace Dlg
