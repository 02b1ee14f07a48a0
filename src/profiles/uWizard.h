// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "model/uTypes.h"
#include <QString>
class QWidget;
// Runs the profile wizard on a copy of profil; on OK copies it back and returns true.
bool EditProfile(QWidget* parent, tyProfil& profil, const QString& jwsListFile, const QString& commonPath);
