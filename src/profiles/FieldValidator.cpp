// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/FieldValidator.h"

// Decides for each change of an edit's text whether it may stand: the text is put in upper case
// where asked, then checked for length and for digits.
TFieldValidator::TFieldValidator(int maxLength, tyCharacters characters, QObject* parent)
    : QValidator(parent), FMaxLength(maxLength), FCharacters(characters)
{
}

QValidator::State TFieldValidator::validate(QString& input, int&) const
{
    if (FCharacters == UpperCase)
        input = input.toUpper();
    // Checked after toUpper, which can lengthen a text ("ß" becomes "SS"). Empty input passes, so
    // a field can be cleared.
    if (input.size() > FMaxLength)
        return Invalid;
    if (FCharacters == Digits)
        for (const QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
    return Acceptable;
}
