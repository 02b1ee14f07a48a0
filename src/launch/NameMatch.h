// SPDX-License-Identifier: GPL-3.0-or-later
// Matching what a user types against names of profiles, systems and tools: without regard to
// case or accents, by the start of words ("runtime"), by abbreviation ("rwb" for "Runtime
// Workbench", "nwa" for "NetWeaver Administrator"), and the nearest names when nothing matches.
#pragma once

#include <QString>
#include <QStringList>

// Lower case, accents and other marks removed, compatibility forms folded ("É" -> "e").
QString FoldForMatch(const QString& text);

// The folded words of a name: split at anything that is neither letter nor digit, and each word
// that changes from lower to upper case inside ("NetWeaver") also in its parts.
struct tyNameWords {
    QStringList Words;   // the whole words, in order
    QStringList Parts;   // the parts of the mixed-case words ("net", "weaver")
};
tyNameWords SplitName(const QString& name);

// Whether a folded word abbreviates the words of a name: it starts with the first letter of the
// first word, and takes from each following word either nothing or its first letter and then
// more of its letters in order ("rwb": Runtime WorkBench; "cmh": Configuration and Monitoring
// Home; "nwa": NetWeaver Administrator).
// With anyStart, the abbreviation may begin at any word ("nwa": SAP NetWeaver Administrator).
bool IsAbbreviation(const QString& typedWord, const QStringList& words, bool anyStart = false);

// How well the typed text matches a name, 0 for not at all; higher is better:
enum tyMatchLevel : int {
    MatchNone = 0,
    MatchWords = 1,          // every typed word starts a word of the name, or abbreviates it from any word
    MatchAbbreviation = 2,   // one typed word of two letters or more that abbreviates the name
    MatchPrefix = 3,         // the name starts with the typed text
    MatchExact = 4,          // the name itself, its words separated by anything
};
int MatchName(const QString& typed, const QString& name);
// The same for names that the user must get right, such as profiles: a typed word only counts
// as the start of a word of the name, and a single typed word also as the name's initials ("c2":
// Customer 2), never as letters picked from inside a word ("customr" is no Customer).
int MatchNameStrictly(const QStringList& typedWords, const QString& typedFolded, const tyNameWords& name,
                      const QString& nameFolded);
// The same with the typed text split into folded words once, for many names.
int MatchName(const QStringList& typedWords, const QString& typedFolded, const tyNameWords& name, const QString& nameFolded);
QStringList TypedWords(const QString& typed);

// Up to max names from candidates closest to the typed text (by edit distance of the folded
// texts over their first NearestComparedLetters letters, a name that starts with the text
// first), nearest first.
QStringList NearestNames(const QString& typed, const QStringList& candidates, int max = 3);
inline constexpr int NearestComparedLetters = 64;
