// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lite/LiteInstance.h"

#include "platform/lite/LiteSha256.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Hands one request line to a program listening on a Unix socket and reads back one answer line.
// InstanceSocketName and LiteRuntimeFolder supply the file name and the folder; the caller joins
// them into the path that LiteHandOver takes. LiteHandOver checks the folder and the socket,
// connects, checks who owns the other end, and only then sends and receives. The descriptor never
// blocks: WaitFor does the waiting in poll, and Left measures what remains from one shared start
// time.
constexpr size_t MaxLineBytes = 64 * 1024;

// lstat does not follow a link in the last component, so a link to a good folder is refused too.
// Mode 0700 or 0755 passes, 0775 does not.
bool SafeFolder(const std::string& folder)
{
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

long long NowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int Left(long long start, int timeoutMs)
{
    // With 500 ms allowed and 480 gone this gives 20. Past the deadline it must be 0, since poll
    // takes a negative timeout as "wait for ever".
    const long long left = timeoutMs - (NowMs() - start);
    return left > 0 ? int(left) : 0;
}

bool WaitFor(int fd, short events, long long start, int timeoutMs)
{
    for (;;) {
        pollfd p{fd, events, 0};
        // The remaining time is worked out anew each round, so signals cannot stretch the
        // deadline. Errors and hang-ups also give n > 0; the caller's next send or recv then
        // reports them.
        const int n = ::poll(&p, 1, Left(start, timeoutMs));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

std::string InstanceSocketName(std::string_view canonicalUserPath)
{
    return "torvalk-" + Sha256Hex(canonicalUserPath).substr(0, 16) + ".socket";
}

bool LiteRuntimeFolder(std::string* folder)
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (!xdg || xdg[0] != '/')
        return false;
    std::string path = xdg;
    // Only a path that cleaning leaves as it is, but for one closing separator.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // Dots count only as whole components: "/run/../x" is refused, "/run/a..b" passes.
    if (path.find("//") != std::string::npos || path.find("/./") != std::string::npos
        || path.find("/../") != std::string::npos || path.ends_with("/.") || path.ends_with("/.."))
        return false;
    if (!SafeFolder(path))
        return false;
    *folder = path;
    return true;
}

tyLiteHandOver LiteHandOver(const std::string& socketPath, std::string_view line, int timeoutMs, std::string* answer,
                            std::string* refusal)
{
    struct stat st {};
    // Asked before the folder check, so that a missing folder means NoInstance, not NotSure.
    if (::stat(socketPath.c_str(), &st) != 0)
        return tyLiteHandOver::NoInstance;
    const size_t slash = socketPath.rfind('/');
    if (slash == std::string::npos || slash == 0 || !SafeFolder(socketPath.substr(0, slash)))
        return tyLiteHandOver::NotSure;
    if (::lstat(socketPath.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return tyLiteHandOver::NotSure;

    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The terminating zero needs room too, hence >= here and the size() + 1 copied below.
    if (socketPath.size() >= sizeof addr.sun_path)
        return tyLiteHandOver::NotSure;
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return tyLiteHandOver::NotSure;
    struct tyCloser {
        int Fd;
        ~tyCloser() { ::close(Fd); }
    } closer{fd};
    const long long start = NowMs();
    // A full queue of waiting connections says "try again"; so does an interrupted call.
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            break;
        if ((errno == EAGAIN || errno == EINTR) && NowMs() - start < timeoutMs) {
            ::usleep(2000);
            continue;
        }
        return tyLiteHandOver::NoInstance;   // left behind by a program that is gone
    }
    struct ucred cred {};
    socklen_t size = sizeof cred;
    // Must come before the first send: a listener of another user never sees the request.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || cred.uid != ::getuid())
        return tyLiteHandOver::NotSure;

    const auto noAnswer = [refusal](const char* text) {
        *refusal = text;
        return tyLiteHandOver::NoAnswer;
    };
    for (size_t done = 0; done < line.size();) {
        // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that would end
        // the process. A short send only moves done forward.
        const ssize_t n = ::send(fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, start, timeoutMs))
            continue;
        return noAnswer("the running program did not answer");
    }
    std::string in;
    while (in.find('\n') == std::string::npos) {
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            in.append(buffer, size_t(n));
            // Checked before the next search for a line break, so an oversized answer is refused
            // even if it holds one. recv returning 0, the other end closing early, falls through
            // to NoAnswer.
            if (in.size() > MaxLineBytes)
                return noAnswer("the running program answered too much");
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, start, timeoutMs))
            continue;
        return noAnswer("the running program did not answer");
    }
    *answer = in.substr(0, in.find('\n'));
    return tyLiteHandOver::Delivered;
}
