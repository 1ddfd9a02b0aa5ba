// Finds and ranks the entries of the search box as the user types: Chinese text as it is, full
// pinyin and pinyin initials with every reading of a character, mixes of both ("wy音乐"), Latin
// text without regard to case. The index is built once per change of the lists; a search then
// allocates nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <vector>

class UsageCounts;

// One thing the search box can find.
struct SearchEntry
{
    QString name; // shown, and matched first
    QStringList keywords; // matched as well: a launcher's generic name and keywords, a site's address
    QString usageKey; // the entry's key in UsageCounts
    bool own = false; // the user's own program or site: an entry of another kind named alike yields to it
};

// How well a text matches, best first.
enum class MatchKind : quint8 { Prefix, WordStart, Substring, Subsequence, None };

struct SearchHit
{
    int entry = 0; // index into the entries given to build
    MatchKind kind = MatchKind::None;
    bool byKeyword = false; // matched a keyword only, not the name
};

class SearchIndex
{
public:
    // Characters of each name or keyword that are matched; the rest of a longer text is not.
    static constexpr int kMaxTextUnits = 128;
    // Keywords matched per entry.
    static constexpr int kMaxKeywords = 16;
    // Queries up to this length match by pinyin and as subsequences; longer ones only literally.
    static constexpr int kMaxPatternUnits = 63;
    // Characters of a query that are used at all.
    static constexpr int kMaxQueryUnits = 1024;

    SearchIndex();

    // Replaces the entries; ranks them all as never used.
    void build(const QVector<SearchEntry> &entries);
    // Reads the entries' counts again for ranking (after an opening).
    void applyUsage(const UsageCounts &counts, qint64 now);
    int size() const { return int(m_ranks.size()); }

    // The best matches of query, at most limit, best first: by match kind, name before keyword,
    // then the user's own entry before another named the same (a built-in 记事本 after the user's
    // 记事本), then by use (UsageCounts::weight, then the latest opening), shorter name, list order.
    // Valid until the next call; nothing is allocated once the index is built.
    const std::vector<SearchHit> &search(QStringView query, int limit);

    // How text matches query, for one text (tests and tools).
    static MatchKind matchText(QStringView text, QStringView query);

private:
    struct Unit
    {
        const quint16 *readings = nullptr;
        char16_t ch = 0; // case-folded
        quint8 readingCount = 0;
        bool wordStart = false;
    };
    struct Text
    {
        int entry = 0;
        int first = 0; // into m_units
        int count = 0;
        bool keyword = false;
    };
    struct Rank
    {
        double weight = 0;
        qint64 lastUsed = 0;
        int nameLength = 0;
        QString usageKey;
        bool yields = false; // not the user's own, and named as one of the user's own
    };

    static void appendUnits(QStringView text, std::vector<Unit> *units);
    void setQuery(QStringView query);
    MatchKind classify(const Unit *units, int count) const;
    MatchKind classifyLiteral(const Unit *units, int count) const;
    quint64 step(quint64 positions, const Unit &unit) const;
    bool better(const SearchHit &a, const SearchHit &b) const;

    std::vector<Unit> m_units;
    std::vector<Text> m_texts;
    std::vector<Rank> m_ranks;
    std::array<char16_t, kMaxQueryUnits> m_query{};
    int m_queryLength = 0;
    quint64 m_spaces = 0; // query positions holding a space
    std::vector<SearchHit> m_hits;
};
