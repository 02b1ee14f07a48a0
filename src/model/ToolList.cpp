// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ToolList.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

QString DecodeListText(const QByteArray& data)
{
    // Stateless makes a sequence cut off at the end of the data count as an error too, so such
    // bytes go on to the 8-bit decoding.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Files written by the Windows program are in its 8-bit code page.
    QStringDecoder cp1252("windows-1252");
    // Whether Qt knows this code page depends on its build and platform. Latin-1 is the last
    // resort: it decodes any byte, but differs in 0x80 to 0x9F, where the euro sign lies.
    if (cp1252.isValid())
        return cp1252.decode(data);
    return QString::fromLatin1(data);
}

namespace {
bool ReadAllBytes(const QString& path, QByteArray* data, QString* error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        *data = file.readAll();
        // readAll returns what it got even when a read fails midway, so only the error state tells
        // a whole file from a partial one.
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

// The list's text split into lines (CR LF, LF or CR), without a leading byte-order mark.
QStringList ListLines(const QByteArray& data)
{
    // CR LF must come first: were CR tried before it, "a\r\nb" would split into "a", an empty line
    // and "b".
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QString text = DecodeListText(data);
    // A mark left in place would become part of the first line's text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.split(lineEnd);
}
}  // namespace

// Leaves *lines alone when the read fails. Lines of blanks only are kept here, whereas
// ParseToolList drops them.
bool ReadTextLines(const QString& path, QStringList* lines, QString* error)
{
    QByteArray data;
    if (!ReadAllBytes(path, &data, error))
        return false;
    lines->clear();
    for (const QString& line : ListLines(data))
        if (!line.isEmpty())
            lines->append(line);
    return true;
}

QVector<tyCustomTool> ParseToolList(const QByteArray& data)
{
    QVector<tyCustomTool> tools;
    for (const QString& line : ListLines(data)) {
        if (line.trimmed().isEmpty())
            continue;
        // Only the first tab separates; later ones stay in the URL.
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            tools.append({QString(), line.trimmed()});
        else
            tools.append({line.left(tab).trimmed(), line.mid(tab + 1).trimmed()});
    }
    return tools;
}

bool WriteToolList(const QString& path, QString* error)
{
    QByteArray data;
    for (const tyCustomTool& t : tbTools())
        data += t.Name.toUtf8() + '\t' + t.URL.toUtf8() + "\r\n";
    return WriteFileAtomically(path, data, error);
}

bool ReadToolList(const QString& path, QVector<tyCustomTool>* tools, QString* error)
{
    QByteArray data;
    if (!ReadAllBytes(path, &data, error))
        return false;
    *tools = ParseToolList(data);
    return true;
}
