// SPDX-License-Identifier: GPL-3.0-or-later
// Print preview of a tab's page: a preview dialog that paints the page through the browser.
#pragma once

#include <functional>

class QPrinter;
class QWebEngineView;
class QWidget;

// Paints the browser's page onto printer and returns when it is done; false when the browser
// could not print it (or was destroyed meanwhile).
bool PrintPage(QWebEngineView* browser, QPrinter* printer);

// Shows the preview dialog modally over parent.
void ShowPrintPreview(QWebEngineView* browser, QWidget* parent);

// Tests: while set, ShowPrintPreview hands the browser to the hook instead of opening a dialog.
void SetPrintPreviewHook(std::function<void(QWebEngineView*)> hook);
