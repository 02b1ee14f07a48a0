// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/JnlpStore.h"

#include "model/ProfileFile.h"
#include "platform/AtomicFile.h"
#include "platform/WatchedRun.h"

#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

// Works out where a profile's descriptor and its side file lie, checks and writes the bytes a
// server sent, and words the failures of a launch. JnlpPaths gives the paths that the reading and
// writing functions are then called with; no state is kept between calls. Both writers build their
// bytes in memory and hand them to WriteFileAtomically. The side file's marks are checked on the
// way in, by ReadValidators through IsHeaderValue and IsHttpDate, so WriteValidators and
// ReadValidators must agree on the line format.
QString JnlpDescriptorName(const QString& url)
{
    qsizetype cut = -1;
    for (QChar sep : {QLatin1Char('/'), QLatin1Char(':'), QLatin1Char('\\')})
        cut = qMax(cut, url.lastIndexOf(sep));
    return url.mid(cut + 1);
}

bool JnlpPaths(const QString& userPath, const QString& profilName, const QString& sid,
               const QString& url, tyJnlpPaths* paths, bool sharedProfile)
{
    // This check comes before the first write to paths, so a false result leaves the caller's
    // structure as it was.
    const QString folder = ProfileBaseName(profilName);
    if (folder.isEmpty())
        return false;
    QString base = userPath;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // A profile's base name never holds a blank, so no own profile's folder is this one.
    if (sharedProfile)
        base += SharedDescriptorFolder + QLatin1Char('/');
    paths->Folder = base + folder + QLatin1Char('/');
    // The "_" keeps even a SID of ".." inside the folder.
    paths->File = paths->Folder + SafeFileComponent(sid + QLatin1Char('_') + JnlpDescriptorName(url));
    // Appended after SafeFileComponent has run, so the side file's name is exactly the
    // descriptor's plus this ending and the two stay together in one folder.
    paths->Validators = paths->File + QStringLiteral(".validators");
    return true;
}

bool IsJnlpDocument(const QByteArray& body)
{
    QXmlStreamReader xml(body);
    while (!xml.atEnd()) {
        xml.readNext();
        // The first start element decides, and what follows it is not parsed, so true says nothing
        // about the rest of the body. name() leaves out a namespace prefix, hence the second test:
        // a "jnlp" root that belongs to a namespace is refused.
        if (xml.isStartElement())
            return xml.name() == QLatin1String("jnlp") && xml.namespaceUri().isEmpty();
    }
    // Reached when the body is empty or breaks off or is malformed before its root element, since
    // a parse error also makes atEnd() true.
    return false;
}

// The body keeps the bytes the server sent; only line ends change. A descriptor names its own
// encoding in its XML declaration, so converting it to another code page would contradict that.
QByteArray ToCrLfLines(const QByteArray& body)
{
    QByteArray out;
    // A lone LF grows by one byte, so lines averaging 16 bytes or more fit without a second
    // allocation; the 2 covers a last line that had no line end.
    out.reserve(body.size() + body.size() / 16 + 2);
    const qsizetype n = body.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && body[end] != '\r' && body[end] != '\n')
            ++end;
        out.append(body.constData() + start, end - start);
        out.append("\r\n", 2);
        // CR LF must count as one line end, or a blank line would appear after it. "a\r\nb" stops
        // at 1, steps to 2 and goes on at 3, giving "a\r\nb\r\n". A body that already ends in a
        // line end gets no extra line, and an empty one stays empty.
        if (end < n && body[end] == '\r' && end + 1 < n && body[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return out;
}

bool WriteDescriptor(const QString& path, const QByteArray& body, QString* error)
{
    if (!WriteFileAtomically(path, ToCrLfLines(body))) {
        if (error)
            *error = QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}


namespace {
// These names are both written to the side file and looked for when it is read; with a changed
// name, the lines of existing side files would be skipped as unknown.
const QByteArray ETagHeader = QByteArrayLiteral("ETag");
const QByteArray LastModifiedHeader = QByteArrayLiteral("Last-Modified");
}  // namespace

bool IsHeaderValue(const QByteArray& value)
{
    if (value.isEmpty() || value.size() > MaxValidatorBytes)
        return false;
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the test for
        // control bytes without this cast.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7f)
            return false;
    }
    // front() and back() need the non-empty value ensured above. Blanks and tabs are accepted
    // inside a value but not at its ends.
    return value.front() != ' ' && value.front() != '\t' && value.back() != ' ' && value.back() != '\t';
}

bool IsHttpDate(const QByteArray& value)
{
    // Read and written again, it must come back to the letter: anything else is not sent, as the
    // network library's own date parser reads past the end of some malformed values.
    static const QString format = QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'");
    // The fixed form has exactly 29 characters, so a text of another length never reaches the
    // parser.
    if (value.size() != 29)
        return false;
    const QString text = QString::fromLatin1(value);
    // The C locale keeps the day and month names English whatever the user's language. A wrong
    // weekday cannot pass: even if it were parsed, writing the date again would give the right
    // one.
    const QDateTime when = QLocale::c().toDateTime(text, format);
    return when.isValid() && QLocale::c().toString(when, format) == text;
}

tyDescriptorValidators ReadValidators(const QString& path)
{
    tyDescriptorValidators v;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return v;
    // Two lines of at most MaxValidatorBytes each, with their names: anything larger is spoilt.
    const QByteArray text = file.read(4 * MaxValidatorBytes + 1);
    // One byte more than the limit of 4096 was asked for, so a longer file shows up here instead
    // of being parsed as if it ended there.
    if (text.size() > 4 * MaxValidatorBytes)
        return {};
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // The first colon ends the name, so those in a date's time or inside an ETag stay in the
        // value. The empty piece after the last line end has none and is skipped.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        QByteArray value = line.mid(colon + 1);
        // Only leading blanks go. A trailing one is left for IsHeaderValue to refuse, which then
        // drops both marks, even one already read.
        while (value.startsWith(' ') || value.startsWith('\t'))
            value.remove(0, 1);
        const bool etag = name.compare(ETagHeader, Qt::CaseInsensitive) == 0;
        if (!etag && name.compare(LastModifiedHeader, Qt::CaseInsensitive) != 0)
            continue;
        // A mark that could not have come from a header: the file is not what was written.
        if (!IsHeaderValue(value) || (!etag && !IsHttpDate(value)))
            return {};
        (etag ? v.ETag : v.LastModified) = value;
    }
    return v;
}

bool WriteValidators(const QString& path, const tyDescriptorValidators& validators)
{
    // A side file left from an earlier version would otherwise lend its marks to a descriptor that
    // came without any. A file that is already absent counts as success.
    if (validators.ETag.isEmpty() && validators.LastModified.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    QByteArray text;
    // An absent mark gets no line at all: a name with an empty value would make ReadValidators
    // treat the whole file as spoilt and lose the other mark too.
    if (!validators.ETag.isEmpty())
        text += ETagHeader + ": " + validators.ETag + "\r\n";
    if (!validators.LastModified.isEmpty())
        text += LastModifiedHeader + ": " + validators.LastModified + "\r\n";
    return WriteFileAtomically(path, text);
}

QString NoJavaWebStartMessage()
{
    return QStringLiteral("Java tools need a Java Web Start program (javaws), and this profile names none. "
                          "Install the Debian package icedtea-netx, then choose its javaws on the first page of "
                          "the profile's wizard (\"Search again\" or \"Browse...\").");
}

QString MissingJavawsAdvice()
{
    return QStringLiteral("Java tools start through a Java Web Start program (javaws). Install the Debian package "
                          "icedtea-netx, then let \"Update Java Web Start list\" in the Configuration menu search "
                          "again and choose its javaws on the first page of the profile's wizard.");
}

QString JavawsExitMessage(const QString& toolName, int exitCode, const QByteArray& output)
{
    QString text = QStringLiteral("%1: Java Web Start (javaws) ended with exit code %2.").arg(toolName).arg(exitCode);
    const QString lines = LastLines(output, 12);
    // The output is joined with +, not passed through arg(), so a percent sign in it is shown
    // unchanged.
    text += lines.isEmpty() ? QStringLiteral("\n\nIt wrote nothing.")
                            : QStringLiteral("\n\nIts last lines:\n") + lines;
    text += QStringLiteral("\n\nAn outdated stored descriptor is a common cause (after a server upgrade or a "
                           "certificate change); fetching it again replaces it.");
    return text;
}

QString LaunchFailureMessage(int code, const QString& program, const QString& document)
{
    // Used for the folder in case 3 and the file name extension in case 31; program is named only
    // in case 2.
    const QFileInfo doc(document);
    switch (code) {
    case 0: return QStringLiteral("Out of memory or resources.");
    case 2: return QStringLiteral("The specified file (\"") + program + QStringLiteral("\") was not found.");
    case 3:
        return QStringLiteral("The specified path (\"") + QDir::toNativeSeparators(doc.path() + QLatin1Char('/'))
            + QStringLiteral("\") was not found.");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file (\"")
            + QDir::toNativeSeparators(document) + QStringLiteral("\").");
    case 8: return QStringLiteral("There was not enough memory to complete the operation.");
    case 11: return QStringLiteral("The .exe file is invalid (non-Win32 .exe or error in .exe image).");
    case 26: return QStringLiteral("A sharing violation occurred.");
    case 27: return QStringLiteral("The file name association is incomplete or invalid.");
    case 28: return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not be completed because other DDE transactions were being processed.");
    case 31: {
        // suffix() is the part after the last dot, without the dot: "ABC_x.jnlp" is shown as
        // ".jnlp", and a name without an extension as empty quotes rather than a lone dot.
        const QString suffix = doc.suffix();
        return QStringLiteral("There is no application associated with the given file name extension (\"")
            + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix) + QStringLiteral("\").");
    }
    case 32: return QStringLiteral("The specified DLL was not found.");
    default: return QStringLiteral("Execution error %1").arg(code);
    }
}
