// SPDX-License-Identifier: GPL-3.0-or-later
// Colour values as profiles store them: 32 bits, red in the low byte, then green, then blue.
// Negative values are system-colour codes (0xFF000000 | index) as the Windows program wrote
// them; they map onto the matching roles of the application palette.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>
#include <cstdint>

QColor ColorToQColor(int32_t color);
int32_t QColorToColor(const QColor& color);   // an ordinary RGB value (never a system code)

inline constexpr int32_t SystemColorCode(int index) { return int32_t(0xFF000000u | uint32_t(index)); }

struct tyNamedColor {
    QString Name;
    int32_t Value;
};

// The colours a colour box offers, in order: 16 standard, 4 extended, then the system colours.
const QVector<tyNamedColor>& StandardColors();
const QVector<tyNamedColor>& ExtendedColors();
const QVector<tyNamedColor>& SystemColors();

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white), as the
// accessibility guidelines define it.
double ContrastRatio(const QColor& a, const QColor& b);
// The minimum contrast of text with its background.
inline constexpr double MinimumTextContrast = 4.5;
// True when dark text stands out more from the background than light text would.
bool IsLightBackground(const QColor& background);
// The colour as it is on a light background (the colours are chosen for one), or when it
// stands out enough from a dark one; otherwise lightened just until it does.
QColor ReadableOn(const QColor& color, const QColor& background, double minimum = MinimumTextContrast);

// The minimum contrast of the shapes of a picture with its background.
inline constexpr double MinimumPictureContrast = 3.0;
// True when a picture drawn for light backgrounds would be hard to make out on background: on
// a dark one, when more than a quarter of its opaque pixels fall below MinimumPictureContrast.
bool NeedsLightPlate(const QImage& picture, const QColor& background);
// The plate to put behind such a picture.
QColor LightPlateColor();

class QWidget;
// Gives a widget's text (window, button and base text) the colour, made readable on background, or
// on the widget's window colour when none is given.
void SetTextColor(QWidget* widget, int32_t color, const QColor& background = QColor());
