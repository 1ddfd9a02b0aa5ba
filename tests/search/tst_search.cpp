// Tests of the search box's matching and ranking: pinyin readings, match kinds, ranking by use,
// hostile names and queries, the usage file, and that a search allocates nothing.
#include "PinyinTable.h"
#include "SearchIndex.h"
#include "TempDataDir.h"
#include "TestMain.h"
#include "UsageCounts.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace Qt::StringLiterals;

namespace {

// Counts the allocations of the whole test program while armed.
std::atomic<bool> g_countAllocations{false};
// Bumped by the replaced operator new only while g_countAllocations is true. It is atomic because
// any thread of the program allocates through the same global operator.
std::atomic<int> g_allocations{0};

// Turns the table's readings of one UTF-16 unit into syllable strings, keeping the table's order,
// so a data row can compare them with a plain QStringList. When count is 0 the loop never runs and
// the list stays empty.
QStringList readingsOf(QChar c)
{
    QStringList syllables;
    const PinyinTable::Readings readings = PinyinTable::readingsOf(c.unicode());
    for (int i = 0; i < readings.count; ++i)
        syllables << QString(PinyinTable::syllable(readings.indexes[i]));
    return syllables;
}

// Each name becomes one entry with no keywords and the key "key:" plus the name. ranking() records
// usage under the same prefixed keys, so the two prefixes must stay alike or no use would ever be
// applied.
QVector<SearchEntry> entriesNamed(const QStringList &names)
{
    QVector<SearchEntry> entries;
    for (const QString &name : names)
        entries.append({name, {}, u"key:"_s + name});
    return entries;
}

// hit.entry indexes the vector the index was built from, so each hit maps back to its name while
// the hits keep their ranked order.
QStringList namesOf(const SearchIndex &, const QVector<SearchEntry> &entries, const std::vector<SearchHit> &hits)
{
    QStringList names;
    for (const SearchHit &hit : hits)
        names << entries.at(hit.entry).name;
    return names;
}

} // namespace

// Replaces the global allocation function for the whole test program so searchAllocatesNothing can
// count allocations. It has to sit at global scope, outside the anonymous namespace. A request of
// zero bytes goes to malloc as one byte, because malloc(0) may return null while new must hand
// back a usable pointer. Failure throws std::bad_alloc, as the standard form does.
void *operator new(std::size_t size)
{
    if (g_countAllocations)
        ++g_allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Memory from the replaced new comes from malloc, so the plain delete and the sized delete must
// both give it back through free. Qt and the standard library may call either form.
void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

// Lets MatchKind serve as a QTest data column and as a QCOMPARE operand through QVariant.
Q_DECLARE_METATYPE(MatchKind)

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void readings_data();
    void readings();
    void matchKind_data();
    void matchKind();
    void ranking_data();
    void ranking();
    void keywordsRankBelowNames();
    void hostileInput_data();
    void hostileInput();
    void searchAllocatesNothing();
    void usageFile();
    void usageFileDamaged();
    void usageKeepsTheMostUsed();
};

// Each row holds one UTF-16 character and its expected syllables in order, with the usual reading
// first and ü spelled v. Latin letters, CJK punctuation and an unassigned code point must give no
// readings at all.
void TestSearch::readings_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<QStringList>("syllables");
    QTest::newRow("one reading") << QChar(u'记') << QStringList{u"ji"_s};
    QTest::newRow("polyphone, usual first") << QChar(u'重') << QStringList{u"zhong"_s, u"chong"_s};
    QTest::newRow("three readings") << QChar(u'行') << QStringList{u"xing"_s, u"hang"_s, u"heng"_s};
    QTest::newRow("umlaut written v") << QChar(u'绿') << QStringList{u"lv"_s, u"lu"_s};
    QTest::newRow("extension A") << QChar(u'\u3400') << QStringList{u"qiu"_s};
    QTest::newRow("Latin letter") << QChar(u'a') << QStringList{};
    QTest::newRow("CJK punctuation") << QChar(u'。') << QStringList{};
    QTest::newRow("last of the block, unassigned") << QChar(u'\u9FFF') << QStringList{};
}

void TestSearch::readings()
{
    QFETCH(QChar, character);
    QFETCH(QStringList, syllables);
    QCOMPARE(readingsOf(character), syllables);
}

// Each row states the kind expected from matchText. Prefix covers the name from its start, through
// any mix of Chinese characters, initials, and whole or partial syllables, with any reading of a
// polyphone. WordStart begins at a later word: after a space, at a camel-case capital, or where
// Latin meets Chinese. Substring starts inside a word. Subsequence needs gaps. None covers
// everything else.
void TestSearch::matchKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<MatchKind>("kind");
    QTest::newRow("Chinese prefix") << u"记事本"_s << u"记事"_s << MatchKind::Prefix;
    QTest::newRow("Chinese inside") << u"网易云音乐"_s << u"音乐"_s << MatchKind::Substring;
    QTest::newRow("initials") << u"记事本"_s << u"jsb"_s << MatchKind::Prefix;
    QTest::newRow("full pinyin") << u"记事本"_s << u"jishiben"_s << MatchKind::Prefix;
    QTest::newRow("pinyin with spaces") << u"记事本"_s << u"ji shi ben"_s << MatchKind::Prefix;
    QTest::newRow("part syllables") << u"记事本"_s << u"jishb"_s << MatchKind::Prefix;
    QTest::newRow("upper-case pinyin") << u"百度"_s << u"BD"_s << MatchKind::Prefix;
    QTest::newRow("pinyin inside") << u"网易云音乐"_s << u"yinyue"_s << MatchKind::Substring;
    QTest::newRow("polyphone usual reading") << u"重庆"_s << u"zhongqing"_s << MatchKind::Prefix;
    QTest::newRow("polyphone other reading") << u"重庆"_s << u"chongqing"_s << MatchKind::Prefix;
    QTest::newRow("polyphone initials") << u"银行"_s << u"yh"_s << MatchKind::Prefix;
    QTest::newRow("mixed") << u"网易音乐"_s << u"wy音乐"_s << MatchKind::Prefix;
    // Translated names (zh_TW) are found by the same pinyin as the Simplified ones.
    QTest::newRow("Traditional, full pinyin") << u"記事本"_s << u"jishiben"_s << MatchKind::Prefix;
    QTest::newRow("Traditional, initials") << u"廈門"_s << u"xm"_s << MatchKind::Prefix;
    QTest::newRow("Traditional polyphone") << u"重慶"_s << u"chongqing"_s << MatchKind::Prefix;
    // wy followed by 音乐 skips over 云, so only Subsequence is expected. The next row's wyy takes
    // 网易云 in one run and stays a Prefix.
    QTest::newRow("mixed with a gap") << u"网易云音乐"_s << u"wy音乐"_s << MatchKind::Subsequence;
    QTest::newRow("initials with a gap") << u"网易云音乐"_s << u"wyy"_s << MatchKind::Prefix;
    QTest::newRow("Latin any case") << u"Firefox"_s << u"fIRE"_s << MatchKind::Prefix;
    QTest::newRow("Latin word") << u"Visual Studio Code"_s << u"studio"_s << MatchKind::WordStart;
    QTest::newRow("camel case word") << u"PowerShell"_s << u"shell"_s << MatchKind::WordStart;
    QTest::newRow("Latin inside") << u"Firefox"_s << u"fox"_s << MatchKind::Substring;
    QTest::newRow("Latin initials") << u"Visual Studio Code"_s << u"vsc"_s << MatchKind::Subsequence;
    QTest::newRow("Latin after Chinese") << u"腾讯QQ"_s << u"qq"_s << MatchKind::WordStart;
    QTest::newRow("Chinese after Latin") << u"QQ音乐"_s << u"yy"_s << MatchKind::WordStart;
    QTest::newRow("no match") << u"记事本"_s << u"xyz"_s << MatchKind::None;
    // Letters must keep the name's order, and initials of Chinese readings never match a Latin
    // name.
    QTest::newRow("letters out of order") << u"记事本"_s << u"bsj"_s << MatchKind::None;
    QTest::newRow("pinyin does not reach Latin") << u"Notepad"_s << u"jsb"_s << MatchKind::None;
    // Zero-width characters and direction marks in the name are expected to be passed over. They
    // neither break a Prefix nor have to be typed.
    QTest::newRow("zero-width in name") << u"记\u200B事本"_s << u"jsb"_s << MatchKind::Prefix;
    QTest::newRow("direction marks in name") << u"\u202Bمفكرة\u202C"_s << u"مفك"_s << MatchKind::Prefix;
    QTest::newRow("emoji") << u"音乐 🎵 盒"_s << u"🎵"_s << MatchKind::Substring;
    // A query made only of spaces matches nothing, even though spaces between typed syllables are
    // passed over.
    QTest::newRow("only spaces") << u"记事本"_s << u"   "_s << MatchKind::None;
}

void TestSearch::matchKind()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(MatchKind, kind);
    QCOMPARE(SearchIndex::matchText(text, query), kind);
}

// The rows hold parallel lists: names, uses per name and days since last use, then a query and the
// expected order. A better match kind beats any count. After that come more uses, then a more
// recent use. Forty uses a year ago fall below four uses today. With no uses at all, the shorter
// name wins, then list order.
void TestSearch::ranking_data()
{
    // name, count, days since last use
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // 我的百度 has 50 uses yet stays second, because bd only matches at its later word, a weaker kind
    // than 百度's Prefix.
    QTest::newRow("kind before use") << QStringList{u"我的百度"_s, u"百度"_s} << QList<int>{50, 0} << QList<int>{0, 0}
                                     << u"bd"_s << QStringList{u"百度"_s, u"我的百度"_s};
    QTest::newRow("more used first") << QStringList{u"百度网盘"_s, u"百度地图"_s} << QList<int>{2, 9}
                                     << QList<int>{1, 1} << u"bd"_s << QStringList{u"百度地图"_s, u"百度网盘"_s};
    QTest::newRow("same count, more recent first")
        << QStringList{u"百度网盘"_s, u"百度地图"_s} << QList<int>{3, 3} << QList<int>{20, 2} << u"百度"_s
        << QStringList{u"百度地图"_s, u"百度网盘"_s};
    QTest::newRow("often long ago below lately")
        << QStringList{u"百度网盘"_s, u"百度地图"_s} << QList<int>{40, 4} << QList<int>{365, 0} << u"bd"_s
        << QStringList{u"百度地图"_s, u"百度网盘"_s};
    QTest::newRow("unused: shorter, then list order")
        << QStringList{u"百度网盘客户端"_s, u"百度地图"_s, u"百度文库"_s} << QList<int>{0, 0, 0} << QList<int>{0, 0, 0}
        << u"bd"_s << QStringList{u"百度地图"_s, u"百度文库"_s, u"百度网盘客户端"_s};
}

void TestSearch::ranking()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, ages);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);

    // Usage is kept in a file in a temporary data folder, so rows don't share counts.
    TempDataDir dir;
    UsageCounts usage(dir.filePath(u"usage.dat"_s));
    // A fixed clock keeps ages exact. Each use is stamped ages[i] days of 86400 seconds before
    // now, and applyUsage is given the same now. For example, an age of 20 days is stamped now −
    // 1728000.
    const qint64 now = 1800000000;
    for (int i = 0; i < names.size(); ++i) {
        for (int k = 0; k < counts.at(i); ++k)
            usage.record(u"key:"_s + names.at(i), now - ages.at(i) * 86400);
    }
    const QVector<SearchEntry> entries = entriesNamed(names);
    SearchIndex index;
    index.build(entries);
    // The usage is applied to the index after build, with the same clock the uses were stamped
    // with.
    index.applyUsage(usage, now);
    QCOMPARE(namesOf(index, entries, index.search(query, 8)), expected);
    // A limit of 1 must return the top hit of the full ranking, not merely the first match found.
    QCOMPARE(namesOf(index, entries, index.search(query, 1)), expected.mid(0, 1));
}

// Entry 0 matches jsb only through its keyword 记事本, and entry 1 through its own name. Both are
// Prefix matches, yet the keyword hit is expected second and flagged byKeyword.
void TestSearch::keywordsRankBelowNames()
{
    QVector<SearchEntry> entries{{u"Text Editor"_s, {u"记事本"_s}, u"a"_s}, {u"记事本"_s, {}, u"b"_s}};
    SearchIndex index;
    index.build(entries);
    const std::vector<SearchHit> &hits = index.search(u"jsb", 8);
    QCOMPARE(hits.size(), size_t(2));
    QCOMPARE(hits.at(0).entry, 1);
    QCOMPARE(hits.at(1).entry, 0);
    QVERIFY(hits.at(1).byKeyword);
}

// Each row holds a name, a query and whether any hit is expected. Pinyin matching reaches only
// part way into a 10,000-character name. A 200-letter query finds nothing as pinyin, while 63
// letters still do. A 100-letter query can still match its letters literally in any case, and a
// 5000-letter query matches nothing.
void TestSearch::hostileInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    const QString longChinese = QString(u"重"_s).repeated(10000);
    QTest::newRow("10,000-character name, its start") << longChinese << u"zhongchong"_s << true;
    QTest::newRow("10,000-character name, past the matched part")
        << QString(u"a"_s).repeated(10000) + u"记事本"_s << u"jsb"_s << false;
    QTest::newRow("200-letter pinyin query") << longChinese << QString(u"zh"_s).repeated(100) << false;
    QTest::newRow("100-letter query found literally")
        << QString(u"ab"_s).repeated(60) << QString(u"AB"_s).repeated(50) << true;
    QTest::newRow("query longer than its cap") << u"abc"_s << QString(u"a"_s).repeated(5000) << false;
    QTest::newRow("63 letters, pinyin still") << QString(u"重"_s).repeated(63) << QString(u"c"_s).repeated(63) << true;
    // A lone surrogate in both the name and the query must still be matched as the same unit.
    QTest::newRow("lone surrogate") << u"a\xD800z"_s << u"\xD800"_s << true;
    // A query of only a zero-width character matches nothing, even though the name holds it, since
    // such characters are passed over.
    QTest::newRow("zero-width only") << u"\u200B\u200D"_s << u"\u200B"_s << false;
}

void TestSearch::hostileInput()
{
    QFETCH(QString, name);
    QFETCH(QString, query);
    QFETCH(bool, found);
    // 2000 identical entries, each carrying its name as a keyword too, all match alike. The result
    // must still be capped at the limit of 8.
    QVector<SearchEntry> entries;
    // Thousands of such entries must not break the index either.
    for (int i = 0; i < 2000; ++i)
        entries.append({name, {name}, QString::number(i)});
    SearchIndex index;
    index.build(entries);
    const std::vector<SearchHit> &hits = index.search(query, 8);
    QCOMPARE(!hits.empty(), found);
    QVERIFY(hits.size() <= 8);
}

// 3000 entries mix Chinese, Latin and a URL keyword. After one warm-up search, queries of every
// kind must run without a single global new: initials, full pinyin, mixed, Latin, keyword, no
// match and a single letter.
void TestSearch::searchAllocatesNothing()
{
    QVector<SearchEntry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.append(
            {u"程序%1 重要工具 Program"_s.arg(i), {u"https://www.example%1.com/"_s.arg(i)}, QString::number(i)});
    SearchIndex index;
    index.build(entries);
    // The warm-up result is ignored. It runs before counting starts, because it may grow the
    // result buffer.
    index.search(u"cx", 8); // the first search may size the result buffer
    // Reset before arming, so only the searches below are counted.
    g_allocations = 0;
    g_countAllocations = true;
    int found = 0;
    // The queries are QStringViews over literals, so building them allocates nothing that could be
    // counted.
    for (const QStringView query : {u"cx", u"chengxu", u"zy工具", u"program", u"example12", u"xyz", u"c"})
        found += int(index.search(query, 8).size());
    g_countAllocations = false;
    QCOMPARE(g_allocations.load(), 0);
    // Proves that the queries really matched, so the count of zero is not explained by empty
    // searches.
    QVERIFY(found > 0);
}

// The braces end the first object before a second one reads the same file. Counts and the latest
// stamp come back, a use recorded under an empty key must not spoil the others, an unknown key
// reads as count 0, and a good file leaves no .broken copy.
void TestSearch::usageFile()
{
    TempDataDir dir;
    const QString path = dir.filePath(u"usage.dat"_s);
    {
        UsageCounts usage(path);
        usage.record(u"program:/usr/bin/gedit"_s, 1000);
        usage.record(u"program:/usr/bin/gedit"_s, 2000);
        usage.record(u"site:https://www.baidu.com/"_s, 1500);
        usage.record(QString(), 1500);
    }
    UsageCounts again(path);
    QCOMPARE(again.usage(u"program:/usr/bin/gedit"_s).count, 2);
    QCOMPARE(again.usage(u"program:/usr/bin/gedit"_s).lastUsed, 2000);
    QCOMPARE(again.usage(u"site:https://www.baidu.com/"_s).count, 1);
    QCOMPARE(again.usage(u"other"_s).count, 0);
    QVERIFY(!QFile::exists(path + u".broken"_s));
}

// Bad values are dropped per entry. A negative count and a count of 99999999999 both read as 0. An
// unreadable last stamp only zeroes lastUsed, and count 3 is kept.
void TestSearch::usageFileDamaged()
{
    TempDataDir dir;
    const QString path = dir.write(u"usage.dat"_s,
                                   "<root><usage><u key=\"a\" count=\"-4\" last=\"5\"/>"
                                   "<u key=\"b\" count=\"99999999999\" last=\"5\"/>"
                                   "<u key=\"c\" count=\"3\" last=\"x\"/></usage></root>");
    UsageCounts usage(path);
    QCOMPARE(usage.usage(u"a"_s).count, 0);
    QCOMPARE(usage.usage(u"b"_s).count, 0);
    QCOMPARE(usage.usage(u"c"_s).count, 3);
    QCOMPARE(usage.usage(u"c"_s).lastUsed, 0);

    // A file cut off inside a tag cannot be parsed. Recording into it starts afresh and sets the
    // old file aside with a .broken suffix. Reading the file back then shows the one new use.
    const QString broken = dir.write(u"broken.dat"_s, "<root><usage><u key=");
    UsageCounts fresh(broken);
    fresh.record(u"a"_s, 10);
    // The unreadable file is kept beside the new one.
    QVERIFY(QFile::exists(broken + u".broken"_s));
    QCOMPARE(UsageCounts(broken).usage(u"a"_s).count, 1);
}

// Fills the file to exactly kMaxEntries entries, with favourite the only one at two uses, then
// records six keys that are not yet present. favourite must survive in memory and on disk, and the
// newest key, kMaxEntries + 4, must be kept with one use.
void TestSearch::usageKeepsTheMostUsed()
{
    TempDataDir dir;
    QByteArray full = "<root><usage><u key=\"favourite\" count=\"2\" last=\"100\"/>";
    for (int i = 0; i < UsageCounts::kMaxEntries - 1; ++i)
        full += "<u key=\"" + QByteArray::number(i) + "\" count=\"1\" last=\"100\"/>";
    dir.write(u"usage.dat"_s, full + "</usage></root>");
    UsageCounts usage(dir.filePath(u"usage.dat"_s));
    for (int i = UsageCounts::kMaxEntries - 1; i < UsageCounts::kMaxEntries + 5; ++i)
        usage.record(QString::number(i), 100);
    QCOMPARE(usage.usage(u"favourite"_s).count, 2);
    UsageCounts again(dir.filePath(u"usage.dat"_s));
    QCOMPARE(again.usage(u"favourite"_s).count, 2);
    QCOMPARE(again.usage(QString::number(UsageCounts::kMaxEntries + 4)).count, 1);
}

QPA_TEST_MAIN(TestSearch)

#include "tst_search.moc"
