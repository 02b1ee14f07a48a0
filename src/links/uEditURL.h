// SPDX-License-Identifier: GPL-3.0-or-later
// The link editor: title and URL of one web link.
#pragma once

#include "model/uTypes.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmEditURL : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmEditURL)

public:
    explicit TfrmEditURL(QWidget* parent = nullptr);

    QLineEdit* ledtTitle = nullptr;
    QLineEdit* ledtURL = nullptr;
    QPushButton* bbtOk = nullptr;
    QPushButton* bbtCancel = nullptr;

private:
    // An invalid URL cannot be confirmed; an empty one can (the link is then not followable).
    void ledtURLChange();
};

// Shows the editor for link; on OK the record takes the edited values and true is returned,
// otherwise the record is unchanged.
bool EditWebLink(QWidget* parent, tyURL& link);
