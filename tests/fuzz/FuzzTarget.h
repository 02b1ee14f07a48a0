// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput, which libFuzzer calls in the
// fuzz build and FuzzReplay.cpp calls over the seed corpus in the ordinary one.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A property of the code does not hold: report it and abort, which libFuzzer records as a crash
// and which fails the replay test.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder of this process for targets that read or write files, in memory where the system
// offers it; removed at exit. Each target writes files of fixed names and overwrites them with
// each input, so the folder is not emptied between inputs (listing it each time cost a third of
// the file targets' speed).
inline QString FuzzScratchFolder()
{
    struct TScratch {
        QString path;
        TScratch()
        {
            const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
            path = base + QStringLiteral("/torvalk-fuzz-") + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('/');
            QDir(path).removeRecursively();
            QDir().mkpath(path);
        }
        ~TScratch() { QDir(path).removeRecursively(); }
    };
    static const TScratch scratch;
    return scratch.path;
}

// Writes bytes to path whole; false when that fails.
inline bool FuzzWriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Cuts short strings off the front of the input: a length byte, then that many bytes (UTF-8).
struct TFuzzReader {
    const uint8_t* data;
    size_t size;

    uint8_t Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    QString Text(size_t maxLength = 32)
    {
        const size_t n = qMin(size_t(Byte()) % (maxLength + 1), size);
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(n));
        data += n;
        size -= n;
        return s;
    }
    QByteArray Rest() { return FuzzBytes(data, size); }
};
