// SPDX-License-Identifier: GPL-3.0-or-later
// The INI layer: a fuzzed file is loaded and read (unchanged, it gives back its own bytes), a few
// fuzzed writes are made and saved, and the file is read again: every key written must read back as written (the value trimmed of
// blanks and of one outer pair of quotes, as reading does), whatever the file's encoding.
// Input: a count byte, then per write a section, a key and a value (length byte + UTF-8), then
// the file's bytes.
#include "FuzzTarget.h"
#include "platform/IniFile.h"

#include <QFileInfo>

#include <vector>

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

bool HasOuterBlanks(const QString& s) { return !s.isEmpty() && (IsBlank(s.front()) || IsBlank(s.back())); }

bool HasLineBreak(const QString& s) { return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')); }

// A name the file can hold as written (a section name inside "[...]", a key before "=").
bool UsableSection(const QString& s) { return !HasLineBreak(s) && !HasOuterBlanks(s) && !s.contains(QLatin1Char(']')); }
bool UsableKey(const QString& k)
{
    return !HasLineBreak(k) && !HasOuterBlanks(k) && !k.contains(QLatin1Char('='))
        && !k.startsWith(QLatin1Char(';')) && !k.startsWith(QLatin1Char('['));
}

// What reading gives back for a value written as given.
QString AsRead(QString v)
{
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    qsizetype b = 0, e = v.size();
    while (b < e && IsBlank(v.at(b)))
        ++b;
    while (e > b && IsBlank(v.at(e - 1)))
        --e;
    v = v.mid(b, e - b);
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

struct TWrite {
    QString section, key, value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzReader in{data, size};
    std::vector<TWrite> writes;
    const int count = in.Byte() % 6;
    for (int i = 0; i < count; ++i) {
        TWrite w;
        w.section = in.Text(12);
        w.key = in.Text(12);
        w.value = in.Text(40);
        writes.push_back(w);
    }
    const QByteArray bytes = in.Rest();
    const QString path = FuzzScratchFolder() + QStringLiteral("t.ini");

    // The file is parsed as loading it would; saving writes the file atomically.
    TIniFile ini(path, bytes);
    // Nothing written: every line keeps its bytes (a UTF-16 file may lose half a character).
    if (!bytes.startsWith("\xFF\xFE"))
        FUZZ_CHECK(ini.Contents() == bytes);
    bool wrote = false;
    for (const TWrite& w : writes) {
        ini.ReadString(w.section, w.key);
        ini.ReadInteger(w.section, w.key, -1);
        ini.SectionExists(w.section);
        if (!UsableSection(w.section) || !UsableKey(w.key))
            continue;
        ini.WriteString(w.section, w.key, w.value);
        wrote = true;
        FUZZ_CHECK(ini.ReadString(w.section, w.key, QStringLiteral("<none>")) == AsRead(w.value));
    }
    if (!wrote)
        return 0;
    QFile::remove(path);   // the last input's
    QString error;
    FUZZ_CHECK(ini.UpdateFile(&error));
    // Writes that change nothing save nothing: the file is then the input as it was.
    if (!QFileInfo::exists(path))
        FUZZ_CHECK(FuzzWriteFile(path, bytes));

    const TIniFile again(path);
    for (const TWrite& w : writes)
        if (UsableSection(w.section) && UsableKey(w.key))
            FUZZ_CHECK(again.ReadString(w.section, w.key, QStringLiteral("<none>")) == ini.ReadString(w.section, w.key));
    return 0;
}
