// SPDX-License-Identifier: GPL-3.0-or-later
// The Hints page: the hints document (RTF) shown read-only under the page header. Web links in
// the document open in the user's browser. The page's controls are built when it is first shown or
// loaded: it starts hidden.
#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class THintsPage : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(THintsPage)

public:
    // fileName: the hints document, read by LoadHints.
    THintsPage(QWidget* parent, QString fileName);

    // Reads the document into the page; false when it is missing or unreadable.
    bool LoadHints();
    const QString& FileName() const { return FHints_file; }
    // Builds the page's controls now, unless they are there already.
    void Build();

    void setVisible(bool visible) override;

signals:
    void CloseRequested();

private:
    QString FHints_file;
    QTextBrowser* rchHints = nullptr;
    QPushButton* bbtCloseHints = nullptr;
};
