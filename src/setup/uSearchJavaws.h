// SPDX-License-Identifier: GPL-3.0-or-later
// The Java Web Start search window: shows the folder being walked and a progress estimate
// while the walk runs on a worker thread, then writes the list of executables found.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QTimer;

class TfrmSearchJavaws : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSearchJavaws)
public:
    // durationSec: how long the previous search took; 0 or less shows no progress bar.
    TfrmSearchJavaws(QWidget* parent, int durationSec);

    QString FFichier;     // the list file
    QStringList FslJWS;   // paths found, in order

    QLabel* imgJavaWebStart = nullptr;
    QLabel* lblWait = nullptr;
    QLabel* lblDirectory_ = nullptr;
    QLabel* lblDirectory = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QTimer* Timer = nullptr;

    void ShowDirectory(const QString& directory);
    void TimerTimer();
    void SetSearching(bool on) { FSearching = on; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;   // Escape: a search always runs to its end

private:
    bool FSearching = false;
};

// Searches the local disks with its own window, writes listFile (one path per line, CR LF) and
// the timings of section "DODE" of settingsFile. Returns when the search has ended.
void SearchJavaws(QWidget* parent, const QString& listFile, const QString& settingsFile);
// The same over the given folders instead of the local disks.
void SearchJavaws(QWidget* parent, const QString& listFile, const QString& settingsFile, const QStringList& roots);

// Test seam: when not empty, searches started without roots walk these folders.
void SetJavawsSearchRoots(const QStringList& roots);
