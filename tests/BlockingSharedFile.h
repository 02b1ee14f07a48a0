// SPDX-License-Identifier: GPL-3.0-or-later
// A shared profile file whose read hangs, for tests of what waits on the shared folder.
#pragma once

#include "TestFiles.h"
#include "model/SharedProfiles.h"

#include <QFile>
#include <QString>

#include <condition_variable>
#include <mutex>

// A shared file whose read hangs, as on a network file system that stops answering: the read
// hook holds the reading thread once the file is open, until Release.
struct TBlockingFile {
    QString Path;
    bool Ok = false;
    explicit TBlockingFile(QString path) : Path(std::move(path))
    {
        Ok = WriteAll(Path, QByteArray());
        SetSharedReadHook([this](const QString& file) {
            if (file != Path)
                return;
            std::unique_lock<std::mutex> lock(FLock);
            FReleased.wait(lock, [this] { return FGo; });
        });
    }
    ~TBlockingFile()
    {
        Go();
        SetSharedReadHook({});
    }
    // Lets the hung reader go with bytes as the file's content, and takes the file away so that
    // no later listing finds it (the reader holds it open).
    bool Release(const QByteArray& bytes)
    {
        const bool written = WriteAll(Path, bytes) && QFile::remove(Path);
        Go();
        return written;
    }

private:
    void Go()
    {
        const std::lock_guard<std::mutex> lock(FLock);
        FGo = true;
        FReleased.notify_all();
    }
    std::mutex FLock;
    std::condition_variable FReleased;
    bool FGo = false;
};
