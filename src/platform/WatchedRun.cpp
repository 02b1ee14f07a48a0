// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WatchedRun.h"

#include <QProcess>
#include <QTimer>

namespace {

// $0 is the program, "$@" its arguments. The exit code of wait is the program's (128 + n for
// a signal n).
const QString WatchScript = QStringLiteral("trap '' PIPE; \"$0\" \"$@\" </dev/null & wait \"$!\"");

}  // namespace

TWatchedRun::TWatchedRun(QObject* parent) : QObject(parent) {}

TWatchedRun::~TWatchedRun() { Release(); }

bool TWatchedRun::Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                        int watchMs)
{
    FProcess = new QProcess(this);
    FProcess->setProgram(QStringLiteral("/bin/sh"));
    FProcess->setArguments(QStringList{QStringLiteral("-c"), WatchScript, program} + arguments);
    if (!workingFolder.isEmpty())
        FProcess->setWorkingDirectory(workingFolder);
    FProcess->setStandardInputFile(QProcess::nullDevice());
    FProcess->setProcessChannelMode(QProcess::MergedChannels);
    connect(FProcess, &QProcess::readyReadStandardOutput, this, &TWatchedRun::ReadOutput);
    connect(FProcess, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        ReadOutput();
        FWatch->stop();
        FProcess->disconnect(this);
        // The process goes with this object, not here inside its own signal.
        emit Exited(status == QProcess::CrashExit ? -1 : exitCode, FOutput);
        deleteLater();
    });
    FWatch = new QTimer(this);
    FWatch->setSingleShot(true);
    FProcess->start();
    if (!FProcess->waitForStarted()) {
        Release();
        return false;
    }
    connect(FWatch, &QTimer::timeout, this, [this] {
        Release();
        emit LetGo();
        deleteLater();
    });
    FWatch->start(watchMs);
    return true;
}

void TWatchedRun::ReadOutput()
{
    // Read in pieces, so that a flood never sits in memory beyond the bound plus one piece.
    char buffer[16 * 1024];
    for (;;) {
        const qint64 n = FProcess->read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        FOutput.append(buffer, n);
        if (FOutput.size() > MaxKeptOutput)
            FOutput.remove(0, FOutput.size() - MaxKeptOutput);
        FPeakKept = qMax(FPeakKept, qint64(FOutput.size()));
    }
}

void TWatchedRun::Release()
{
    if (FWatch)
        FWatch->stop();
    if (!FProcess)
        return;
    FProcess->disconnect(this);
    // Ends the waiting shell only (see the header); the program runs on without a reader.
    if (FProcess->state() != QProcess::NotRunning) {
        FProcess->kill();
        FProcess->waitForFinished(1000);
    }
    delete FProcess;
    FProcess = nullptr;
}

QString LastLines(const QByteArray& output, int maxLines)
{
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() > maxLines)
        lines = lines.mid(lines.size() - maxLines);
    // A line can be as long as the whole output; its end is what tells.
    constexpr qsizetype MaxLineLength = 300;
    for (QString& line : lines)
        if (line.size() > MaxLineLength)
            line = QStringLiteral("…") + line.right(MaxLineLength);
    return lines.join(QLatin1Char('\n'));
}

#include "moc_WatchedRun.cpp"
