// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/uColors.h"

#include <QGuiApplication>

#include <algorithm>
#include <QPalette>
#include <QWidget>

namespace {
// Converts between colours packed in an int32_t and QColor, lists the named colours, and measures
// contrast to keep text and pictures visible on dark backgrounds. A packed colour has red in its
// lowest byte, so rgb(0, 0, 255) is 0xFF0000; a negative value names a system colour instead,
// which is looked up in the application's palette at each call. Luminance feeds ContrastRatio, on
// which IsLightBackground, ReadableOn and NeedsLightPlate all rest. SetTextColor joins the two
// halves: it unpacks a colour, adjusts it to the background and puts it in a widget's palette.
constexpr int32_t rgb(int r, int g, int b) { return int32_t(r | (g << 8) | (b << 16)); }

// An entry is found by its position in the table, so none may be removed or reordered. A null name
// keeps an entry out of SystemColors(), while its code still resolves to the role given.
struct SystemRole {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Index = the Windows system-colour number.
const SystemRole systemRoles[] = {
    {"Scroll Bar", QPalette::Active, QPalette::Button},                 // 0
    {"Background", QPalette::Active, QPalette::Window},                 // 1 desktop
    {"Active Caption", QPalette::Active, QPalette::Highlight},          // 2
    {"Inactive Caption", QPalette::Inactive, QPalette::Window},         // 3
    {"Menu", QPalette::Active, QPalette::Window},                       // 4
    {"Window", QPalette::Active, QPalette::Base},                       // 5
    {"Window Frame", QPalette::Active, QPalette::Shadow},               // 6
    {"Menu Text", QPalette::Active, QPalette::WindowText},              // 7
    {"Window Text", QPalette::Active, QPalette::Text},                  // 8
    {"Caption Text", QPalette::Active, QPalette::HighlightedText},      // 9
    {"Active Border", QPalette::Active, QPalette::Window},              // 10
    {"Inactive Border", QPalette::Inactive, QPalette::Window},          // 11
    {"App Workspace", QPalette::Active, QPalette::Dark},                // 12
    {"Highlight", QPalette::Active, QPalette::Highlight},               // 13
    {"Highlight Text", QPalette::Active, QPalette::HighlightedText},    // 14
    {"Button Face", QPalette::Active, QPalette::Button},                // 15
    {"Button Shadow", QPalette::Active, QPalette::Mid},                 // 16
    {"Gray Text", QPalette::Disabled, QPalette::Text},                  // 17
    {"Button Text", QPalette::Active, QPalette::ButtonText},            // 18
    {"Inactive Caption Text", QPalette::Inactive, QPalette::WindowText},// 19
    {"Button Highlight", QPalette::Active, QPalette::Light},            // 20
    {"3D Dark Shadow", QPalette::Active, QPalette::Shadow},             // 21
    {"3D Light", QPalette::Active, QPalette::Midlight},                 // 22
    {"Info Text", QPalette::Active, QPalette::ToolTipText},             // 23
    {"Info Background", QPalette::Active, QPalette::ToolTipBase},       // 24
    {nullptr, QPalette::Active, QPalette::Window},                      // 25 unused
    {"Hot Light", QPalette::Active, QPalette::Link},                    // 26
    {"Gradient Active Caption", QPalette::Active, QPalette::Highlight}, // 27
    {"Gradient Inactive Caption", QPalette::Inactive, QPalette::Window},// 28
    {"Menu Highlight", QPalette::Active, QPalette::Highlight},          // 29
    {"Menu Bar", QPalette::Active, QPalette::Window},                   // 30
};
constexpr int systemRoleCount = int(std::size(systemRoles));
}  // namespace

QColor ColorToQColor(int32_t color)
{
    if (color < 0) {
        const int index = int(uint32_t(color) & 0xFFu);
        // 0xFF000005 is entry 5, the palette's Base. A number past the table, such as 0xFF000040,
        // or a negative value with another top byte, such as 0x80000005, falls back to entry 15,
        // the button colour.
        const bool known = (uint32_t(color) & 0xFFFFFF00u) == 0xFF000000u && index < systemRoleCount;
        const SystemRole& r = systemRoles[known ? index : 15];
        return QGuiApplication::palette().color(r.group, r.role);
    }
    const auto v = uint32_t(color);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Alpha is lost, and the result is never negative: a system colour sent through ColorToQColor and
// back becomes the fixed colour it had at that moment.
int32_t QColorToColor(const QColor& color)
{
    return rgb(color.red(), color.green(), color.blue());
}

const QVector<tyNamedColor>& StandardColors()
{
    static const QVector<tyNamedColor> list = {
        {QStringLiteral("Black"), rgb(0, 0, 0)},       {QStringLiteral("Maroon"), rgb(128, 0, 0)},
        {QStringLiteral("Green"), rgb(0, 128, 0)},     {QStringLiteral("Olive"), rgb(128, 128, 0)},
        {QStringLiteral("Navy"), rgb(0, 0, 128)},      {QStringLiteral("Purple"), rgb(128, 0, 128)},
        {QStringLiteral("Teal"), rgb(0, 128, 128)},    {QStringLiteral("Gray"), rgb(128, 128, 128)},
        {QStringLiteral("Silver"), rgb(192, 192, 192)}, {QStringLiteral("Red"), rgb(255, 0, 0)},
        {QStringLiteral("Lime"), rgb(0, 255, 0)},      {QStringLiteral("Yellow"), rgb(255, 255, 0)},
        {QStringLiteral("Blue"), rgb(0, 0, 255)},      {QStringLiteral("Fuchsia"), rgb(255, 0, 255)},
        {QStringLiteral("Aqua"), rgb(0, 255, 255)},    {QStringLiteral("White"), rgb(255, 255, 255)},
    };
    return list;
}

const QVector<tyNamedColor>& ExtendedColors()
{
    static const QVector<tyNamedColor> list = {
        {QStringLiteral("Money Green"), rgb(192, 220, 192)},
        {QStringLiteral("Sky Blue"), rgb(166, 202, 240)},
        {QStringLiteral("Cream"), rgb(255, 251, 240)},
        {QStringLiteral("Medium Gray"), rgb(160, 160, 164)},
    };
    return list;
}

const QVector<tyNamedColor>& SystemColors()
{
    // Built once, at the first call. It stores codes and not colours, so the list stays right when
    // the palette changes.
    static const QVector<tyNamedColor> list = [] {
        QVector<tyNamedColor> l;
        for (int i = 0; i < systemRoleCount; ++i)
            if (systemRoles[i].name)
                l.append({QString::fromLatin1(systemRoles[i].name), SystemColorCode(i)});
        return l;
    }();
    return list;
}

namespace {

// x to the power 2.4 for x in (0, 1]: x squared times the fifth root of x squared, the root by
// Newton's method, which falls from 1 straight to it. The library's pow would bring a hundred
// kilobytes of its tables into memory at every start for the few colours a start checks.
double PowTwoPointFour(double x)
{
    // Works because 2.4 = 2 + 2/5. For x = 0.5, square is 0.25, root falls 1, 0.85, 0.776 and on
    // to about 0.758, and the result is about 0.189.
    const double square = x * x;
    // 1 is never below the root sought, as square is at most 1 for the x allowed; from above, each
    // Newton step can only come down.
    double root = 1;
    for (int i = 0; i < 100; ++i) {
        const double fourth = (root * root) * (root * root);
        const double next = (4 * root + square / fourth) / 5;
        // Rounding ends the fall: once a step no longer gets smaller, root is as exact as a double
        // allows. For x = 1 that is the first step. The loop's 100 is just an upper bound.
        if (!(next < root))
            break;
        root = next;
    }
    return square * root;
}

// The sRGB decoding of one channel from 0..1 to linear light: a straight line near black, a power
// curve above it. The smallest value handed to PowTwoPointFour is about 0.09, so it stays clear of
// zero.
double Channel(double c) { return c <= 0.04045 ? c / 12.92 : PowTwoPointFour((c + 0.055) / 1.055); }

double Luminance(const QColor& c)
{
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal luminance to 1.05 / 0.05 = 21 for black against white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsLightBackground(const QColor& background)
{
    // The switch lies at a luminance of about 0.18, well below the middle: the gray 128, 128, 128,
    // at about 0.22, already counts as light.
    return ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
}

QColor ReadableOn(const QColor& color, const QColor& background, double minimum)
{
    // On a light background the colour comes back unchanged, however low its contrast; only dark
    // backgrounds lead to a correction.
    if (IsLightBackground(background) || ContrastRatio(color, background) >= minimum)
        return color;
    const QColor end(Qt::white);
    // The smallest step towards it that reaches the minimum, found by halving.
    double low = 0, high = 1;
    for (int i = 0; i < 20; ++i) {
        const double mid = (low + high) / 2;
        if (ContrastRatio(Mix(color, end, mid), background) >= minimum)
            high = mid;
        else
            low = mid;
    }
    return Mix(color, end, high);
}

bool NeedsLightPlate(const QImage& picture, const QColor& background)
{
    if (IsLightBackground(background))
        return false;
    // With ARGB32, which is not premultiplied, a half-transparent pixel shows its own colour and
    // not one darkened by its alpha.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    qsizetype opaque = 0, faint = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Pixels less than about half opaque, such as soft edges, count neither as opaque nor
            // as faint; the others are judged as if fully opaque.
            if (qAlpha(line[x]) < 128)
                continue;
            ++opaque;
            if (ContrastRatio(QColor::fromRgb(line[x]), background) < MinimumPictureContrast)
                ++faint;
        }
    }
    // True when more than a quarter of the counted pixels are faint: of 100, 26 are enough and 25
    // are not. A fully transparent picture needs no plate.
    return opaque > 0 && faint * 4 > opaque;
}

QColor LightPlateColor() { return QColor(0xF8, 0xF8, 0xF8); }

void SetTextColor(QWidget* widget, int32_t color, const QColor& background)
{
    QPalette p = widget->palette();
    // An invalid background means the widget's own window colour, read before the palette is
    // changed.
    const QColor c = ReadableOn(ColorToQColor(color), background.isValid() ? background : p.color(QPalette::Window));
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);   // what text is drawn in on a page that shows its base colour
    // p is a copy, so nothing changes on the widget until it is set here.
    widget->setPalette(p);
}
