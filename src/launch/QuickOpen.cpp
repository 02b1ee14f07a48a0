// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/QuickOpen.h"

#include "launch/NameMatch.h"
#include "launch/OpenRequest.h"

#include <QHash>

#include <algorithm>

QString tyPaletteEntry::Text() const
{
    static const QString sep = QStringLiteral(" \u203A ");
    return Profile + sep + System + sep + Tool.Label;
}


QVector<tyPaletteEntry> PaletteEntries(const QStringList& profileNames,
                                       const std::function<tyProfil(const QString&)>& readProfile)
{
    QVector<tyPaletteEntry> entries;
    for (const QString& name : profileNames) {
        const tyProfil profil = readProfile(name);
        const QStringList profileWords = SplitName(name).Words;
        for (const tyNamedSystem& s : NamedSystems(profil)) {
            const QStringList roleWords = SplitName(s.Role).Words;
            QStringList sidWords = SplitName(s.Name).Words;
            if (!s.System->SID.isEmpty())
                sidWords.append(FoldForMatch(s.System->SID));
            const tyGoupApplications* groups = CustomToolGroups(profil, s.NoSystem, s.NoSubSystem);
            for (const tySystemTool& tool : SystemTools(profil, s.NoSystem, s.NoSubSystem)) {
                tyPaletteEntry e;
                e.Profile = name;
                e.System = s.Name;
                e.SID = s.System->SID;
                e.Role = s.Role;
                e.NoSystem = s.NoSystem;
                e.NoSubSystem = s.NoSubSystem;
                e.Color = s.System->Color;
                e.Tool = tool;
                if (groups && tool.Tag >= FirstCustomToolTag)
                    e.PictureFile = (*groups)[size_t(tool.Tag / 10 - 5)].PictureFile;
                e.ProfileWords = profileWords;
                e.RoleWords = roleWords;
                e.SidWords = sidWords;
                e.ToolWords = SplitName(tool.Label).Words;
                e.RecentKey = name + QLatin1Char('|') + s.Name + QLatin1Char('|') + QString::number(tool.Tag);
                entries.append(std::move(e));
            }
        }
    }
    return entries;
}

namespace {

// How well one typed word matches an entry: 0 not at all; a whole word beats the start of one;
// the SID and the tool count a little more than the profile and the role.
int WordScore(const QString& t, const tyPaletteEntry& e)
{
    auto inWords = [&t](const QStringList& words) {
        int best = 0;
        for (const QString& w : words) {
            if (w == t)
                return 3;
            if (w.startsWith(t))
                best = 2;
        }
        return best;
    };
    int score = 0;
    if (const int s = inWords(e.SidWords))
        score = std::max(score, s * 4 + 1);
    if (const int s = inWords(e.ToolWords))
        score = std::max(score, s * 4 + 1);
    if (const int s = inWords(e.ProfileWords))
        score = std::max(score, s * 4);
    if (const int s = inWords(e.RoleWords))
        score = std::max(score, s * 4);
    // "rwb": the tool's abbreviation, as good as a word's start; one that begins at a later word
    // ("nwa" for SAP NetWeaver Administrator), or the profile's ("c2"), a little less.
    if (score < 9 && t.size() >= 2) {
        if (IsAbbreviation(t, e.ToolWords))
            score = 9;
        else if (IsAbbreviation(t, e.ToolWords, true) || IsAbbreviation(t, e.ProfileWords))
            score = std::max(score, 6);
    }
    return score;
}

}  // namespace

QVector<int> FilterPalette(const QVector<tyPaletteEntry>& entries, const QString& typed, const QStringList& recent,
                           int limit)
{
    QHash<QString, int> recency;   // key -> place in the recent list
    for (int i = 0; i < recent.size(); ++i)
        if (!recency.contains(recent[i]))
            recency.insert(recent[i], i);
    const QStringList words = TypedWords(typed);

    struct Hit {
        int Index;
        int Score;
        int Recent;   // place in the recent list; recent.size() when not there
    };
    std::vector<Hit> hits;
    for (int i = 0; i < entries.size(); ++i) {
        const tyPaletteEntry& e = entries[i];
        int score = 0;
        bool all = true;
        for (const QString& t : words) {
            const int s = WordScore(t, e);
            if (s == 0) {
                all = false;
                break;
            }
            score += s;
        }
        if (!all)
            continue;
        const int place = recency.value(e.Key(), int(recent.size()));
        if (words.isEmpty() && place == recent.size())
            continue;   // nothing typed: only the recent ones
        hits.push_back({i, score, place});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.Score != b.Score)
            return a.Score > b.Score;
        return a.Recent < b.Recent;
    });
    QVector<int> result;
    const size_t count = limit < 0 ? hits.size() : std::min(hits.size(), size_t(limit));
    result.reserve(qsizetype(count));
    for (size_t k = 0; k < count; ++k)
        result.append(hits[k].Index);
    return result;
}

QStringList WithRecent(QStringList recent, const QString& key, int max)
{
    recent.removeAll(key);
    recent.prepend(key);
    while (recent.size() > max)
        recent.removeLast();
    return recent;
}
