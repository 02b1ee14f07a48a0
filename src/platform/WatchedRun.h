// SPDX-License-Identifier: GPL-3.0-or-later
// A started program watched for a while: its standard output and error are kept (the last
// MaxKeptOutput bytes), and an end within the watch is reported with its exit code. After the
// watch the program is let go: it runs on, and nothing of ours stays attached to it.
//
// How it is let go: QProcess kills its child when the object goes, so the child is a small
// /bin/sh that starts the program in the background and waits for it, passing its exit code on.
// Letting go ends that shell only; the program, reparented to init, runs on. Its output pipe
// then has no reader, and the shell has set SIGPIPE to ignored (which survives exec), so a write
// fails quietly instead of killing it. The program and its arguments reach the shell as
// positional parameters: the shell runs a fixed line and never parses them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

class QProcess;
class QTimer;

class TWatchedRun : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWatchedRun)

public:
    static constexpr qint64 MaxKeptOutput = 64 * 1024;
    static constexpr int DefaultWatchMs = 60 * 1000;

    explicit TWatchedRun(QObject* parent = nullptr);
    // Lets the program go if it still runs.
    ~TWatchedRun() override;

    // Starts program (a path to a runnable file) in workingFolder; false when the system
    // refuses to start it. The object deletes itself after Exited or LetGo.
    bool Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               int watchMs = DefaultWatchMs);

    // The output kept so far, and the most that was ever kept at once.
    const QByteArray& Output() const { return FOutput; }
    qint64 PeakKept() const { return FPeakKept; }

signals:
    // The program ended within the watch, with that exit code (128 + n after signal n; -1 when
    // the watching shell itself was killed).
    void Exited(int exitCode, const QByteArray& output);
    // The watch is over and the program was let go.
    void LetGo();

private:
    void ReadOutput();
    void Release();

    QProcess* FProcess = nullptr;
    QTimer* FWatch = nullptr;
    QByteArray FOutput;
    qint64 FPeakKept = 0;
};

// The last lines of output (at most maxLines, each cut to its last 300 characters), as text;
// invalid UTF-8 is replaced.
QString LastLines(const QByteArray& output, int maxLines);
