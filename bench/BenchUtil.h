// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the benchmarks.
#pragma once

#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

// The settings file of the program in a per-user folder. (SettingsFileName would name this
// benchmark's own file, after its executable.)
inline QString ProgramSettingsFile(const QString& userFolder) { return userFolder + QStringLiteral("torvalk.ini"); }

// An empty Java Web Start list in the shared folder, so that the program does not start its
// disk search; false when it cannot be written.
inline bool WriteEmptyJavawsList(const QString& commonFolder)
{
    QFile list(commonFolder + QStringLiteral("Javaws.lst"));
    return list.open(QIODevice::WriteOnly);
}

// The program a benchmark starts: the one of this build, or TORVALK_BENCH_EXE when set (to measure
// another build the same way).
inline QString BenchProgram(const char* built)
{
    const QString other = qEnvironmentVariable("TORVALK_BENCH_EXE");
    return other.isEmpty() ? QString::fromLocal8Bit(built) : other;
}

// Median of the samples (mean of the two middle ones for an even count); 0 when there are none.
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
