// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop shortcut's file: for any names it can carry, each line is one key and value a desktop
// accepts, and its Exec line, read as a desktop reads it, runs "open" with exactly those names.
#include "DesktopEntryReader.h"
#include "FuzzTarget.h"
#include "model/DesktopShortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzReader in{data, size};
    const QString program = QStringLiteral("/opt/") + in.Text(16) + QStringLiteral("/torvalk");
    const QString profile = in.Text(), system = in.Text(), tool = in.Text(), caption = in.Text();
    const QStringList args{QStringLiteral("open"), QStringLiteral("--profile"), profile, QStringLiteral("--system"), system,
                           QStringLiteral("--tool"), tool};
    for (const QString& a : QStringList{program} + args)
        if (!DesktopExecCanCarry(a))
            return 0;
    const QString text = DesktopShortcutText(program, QStringLiteral("icon"), profile, system, tool, caption);
    FUZZ_CHECK(text.endsWith(QLatin1Char('\n')));
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line == QLatin1String("[Desktop Entry]"))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        FUZZ_CHECK(eq > 0);
        FUZZ_CHECK(UnescapeDesktopValue(line.mid(eq + 1)).has_value());
    }
    const std::optional<QStringList> command = DesktopFileCommand(text);
    FUZZ_CHECK(command.has_value());
    FUZZ_CHECK(*command == QStringList{program} + args);
    // The file's name is one a desktop finds: no separator, no hidden file, the right extension.
    const QString name = DesktopShortcutFileName(profile, system, caption, 1 + in.Byte() % 3);
    FUZZ_CHECK(name.startsWith(QLatin1String("torvalk-")) && name.endsWith(QLatin1String(".desktop")) && !name.contains(QLatin1Char('/')));
    return 0;
}
