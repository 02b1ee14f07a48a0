// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
class QWidget;
// Searches the local disks for Java Web Start executables with its own window and writes listFile.
void SearchJavaws(QWidget* parent, const QString& listFile, const QString& settingsFile);
