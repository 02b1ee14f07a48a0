// SPDX-License-Identifier: GPL-3.0-or-later
// One pass over the bytes with an explicit stack of group states: no recursion, every step
// consumes input, and the stack stops growing at MaxDepth, so no input can crash or hang it.
#include "platform/RtfReader.h"

#include "platform/Cp1252.h"
#include "platform/lite/LiteJson.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Turns RTF bytes into an HTML page of styled paragraphs, treating input without the RTF signature
// as plain text. RtfToHtml trims the start and TRtfParser::Run cuts the rest into braces, control
// words, symbols and characters. Braces copy or drop a group state, control words change the top
// one, and its destination decides whether text is shown, collected for a table or field, or
// dropped. Shown text gathers in runs until a paragraph end writes them out, so the colour and
// font tables must have been read by then. Broken surrogates are repaired last, over the finished
// HTML.
constexpr int MaxDepth = 512;            // deeper groups are counted, not stored
constexpr int MaxParam = 1000000000;     // numeric parameters are clamped to ±MaxParam
constexpr int MaxWordLength = 32;        // longer control words cannot be known ones
constexpr qsizetype MaxFieldInst = 4096; // a field instruction longer than this is not a link


bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the text of a group goes. Inner groups inherit it, and ControlWord returns at once in
// Skip, so nothing nested in a skipped group is shown.
enum class TDest { Text, Skip, ColorTable, FontTable, FieldInst };
enum class TAlign { Left, Center, Right, Justify };

struct TCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;        // font-table number; -1 = the default font
    int fontSize = 0;     // half-points; 0 = the widget's font size
    int color = 0;        // colour-table index; 0 = default colour
    int highlight = 0;    // colour-table index; 0 = none
    QString href;         // set inside the result of a HYPERLINK field
    bool operator==(const TCharFormat&) const = default;
};

struct TParaFormat {
    TAlign align = TAlign::Left;
    int leftIndent = 0;   // twips
    int firstIndent = 0;  // twips
};

// What a closing brace undoes: in {\b x{\i y}z} the y is bold and italic, the z bold alone,
// because the inner copy is gone.
struct TGroupState {
    TDest dest = TDest::Text;
    TCharFormat chr;
    TParaFormat para;
    int uc = 1;           // characters that stand in for each \uN
    int field = -1;       // index into the fields of the enclosing \field group
};

// set stays false for an entry without components, such as the empty one that usually opens a
// table; ColorName then gives no colour.
struct TColor {
    bool set = false;
    int r = 0, g = 0, b = 0;
};

struct TRun {
    TCharFormat format;
    QString text;
    bool lineBreak = false;
};

// A HYPERLINK field instruction: HYPERLINK "target" [\l "anchor"] [\o "tip"] ...
QString HyperlinkTarget(const QString& instruction)
{
    // Split into arguments first, then sort out the switches: HYPERLINK "a.htm" \l "top" becomes
    // four arguments and returns a.htm#top.
    QStringList args;
    const QString s = instruction.trimmed();
    qsizetype i = 0;
    while (i < s.size()) {
        while (i < s.size() && s.at(i).isSpace())
            ++i;
        if (i >= s.size())
            break;
        QString arg;
        if (s.at(i) == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the argument runs to the end of the instruction.
            arg = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? s.size() : end + 1;
        } else {
            const qsizetype start = i;
            while (i < s.size() && !s.at(i).isSpace())
                ++i;
            arg = s.mid(start, i - start);
        }
        args.append(arg);
    }
    if (args.isEmpty() || args.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return QString();
    QString target, anchor;
    for (qsizetype k = 1; k < args.size(); ++k) {
        const QString& a = args.at(k);
        if (a.size() == 2 && a.at(0) == QLatin1Char('\\')) {
            const QChar sw = a.at(1).toLower();
            // These switches own the next argument, which is stepped over so that a tip or frame
            // name is not mistaken for the target. Other switches are dropped alone.
            if (k + 1 < args.size() && (sw == QLatin1Char('l') || sw == QLatin1Char('o') ||
                                        sw == QLatin1Char('t') || sw == QLatin1Char('m'))) {
                if (sw == QLatin1Char('l'))
                    anchor = args.at(k + 1);
                ++k;
            }
            continue;
        }
        if (target.isEmpty())
            target = a;
    }
    // With an anchor but no target the result is "#top", a link inside the document.
    if (!anchor.isEmpty())
        target += QLatin1Char('#') + anchor;
    return target.trimmed();
}

class TRtfParser {
public:
    // Keeps a pointer into data, not a copy: the byte array must outlive the parser.
    explicit TRtfParser(const QByteArray& data) : d(data.constData()), n(data.size()) {}
    QString Run();

private:
    const char* d;
    qsizetype n;
    qsizetype i = 0;

    std::vector<TGroupState> stack;
    int overflow = 0;           // groups opened beyond MaxDepth
    bool starPending = false;   // "\*" seen: an unknown destination that follows is skipped
    int skipChars = 0;          // fallback characters still to drop after a \uN
    QList<TColor> colors;
    TColor colorEntry;
    QHash<int, QString> fonts;
    // Style writes no font-family for this font, so text in it keeps the widget's own.
    int defaultFont = 0;
    int fontEntry = -1;
    QString fontName;
    // One instruction text for each \field met, found through TGroupState::field.
    QStringList fieldInst;

    QList<TRun> runs;           // the paragraph being read
    QString html;

    TGroupState& St() { return stack.back(); }
    void OpenGroup();
    bool CloseGroup();          // false when the document's own group closed
    void ControlWord(const QByteArray& word, bool hasParam, int param);
    void ControlSymbol(char c);
    void Text(const QString& s);
    void LineBreak();
    void EndParagraph();
    QString Style(const TCharFormat& f) const;
    QString ColorName(int index) const;
};

void TRtfParser::OpenGroup()
{
    starPending = false;
    skipChars = 0;
    // Run pushes two states first, so 510 nested groups are stored. Deeper ones share the last
    // stored state, and what they change lasts until that one closes.
    if (stack.size() >= size_t(MaxDepth)) {
        ++overflow;
        return;
    }
    stack.push_back(stack.back());
}

bool TRtfParser::CloseGroup()
{
    starPending = false;
    skipChars = 0;
    // The groups that were only counted are the innermost, so they close before any stored state
    // is popped.
    if (overflow > 0) {
        --overflow;
        return true;
    }
    // Drops a colour that was not ended by ";", so that it cannot leak into a later entry.
    if (St().dest == TDest::ColorTable)
        colorEntry = TColor();
    stack.pop_back();
    // Popping the document's group leaves one state, which ends the loop in Run. That state must
    // remain, as EndParagraph still reads St() for the text left over.
    return stack.size() > 1;   // stack[0] stands outside the document's group
}

void TRtfParser::Text(const QString& s)
{
    switch (St().dest) {
    case TDest::Text: {
        // Text arrives mostly one character at a time; joining it to a last run of the same format
        // gives one span instead of one per character.
        if (!runs.isEmpty() && !runs.back().lineBreak && runs.back().format == St().chr)
            runs.back().text += s;
        else
            runs.append({St().chr, s, false});
        break;
    }
    case TDest::FieldInst:
        if (St().field >= 0 && fieldInst[St().field].size() < MaxFieldInst)
            fieldInst[St().field] += s;
        break;
    case TDest::ColorTable:
        // The components came through ControlWord; ";" stores the entry. {\colortbl;\red255;}
        // gives an unset entry 0 and red as entry 1, which \cf1 selects.
        for (const QChar c : s) {
            if (c == QLatin1Char(';')) {
                colors.append(colorEntry);
                colorEntry = TColor();
            }
        }
        break;
    case TDest::FontTable:
        for (const QChar c : s) {
            if (c == QLatin1Char(';')) {
                // The first name given for a font number wins. Text before any \f in the table has
                // fontEntry -1 and is not stored.
                if (fontEntry >= 0 && !fonts.contains(fontEntry) && fonts.size() < 1000)
                    fonts.insert(fontEntry, fontName.trimmed());
                fontName.clear();
            } else if (fontName.size() < 256) {
                fontName += c;
            }
        }
        break;
    case TDest::Skip:
        break;
    }
}

void TRtfParser::LineBreak()
{
    if (St().dest == TDest::Text)
        runs.append({St().chr, QString(), true});
}

QString TRtfParser::ColorName(int index) const
{
    // An empty result means "write no colour"; it covers index 0, numbers beyond the table and
    // entries without components.
    if (index <= 0 || index >= colors.size() || !colors.at(index).set)
        return QString();
    const TColor& c = colors.at(index);
    // Two hex digits for each component, zero-filled: 255, 128, 0 gives #ff8000.
    return QStringLiteral("#%1%2%3")
        .arg(c.r, 2, 16, QLatin1Char('0'))
        .arg(c.g, 2, 16, QLatin1Char('0'))
        .arg(c.b, 2, 16, QLatin1Char('0'));
}

// An empty result tells EndParagraph that the run needs no span.
QString TRtfParser::Style(const TCharFormat& f) const
{
    QString s;
    if (f.bold)
        s += QStringLiteral("font-weight:700;");
    if (f.italic)
        s += QStringLiteral("font-style:italic;");
    // Both decorations go into one property, because a second text-decoration would replace the
    // first.
    if (f.underline || f.strike) {
        s += QStringLiteral("text-decoration:");
        if (f.underline)
            s += QStringLiteral(" underline");
        if (f.strike)
            s += QStringLiteral(" line-through");
        s += QLatin1Char(';');
    }
    // Font numbers are looked up when the paragraph is written; a number missing from the table
    // gives an empty family and no style.
    if (f.font >= 0 && f.font != defaultFont) {
        const QString family = fonts.value(f.font);
        if (!family.isEmpty())
            s += QStringLiteral("font-family:'") + QString(family).remove(QLatin1Char('\'')).remove(QLatin1Char('"')) +
                 QStringLiteral("';");
    }
    // Half-points to points: \fs21 gives 10.5pt.
    if (f.fontSize > 0)
        s += QStringLiteral("font-size:") + QString::number(f.fontSize / 2.0) + QStringLiteral("pt;");
    const QString color = ColorName(f.color);
    if (!color.isEmpty())
        s += QStringLiteral("color:") + color + QLatin1Char(';');
    const QString back = ColorName(f.highlight);
    if (!back.isEmpty())
        s += QStringLiteral("background-color:") + back + QLatin1Char(';');
    return s;
}

void TRtfParser::EndParagraph()
{
    // The format in force where the paragraph ends applies to all of it, so a \qc in the middle
    // centres the whole paragraph.
    const TParaFormat& p = St().para;
    QString style = QStringLiteral("margin-top:0px; margin-bottom:0px; white-space:pre-wrap;");
    // 15 twips to a pixel at 96 dpi
    if (p.leftIndent > 0)
        style += QStringLiteral(" margin-left:%1px;").arg(p.leftIndent / 15);
    // May be negative, unlike the left indent: \li720\fi-360 gives a margin of 48px and a text
    // indent of -24px, a hanging indent.
    if (p.firstIndent != 0)
        style += QStringLiteral(" text-indent:%1px;").arg(p.firstIndent / 15);
    if (p.align == TAlign::Center)
        style += QStringLiteral(" text-align:center;");
    else if (p.align == TAlign::Right)
        style += QStringLiteral(" text-align:right;");
    else if (p.align == TAlign::Justify)
        style += QStringLiteral(" text-align:justify;");
    // Qt's own mark for an empty paragraph: its <br /> stands for the block, not for a second line
    if (runs.isEmpty())
        style.prepend(QStringLiteral("-qt-paragraph-type:empty; "));
    html += QStringLiteral("<p style=\"") + style + QStringLiteral("\">");
    if (runs.isEmpty())
        html += QStringLiteral("<br />");
    for (const TRun& r : std::as_const(runs)) {
        if (r.lineBreak) {
            html += QStringLiteral("<br />");
            continue;
        }
        // The link goes around the span, and every run carries its own, so a link with changing
        // formats becomes several adjacent links to the same target.
        const bool link = !r.format.href.isEmpty();
        if (link)
            html += QStringLiteral("<a href=\"") + r.format.href.toHtmlEscaped() + QStringLiteral("\">");
        const QString style = Style(r.format);
        if (style.isEmpty())
            html += r.text.toHtmlEscaped();
        else
            html += QStringLiteral("<span style=\"") + style + QStringLiteral("\">") + r.text.toHtmlEscaped() +
                    QStringLiteral("</span>");
        if (link)
            html += QStringLiteral("</a>");
    }
    html += QStringLiteral("</p>");
    runs.clear();
}

void TRtfParser::ControlSymbol(char c)
{
    switch (c) {
    case '\\': Text(QStringLiteral("\\")); break;
    case '{': Text(QStringLiteral("{")); break;
    case '}': Text(QStringLiteral("}")); break;
    case '~': Text(QString(QChar(0x00A0))); break;
    case '_': Text(QString(QChar(0x2011))); break;
    case '\t': Text(QStringLiteral("\t")); break;
    // A backslash before a line end means \par. With CR LF the CR is taken here and Run drops the
    // LF, so one paragraph ends, not two.
    case '\r':
    case '\n':
        if (St().dest == TDest::Text)
            EndParagraph();
        break;
    case '*': starPending = true; break;
    default: break;   // "\-" optional hyphen, "\:" index entry, and unknown symbols
    }
}

void TRtfParser::ControlWord(const QByteArray& w, bool hasParam, int param)
{
    // Taken and cleared by whatever word comes next, so "\*" marks that word alone. It matters
    // only in the last branch: known words act the same with or without it.
    const bool star = std::exchange(starPending, false);
    TGroupState& s = St();
    if (s.dest == TDest::Skip)
        return;

    // Inside the two tables words have other meanings, so these branches come before the general
    // ones and return for every word.
    if (s.dest == TDest::ColorTable) {
        // A missing parameter arrives as 0. The clamp keeps ColorName to two digits per component.
        const int v = std::clamp(param, 0, 255);
        if (w == "red") { colorEntry.r = v; colorEntry.set = true; }
        else if (w == "green") { colorEntry.g = v; colorEntry.set = true; }
        else if (w == "blue") { colorEntry.b = v; colorEntry.set = true; }
        return;
    }

    if (s.dest == TDest::FontTable) {
        // Here \f opens a table entry; in ordinary text the same word selects a font.
        if (w == "f") {
            fontEntry = param;
            fontName.clear();
        }
        return;
    }

    // destinations
    if (w == "fonttbl") {
        s.dest = TDest::FontTable;
        fontEntry = -1;
        fontName.clear();
        return;
    }
    if (w == "colortbl") {
        s.dest = TDest::ColorTable;
        colors.clear();
        colorEntry = TColor();
        return;
    }
    if (w == "field") {
        // The groups inside inherit this index. In {\field{\*\fldinst HYPERLINK "x"}{\fldrslt y}}
        // both get 0: the first fills fieldInst[0], the second reads it.
        s.field = int(fieldInst.size());
        fieldInst.append(QString());
        return;
    }
    if (w == "fldinst") {
        s.dest = s.field >= 0 ? TDest::FieldInst : TDest::Skip;
        return;
    }
    if (w == "fldrslt") {
        s.dest = TDest::Text;
        if (s.field >= 0) {
            // The instruction must already be complete here. A field that is no hyperlink gives an
            // empty target, and its result is shown as ordinary text.
            const QString target = HyperlinkTarget(fieldInst.at(s.field));
            if (!target.isEmpty())
                s.chr.href = target;
        }
        return;
    }
    // Words whose whole group is dropped even without "\*"; with it, any unknown word has the same
    // effect through the last branch.
    static const char* const skipped[] = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable",
        "revtbl", "rsidtbl", "filetbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "nonshppict", "shppict", "shp", "annotation", "atnid", "atnauthor",
        "bkmkstart", "bkmkend", "txe", "xe", "tc", "template", "docvar", "pgdsctbl", "mmathPr"};
    for (const char* name : skipped) {
        if (w == name) {
            s.dest = TDest::Skip;
            return;
        }
    }

    // characters
    if (w == "par" || w == "sect" || w == "page") {
        if (s.dest == TDest::Text)
            EndParagraph();
        return;
    }
    if (w == "line") { LineBreak(); return; }
    if (w == "tab") { Text(QStringLiteral("\t")); return; }
    if (w == "u" && hasParam) {
        const int unit = param < 0 ? param + 65536 : param;
        if (unit >= 0 && unit <= 0xFFFF)
            Text(QString(QChar(char16_t(unit))));
        skipChars = s.uc;
        return;
    }
    struct Symbol {
        const char* word;
        char16_t ch;
    };
    static const Symbol symbols[] = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005}};
    for (const Symbol& sym : symbols) {
        if (w == sym.word) {
            Text(QString(QChar(sym.ch)));
            return;
        }
    }

    // formatting
    const bool on = !hasParam || param != 0;
    // A toggle without a parameter switches on, and so does any number but 0: \b and \b1 set bold,
    // \b0 clears it.
    if (w == "b") s.chr.bold = on;
    else if (w == "i") s.chr.italic = on;
    else if (w == "ul" || w == "uld" || w == "uldb" || w == "uldash" || w == "ulw" || w == "ulth" ||
             w == "ulwave" || w == "uldashd" || w == "uldashdd")
        s.chr.underline = on;
    else if (w == "ulnone") s.chr.underline = false;
    else if (w == "strike") s.chr.strike = on;
    else if (w == "fs") s.chr.fontSize = hasParam ? std::clamp(param, 0, 3276) : 0;
    else if (w == "cf") s.chr.color = std::max(param, 0);
    else if (w == "highlight" || w == "cb") s.chr.highlight = std::max(param, 0);
    else if (w == "f") s.chr.font = hasParam ? param : -1;
    else if (w == "deff") defaultFont = param;
    else if (w == "plain") {
        // The link belongs to the field, not to the character format, so \plain inside a field
        // result must not end it.
        const QString href = s.chr.href;
        s.chr = TCharFormat();
        s.chr.href = href;
    }
    else if (w == "pard") s.para = TParaFormat();
    else if (w == "ql") s.para.align = TAlign::Left;
    else if (w == "qc") s.para.align = TAlign::Center;
    else if (w == "qr") s.para.align = TAlign::Right;
    else if (w == "qj") s.para.align = TAlign::Justify;
    else if (w == "li") s.para.leftIndent = std::clamp(param, 0, 30000);
    else if (w == "fi") s.para.firstIndent = std::clamp(param, -30000, 30000);
    else if (w == "uc") s.uc = std::clamp(param, 0, 16);
    else if (star) s.dest = TDest::Skip;   // an ignorable destination we do not know
}

QString TRtfParser::Run()
{
    // stack[0] stands for "outside the document"; the document's group is stack[1].
    stack.push_back(TGroupState());
    // Starts as if the opening brace had been read, which is why reading begins at 1.
    stack.push_back(TGroupState());
    i = 1;   // the caller checked that the text starts with "{"
    bool open = true;
    while (i < n && open) {
        const char c = d[i];
        if (c == '{') {
            ++i;
            OpenGroup();
            continue;
        }
        if (c == '}') {
            ++i;
            open = CloseGroup();
            continue;
        }
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char c2 = d[i];
            if (IsLetter(c2)) {
                const qsizetype start = i;
                while (i < n && IsLetter(d[i]))
                    ++i;
                const qsizetype length = i - start;
                bool hasParam = false;
                bool negative = false;
                qint64 value = 0;
                // A minus belongs to the word only when a digit follows; otherwise it is left to
                // be read as text.
                if (i < n && d[i] == '-' && i + 1 < n && IsDigit(d[i + 1])) {
                    negative = true;
                    ++i;
                }
                while (i < n && IsDigit(d[i])) {
                    hasParam = true;
                    // Capped at every digit, so that value cannot overflow however long the number
                    // is, and both signs fit an int.
                    value = std::min<qint64>(value * 10 + (d[i] - '0'), MaxParam);
                    ++i;
                }
                // One space ends the word and is swallowed; a second one is text.
                if (i < n && d[i] == ' ')
                    ++i;
                const int param = int(negative ? -value : value);
                if (length > MaxWordLength)
                    continue;   // no such word: ignored, and it does not count as a \uN fallback
                const QByteArray word(d + start, length);
                // Handled before the fallback count and the destinations, because the raw bytes
                // may contain braces or backslashes that must not be read as RTF. The length is
                // cut to what is left of the input.
                if (word == "bin") {
                    // binary data: skipped whole, whatever the destination
                    if (hasParam && param > 0)
                        i += std::min<qsizetype>(param, n - i);
                    continue;
                }
                // A whole control word, parameter included, counts as one fallback character.
                if (skipChars > 0) {
                    --skipChars;
                    continue;
                }
                ControlWord(word, hasParam, param);
                continue;
            }
            if (c2 == '\'') {
                ++i;
                int hi = i < n ? HexDigit(d[i]) : -1;
                int lo = i + 1 < n ? HexDigit(d[i + 1]) : -1;
                // Only the quote has been passed, so both characters after it are read again.
                if (hi < 0 || lo < 0)
                    continue;   // broken escape: the following text is read as text
                i += 2;
                if (skipChars > 0) {
                    --skipChars;
                    continue;
                }
                starPending = false;
                // \'e9 gives 14 * 16 + 9 = 233, which is é in Windows-1252.
                Text(QString(Cp1252Char(static_cast<unsigned char>(hi * 16 + lo))));
                continue;
            }
            ++i;
            // A backslash before a line end is a paragraph end, not a fallback character, so it
            // acts even while characters are being dropped.
            if (skipChars > 0 && c2 != '\r' && c2 != '\n') {
                --skipChars;
                continue;
            }
            ControlSymbol(c2);
            continue;
        }
        // plain text: line ends in the file carry no meaning
        ++i;
        if (c == '\r' || c == '\n')
            continue;
        if (skipChars > 0) {
            --skipChars;
            continue;
        }
        // Text between "\*" and a word breaks their tie; a line end, skipped above, does not.
        starPending = false;
        // Unsigned, since bytes from 0x80 up would be negative in a signed char and fail the test
        // below. Control characters other than tab are dropped.
        const auto b = static_cast<unsigned char>(c);
        if (b == '\t')
            Text(QStringLiteral("\t"));
        else if (b >= 0x20)
            Text(QString(Cp1252Char(b)));
    }
    // an unclosed document shows what was read
    if (!runs.isEmpty())
        EndParagraph();
    return html;
}

QString PlainTextToHtml(const QByteArray& data)
{
    QString text = QString::fromUtf8(data);
    // CR LF must go first: replacing single CRs before it would turn each CR LF into two line ends
    // and add an empty paragraph.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString html;
    // Empty parts are kept, so blank lines survive, a final line end adds an empty paragraph, and
    // empty input gives one.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty())
            html += QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px;\"><br /></p>");
        else
            html += QStringLiteral("<p style=\"margin-top:0px; margin-bottom:0px; white-space:pre-wrap;\">") +
                    line.toHtmlEscaped() + QStringLiteral("</p>");
    }
    return html;
}

// A lone surrogate from a broken \uN pair would make invalid text: it becomes U+FFFD.
QString RepairSurrogates(QString s)
{
    for (qsizetype k = 0; k < s.size(); ++k) {
        const QChar c = s.at(k);
        // A proper pair is stepped over as a whole, or its low half would be taken for a lone one.
        if (c.isHighSurrogate() && k + 1 < s.size() && s.at(k + 1).isLowSurrogate()) {
            ++k;
            continue;
        }
        // One unit replaces one unit, so the length and the index stay right.
        if (c.isSurrogate())
            s[k] = QChar::ReplacementCharacter;
    }
    return s;
}

}  // namespace

QString RtfToHtml(const QByteArray& rtf)
{
    qsizetype start = 0;
    if (rtf.startsWith("\xEF\xBB\xBF"))
        start = 3;
    // Done before the signature test, so plain text loses its leading blanks and empty lines too.
    while (start < rtf.size() && (rtf.at(start) == ' ' || rtf.at(start) == '\t' || rtf.at(start) == '\r' ||
                                  rtf.at(start) == '\n'))
        ++start;
    // A named copy, because the parser points into it while it runs.
    const QByteArray body = rtf.mid(start);
    QString html = QStringLiteral("<html><body>");
    // Also guarantees the opening brace that Run steps over without looking.
    if (body.startsWith("{\\rtf"))
        html += TRtfParser(body).Run();
    else
        html += PlainTextToHtml(body);
    html += QStringLiteral("</body></html>");
    // Has to see the finished HTML: halves of a pair that ended up in different runs are parted by
    // tags, and each is replaced.
    return RepairSurrogates(html);
}
