// SPDX-License-Identifier: GPL-3.0-or-later
// A status line that keeps its whole message and shows as much of it as its width allows, on up
// to two lines, eliding the rest; the whole message is its tooltip. It shows its message anew
// whenever its width changes.
#pragma once

#include <QLabel>
#include <QString>

class TStatusLine : public QLabel {
public:
    explicit TStatusLine(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    const QString& Message() const { return FMessage; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowMessage();

    QString FMessage;
};

// The text as it fits width in the font: whole on one line when it fits, else broken after a
// word into two lines with the second elided.
QString FitInTwoLines(const QString& text, const QFontMetrics& metrics, int width);
