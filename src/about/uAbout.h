// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
class QWidget;
void ShowAbout(QWidget* parent, const QString& donationLink);
