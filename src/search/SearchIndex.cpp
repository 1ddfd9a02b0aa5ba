/*
 * Matches queries against entry names and keywords, pinyin included, and ranks the hits. build
 * turns each name and keyword into Units (case-folded character, its readings, whether a word
 * starts there) stored back to back in m_units, with one Text per run, and applyUsage later fills
 * the usage part of each Rank. search folds the query into m_query, classifies each Text by
 * pushing bit sets of reachable query positions through step, keeps the best kind per entry and
 * partially sorts the hits with better.
 */
#include "SearchIndex.h"

#include "PinyinData.h"
#include "PinyinTable.h"
#include "UsageCounts.h"

#include <QChar>
#include <QSet>

#include <algorithm>

namespace {

constexpr quint64 bit(int position)
{
    return quint64(1) << position;
}

bool isHan(const QChar c)
{
    return c.script() == QChar::Script_Han;
}

// Zero-width and direction marks would split what the user reads as one word.
bool isInvisible(const QChar c)
{
    return c.category() == QChar::Other_Format;
}

} // namespace

SearchIndex::SearchIndex()
{
    m_hits.reserve(64);
}

void SearchIndex::appendUnits(QStringView text, std::vector<Unit> *units)
{
    QChar previous;
    int kept = 0;
    for (const QChar c : text) {
        // The cap counts kept units only, so invisible marks in a long name do not use up its 128.
        if (kept == kMaxTextUnits)
            break;
        if (isInvisible(c))
            continue;
        Unit unit;
        unit.ch = c.toCaseFolded().unicode();
        // Readings come from the original character; for Han characters case folding changes
        // nothing, so either would do.
        const PinyinTable::Readings readings = PinyinTable::readingsOf(c.unicode());
        unit.readings = readings.indexes;
        // readingCount is a quint8: a character with more than 255 readings keeps only its first
        // 255.
        unit.readingCount = quint8(std::min(readings.count, 255));
        // A word starts at the first unit, after a non-letter, at a lower-to-upper change and
        // where Han meets non-Han: in "ProgramWidget" at P and W, in "my-app" at m and a, in
        // "QQ音乐" at Q and 音.
        unit.wordStart = kept == 0
            || (c.isLetterOrNumber()
                && (!previous.isLetterOrNumber() || (previous.isLower() && c.isUpper())
                    || isHan(previous) != isHan(c)));
        units->push_back(unit);
        previous = c;
        ++kept;
    }
}

void SearchIndex::build(const QVector<SearchEntry> &entries)
{
    m_units.clear();
    m_texts.clear();
    m_ranks.clear();
    m_ranks.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const SearchEntry &entry = entries.at(i);
        // A text that keeps no units (empty, or only invisible marks) gets no Text, so it can
        // never match.
        const auto addText = [&](QStringView text, bool keyword) {
            Text t;
            t.entry = i;
            t.first = int(m_units.size());
            t.keyword = keyword;
            appendUnits(text, &m_units);
            t.count = int(m_units.size()) - t.first;
            if (t.count > 0)
                m_texts.push_back(t);
        };
        addText(entry.name, false);
        for (int k = 0; k < std::min<int>(int(entry.keywords.size()), kMaxKeywords); ++k)
            addText(entry.keywords.at(k), true);
        // nameLength is capped like the matched units; weight and lastUsed stay 0 until
        // applyUsage.
        m_ranks.push_back({0, 0, int(std::min<qsizetype>(entry.name.size(), kMaxTextUnits)), entry.usageKey});
    }
    // Names are compared trimmed and case-folded, so " Notepad" makes "notepad" of another kind
    // yield.
    QSet<QString> ownNames;
    for (const SearchEntry &entry : entries) {
        if (entry.own)
            ownNames.insert(entry.name.trimmed().toCaseFolded());
    }
    for (int i = 0; i < entries.size(); ++i)
        m_ranks[i].yields = !entries.at(i).own && ownNames.contains(entries.at(i).name.trimmed().toCaseFolded());
    m_hits.reserve(entries.size());
}

void SearchIndex::applyUsage(const UsageCounts &counts, qint64 now)
{
    // m_ranks follows the entry order of build, so build must come first.
    for (Rank &rank : m_ranks) {
        const UsageCounts::Usage usage = counts.usage(rank.usageKey);
        rank.weight = UsageCounts::weight(usage, now);
        rank.lastUsed = usage.lastUsed;
    }
}

void SearchIndex::setQuery(QStringView query)
{
    query = query.trimmed();
    m_queryLength = 0;
    m_spaces = 0;
    for (const QChar c : query) {
        if (m_queryLength == kMaxQueryUnits)
            break;
        if (isInvisible(c))
            continue;
        // Input methods show pinyin in the preedit as "ji'shi'ben".
        const char16_t folded = c.isSpace() || c == u'\'' ? u' ' : c.toCaseFolded().unicode();
        // Runs of spaces are one space, as between the words of a name.
        if (folded == u' ' && m_queryLength > 0 && m_query[m_queryLength - 1] == u' ')
            continue;
        // m_spaces has 64 bits; positions past them are only reached by queries longer than
        // kMaxPatternUnits, which go through classifyLiteral and never read m_spaces.
        if (folded == u' ' && m_queryLength < 64)
            m_spaces |= bit(m_queryLength);
        m_query[m_queryLength++] = folded;
    }
}

// The query positions reachable after one more unit of the text, from the positions reached before
// it: the unit matches the query's character literally, or a prefix of one of its readings matches
// the query there (an initial, a few letters or the whole syllable).
quint64 SearchIndex::step(quint64 positions, const Unit &unit) const
{
    // Bit p of positions means the first p query characters are matched. A reading matching L
    // query characters from p sets bits p+1 through p+L, so every prefix of the syllable counts:
    // for query "jsb" and 记 ("ji") at p=0 only 'j' matches, L=1, giving bit 1; for "jishiben" L=2
    // gives (0b11) << 1, bits 1 and 2.
    const int n = m_queryLength;
    quint64 next = 0;
    while (positions) {
        const int p = qCountTrailingZeroBits(positions);
        positions &= positions - 1;
        // The whole query is already matched from here; there is nothing left to consume.
        if (p >= n)
            continue;
        if (m_query[p] == unit.ch)
            next |= bit(p + 1);
        for (int r = 0; r < unit.readingCount; ++r) {
            const char *syllable = PinyinData::kSyllables[unit.readings[r]];
            int length = 0;
            // The loop stops at the syllable's terminating NUL, which kSyllableSize leaves room
            // for.
            while (syllable[length] && p + length < n && m_query[p + length] == char16_t(syllable[length]))
                ++length;
            if (length > 0)
                next |= (bit(length) - 1) << (p + 1);
        }
    }
    // A space typed between syllables ("ji shi ben") stands for nothing.
    for (quint64 more = (next & m_spaces) << 1 & ~next; more; more = (next & m_spaces) << 1 & ~next)
        next |= more;
    return next;
}

MatchKind SearchIndex::classify(const Unit *units, int count) const
{
    // done is bit(m_queryLength), which needs the length to stay below 64; longer queries skip the
    // bit passes.
    if (m_queryLength > kMaxPatternUnits)
        return classifyLiteral(units, count);
    const quint64 done = bit(m_queryLength);
    // The weakest kind first: most texts fail it and need no further pass.
    quint64 reached = 1;
    int j = 0;
    for (; j < count && !(reached & done); ++j)
        reached |= step(reached, units[j]);
    if (!(reached & done))
        return MatchKind::None;

    // Without the or, a position survives only if every unit from the first on advanced it: a
    // contiguous match from the start. The loop stops once nothing is reached.
    reached = 1;
    for (j = 0; j < count && reached; ++j) {
        reached = step(reached, units[j]);
        if (reached & done)
            return MatchKind::Prefix;
    }
    quint64 fromWordStart = 0;
    quint64 fromAnywhere = 0;
    bool substring = false;
    // fromWordStart is seeded only at word starts, fromAnywhere at every unit. A substring is
    // remembered but the scan goes on, since a later match at a word start ranks higher.
    for (j = 0; j < count; ++j) {
        if (units[j].wordStart)
            fromWordStart |= 1;
        fromWordStart = step(fromWordStart, units[j]);
        if (fromWordStart & done)
            return MatchKind::WordStart;
        if (!substring) {
            fromAnywhere = step(fromAnywhere | 1, units[j]);
            substring = fromAnywhere & done;
        }
    }
    return substring ? MatchKind::Substring : MatchKind::Subsequence;
}

// Queries too long for the pinyin pass (a pasted sentence) are found as they are written.
MatchKind SearchIndex::classifyLiteral(const Unit *units, int count) const
{
    // Only literal characters are compared, so this never returns Subsequence; std::min works
    // because MatchKind is ordered best first.
    MatchKind best = MatchKind::None;
    for (int start = 0; start + m_queryLength <= count; ++start) {
        int i = 0;
        while (i < m_queryLength && units[start + i].ch == m_query[i])
            ++i;
        if (i < m_queryLength)
            continue;
        if (start == 0)
            return MatchKind::Prefix;
        best = std::min(best, units[start].wordStart ? MatchKind::WordStart : MatchKind::Substring);
    }
    return best;
}

bool SearchIndex::better(const SearchHit &a, const SearchHit &b) const
{
    // The chain ends on the entry index, so no two distinct hits compare equal and the order of
    // results is always the same.
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.byKeyword != b.byKeyword)
        return !a.byKeyword;
    const Rank &ra = m_ranks[a.entry];
    const Rank &rb = m_ranks[b.entry];
    if (ra.yields != rb.yields)
        return !ra.yields;
    if (ra.weight != rb.weight)
        return ra.weight > rb.weight;
    if (ra.lastUsed != rb.lastUsed)
        return ra.lastUsed > rb.lastUsed;
    if (ra.nameLength != rb.nameLength)
        return ra.nameLength < rb.nameLength;
    return a.entry < b.entry;
}

const std::vector<SearchHit> &SearchIndex::search(QStringView query, int limit)
{
    m_hits.clear();
    setQuery(query);
    // An empty query, or one of only spaces and invisible marks, finds nothing rather than
    // everything.
    if (m_queryLength == 0 || limit <= 0)
        return m_hits;
    // Texts of one entry are consecutive: the name, then its keywords.
    SearchHit current;
    current.entry = -1;
    // Relies on build appending texts grouped by entry in ascending order; an entry with no texts
    // never appears.
    for (const Text &text : m_texts) {
        if (text.entry != current.entry) {
            if (current.entry >= 0 && current.kind != MatchKind::None)
                m_hits.push_back(current);
            current = {text.entry, MatchKind::None, false};
        }
        // A keyword only counts where it matches better than the name.
        if (current.kind == MatchKind::Prefix)
            continue;
        const MatchKind kind = classify(&m_units[text.first], text.count);
        // Strictly less: an equal kind from a keyword keeps the name's match, so byKeyword stays
        // false.
        if (kind < current.kind) {
            current.kind = kind;
            current.byKeyword = text.keyword;
        }
    }
    if (current.entry >= 0 && current.kind != MatchKind::None)
        m_hits.push_back(current);

    const auto order = [this](const SearchHit &a, const SearchHit &b) { return better(a, b); };
    // end clamps limit to the number of hits; partial_sort orders only that many and the rest is
    // dropped.
    const auto end = m_hits.begin() + std::min<qsizetype>(limit, qsizetype(m_hits.size()));
    std::partial_sort(m_hits.begin(), end, m_hits.end(), order);
    m_hits.erase(end, m_hits.end());
    return m_hits;
}

MatchKind SearchIndex::matchText(QStringView text, QStringView query)
{
    SearchIndex index;
    // One entry with text as its name, no keywords and no usage, so the single hit's kind is
    // exactly how text matches.
    index.build({SearchEntry{text.toString(), {}, {}}});
    const std::vector<SearchHit> &hits = index.search(query, 1);
    return hits.empty() ? MatchKind::None : hits.front().kind;
}
