// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DateTimeText.h"

#include <QLocale>

QString LocaleTimeText(const QTime& time)
{
    // Qt's long time format ends in the zone name ("t"); the files carry the clock time only.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return time.toString(format.trimmed());
}

QString LocaleDateTimeText(const QDateTime& when)
{
    return QLocale().toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + LocaleTimeText(when.time());
}
