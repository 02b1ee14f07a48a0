// SPDX-License-Identifier: GPL-3.0-or-later
// The page source viewer: the markup of a tab's current document tree, coloured as HTML.
#pragma once

#include <QDialog>

class QsciScintilla;
class QsciLexerHTML;
class QWebEngineView;

class TfrmSource : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSource)
public:
    explicit TfrmSource(QWidget* parent = nullptr);

    QsciScintilla* SynEdit = nullptr;
    QsciLexerHTML* SynHTMLSyn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SizeGutter();
};

// Asks the browser for its document's markup and, once the answer is there, shows the viewer
// modally over the browser's window; it frees itself when closed. A browser without a document,
// or one destroyed before the answer, shows nothing.
void ShowPageSource(QWebEngineView* browser);
