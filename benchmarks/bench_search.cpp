// The search box's matching and ranking against a plain substring scan, over the lists a heavy
// user has: 1,000 programs, 1,000 personal websites and 1,152 category entries (24 x 48).
#include "SearchIndex.h"

#include <QString>
#include <QVector>

#include <benchmark/benchmark.h>

#include <random>

namespace {

const QString kCommon = QStringLiteral(
    "网易云音乐记事本百度地图腾讯视频微信支付宝淘宝京东拼多多重庆银行工商建设农业招商交通"
    "计算器画图写字板命令提示符任务管理器控制面板远程桌面连接系统信息磁盘清理截图工具"
    "新闻体育财经科技游戏小说动漫购物旅游美食健康教育招聘房产汽车天气日历邮箱翻译词典");
const char *const kLatin[] = {"Visual", "Studio", "Code", "Chrome",    "Firefox", "Office", "Word",  "Excel",
                              "Steam",  "QQ",     "WPS",  "Photoshop", "Player",  "Music",  "Cloud", "Mail"};

// A name has 1 to 3 parts. Each part is a whole Latin word one time in four; otherwise it is 2 to
// 4 characters drawn from kCommon. For example, random() % 3 == 2 gives three parts.
QString makeName(std::mt19937 &random)
{
    QString name;
    const int parts = 1 + int(random() % 3);
    for (int i = 0; i < parts; ++i) {
        if (random() % 4 == 0) {
            name += QLatin1String(kLatin[random() % std::size(kLatin)]);
        } else {
            const int length = 2 + int(random() % 3);
            for (int k = 0; k < length; ++k)
                name += kCommon.at(int(random() % kCommon.size()));
        }
    }
    return name;
}

// Built once on first use. The seed of 7 gives every run and every benchmark the same 3,152
// entries: 1,000 programs and then 2,152 sites.
const QVector<SearchEntry> &entries()
{
    static const QVector<SearchEntry> list = [] {
        std::mt19937 random(7);
        QVector<SearchEntry> all;
        for (int i = 0; i < 1000; ++i)
            all.append({makeName(random), {QStringLiteral("program%1").arg(i)}, QStringLiteral("program:%1").arg(i)});
        for (int i = 0; i < 1000 + 24 * 48; ++i)
            all.append(
                {makeName(random), {QStringLiteral("site%1.example.com").arg(i)}, QStringLiteral("site:%1").arg(i)});
        // Entry 1500 falls among the sites and entry 10 among the programs. Pinning their names
        // gives the queries known hits at fixed places in the list.
        all[1500].name = QStringLiteral("网易云音乐");
        all[10].name = QStringLiteral("记事本");
        return all;
    }();
    return list;
}

// Picked by range(0); DenseRange covers every index. The labels cut each query to 16 characters,
// so the long last query stays readable.
const QStringView kQueries[] = {
    u"jsb", u"wy音乐", u"chongqing",    u"baidu",
    u"v",   u"音乐",   u"visualstudio", u"zhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzhzh"};

void BM_SearchIndex(benchmark::State &state)
{
    // The index is built outside the loop, so only search() is timed. The result's size keeps the
    // call from being optimized away.
    SearchIndex index;
    index.build(entries());
    const QStringView query = kQueries[state.range(0)];
    state.SetLabel(query.left(16).toString().toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(index.search(query, 7).size());
}
BENCHMARK(BM_SearchIndex)->DenseRange(0, int(std::size(kQueries)) - 1)->Unit(benchmark::kMicrosecond);

// What the box would do without an index: a case-insensitive substring test of every name.
void BM_PlainSubstringScan(benchmark::State &state)
{
    const QVector<SearchEntry> &list = entries();
    const QStringView query = kQueries[state.range(0)];
    state.SetLabel(query.left(16).toString().toStdString());
    for (auto _ : state) {
        // Every name is tested on each pass, with no early exit, so the cost does not depend on
        // where a match lies.
        int found = 0;
        for (const SearchEntry &entry : list)
            found += entry.name.contains(query, Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainSubstringScan)->DenseRange(0, int(std::size(kQueries)) - 1)->Unit(benchmark::kMicrosecond);

void BM_BuildIndex(benchmark::State &state)
{
    // A fresh index each time, so the timing covers building from empty; size() keeps the build
    // live.
    for (auto _ : state) {
        SearchIndex index;
        index.build(entries());
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
