// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DesktopShortcut.h"

#include "model/Folders.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// A value of type string: backslash and the control characters escaped.
QString EscapeValue(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default:
            if (c.unicode() >= 0x20 && c.unicode() != 0x7f)   // no other control character is allowed
                out += c;
        }
    }
    return out;
}

QString Slug(const QString& s)
{
    QString out;
    for (const QChar c : s.normalized(QString::NormalizationForm_KD)) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            out += c.toLower();
        else if (!out.isEmpty() && !out.endsWith(QLatin1Char('-')) && !c.isMark())
            out += QLatin1Char('-');
    }
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("x") : out;
}

}  // namespace

QString UserApplicationsFolder()
{
    const QString data = GetSpecialFolder(tySpecialFolder::LocalAppData);
    return data.isEmpty() ? QString() : QDir::cleanPath(data) + QStringLiteral("/applications/");
}

QString DesktopShortcutFileName(const QString& profile, const QString& system, const QString& tool, int n)
{
    const QString number = n > 1 ? QStringLiteral("-%1").arg(n) : QString();
    return QStringLiteral("torvalk-%1-%2-%3%4.desktop").arg(Slug(profile), Slug(system), Slug(tool), number);
}

bool DesktopExecCanCarry(const QString& argument)
{
    return std::none_of(argument.begin(), argument.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
               || c.unicode() == 0x7f;
    });
}

QString DesktopExecLine(const QString& program, const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& a : QStringList{program} + arguments) {
        // Every argument in double quotes, with ", `, $ and \ escaped inside them; a % is doubled
        // so that it is not read as a field code. The line is then a string value, whose own
        // escaping doubles the backslashes once more.
        QString q = QStringLiteral("\"");
        for (const QChar c : a) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                q += QLatin1Char('\\');
            if (c == QLatin1Char('%'))
                q += QLatin1Char('%');
            q += c;
        }
        q += QLatin1Char('"');
        quoted.append(q);
    }
    return EscapeValue(quoted.join(QLatin1Char(' ')));
}

QString DesktopShortcutText(const QString& program, const QString& icon, const QString& profile, const QString& system,
                            const QString& tool, const QString& caption)
{
    const QStringList args{QStringLiteral("open"), QStringLiteral("--profile"), profile, QStringLiteral("--system"), system,
                           QStringLiteral("--tool"), tool};
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    // The profile first: the same system and tool of every customer would read alike otherwise.
    text += QStringLiteral("Name=") + EscapeValue(profile + QStringLiteral(" – ") + system + QStringLiteral(" – ") + caption)
            + QLatin1Char('\n');
    text += QStringLiteral("Comment=") + EscapeValue(QStringLiteral("Opens %1 of %2 (%3) in Torvalk").arg(caption, system, profile))
            + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + DesktopExecLine(program, args) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + EscapeValue(icon) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\nCategories=Network;Development;\n");
    return text;
}

QString WriteDesktopShortcut(const QString& folder, const QString& program, const QString& icon, const QString& profile,
                             const QString& system, const QString& tool, const QString& caption, QString* error)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Unable to create the folder %1").arg(folder);
        return QString();
    }
    for (const QString& name : {profile, system, tool})
        if (!DesktopExecCanCarry(name)) {
            if (error)
                *error = QStringLiteral("A desktop shortcut cannot hold the control characters in \"%1\".").arg(EscapeValue(name));
            return QString();
        }
    // The file of this tool's shortcut, or the first name that is free: the arguments of its
    // Exec line tell what a shortcut opens, whatever program path it names.
    const QStringList args{QStringLiteral("open"), QStringLiteral("--profile"), profile, QStringLiteral("--system"), system,
                           QStringLiteral("--tool"), tool};
    const QString execTail = DesktopExecLine(QString(), args).mid(2) + QLatin1Char('\n');
    QString path;
    for (int n = 1; path.isEmpty(); ++n) {
        const QString candidate = QDir(folder).filePath(DesktopShortcutFileName(profile, system, caption, n));
        QFile existing(candidate);
        if (!existing.exists())
            path = candidate;
        else if (existing.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(existing.read(64 * 1024));
            const qsizetype exec = text.indexOf(QStringLiteral("\nExec="));
            const qsizetype end = exec < 0 ? -1 : text.indexOf(QLatin1Char('\n'), exec + 1);
            if (end >= 0 && text.mid(exec, end - exec + 1).endsWith(execTail))
                path = candidate;
        }
    }
    QString reason;
    if (!WriteFileAtomically(path, DesktopShortcutText(program, icon, profile, system, tool, caption).toUtf8(), &reason)) {
        if (error)
            *error = QStringLiteral("Unable to write to %1: %2").arg(path, reason);
        return QString();
    }
    // A launcher may refuse a desktop file that is not marked executable.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}
