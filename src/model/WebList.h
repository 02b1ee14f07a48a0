// SPDX-License-Identifier: GPL-3.0-or-later
// The user's web links: the link file (section "Web": "Nb", "UrlTitle"i, "UrlLink"i, numbered
// from 1), the ten default links, and the list edits. No window here.
#pragma once

#include "model/uTypes.h"

#include <QString>
#include <QVector>

// A damaged or hostile "Nb" must not make us allocate or loop without end.
constexpr int MaxWebLinks = 10000;

// The ten links written into a missing shared link file, in file order.
QVector<tyURL> DefaultWebLinks();

// Reads the links of fileName; "Nb" missing, not a number or negative gives none, and at most
// MaxWebLinks are read. UrlOK is computed with IsValidLink. Keys above "Nb" are ignored.
QVector<tyURL> ReadWebFile(const QString& fileName);

// Writes "Nb" and then the title and link of every entry; other keys stay as they are. The file
// is replaced atomically: on failure it is unchanged and *error holds "Unable to write to <file>".
bool SaveWebFile(const QString& fileName, const QVector<tyURL>& links, QString* error = nullptr);

// Removes link index (0-based); the following links move up. Out of range: nothing happens.
void DeleteLink(QVector<tyURL>& links, int index);
// Exchanges link index with link index + delta; false (nothing changed) unless both lie in the list.
bool MoveLink(QVector<tyURL>& links, int index, int delta);
