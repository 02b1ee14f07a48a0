// SPDX-License-Identifier: GPL-3.0-or-later
// Qt has no RTF reader: this turns the common subset of RTF into HTML that QTextDocument takes.
// Read: paragraphs and alignment, left indents, bold, italic, underline, strike-through, fonts
// and font sizes, the colour table (text and highlight colours), \'hh (Windows-1252) and \uN
// characters, tabs, line breaks, the usual typographic symbols, and HYPERLINK fields as links.
// Unknown control words are ignored; unknown "\*" destinations, pictures, style sheets and the
// like are skipped. Malformed input never fails: what could be read is returned.
#pragma once

#include <QByteArray>
#include <QString>

// Text that does not start with "{\rtf" is taken as plain text, one paragraph per line.
QString RtfToHtml(const QByteArray& rtf);
