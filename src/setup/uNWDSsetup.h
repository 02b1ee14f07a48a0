// SPDX-License-Identifier: GPL-3.0-or-later
// The NWDS configuration dialog: the developer studio's program file and the Java runtime to
// start it with.
#pragma once

#include "model/uTypes.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmNWDSsetup : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmNWDSsetup)
public:
    explicit TfrmNWDSsetup(QWidget* parent);

    QLineEdit* ledtNWDS = nullptr;
    QPushButton* bbtNWDS = nullptr;   // tag 1
    QLineEdit* ledtJava = nullptr;
    QPushButton* bbtJava = nullptr;   // tag 2
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Both browse buttons; the file dialog's filter is shared, as with one open dialog.
    void bbtClick(int tag);

private:
    QString FFilter;
};

// Shows the dialog with both fields from config; on OK copies them back and returns true.
bool EditNWDSConfig(QWidget* parent, tyNWDSConfig& config);

class TSettings;
// Starts NWDS (launch) or only edits its configuration. The configuration dialog shows when
// asked for, or when the stored program is missing; a path that names no program is not kept.
// A program that cannot start, or that ends with a non-zero exit code within NWDSWatchMs, is
// reported with the reason (its last lines of output with the exit code).
void RunNWDS(QWidget* parent, const TSettings& settings, bool launch);
// How long a started NWDS is watched (a test seam; a minute by default).
extern int NWDSWatchMs;
// The text of an NWDS that ended with a non-zero exit code within the watch.
QString NWDSExitMessage(int exitCode, const QByteArray& output);
