// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/uSource.h"

#include "web/FormsScript.h"
#include "web/ScriptDialog.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QGuiApplication>
#include <QScreen>
#include <QWebEngineView>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

namespace {
// Shows a page's markup in a dialog around a syntax-colouring editor. ShowPageSource hands a
// script and a callback to ShowScriptDialog; the callback turns the script's answer into a filled
// dialog. Setting the text changes the editor's line count, and that signal resizes the
// line-number gutter. Key events of the editor pass through the dialog's event filter first, so
// Escape closes the viewer.
QFont CourierNew(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    // The editor sizes its styles by point size only, so a pixel size is turned into points here.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // At 96 dpi, 13 pixels become 13 * 72 / 96 = 9.75 points; a reported dpi of zero counts as 96.
    font.setPointSizeF(pixelSize * 72.0 / (dpi > 0 ? dpi : 96.0));
    font.setBold(bold);
    return font;
}
}  // namespace

TfrmSource::TfrmSource(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSource"));
    setWindowTitle(QStringLiteral("Source"));
    resize(520, 377);

    SynEdit = new QsciScintilla(this);
    SynEdit->setObjectName(QStringLiteral("SynEdit"));
    SynHTMLSyn = new QsciLexerHTML(SynEdit);
    SynHTMLSyn->setObjectName(QStringLiteral("SynHTMLSyn"));
    // Without a style argument this sets every style's font, so it has to come before the bold
    // font for comments.
    SynHTMLSyn->setFont(CourierNew(13));
    SynHTMLSyn->setColor(QColor(0, 170, 0), QsciLexerHTML::Entity);
    SynHTMLSyn->setColor(QColor(128, 0, 0), QsciLexerHTML::HTMLComment);
    SynHTMLSyn->setFont(CourierNew(13, true), QsciLexerHTML::HTMLComment);
    for (int style : {QsciLexerHTML::Attribute, QsciLexerHTML::UnknownAttribute})
        SynHTMLSyn->setColor(Qt::black, style);
    SynHTMLSyn->setColor(QColor(0, 0, 255), QsciLexerHTML::Tag);
    for (int style : {QsciLexerHTML::OtherInTag, QsciLexerHTML::XMLTagEnd})
        SynHTMLSyn->setColor(QColor(128, 0, 128), style);
    SynEdit->setLexer(SynHTMLSyn);
    // Has to be on before text is set, or characters outside Latin-1 would be lost.
    SynEdit->setUtf8(true);
    // The editor takes Escape for itself; in a viewer it means "close", as in any dialog.
    SynEdit->installEventFilter(this);

    SynEdit->setMarginType(0, QsciScintilla::NumberMargin);
    SynEdit->setMarginLineNumbers(0, true);
    SynEdit->setMarginsFont(CourierNew(11));
    connect(SynEdit, &QsciScintilla::linesChanged, this, &TfrmSource::SizeGutter);
    // The signal reports later changes only, so the empty editor's gutter is sized here, after the
    // margin font it is measured in.
    SizeGutter();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SynEdit);
}

// The gutter grows with the number of digits of the last line number.
bool TfrmSource::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // Accepting ShortcutOverride makes Qt deliver Escape as a key press; closing waits for
        // that press.
        if (type == QEvent::KeyPress)
            reject();
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSource::SizeGutter()
{
    // With 120 lines, digits is 3 and the gutter is as wide as "0000", one digit to spare.
    const int digits = QString::number(qMax(1, SynEdit->lines())).size();
    SynEdit->setMarginWidth(0, QString(digits + 1, QLatin1Char('0')));
}

void ShowPageSource(QWebEngineView* browser)
{
    ShowScriptDialog(browser, PageSourceScript(), [](QWebEngineView* view, const QVariant& answer) -> QDialog* {
        // An answer that is not a string gives no dialog.
        if (answer.typeId() != QMetaType::QString)
            return nullptr;
        auto* dialog = new TfrmSource(view->window());
        dialog->SynEdit->setText(answer.toString());
        return dialog;
    });
}
