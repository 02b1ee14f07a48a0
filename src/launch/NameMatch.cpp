// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/NameMatch.h"

#include <algorithm>
#include <vector>

// Rates how well a typed text fits a name, and finds the nearest names by spelling. Typed text and
// names are folded to lower case without marks and cut into words, then Match tries its levels
// from the best down and returns the first that holds. Abbreviates does the search behind
// IsAbbreviation, while IsInitials takes its place in strict matching. NearestNames ranks by
// EditDistance instead and does not use the levels. Letters are compared exactly, so callers of
// the overloads with split words must pass text folded by these same functions.
QString FoldForMatch(const QString& text)
{
    // Decomposing turns "É" into "E" and a separate mark, which the loop can then drop. The result
    // may differ in length from text, so positions in one don't hold for the other.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        out.append(c.toLower());
    }
    return out;
}

tyNameWords SplitName(const QString& name)
{
    tyNameWords result;
    QString word, part;
    QStringList parts;
    QChar previous;
    auto endWord = [&] {
        if (!word.isEmpty()) {
            // parts is filled only at a change from lower to upper case, and the last part is
            // still pending in part. "NetWeaver" gives the word "netweaver" and the parts "net"
            // and "weaver"; "Runtime" gives no parts.
            if (!parts.isEmpty()) {   // a mixed-case word: its parts too
                parts.append(part);
                result.Parts.append(parts);
            }
            result.Words.append(word);
        }
        word.clear();
        part.clear();
        parts.clear();
        // Without this reset, the capital in "my Tool" would follow the "y" of the word before and
        // add an empty part.
        previous = QChar();
    };
    // FoldForMatch can't be used here, as it would remove the capitals that show where a word has
    // parts.
    for (const QChar c : name.normalized(QString::NormalizationForm_KD)) {
        const QChar::Category cat = c.category();
        // Marks must be skipped before the next test: they are neither letters nor digits and
        // would cut an accented word in two.
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        if (!c.isLetterOrNumber()) {
            endWord();
            continue;
        }
        if (c.isUpper() && previous.isLower()) {
            parts.append(part);
            part.clear();
        }
        word.append(c.toLower());
        part.append(c.toLower());
        previous = c;
    }
    endWord();
    return result;
}

namespace {

// first: the word the abbreviation begins with, which must give its first letter.
bool Abbreviates(const QString& t, qsizetype ti, const QStringList& words, qsizetype wi, qsizetype first)
{
    // Must come before the test for used-up words, as both can end together. Words left over do no
    // harm: "rw" also fits a name of three words.
    if (ti == t.size())
        return true;
    if (wi == words.size())
        return false;
    // This word gives nothing (never the first).
    if (wi > first && Abbreviates(t, ti, words, wi + 1, first))
        return true;
    const QString& w = words[wi];
    if (w.isEmpty() || t[ti] != w[0])
        return false;
    // Its first letter, then as many more of its letters, in order, as the rest of the
    // typed word can leave to the following words.
    if (Abbreviates(t, ti + 1, words, wi + 1, first))
        return true;
    // For "rwb" on "runtime", "workbench": "r" takes the first word, "w" starts the second, and
    // "b" is found at its position 4, which uses up the typed word. Taking the earliest place for
    // a letter leaves the most room for the next ones.
    qsizetype pos = 1;
    for (qsizetype k = ti + 1; k < t.size(); ++k) {
        pos = w.indexOf(t[k], pos);
        if (pos < 0)
            return false;
        ++pos;
        if (Abbreviates(t, k + 1, words, wi + 1, first))
            return true;
    }
    return false;
}

}  // namespace

bool IsAbbreviation(const QString& typedWord, const QStringList& words, bool anyStart)
{
    // Abbreviates counts a used-up typed word as success, so an empty one would fit everything;
    // typedWord[0] below needs a letter as well.
    if (typedWord.isEmpty())
        return false;
    if (!anyStart)
        return Abbreviates(typedWord, 0, words, 0, 0);
    // The chosen word is passed as both start and first, so it can't be skipped and the words
    // before it play no part.
    for (qsizetype first = 0; first < words.size(); ++first)
        if (!words[first].isEmpty() && words[first][0] == typedWord[0] && Abbreviates(typedWord, 0, words, first, first))
            return true;
    return false;
}

QStringList TypedWords(const QString& typed)
{
    QStringList words;
    QString word;
    for (const QChar c : FoldForMatch(typed)) {
        if (c.isLetterOrNumber()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

namespace {

// Whether a folded word is made of the first letters of the words, starting with the first
// word and skipping any.
bool IsInitials(const QString& typedWord, const QStringList& words)
{
    if (typedWord.isEmpty() || words.isEmpty() || words.front().isEmpty() || words.front()[0] != typedWord[0])
        return false;
    qsizetype k = 1;
    // Taking the first word that fits is enough, since waiting for a later one only leaves fewer
    // words. "c2" on "customer", "2" ends with k at 2, its full length.
    for (qsizetype w = 1; w < words.size() && k < typedWord.size(); ++w)
        if (!words[w].isEmpty() && words[w][0] == typedWord[k])
            ++k;
    return k == typedWord.size();
}

int Match(const QStringList& typedWords, const QString& typedFolded, const tyNameWords& name, const QString& nameFolded,
          bool strictly)
{
    // Text without a letter or digit has no words and ends here; an empty typedFolded would
    // otherwise count as a prefix of every name.
    if (typedWords.isEmpty())
        return MatchNone;
    if (typedFolded == nameFolded || typedWords == name.Words)
        return MatchExact;
    if (nameFolded.startsWith(typedFolded))
        return MatchPrefix;
    if (typedWords.size() == 1 && typedWords.front().size() >= 2
        && (strictly ? IsInitials(typedWords.front(), name.Words) : IsAbbreviation(typedWords.front(), name.Words)))
        return MatchAbbreviation;
    // Each typed word is tested by itself, so neither order nor repetition matters: "workbench
    // runtime" fits "Runtime Workbench". Parts lets "weaver" fit "NetWeaver".
    for (const QString& t : typedWords) {
        const auto starts = [&t](const QString& w) { return w.startsWith(t); };
        if (std::none_of(name.Words.begin(), name.Words.end(), starts) && std::none_of(name.Parts.begin(), name.Parts.end(), starts)
            && (strictly || !IsAbbreviation(t, name.Words, true)))
            return MatchNone;
    }
    return MatchWords;
}

}  // namespace

int MatchName(const QStringList& typedWords, const QString& typedFolded, const tyNameWords& name, const QString& nameFolded)
{
    return Match(typedWords, typedFolded, name, nameFolded, false);
}

int MatchNameStrictly(const QStringList& typedWords, const QString& typedFolded, const tyNameWords& name,
                      const QString& nameFolded)
{
    return Match(typedWords, typedFolded, name, nameFolded, true);
}

int MatchName(const QString& typed, const QString& name)
{
    // Trimming keeps a blank typed at the end from spoiling the exact and prefix tests, which
    // compare whole texts.
    return MatchName(TypedWords(typed), FoldForMatch(typed).trimmed(), SplitName(name), FoldForMatch(name));
}

namespace {

int EditDistance(const QString& a, const QString& b)
{
    // One row is enough: row[j] is the distance from the letters of a read so far to the first j
    // letters of b. The extra entry stands for an empty b and keeps row.back() valid.
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            // The cheapest of dropping a letter of a, adding one of b, or replacing one, which is
            // free when they are equal. diagonal holds the previous row's value at j - 1, already
            // overwritten in row.
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

}  // namespace

QStringList NearestNames(const QString& typed, const QStringList& candidates, int max)
{
    const QString t = FoldForMatch(typed).trimmed();
    // Distances are counted over the first letters only: their cost grows with the product of
    // the lengths, and a slip is told as well from a name's start.
    const QString tStart = t.left(NearestComparedLetters);
    // The index leads back to the candidate's own spelling, as only folded text is compared.
    struct Scored {
        int Score;
        qsizetype Index;
    };
    std::vector<Scored> scored;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString c = FoldForMatch(candidates[i]);
        // A name that the text starts or that contains it is nearer than any spelling slip; a
        // slip is counted against the whole name and against each of its words.
        int score = EditDistance(tStart, c.left(NearestComparedLetters));
        // -1 sorts before every edit distance, as those start at 0. An empty typed text starts
        // every name, so the candidates then keep their order.
        if (c.startsWith(t) || (!t.isEmpty() && c.contains(t)))
            score = -1;
        else
            for (const QString& w : SplitName(candidates[i]).Words)
                score = std::min(score, EditDistance(tStart, w.left(NearestComparedLetters)));
        scored.push_back({score, i});
    }
    // The sort must be stable so that names with equal scores stay in the caller's order.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.Score < b.Score; });
    QStringList nearest;
    for (const Scored& s : scored) {
        if (nearest.size() >= max)
            break;
        // A repeated candidate takes up no place in max. Names are compared as spelled, so two
        // that differ only in case both stay.
        if (!nearest.contains(candidates[s.Index]))
            nearest.append(candidates[s.Index]);
    }
    return nearest;
}
