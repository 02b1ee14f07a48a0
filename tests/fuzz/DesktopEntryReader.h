// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop entry as a desktop reads it, written from the rules of the format rather than from
// our writer: the string escapes of a value, then the Exec value's quoting and field codes.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A value of type string: \s \n \t \r \\ stand for their characters; any other escape, or a
// control character, makes the value invalid.
inline std::optional<QString> UnescapeDesktopValue(const QString& raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i == raw.size())
            return std::nullopt;
        switch (raw[i].unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

// The arguments of an unescaped Exec value: separated by spaces; a quoted argument in double
// quotes, inside which a backslash escapes ", `, $ and \; "%%" is a "%"; any other field code,
// or a character that must be quoted outside quotes, makes the line invalid.
inline std::optional<QStringList> SplitDesktopExec(const QString& exec)
{
    QStringList args;
    qsizetype i = 0;
    const qsizetype n = exec.size();
    while (i < n) {
        if (exec[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        QString arg;
        if (exec[i] == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt;
                const QChar c = exec[i++];
                if (c == QLatin1Char('"'))
                    break;
                if (c == QLatin1Char('\\')) {
                    if (i >= n)
                        return std::nullopt;
                    const QChar e = exec[i++];
                    if (e != QLatin1Char('"') && e != QLatin1Char('`') && e != QLatin1Char('$') && e != QLatin1Char('\\'))
                        return std::nullopt;
                    arg += e;
                } else if (c == QLatin1Char('`') || c == QLatin1Char('$')) {
                    return std::nullopt;
                } else {
                    arg += c;
                }
            }
            if (i < n && exec[i] != QLatin1Char(' '))
                return std::nullopt;
        } else {
            while (i < n && exec[i] != QLatin1Char(' ')) {
                const QChar c = exec[i++];
                if (QStringLiteral("\"'\\><~|&;$*?#()`\t\n").contains(c))
                    return std::nullopt;
                arg += c;
            }
        }
        // Field codes, inside quotes as well.
        QString plain;
        for (qsizetype k = 0; k < arg.size(); ++k) {
            if (arg[k] != QLatin1Char('%')) {
                plain += arg[k];
                continue;
            }
            if (k + 1 < arg.size() && arg[k + 1] == QLatin1Char('%')) {
                plain += QLatin1Char('%');
                ++k;
            } else {
                return std::nullopt;
            }
        }
        args.append(plain);
    }
    return args;
}

// The Exec line of a desktop file's text, as a desktop would run it; nullopt when the file or
// the line is not valid.
inline std::optional<QStringList> DesktopFileCommand(const QString& text)
{
    std::optional<QStringList> command;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Exec=")))
            continue;
        if (command)
            return std::nullopt;   // a key given twice
        const std::optional<QString> value = UnescapeDesktopValue(line.mid(5));
        if (!value)
            return std::nullopt;
        command = SplitDesktopExec(*value);
        if (!command)
            return std::nullopt;
    }
    return command;
}
