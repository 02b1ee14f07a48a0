// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder, to be replaced by the real profile file.
#include "model/ProfileFile.h"

void ClearProfil(tyProfil& pProfil) { pProfil = tyProfil(); }
QString ProfileBaseName(const QString& profilName) { return profilName.trimmed().replace(QLatin1Char(' '), QLatin1Char('_')); }
void ReadProfil(tyProfil& profil, const QString&, const QString&, const tyYield&) { ClearProfil(profil); }
bool SaveProfil(tyProfil&, const QString&, QString*, const tyYield&) { return false; }
QStringList ListProfiles(const QString&, const tyYield&) { return {}; }
