// SPDX-License-Identifier: GPL-3.0-or-later
// Small file helpers shared by tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's content; false when it could not be written whole.
inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Runs work while this process may write no file larger than maxBytes, as on a full disk, and
// returns its result. False (without running work) when the limit cannot be set.
template <class Work>
bool WithFileSizeLimit(rlim_t maxBytes, Work work, bool* limited = nullptr)
{
    rlimit saved{};
    if (limited)
        *limited = false;
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return false;
    rlimit small = saved;
    small.rlim_cur = maxBytes;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
        std::signal(SIGXFSZ, previous);
        return false;
    }
    if (limited)
        *limited = true;
    const bool result = work();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    return result;
}

// While alive, this thread's file-permission checks bind even root (the capabilities that let
// root pass them are taken out of the effective set, and put back at the end). Threads started
// meanwhile inherit the lowered set and keep it.
class TPermissionsBind {
public:
    TPermissionsBind()
    {
        FOk = syscall(SYS_capget, &FHeader, FSaved) == 0;
        __user_cap_data_struct lowered[2] = {FSaved[0], FSaved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        FOk = FOk && syscall(SYS_capset, &FHeader, lowered) == 0;
    }
    ~TPermissionsBind()
    {
        if (FOk)
            syscall(SYS_capset, &FHeader, FSaved);
    }
    TPermissionsBind(const TPermissionsBind&) = delete;
    TPermissionsBind& operator=(const TPermissionsBind&) = delete;

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
    bool FOk = false;
};
