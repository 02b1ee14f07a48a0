// SPDX-License-Identifier: GPL-3.0-or-later
// The typing limits of the wizard's fields. They limit typing only: values shown by the program
// pass unchanged, so a hand-edited profile loses nothing just by being looked at.
#pragma once

#include <QValidator>

class TFieldValidator : public QValidator {
public:
    enum tyCharacters { AnyText, Digits, UpperCase };

    TFieldValidator(int maxLength, tyCharacters characters, QObject* parent);
    State validate(QString& input, int& position) const override;

private:
    int FMaxLength;
    tyCharacters FCharacters;
};
