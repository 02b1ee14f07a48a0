// SPDX-License-Identifier: GPL-3.0-or-later
// Date and time as written into profile and settings files: the user's short date, a blank and
// the long time, without a time-zone name.
#pragma once

#include <QDateTime>
#include <QString>

QString LocaleTimeText(const QTime& time);
QString LocaleDateTimeText(const QDateTime& when);
