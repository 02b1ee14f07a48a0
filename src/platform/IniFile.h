// SPDX-License-Identifier: GPL-3.0-or-later
// In-memory INI file with the semantics of the Windows private-profile functions, so that
// files written by the Windows program of the same format load unchanged. Constructed on a
// path, it loads the file once; Write* change memory only; UpdateFile saves atomically.
#pragma once

#include <QString>
#include <memory>

// A section of a TIniFile, found once (see TIniFile::FindSection).
struct TIniSectionRef {
    qsizetype Index = -1;
};

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    // The file fileName as if it held contents (read elsewhere, for instance off the
    // user-interface thread); the disk is not looked at until UpdateFile.
    TIniFile(const QString& fileName, const QByteArray& contents);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    QString ReadString(const QString& section, const QString& key, const QString& def = QString()) const;
    int ReadInteger(const QString& section, const QString& key, int def = 0) const;
    bool ReadBool(const QString& section, const QString& key, bool def = false) const;
    bool SectionExists(const QString& section) const;
    // Whether the section has the key, whatever its value (an empty one included).
    bool ValueExists(const QString& section, const QString& key) const;

    // A section found once for reading many of its keys (Index -1: there is none). Valid until
    // the next write. hint: the section it likely is (a file read in the order it was written:
    // the one after the last found, Index + 1), looked at before searching.
    using TSectionRef = TIniSectionRef;
    TSectionRef FindSection(const QString& section, TSectionRef hint = {}) const;
    QString ReadString(TSectionRef section, QStringView key, const QString& def = QString()) const;
    int ReadInteger(TSectionRef section, QStringView key, int def = 0) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);   // "1" / "0"

    // Saves the file if anything changed (creating it when missing). On failure returns false,
    // leaves the file on disk as it was, and puts the reason in *error when given.
    bool UpdateFile(QString* error = nullptr);
    // The bytes a save would write now (the loaded bytes when nothing changed).
    QByteArray Contents() const;

    // Parses an integer the way the Windows program did: the whole value must be a decimal number
    // with an optional sign, or hexadecimal after "0x"/"0X" or "$"; otherwise def.
    static int ParseInteger(QStringView text, int def);

private:
    struct Data;
    std::unique_ptr<Data> d;
};
