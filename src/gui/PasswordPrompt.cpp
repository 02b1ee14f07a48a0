// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/PasswordPrompt.h"

#include "gui/uDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QVBoxLayout>

#include <deque>
#include <utility>

namespace Dlg {
namespace {
// Gets a password either from a modal dialog or, in test mode, from a queue that stands in for the
// user. Both routes end the same way: *password is written just before true is returned, so a
// cancelled question leaves the caller's bytes as they were. The queue and the list of questions
// are shared by AskPassword and the two test functions, so an answer has to be pushed before the
// question it is meant for.
std::deque<std::optional<QByteArray>> gPasswords;
QStringList gQuestions;
}  // namespace

bool AskPassword(QWidget* parent, const QString& caption, const QString& text, const QString& failure, QByteArray* password)
{
    if (TestMode()) {
        // Recorded before the queue is looked at, so a question that ends cancelled is listed too.
        gQuestions << (failure.isEmpty() ? text : text + QStringLiteral(" | ") + failure);
        std::optional<QByteArray> answer;
        if (!gPasswords.empty()) {
            answer = gPasswords.front();
            gPasswords.pop_front();
        }
        // An empty queue and a queued nullopt both end here as a cancel; a queued empty QByteArray
        // is an answer and returns true.
        if (!answer)
            return false;
        *password = *answer;
        return true;
    }
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgPassword"));
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    layout->addWidget(label);
    if (!failure.isEmpty()) {
        auto* refused = new QLabel(&dialog);
        refused->setObjectName(QStringLiteral("lblPasswordRefused"));
        refused->setTextFormat(Qt::PlainText);
        refused->setWordWrap(true);
        refused->setText(failure);
        layout->addWidget(refused);
    }
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("edtPassword"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setAccessibleName(QStringLiteral("Password"));
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    label->setBuddy(edit);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *password = edit->text().toUtf8();
    edit->clear();
    return true;
}

void PushPassword(const std::optional<QByteArray>& password) { gPasswords.push_back(password); }
// Hands the list over and leaves it empty, so each question is reported once.
QStringList TakePasswordQuestions() { return std::exchange(gQuestions, {}); }

}  // namespace Dlg
