// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/QuickOpen.h"

#include "launch/NameMatch.h"
#include "launch/OpenRequest.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

QString tyPaletteEntry::Text() const
{
    static const QString sep = QStringLiteral(" \u203A ");
    return Profile + sep + System + sep + Tool.Label;
}


namespace {

// The short key of a role as users type it ("qas" for "Quality Insurance"), in role order; empty
// for a role that is none of the known ones.
QString RoleKey(const QString& systemType)
{
    static const char* const keys[MaxSystem] = {"sbx", "dev", "qas", "ppr", "prd", "sld"};
    const QString type = systemType.trimmed();
    for (int r = 0; r < MaxSystem; ++r)
        if (type.compare(QLatin1String(SystemTypeNames[r]), Qt::CaseInsensitive) == 0)
            return QLatin1String(keys[r]);
    return QString();
}

}  // namespace

QVector<tyPaletteEntry> PaletteEntries(const QStringList& profileNames,
                                       const std::function<tyProfil(const QString&)>& readProfile)
{
    QVector<tyPaletteEntry> entries;
    // Tool labels repeat on every system: each is split into words once.
    QHash<QString, QStringList> labelWords;
    const auto wordsOf = [&labelWords](const QString& label) -> const QStringList& {
        auto it = labelWords.find(label);
        if (it == labelWords.end())
            it = labelWords.insert(label, SplitName(label).Words);
        return *it;
    };
    for (const QString& name : profileNames) {
        const tyProfil profil = readProfile(name);
        const QStringList profileWords = SplitName(name).Words;
        for (const tyNamedSystem& s : NamedSystems(profil)) {
            QStringList roleWords = SplitName(s.Role).Words;
            // An engine's role is its main system's.
            const QString roleKey = RoleKey(profil.Systems[size_t(s.NoSystem - 1)].SystemType);
            if (!roleKey.isEmpty() && !roleWords.contains(roleKey))
                roleWords.append(roleKey);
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
                e.ToolWords = wordsOf(tool.Label);
                e.RecentKey = name + QLatin1Char('|') + s.Name + QLatin1Char('|') + QString::number(tool.Tag);
                entries.append(std::move(e));
            }
        }
    }
    return entries;
}

tyProfileStamp FileStamp(const QString& path)
{
    const QFileInfo file(path);
    return tyProfileStamp{file.lastModified(), file.size()};
}

QVector<tyPaletteEntry> TPaletteCache::Entries(const QStringList& profileNames,
                                               const std::function<QString(const QString&)>& fileOf,
                                               const std::function<tyProfil(const QString&)>& readProfile)
{
    return EntriesByStamp(profileNames, [&fileOf](const QString& name) { return FileStamp(fileOf(name)); }, readProfile);
}

QVector<tyPaletteEntry> TPaletteCache::EntriesByStamp(const QStringList& profileNames,
                                                      const std::function<tyProfileStamp(const QString&)>& stampOf,
                                                      const std::function<tyProfil(const QString&)>& readProfile)
{
    bool changed = profileNames != FNames;
    QHash<QString, tyItem> kept;
    for (const QString& name : profileNames) {
        const tyProfileStamp stamp = stampOf(name);
        tyItem item = FItems.take(name);
        const QDateTime modified = stamp.Modified;
        if (item.Size != stamp.Size || item.Modified != modified || !modified.isValid()) {
            item.Modified = modified;
            item.Size = stamp.Size;
            item.Entries = PaletteEntries({name}, readProfile);
            changed = true;
        }
        kept.insert(name, std::move(item));
    }
    FItems = std::move(kept);   // profiles no longer listed are forgotten
    if (changed) {
        FNames = profileNames;
        FAll.clear();
        for (const QString& name : profileNames)
            FAll.append(FItems.value(name).Entries);
    }
    return FAll;
}

namespace {

// How a typed word matches a list of words: 3 a whole word, 2 the start of one, 0 none.
int InWords(const QString& t, const QStringList& words)
{
    int best = 0;
    for (const QString& w : words) {
        if (w == t)
            return 3;
        if (best == 0 && w.startsWith(t))
            best = 2;
    }
    return best;
}

// The scores of one typed word against every distinct list, as each use needs them.
struct tyListScores {
    QVector<qint8> Word;           // InWords
    QVector<bool> Abbreviation;    // from the first word
    QVector<bool> AnyAbbreviation; // from any word
};

}  // namespace

TPaletteIndex::TPaletteIndex(const QVector<tyPaletteEntry>& entries)
{
    QHash<QStringList, int> ids;
    auto intern = [&](const QStringList& words) {
        auto it = ids.constFind(words);
        if (it != ids.constEnd())
            return *it;
        const int id = int(FLists.size());
        FLists.append(words);
        ids.insert(words, id);
        return id;
    };
    FIds.reserve(entries.size());
    FKeys.reserve(entries.size());
    for (const tyPaletteEntry& e : entries) {
        FIds.append({intern(e.SidWords), intern(e.ToolWords), intern(e.ProfileWords), intern(e.RoleWords)});
        FKeys.append(e.Key());
    }
}

QVector<int> TPaletteIndex::Filter(const QString& typed, const QStringList& recent, int limit) const
{
    QHash<QString, int> recency;   // key -> place in the recent list
    for (int i = 0; i < recent.size(); ++i)
        if (!recency.contains(recent[i]))
            recency.insert(recent[i], i);
    const QStringList words = TypedWords(typed);

    // Each typed word against each distinct list, once.
    QVector<tyListScores> scores(words.size());
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& t = words[w];
        tyListScores& s = scores[w];
        s.Word.resize(FLists.size());
        s.Abbreviation.resize(FLists.size());
        s.AnyAbbreviation.resize(FLists.size());
        for (qsizetype k = 0; k < FLists.size(); ++k) {
            s.Word[k] = qint8(InWords(t, FLists[k]));
            if (t.size() >= 2 && s.Word[k] < 3) {
                s.Abbreviation[k] = IsAbbreviation(t, FLists[k]);
                s.AnyAbbreviation[k] = s.Abbreviation[k] || IsAbbreviation(t, FLists[k], true);
            }
        }
    }

    struct Hit {
        int Index;
        int Score;
        int Recent;   // place in the recent list; recent.size() when not there
    };
    std::vector<Hit> hits;
    for (int i = 0; i < FIds.size(); ++i) {
        const tyIds& id = FIds[i];
        int total = 0;
        bool all = true;
        for (const tyListScores& s : std::as_const(scores)) {
            // A whole word beats the start of one; the SID and the tool count a little more than
            // the profile and the role. The tool's abbreviation ("rwb") is as good as a word's
            // start; one from a later word ("nwa" for SAP NetWeaver Administrator), or the
            // profile's ("c2"), a little less.
            int score = 0;
            if (const int v = s.Word[id.Sid])
                score = v * 4 + 1;
            if (const int v = s.Word[id.Tool])
                score = std::max(score, v * 4 + 1);
            if (const int v = s.Word[id.Profile])
                score = std::max(score, v * 4);
            if (const int v = s.Word[id.Role])
                score = std::max(score, v * 4);
            if (score < 9) {
                if (s.Abbreviation[id.Tool])
                    score = 9;
                else if (s.AnyAbbreviation[id.Tool] || s.Abbreviation[id.Profile])
                    score = std::max(score, 6);
            }
            if (score == 0) {
                all = false;
                break;
            }
            total += score;
        }
        if (!all)
            continue;
        const int place = recency.isEmpty() ? int(recent.size()) : recency.value(FKeys[i], int(recent.size()));
        if (words.isEmpty() && place == recent.size())
            continue;   // nothing typed: only the recent ones
        hits.push_back({i, total, place});
    }
    // Only the first limit are wanted: they are sorted, the rest only kept apart.
    const auto better = [](const Hit& a, const Hit& b) {
        if (a.Score != b.Score)
            return a.Score > b.Score;
        if (a.Recent != b.Recent)
            return a.Recent < b.Recent;
        return a.Index < b.Index;
    };
    const size_t count = limit < 0 ? hits.size() : std::min(hits.size(), size_t(limit));
    std::partial_sort(hits.begin(), hits.begin() + qsizetype(count), hits.end(), better);
    QVector<int> result;
    result.reserve(qsizetype(count));
    for (size_t k = 0; k < count; ++k)
        result.append(hits[k].Index);
    return result;
}

QVector<int> FilterPalette(const QVector<tyPaletteEntry>& entries, const QString& typed, const QStringList& recent, int limit)
{
    return TPaletteIndex(entries).Filter(typed, recent, limit);
}

QStringList WithRecent(QStringList recent, const QString& key, int max)
{
    recent.removeAll(key);
    recent.prepend(key);
    while (recent.size() > max)
        recent.removeLast();
    return recent;
}
