// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader, checked through the document that the Hints page builds from its HTML.
#include "platform/RtfReader.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The character format of the last character of the first occurrence of word.
QTextCharFormat FormatOf(QTextDocument& doc, const QString& word)
{
    // find() leaves the match selected with the position at its end, and charFormat() describes
    // the character before the position. It also matches inside words, so "red" has to come before
    // "centred" in the text of formats().
    const QTextCursor c = doc.find(word);
    return c.isNull() ? QTextCharFormat() : c.charFormat();
}

QByteArray Repeat(const char* s, int n) { return QByteArray(s).repeated(n); }

}  // namespace

// The tests pass RTF through RtfToHtml, and mostly judge the QTextDocument loaded from the result,
// so the exact wording of the HTML may change. text() compares characters over many rows,
// formats() looks at styles, alignment and links in one larger document, and the last test covers
// escaping.
class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        // \par ends a paragraph and opens none, so the last one adds no empty line.
        QTest::newRow("paragraphs") << QByteArray("{\\rtf1\\ansi one\\par two\\par}") << QStringLiteral("one\ntwo");
        QTest::newRow("empty paragraph kept") << QByteArray("{\\rtf1 a\\par\\par b}") << QStringLiteral("a\n\nb");
        QTest::newRow("line ends in the file mean nothing") << QByteArray("{\\rtf1 a\r\nb\nc}") << QStringLiteral("abc");
        QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 a\\{b\\}c\\\\d}") << QStringLiteral("a{b}c\\d");
        // Bytes 80, 93 and 94 are the euro sign and curly quotes in Windows-1252, but control
        // characters in Latin-1.
        QTest::newRow("hex characters") << QByteArray("{\\rtf1 caf\\'e9 \\'80 \\'93q\\'94}") << QStringLiteral("café € “q”");
        QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1\\uc1 \\u26085?\\u-3?x}")
                                               << QStringLiteral("日\uFFFDx");
        // The two halves become D83D and DE00, which join to U+1F600.
        QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("😀");
        // A hex escape counts as one fallback character, not four, so x is already past the skip.
        QTest::newRow("uc2 skips two hex escapes") << QByteArray("{\\rtf1\\uc2 \\u233\\'65\\'27x}") << QStringLiteral("éx");
        // Three characters are due to be skipped, but the closing brace cancels the rest and x
        // survives.
        QTest::newRow("fallback skip ends with the group") << QByteArray("{\\rtf1{\\uc3 \\u233}x}") << QStringLiteral("éx");
        QTest::newRow("tab and line break") << QByteArray("{\\rtf1 a\\tab b\\line c}") << QStringLiteral("a\tb\nc");
        QTest::newRow("typographic symbols") << QByteArray("{\\rtf1 \\endash\\emdash\\bullet\\lquote\\rquote}")
                                             << QStringLiteral("–—•‘’");
        QTest::newRow("tables and info skipped")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\info{\\title T}}{\\stylesheet{\\s1 Heading;}}shown}")
            << QStringLiteral("shown");
        // The \* mark lets a reader drop a group it does not know, nested groups included; without
        // it, as in the next row, the text stays.
        QTest::newRow("unknown ignorable destination skipped") << QByteArray("{\\rtf1 a{\\*\\mystery hidden {deeper}}b}")
                                                            << QStringLiteral("ab");
        QTest::newRow("unknown control word ignored, its text kept") << QByteArray("{\\rtf1 \\foo12 a{\\bar b}}")
                                                                  << QStringLiteral("ab");
        QTest::newRow("picture skipped") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47}b}") << QStringLiteral("ab");
        QTest::newRow("hyperlink result shown")
            << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"https://x.example/\"}}{\\fldrslt{here}}} now}")
            << QStringLiteral("see here now");
        QTest::newRow("not RTF: plain text") << QByteArray("plain <b>\r\ntext") << QStringLiteral("plain <b>\ntext");
        QTest::newRow("empty input") << QByteArray() << QString();

        // malformed input shows what could be read
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\b b") << QStringLiteral("ab");
        // The first closing brace ends the document, and what follows is dropped.
        QTest::newRow("text after the document") << QByteArray("{\\rtf1 a}}}b") << QStringLiteral("a");
        QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
        // One digit is too few for the escape, so it stays as ordinary text.
        QTest::newRow("broken hex escape") << QByteArray("{\\rtf1 a\\'4") << QStringLiteral("a4");
        QTest::newRow("u without number") << QByteArray("{\\rtf1 \\u x}") << QStringLiteral("x");
        QTest::newRow("lone surrogate") << QByteArray("{\\rtf1 \\u-10179?a}") << QStringLiteral("\uFFFDa");
        // A negative count acts as zero; falling back to the default of one would swallow x.
        QTest::newRow("negative uc") << QByteArray("{\\rtf1\\uc-5 \\u233 x}") << QStringLiteral("éx");
        // The announced length runs past the end, so the skip has to stop there.
        QTest::newRow("binary larger than the file") << QByteArray("{\\rtf1 a\\bin2000000000 zzz}") << QStringLiteral("a");
        QTest::newRow("megabyte control word")
            << QByteArray("{\\rtf1 a\\" + Repeat("x", 1 << 20) + " b}") << QStringLiteral("ab");
        QTest::newRow("megabyte parameter")
            << QByteArray("{\\rtf1 \\fs" + Repeat("9", 1 << 20) + " x\\u" + Repeat("7", 1000) + "?y}")
            << QStringLiteral("xy");
        // The y shows that all 200000 levels are counted: if some were not, the closing braces
        // would end the document before it.
        QTest::newRow("deep nesting") << QByteArray("{\\rtf1 " + Repeat("{", 200000) + "x" + Repeat("}", 200000) + "y}")
                                      << QStringLiteral("xy");
        QTest::newRow("deep nesting, never closed") << QByteArray("{\\rtf1 " + Repeat("{\\b ", 200000) + "x")
                                                    << QStringLiteral("x");
        QTest::newRow("field without result") << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK}}z") << QStringLiteral("z");
    }
    void text()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QElapsedTimer timer;
        timer.start();
        const QString html = RtfToHtml(rtf);
        // The time covers the conversion alone, and the megabyte and deep nesting rows would
        // exceed it if the work grew with the square of the input.
        QVERIFY2(timer.elapsed() < 5000, "reading took too long");
        QTextDocument doc;
        doc.setHtml(html);
        QCOMPARE(doc.toPlainText(), text);
    }

    void formats()
    {
        // The colour table opens with an empty entry, so red is 1 and green is 2. Where two blanks
        // follow a control word, the first ends the word and the second is text.
        const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}{\\f1\\fmodern Courier New;}}"
                               "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                               "\\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone  {\\fs40 big} \\cf1 red\\cf0  "
                               "{\\highlight2 marked} {\\f1 mono} {\\b\\i\\ul all}\\plain  plain\\par"
                               "\\pard\\qc centred\\par"
                               "\\pard {\\field{\\*\\fldinst{HYPERLINK \"https://help.example/a?b=1&c=2\" \\\\l \"top\"}}{\\fldrslt{\\ul\\cf1 link}}}\\par}";
        QTextDocument doc;
        doc.setHtml(RtfToHtml(rtf));

        QVERIFY(FormatOf(doc, "bold").fontWeight() >= QFont::Bold);
        QVERIFY(FormatOf(doc, "italic").fontItalic());
        QVERIFY(FormatOf(doc, "italic").fontWeight() < QFont::Bold);
        QVERIFY(FormatOf(doc, "under").fontUnderline());
        // \fs counts half points, so 40 gives 20.
        QCOMPARE(FormatOf(doc, "big").fontPointSize(), 20.0);
        QCOMPARE(FormatOf(doc, "red").foreground().color(), QColor(255, 0, 0));
        QCOMPARE(FormatOf(doc, "marked").background().color(), QColor(0, 128, 0));
        QVERIFY(FormatOf(doc, "mono").fontFamilies().toStringList().contains(QStringLiteral("Courier New")));
        const QTextCharFormat all = FormatOf(doc, "all");
        QVERIFY(all.fontWeight() >= QFont::Bold && all.fontItalic() && all.fontUnderline());
        const QTextCharFormat plain = FormatOf(doc, "plain");
        QVERIFY(plain.fontWeight() < QFont::Bold && !plain.fontItalic() && !plain.fontUnderline());
        // After \cf0 and \plain no colour may be set at all, not even black, so that the text
        // takes the colour of the view.
        QCOMPARE(plain.foreground().style(), Qt::NoBrush);

        QVERIFY(doc.find("centred").block().blockFormat().alignment().testFlag(Qt::AlignHCenter));
        QVERIFY(!doc.find("bold").block().blockFormat().alignment().testFlag(Qt::AlignHCenter));

        const QTextCharFormat link = FormatOf(doc, "link");
        QVERIFY(link.isAnchor());
        // The \l switch holds the place within the page and is joined on after a #. The & must be
        // escaped in the HTML to come back unchanged here.
        QCOMPARE(link.anchorHref(), QStringLiteral("https://help.example/a?b=1&c=2#top"));
        QVERIFY(!FormatOf(doc, "centred").isAnchor());
    }

    // Text from the file never becomes markup.
    void markupInTextIsEscaped()
    {
        // Markup sits both in the text and in the link target, where a quote could otherwise close
        // the attribute.
        const QString html = RtfToHtml("{\\rtf1 <script>x</script> & {\\field{\\*\\fldinst HYPERLINK \"a\\\"><b>\"}{\\fldrslt t}}}");
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QTextDocument doc;
        doc.setHtml(html);
        // The tags must come back as visible characters, and nothing of the link target may show
        // before the t.
        QCOMPARE(doc.toPlainText(), QStringLiteral("<script>x</script> & t"));
    }
};

// QTextDocument works with fonts, which need a GUI application, so the guiless main would not do.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
