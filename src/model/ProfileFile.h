// SPDX-License-Identifier: GPL-3.0-or-later
// The profile file (*.prf in the per-user folder): read, save, reset, list.
#pragma once

#include "model/uTypes.h"

#include <QStringList>
#include <functional>

// Called between the steps of a long read or write so that the window keeps painting.
using tyYield = std::function<void()>;

void ClearProfil(tyProfil& pProfil);

// A text made safe to use as one file- or folder-name component: path separators ("/", "\")
// become "_", and "." or ".." become "_" or "__", so it can never lead outside its folder.
QString SafeFileComponent(const QString& name);

// Base name of the file for a profile name: trimmed, blanks written as "_", and made safe to use
// as one file-name component (no separators, never "." or ".."). Empty when nothing is left.
QString ProfileBaseName(const QString& profilName);

// The folder, with a trailing separator, where the web tabs of a landscape profile keep their
// browser data (cookies, cache, site storage): userPath + "Browser/" + the profile's base name, the
// profiles from the shared folder under "Browser/Shared profiles/" (a shared profile goes by its
// file's name, which may equal the name of an own one). Empty for a profile without a name.
QString BrowserDataFolder(const QString& userPath, const QString& profileName, bool shared);

// Resets profil, then fills it from userPath + name + ".prf" (name made safe first, see
// SafeFileComponent). A missing file leaves it empty. ProfilFile is the file read, whatever
// path the file's "FullPath" names.
void ReadProfil(tyProfil& profil, const QString& userPath, const QString& name, const tyYield& yield = {});

// Resets profil, then fills it from data, the bytes of a profile file (read elsewhere, for
// instance off the user-interface thread); ProfilFile becomes fileName.
void ParseProfil(tyProfil& profil, const QString& fileName, const QByteArray& data);
// The same through the general INI reader, which ParseProfil and ReadProfil leave the files to
// that their one pass over the bytes does not take (UTF-16 text, names that are not plain
// ASCII); both give the same record for any bytes.
void ParseProfilThroughIni(tyProfil& profil, const QString& fileName, const QByteArray& data);

// Why the bytes of a file are no profile, or empty when they can be one: a profile is text (no
// NUL or other control byte but tab, line ends, form feed and the old end-of-file mark) with a
// [DODE] section.
QString ProfileDataProblem(const QByteArray& data);

// The bytes of a profile file that is to be written as fileName: data with its "FullPath" set
// to fileName, every other line as it was.
QByteArray RelocatedProfilData(const QString& fileName, const QByteArray& data);

// Trims profil.ProfilName; when empty writes nothing and returns true. Otherwise sets ProfilFile
// and writes every value (atomically). On failure returns false with "Unable to write to <path>".
bool SaveProfil(tyProfil& profil, const QString& userPath, QString* error = nullptr, const tyYield& yield = {});

// Base names of the *.prf files of userPath (folders skipped), in folder order.
QStringList ListProfiles(const QString& userPath, const tyYield& yield = {});
