// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/StatusLine.h"

#include <QFontMetrics>

// Fits a message into at most two lines by measuring it at each space, and refits it from the
// stored full text at every resize, so a widened label regains words that were elided. Line breaks
// and runs of blanks in the message become single spaces first.
QString FitInTwoLines(const QString& text, const QFontMetrics& metrics, int width)
{
    const QString line = text.simplified();
    if (width <= 0 || metrics.horizontalAdvance(line) <= width)
        return line;
    // The most words that fit on the first line; a first word too long for it is cut.
    qsizetype cut = 0;
    for (qsizetype at = line.indexOf(QLatin1Char(' ')); at > 0; at = line.indexOf(QLatin1Char(' '), at + 1)) {
        if (metrics.horizontalAdvance(line.left(at)) > width)
            break;
        cut = at;
    }
    if (cut == 0)
        return metrics.elidedText(line, Qt::ElideRight, width);
    // The newline takes the place of the space at cut, hence cut + 1.
    return line.left(cut) + QLatin1Char('\n') + metrics.elidedText(line.mid(cut + 1), Qt::ElideRight, width);
}

TStatusLine::TStatusLine(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
}

void TStatusLine::SetMessage(const QString& text)
{
    FMessage = text;
    setToolTip(text);
    ShowMessage();
}

void TStatusLine::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first; then the text is refitted to the new contentsRect.
    QLabel::resizeEvent(event);
    ShowMessage();
}

void TStatusLine::ShowMessage() { setText(FitInTwoLines(FMessage, fontMetrics(), contentsRect().width())); }
