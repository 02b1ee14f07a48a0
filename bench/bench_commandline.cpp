// SPDX-License-Identifier: GPL-3.0-or-later
// The command line against cat of the same files: "torvalk list" (the profile names) beside cat of
// the settings and every profile file, and "torvalk list PROFILE" (its systems) beside cat of the
// settings and that profile's file, over 20 profiles of six systems; and "torvalk --version"
// beside "cat --version". The starts run in turn, each round in another order, as processes of
// their own with their output thrown away; a start is timed from its spawn to its exit.
#include "BenchProfiles.h"
#include "BenchUtil.h"

#include "model/ProfileStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Milliseconds from the spawn of program to its exit, -1 when it failed or exited with an error.
double TimeToExit(const QString& program, const QStringList& args)
{
    QList<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& a : args)
        bytes.append(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 41;

    QTemporaryDir tmp;
    const QString user = tmp.filePath(QStringLiteral("user/")), common = tmp.filePath(QStringLiteral("common/"));
    const QString run = tmp.filePath(QStringLiteral("run"));
    for (const QString& d : {user, common, run})
        QDir().mkpath(d);
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!WriteEmptyJavawsList(common))
        return 1;
    const TProfileStore store(user, common);
    for (int i = 1; i <= 20; ++i) {
        QString error;
        tyProfil profile = SixSystems(QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0')));
        if (!store.Save(profile, &error)) {
            std::fprintf(stderr, "cannot write a profile: %s\n", qPrintable(error));
            return 1;
        }
    }
    // The files a listing reads: the settings (when there) and the profiles.
    QStringList all;
    if (QFileInfo::exists(ProgramSettingsFile(user)))
        all.append(ProgramSettingsFile(user));
    const QStringList settingsOnly = all;
    QString oneProfile;
    for (const QString& name : QDir(user).entryList({QStringLiteral("*.prf")}, QDir::Files, QDir::Name)) {
        all.append(user + name);
        if (name == QLatin1String("Customer_07.prf"))
            oneProfile = user + name;
    }
    if (all.size() < 20 || oneProfile.isEmpty()) {
        std::fprintf(stderr, "the profiles were not found again\n");
        return 1;
    }
    qputenv("TORVALK_USER_DIR", QFile::encodeName(user));
    qputenv("TORVALK_COMMON_DIR", QFile::encodeName(common));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));

    const QString torvalk = BenchProgram(TORVALK_EXE);
    const QString cat = QStandardPaths::findExecutable(QStringLiteral("cat"));
    struct tyStart {
        const char* Name;
        QString Program;
        QStringList Args;
    };
    const std::array<tyStart, 6> starts{{
        {"torvalk list", torvalk, {QStringLiteral("list")}},
        {"cat (settings, 20 profiles)", cat, all},
        {"torvalk list Customer_07", torvalk, {QStringLiteral("list"), QStringLiteral("Customer_07")}},
        {"cat (settings, 1 profile)", cat, settingsOnly + QStringList{oneProfile}},
        {"torvalk --version", torvalk, {QStringLiteral("--version")}},
        {"cat --version", cat, {QStringLiteral("--version")}},
    }};
    constexpr size_t n = starts.size();
    for (const tyStart& s : starts) {
        if (TimeToExit(s.Program, s.Args) < 0) {
            std::fprintf(stderr, "%s failed\n", s.Name);
            return 1;
        }
    }
    std::array<std::vector<double>, n> times;
    for (int i = 0; i < rounds; ++i) {
        for (size_t k = 0; k < n; ++k) {
            const size_t at = (size_t(i) + k) % n;
            const double ms = TimeToExit(starts[at].Program, starts[at].Args);
            if (ms < 0) {
                std::fprintf(stderr, "%s failed\n", starts[at].Name);
                return 1;
            }
            times[at].push_back(ms);
        }
    }
    std::printf("command line, %d rounds, spawn to exit:\n", rounds);
    for (size_t k = 0; k < n; ++k)
        std::printf("  %-30s median %6.2f ms (min %6.2f)\n", starts[k].Name, Median(times[k]),
                    *std::min_element(times[k].begin(), times[k].end()));
    for (size_t k = 0; k < n; k += 2)
        std::printf("%-30s %.2fx %s (aim: 1.50 or less)\n", starts[k].Name, Median(times[k]) / Median(times[k + 1]), starts[k + 1].Name);
    return 0;
}
