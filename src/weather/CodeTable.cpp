/*
 * Holds the weather page's lookup tables. These are the city table read from a tab-separated
 * resource, and fixed code tables that map codes to Chinese weather, wind-force and wind-direction
 * words. Each table is built on first use in a function-local static and is only read after that.
 * City lookups go through cityRows: by area id with a binary search, or by Simplified name through
 * cityAreaIds. The Chinese words stay untranslated in the tables and are shown through
 * weatherWordText; cityNameColumn picks the name column for the interface language, and
 * provinceOfAreaId derives a province from an id's digits.
 */
#include "CodeTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The values are the services' Chinese words, kept so in results and caches; the page shows
// them through weatherWordText.
struct Row
{
    // Both members point at literals in static arrays, so a Row owns no text.
    const char16_t *key;
    const char *value;
};

// Converts the rows in array order. The size comes from the array reference type, so only real
// arrays can be passed, not pointers.
template<std::size_t N> CodeTable fromRows(const Row (&rows)[N])
{
    CodeTable table;
    for (const Row &row : rows)
        table.insert(QString::fromUtf16(row.key), QString::fromUtf8(row.value));
    return table;
}

// QT_TRANSLATE_NOOP yields the source text itself. windLevelText builds untranslated words from
// it, while weatherWordText translates it in the WeatherWords context.
const char *const WindLevelPattern = QT_TRANSLATE_NOOP("WeatherWords", "%1级");

QVector<CityRow> loadCityRows()
{
    // Read from the Qt resource system. If the resource cannot be opened, the list is empty and
    // every city lookup finds nothing.
    QFile file(u":/weather/city_area_ids.tsv"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseCityRows(file.readAll());
}

bool isAreaId(QByteArrayView id)
{
    // Accepts only a non-empty run of ASCII digits, so parseCityRows skips a line whose first
    // column is a label or blank.
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Inserted in table order, so that a repeated name ends up with its larger id.
CodeTable loadCityTable()
{
    CodeTable table;
    for (const CityRow &row : cityRows())
        table.insert(row.name, row.areaId);
    return table;
}

} // namespace

QString CodeTable::lookup(const QString &key) const
{
    // An empty key gives a null string without touching the map.
    if (key.isEmpty())
        return QString();
    return m_map.value(key);
}

const CodeTable &cityAreaIds()
{
    // Built from cityRows on the first call; C++ initialises the static once, even if several
    // threads call at the same time.
    static const CodeTable table = loadCityTable();
    return table;
}

QString windLevelText(const QString &level)
{
    // The pattern is used untranslated, so "3-4" becomes "3-4级", the form kept in results and
    // recognised again by weatherWordText.
    return QString::fromUtf8(WindLevelPattern).arg(level);
}

QString weatherWordText(const QString &word)
{
    // Wind levels ("5级", "3-4级") are one pattern rather than a word each.
    static const QString unit = QString::fromUtf8(WindLevelPattern).remove(u"%1"_s);
    // unit is the pattern with "%1" removed. The expression accepts a single number or a range
    // such as 3-4.
    static const QRegularExpression level(u"^\\d+(-\\d+)?$"_s);
    // "3-4级" ends with the unit and the rest, "3-4", matches, so the translated pattern receives
    // "3-4". A word that does not end with the unit goes to the plain lookup below.
    if (word.endsWith(unit) && level.match(QStringView(word).chopped(unit.size())).hasMatch())
        return QCoreApplication::translate("WeatherWords", WindLevelPattern).arg(word.chopped(unit.size()));
    // Any other word is looked up as a translation source; a word with no translation comes back
    // unchanged.
    return QCoreApplication::translate("WeatherWords", word.toUtf8().constData());
}

const CodeTable &weatherPhenomena()
{
    static const Row rows[] = {
        {u"00", QT_TRANSLATE_NOOP("WeatherWords", "晴")},
        {u"01", QT_TRANSLATE_NOOP("WeatherWords", "多云")},
        {u"02", QT_TRANSLATE_NOOP("WeatherWords", "阴")},
        {u"03", QT_TRANSLATE_NOOP("WeatherWords", "阵雨")},
        {u"04", QT_TRANSLATE_NOOP("WeatherWords", "雷阵雨")},
        {u"05", QT_TRANSLATE_NOOP("WeatherWords", "雷阵雨伴有冰雹")},
        {u"06", QT_TRANSLATE_NOOP("WeatherWords", "雨夹雪")},
        {u"07", QT_TRANSLATE_NOOP("WeatherWords", "小雨")},
        {u"08", QT_TRANSLATE_NOOP("WeatherWords", "中雨")},
        {u"09", QT_TRANSLATE_NOOP("WeatherWords", "大雨")},
        {u"10", QT_TRANSLATE_NOOP("WeatherWords", "暴雨")},
        {u"11", QT_TRANSLATE_NOOP("WeatherWords", "大暴雨")},
        {u"12", QT_TRANSLATE_NOOP("WeatherWords", "特大暴雨")},
        {u"13", QT_TRANSLATE_NOOP("WeatherWords", "阵雪")},
        {u"14", QT_TRANSLATE_NOOP("WeatherWords", "小雪")},
        {u"15", QT_TRANSLATE_NOOP("WeatherWords", "中雪")},
        {u"16", QT_TRANSLATE_NOOP("WeatherWords", "大雪")},
        {u"17", QT_TRANSLATE_NOOP("WeatherWords", "暴雪")},
        {u"18", QT_TRANSLATE_NOOP("WeatherWords", "雾")},
        {u"19", QT_TRANSLATE_NOOP("WeatherWords", "冻雨")},
        {u"20", QT_TRANSLATE_NOOP("WeatherWords", "沙尘暴")},
        {u"21", QT_TRANSLATE_NOOP("WeatherWords", "小到中雨")},
        {u"22", QT_TRANSLATE_NOOP("WeatherWords", "中到大雨")},
        {u"23", QT_TRANSLATE_NOOP("WeatherWords", "大到暴雨")},
        {u"24", QT_TRANSLATE_NOOP("WeatherWords", "暴雨到大暴雨")},
        {u"25", QT_TRANSLATE_NOOP("WeatherWords", "暴雨到特大暴雨")},
        {u"26", QT_TRANSLATE_NOOP("WeatherWords", "小到中雪")},
        {u"27", QT_TRANSLATE_NOOP("WeatherWords", "中到大雪")},
        {u"28", QT_TRANSLATE_NOOP("WeatherWords", "大到暴雪")},
        {u"29", QT_TRANSLATE_NOOP("WeatherWords", "浮尘")},
        {u"30", QT_TRANSLATE_NOOP("WeatherWords", "扬沙")},
        {u"31", QT_TRANSLATE_NOOP("WeatherWords", "强沙尘暴")},
        {u"53", QT_TRANSLATE_NOOP("WeatherWords", "霾")},
        {u"99", QT_TRANSLATE_NOOP("WeatherWords", "未知")},
    };
    // Keys are text codes such as "07", not numbers.
    static const CodeTable table = fromRows(rows);
    return table;
}

const CodeTable &windForces()
{
    static const CodeTable table = [] {
        CodeTable t;
        // 微风 is the only force without a level range.
        t.insert(u"0"_s, QString::fromUtf8(QT_TRANSLATE_NOOP("WeatherWords", "微风")));
        // Codes 1 to 9 are the ranges 3-4 to 11-12.
        for (int code = 1; code <= 9; ++code)
            t.insert(QString::number(code), windLevelText(u"%1-%2"_s.arg(code + 2).arg(code + 3)));
        return t;
    }();
    return table;
}

const CodeTable &windDirections()
{
    static const Row rows[] = {
        {u"0", QT_TRANSLATE_NOOP("WeatherWords", "无持续风向")}, {u"1", QT_TRANSLATE_NOOP("WeatherWords", "东北风")},
        {u"2", QT_TRANSLATE_NOOP("WeatherWords", "东风")},       {u"3", QT_TRANSLATE_NOOP("WeatherWords", "东南风")},
        {u"4", QT_TRANSLATE_NOOP("WeatherWords", "南风")},       {u"5", QT_TRANSLATE_NOOP("WeatherWords", "西南风")},
        {u"6", QT_TRANSLATE_NOOP("WeatherWords", "西风")},       {u"7", QT_TRANSLATE_NOOP("WeatherWords", "西北风")},
        {u"8", QT_TRANSLATE_NOOP("WeatherWords", "北风")},       {u"9", QT_TRANSLATE_NOOP("WeatherWords", "旋转风")},
    };
    static const CodeTable table = fromRows(rows);
    return table;
}

QVector<CityRow> parseCityRows(const QByteArray &data)
{
    QVector<CityRow> rows;
    // Splits on \n only. A CR from a CRLF file ends up in the last field, which is trimmed.
    for (const QByteArray &line : data.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Lines with fewer than two fields are skipped, including the empty one after a final
        // newline.
        if (fields.size() < 2)
            continue;
        const QByteArray id = fields.at(0).trimmed();
        const QString name = QString::fromUtf8(fields.at(1)).trimmed();
        if (!isAreaId(id) || name.isEmpty())
            continue;
        // value() gives an empty array for an absent column, so a missing Traditional or English
        // name falls back to the Simplified one. "101010100\t北京" yields 北京 in all three columns.
        const QString traditional = QString::fromUtf8(fields.value(2)).trimmed();
        const QString english = QString::fromUtf8(fields.value(3)).trimmed();
        rows.append({QString::fromLatin1(id), name, traditional.isEmpty() ? name : traditional,
                     english.isEmpty() ? name : english});
    }
    return rows;
}

int cityNameColumn()
{
    // As Qt's QT_LAYOUT_DIRECTION: the translation says which column its language reads.
    const QString column = QCoreApplication::translate(
        "CityName", "CITY_NAME_COLUMN",
        "Which column of the city table names the cities in this language: zh_CN, zh_TW or en");
    // An untranslated string comes back as "CITY_NAME_COLUMN" itself, which matches neither test,
    // so the default is 0 (Simplified).
    if (column == u"zh_TW")
        return 1;
    if (column == u"en")
        return 2;
    return 0;
}

QString cityNameIn(const CityRow &row, int column)
{
    // Column 0 and any unknown column give the Simplified name.
    switch (column) {
    case 1:
        return row.traditional;
    case 2:
        return row.english;
    default:
        return row.name;
    }
}

QString cityDisplayName(const CityRow &row)
{
    return cityNameIn(row, cityNameColumn());
}

QString cityDisplayName(const QString &name)
{
    // Goes through the area id of the Simplified name. A name not in the table, or an empty one,
    // is returned as given.
    const CityRow *row = cityRowOfAreaId(cityAreaIds().lookup(name));
    return row ? cityDisplayName(*row) : name;
}

const QVector<CityRow> &cityRows()
{
    // Loaded once on the first call; every later caller shares the same vector.
    static const QVector<CityRow> rows = loadCityRows();
    return rows;
}

const CityRow *cityRowOfAreaId(const QString &areaId)
{
    // lower_bound compares ids as QStrings, so the file's rows must be sorted in that string
    // order. Otherwise a lookup can miss a row that exists.
    const QVector<CityRow> &rows = cityRows();
    // The rows are in ascending id order.
    const auto it = std::lower_bound(rows.cbegin(), rows.cend(), areaId,
                                     [](const CityRow &row, const QString &id) { return row.areaId < id; });
    // Returns a pointer into the static rows, which stays valid for the rest of the program, or
    // null when no row has exactly this id.
    return it != rows.cend() && it->areaId == areaId ? &*it : nullptr;
}

QString provinceOfAreaId(const QString &areaId)
{
    // Simplified: the geocoder matches them; provinceDisplayName shows them.
    static const char *const provinces[] = {
        QT_TRANSLATE_NOOP("Province", "北京"),   QT_TRANSLATE_NOOP("Province", "上海"),
        QT_TRANSLATE_NOOP("Province", "天津"),   QT_TRANSLATE_NOOP("Province", "重庆"),
        QT_TRANSLATE_NOOP("Province", "黑龙江"), QT_TRANSLATE_NOOP("Province", "吉林"),
        QT_TRANSLATE_NOOP("Province", "辽宁"),   QT_TRANSLATE_NOOP("Province", "内蒙古"),
        QT_TRANSLATE_NOOP("Province", "河北"),   QT_TRANSLATE_NOOP("Province", "山西"),
        QT_TRANSLATE_NOOP("Province", "陕西"),   QT_TRANSLATE_NOOP("Province", "山东"),
        QT_TRANSLATE_NOOP("Province", "新疆"),   QT_TRANSLATE_NOOP("Province", "西藏"),
        QT_TRANSLATE_NOOP("Province", "青海"),   QT_TRANSLATE_NOOP("Province", "甘肃"),
        QT_TRANSLATE_NOOP("Province", "宁夏"),   QT_TRANSLATE_NOOP("Province", "河南"),
        QT_TRANSLATE_NOOP("Province", "江苏"),   QT_TRANSLATE_NOOP("Province", "湖北"),
        QT_TRANSLATE_NOOP("Province", "浙江"),   QT_TRANSLATE_NOOP("Province", "安徽"),
        QT_TRANSLATE_NOOP("Province", "福建"),   QT_TRANSLATE_NOOP("Province", "江西"),
        QT_TRANSLATE_NOOP("Province", "湖南"),   QT_TRANSLATE_NOOP("Province", "贵州"),
        QT_TRANSLATE_NOOP("Province", "四川"),   QT_TRANSLATE_NOOP("Province", "广东"),
        QT_TRANSLATE_NOOP("Province", "云南"),   QT_TRANSLATE_NOOP("Province", "广西"),
        QT_TRANSLATE_NOOP("Province", "海南"),   QT_TRANSLATE_NOOP("Province", "香港"),
        QT_TRANSLATE_NOOP("Province", "澳门"),   QT_TRANSLATE_NOOP("Province", "台湾"),
    };
    // Only nine-character ids starting with 101 carry a province. Characters 4 and 5 give its
    // one-based position, e.g. 101010100 gives "01", which is 北京.
    if (areaId.size() != 9 || !areaId.startsWith(u"101"_s))
        return QString();
    bool ok = false;
    const int pp = areaId.mid(3, 2).toInt(&ok);
    // toInt fails on non-digits. "00", or a number above the list's 34 entries, gives an empty
    // string.
    if (!ok || pp < 1 || pp > int(std::size(provinces)))
        return QString();
    // The name is returned untranslated, in Simplified Chinese.
    return QString::fromUtf8(provinces[pp - 1]);
}

QString provinceDisplayName(const QString &province)
{
    // Translates the Simplified name in the Province context; a name with no translation is
    // returned as it is.
    return QCoreApplication::translate("Province", province.toUtf8().constData());
}
