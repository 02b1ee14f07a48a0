// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file replacement: the new bytes go to a temporary file in the target's folder, which is
// renamed over the target once complete, so the target is always the old file or the new one,
// whatever happens to the process in between.
//
// The temporary files carry our own name pattern (see IsAtomicTemporaryName) so that the ones a
// killed process leaves behind can be recognised. A writer holds an exclusive lock on its
// temporary file until it has been renamed; the kernel drops that lock when the process dies.
// Every Open removes the temporary files of the folder whose lock it can take at once: nobody
// is writing them any more. On a file system without locks, only those older than
// StaleTemporaryAge are removed.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

inline constexpr int StaleTemporaryAgeSeconds = 10 * 60;

class TAtomicFile {
public:
    explicit TAtomicFile(const QString& fileName);
    ~TAtomicFile();   // a write that was not committed is cancelled
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Creates the temporary file beside the target (the target of a symbolic link when the name
    // is one), after clearing the folder's stale temporary files.
    bool Open();
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Puts the written bytes in place of the target. False when anything failed since Open:
    // the target is then unchanged and the temporary file removed.
    bool Commit();
    void Cancel();

    QString ErrorString() const;
    QString TemporaryFileName() const;   // empty before Open

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Replaces fileName's content with bytes through a TAtomicFile; false with the system's reason
// in *error when it could not.
bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

// True for the names TAtomicFile gives its temporary files.
bool IsAtomicTemporaryName(const QString& fileName);

// Removes the stale temporary files of folder (see above); returns how many it removed.
int RemoveStaleTemporaryFiles(const QString& folder);
