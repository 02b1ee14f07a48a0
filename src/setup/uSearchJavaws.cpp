// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/uSearchJavaws.h"

#include "model/DateTimeText.h"

#include "launch/JavawsSearch.h"
#include "gui/uDialogs.h"
#include "model/Settings.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>

// The picture lives in a static library; its resources must be registered by hand.
static void InitSetupResources() { Q_INIT_RESOURCE(setup); }

namespace {

QStringList gTestRoots;
// Set for the whole of a search. SearchJavaws runs a nested event loop, so it can be entered again
// on the same thread before the first call has returned.
bool gSearching = false;

// Each path ends in CR LF, the last one too; an empty result still gives a file, of zero bytes.
// QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves no
// half-written list.
bool WriteList(const QString& listFile, const QStringList& found)
{
    QSaveFile file(listFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (const QString& path : found)
        text += QFile::encodeName(path) + "\r\n";
    return file.write(text) == text.size() && file.commit();
}

}  // namespace

TfrmSearchJavaws::TfrmSearchJavaws(QWidget* parent, int durationSec)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    InitSetupResources();
    setObjectName(QStringLiteral("frmSearchJavaws"));
    setWindowTitle(QStringLiteral("Searching \"Java Web Start\""));

    imgJavaWebStart = new QLabel(this);
    imgJavaWebStart->setObjectName(QStringLiteral("imgJavaWebStart"));
    imgJavaWebStart->setPixmap(QPixmap(QStringLiteral(":/launch/JavaWebStart.png")));
    lblWait = new QLabel(QStringLiteral("Searching all instances of \"Java Web Start\" on your computer. Please wait..."), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setWordWrap(true);
    lblDirectory_ = new QLabel(QStringLiteral("Current directory"), this);
    lblDirectory_->setObjectName(QStringLiteral("lblDirectory_"));
    QFont bold = lblDirectory_->font();
    bold.setBold(true);
    lblDirectory_->setFont(bold);
    lblDirectory = new QLabel(this);
    lblDirectory->setObjectName(QStringLiteral("lblDirectory"));
    // A fixed width keeps the window from changing size with every folder, and ShowDirectory
    // measures its text against it.
    lblDirectory->setFixedWidth(360);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TfrmSearchJavaws::TimerTimer);

    auto* layout = new QGridLayout(this);
    layout->addWidget(imgJavaWebStart, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(lblWait, 0, 1);
    layout->addWidget(lblDirectory_, 1, 1);
    layout->addWidget(lblDirectory, 2, 1);
    layout->addWidget(ProgressBar, 3, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The estimate is the previous duration plus ten seconds; without one there is no bar.
    if (durationSec <= 0) {
        ProgressBar->hide();
        Timer->stop();
    } else {
        // With a previous search of 50 seconds the range is 0 to 60, and the one-second timer
        // fills the bar in a minute.
        ProgressBar->setRange(0, durationSec + 10);
        ProgressBar->setValue(0);
        Timer->start();
    }
}

void TfrmSearchJavaws::ShowDirectory(const QString& directory)
{
    const QFontMetrics metrics(lblDirectory->font());
    const int width = lblDirectory->width();
    // The path is shortened until the predicate says it fits the label; if the result is still too
    // wide, its end is cut with an ellipsis.
    QString text = MinimizePath(QDir::toNativeSeparators(directory),
                                [&](const QString& t) { return metrics.horizontalAdvance(t) <= width; });
    if (metrics.horizontalAdvance(text) > width)
        text = metrics.elidedText(text, Qt::ElideRight, width);
    lblDirectory->setText(text);
}

void TfrmSearchJavaws::TimerTimer()
{
    // A search slower than the estimate leaves the bar full until it ends.
    if (ProgressBar->value() < ProgressBar->maximum())
        ProgressBar->setValue(ProgressBar->value() + 1);
}

void TfrmSearchJavaws::closeEvent(QCloseEvent* event)
{
    // Both this and reject must refuse during a search, since Escape reaches reject without a
    // close event. SearchJavaws still uses the dialog until its loop has ended.
    if (FSearching)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TfrmSearchJavaws::reject()
{
    if (!FSearching)
        QDialog::reject();
}

void SetJavawsSearchRoots(const QStringList& roots) { gTestRoots = roots; }

void SearchJavaws(QWidget* parent, const QString& listFile, const QString& settingsFile)
{
    SearchJavaws(parent, listFile, settingsFile, gTestRoots.isEmpty() ? LocalDiskRoots() : gTestRoots);
}

// Blocks its caller but not the user interface: the nested loop keeps the window painted while the
// search runs. The order is old list removed, search, new list written, window deleted, timings
// saved.
void SearchJavaws(QWidget* parent, const QString& listFile, const QString& settingsFile, const QStringList& roots)
{
    // The window is application-modal, so only a caller outside the windows could start a second
    // search over the same list file.
    if (gSearching)
        return;
    gSearching = true;
    const QDateTime start = QDateTime::currentDateTime();
    // Measures the duration apart from the clock times, so a clock change during the search
    // doesn't distort it.
    QElapsedTimer elapsed;
    elapsed.start();
    const TSettings settings(settingsFile);
    // Read before the search, because the timings saved at the end replace the ones this estimate
    // comes from.
    const int durationSec = settings.JavawsSearchSeconds();
    // Removed first, so a search that can't write its result doesn't leave an outdated list
    // behind.
    QFile::remove(listFile);

    auto* dlg = new TfrmSearchJavaws(parent, durationSec);
    dlg->FFichier = listFile;
    dlg->SetSearching(true);
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->adjustSize();
    // Centring needs the final size, hence adjustSize before it.
    if (const QScreen* screen = dlg->screen())
        dlg->move(screen->availableGeometry().center() - dlg->rect().center());
    dlg->show();
    dlg->raise();
    dlg->activateWindow();

    {
        // The block ends the search object before the dialog is deleted, since its signals call
        // into the dialog.
        TJavawsSearch search;
        QEventLoop loop;
        // Both signals are connected before Start, so that even a very short search can't finish
        // unheard; Finished is what ends the loop.
        QObject::connect(&search, &TJavawsSearch::DirectoryChanged, dlg, &TfrmSearchJavaws::ShowDirectory);
        QObject::connect(&search, &TJavawsSearch::Finished, &loop, [&](const QStringList& found) {
            dlg->FslJWS = found;
            loop.quit();
        });
        search.Start(roots);
        loop.exec();
    }

    // Must come before the dialog is deleted, as the paths found are stored in it.
    const bool written = WriteList(dlg->FFichier, dlg->FslJWS);
    dlg->SetSearching(false);
    delete dlg;
    gSearching = false;
    // After a failed write the timings are not saved either, so the next estimate still rests on
    // the earlier search.
    if (!written) {
        Dlg::Error(parent, QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(listFile)));
        return;
    }

    QString error;
    if (!TSettings(settingsFile).SetJavawsSearchTimes({start, QDateTime::currentDateTime(), elapsed.elapsed()}, &error))
        Dlg::Error(parent, error);
}
