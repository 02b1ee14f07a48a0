// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced by the real reader/writer.
#include "platform/IniFile.h"

struct TIniFile::Data { QString fileName; };

TIniFile::TIniFile(const QString& fileName) : d(std::make_unique<Data>()) { d->fileName = fileName; }
TIniFile::~TIniFile() = default;
const QString& TIniFile::FileName() const { return d->fileName; }
QString TIniFile::ReadString(const QString&, const QString&, const QString& def) const { return def; }
int TIniFile::ReadInteger(const QString&, const QString&, int def) const { return def; }
bool TIniFile::ReadBool(const QString&, const QString&, bool def) const { return def; }
bool TIniFile::SectionExists(const QString&) const { return false; }
bool TIniFile::ValueExists(const QString&, const QString&) const { return false; }
void TIniFile::WriteString(const QString&, const QString&, const QString&) {}
void TIniFile::WriteInteger(const QString&, const QString&, int) {}
void TIniFile::WriteBool(const QString&, const QString&, bool) {}
bool TIniFile::UpdateFile(QString*) { return false; }
int TIniFile::ParseInteger(const QString&, int def) { return def; }
