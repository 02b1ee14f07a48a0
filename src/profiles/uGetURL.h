// SPDX-License-Identifier: GPL-3.0-or-later
// The tool chooser: picks a tool from the list "URLtools.txt" of the shared folder.
#pragma once

#include "model/uTypes.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QListWidget;
class QPushButton;

class TfrmGetURL : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmGetURL)

public:
    explicit TfrmGetURL(QWidget* parent = nullptr);

    // Fills FURLs from the file; false with the reason in *error when it cannot be read.
    bool ReadToolList(const QString& path, QString* error = nullptr);
    void FillToolList();            // the names of FURLs, sorted, into ListBox
    void SelectName(const QString& name);   // the entry equal to name (any case), or none
    void ListBoxClick();

    QVector<tyCustomTool> FURLs;
    tyCustomTool FURL;

    QListWidget* ListBox = nullptr;
    QLabel* pnlURL = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;
};

// Runs the chooser over commonPath + "URLtools.txt" (written from the catalogue when missing).
// Returns the picked tool on OK, the given one on Cancel.
tyCustomTool SelectTool(QWidget* parent, const tyCustomTool& tool, const QString& commonPath);
