// SPDX-License-Identifier: GPL-3.0-or-later
// Names that come from profiles and pages are shown as they are typed: never as markup, and
// never with an "&" taken for a shortcut mark.
#pragma once

#include <QString>

// The text for a tab header or button caption, which would read "&x" as a shortcut on x.
inline QString CaptionText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }
