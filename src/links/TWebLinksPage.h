// SPDX-License-Identifier: GPL-3.0-or-later
// The Web page: the user's list of web links (FtbURL) with buttons to add, edit, move, delete
// and follow them. The page owns the list and its two files: the shared defaults and the
// user's copy, which is the one edited. The page starts hidden: its controls are built when it is
// first shown or filled, and the links are read without them.
#pragma once

#include "model/uTypes.h"

#include <QString>
#include <QVector>
#include <QWidget>

class QListWidget;
class QPushButton;

class TWebLinksPage : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWebLinksPage)

public:
    TWebLinksPage(QWidget* parent, QString commonFile, QString userFile);

    // The start files: the shared list with its defaults when it is missing, the user's copy of
    // it when that is missing, then the user's list read into memory. Failures are shown.
    void InitLinkFiles();
    bool WriteDefaultWebList();   // false (message shown) when the shared file cannot be written
    void ReadWebList();
    bool SaveWebList();           // false (message shown) when the file cannot be written
    void FillWebList();

    const QVector<tyURL>& Links() const { return FtbURL; }
    // Builds the page's controls now, unless they are there already.
    void Build();

    void setVisible(bool visible) override;

signals:
    void CloseRequested();

private:
    void UpdateWebButtons();
    void bbtWebAddClick();
    void bbtWebEditClick();
    void bbtWebUpClick();
    void bbtWebDownClick();
    void bbtWebDeleteClick();
    void bbtWebGoToURLClick();
    void lbxWebDblClick();
    // Saves the changed list (a failure is reported, the list keeps the change) and shows it
    // again with line select selected (-1: none).
    void SaveAndRefill(int select);
    int WebSelection() const;   // the selected line of lbxWeb, -1 for none

    QString FWeb_common_file;
    QString FWeb_user_file;
    QVector<tyURL> FtbURL;
    QListWidget* lbxWeb = nullptr;
    QPushButton* bbtCloseWeb = nullptr;
    QPushButton* bbtWebAdd = nullptr;
    QPushButton* bbtWebEdit = nullptr;
    QPushButton* bbtWebUp = nullptr;
    QPushButton* bbtWebDown = nullptr;
    QPushButton* bbtWebDelete = nullptr;
    QPushButton* bbtWebGoToURL = nullptr;
};
