/*
 * Builds Open-Meteo request URLs and reads their JSON replies into the program's weather results.
 * forecastUrl() asks for current conditions and three daily forecasts. readForecast() checks every
 * field against plausible ranges, turns WMO codes, wind speeds and directions into phenomenon
 * codes and Chinese wind words, and derives three life indices from today's values. geocodingUrl()
 * and readGeocoding() turn a city name into coordinates, with countryCodeOfProvince() choosing the
 * country to match. Both readers write their result values only after the whole reply has passed,
 * so a rejected reply leaves the caller's earlier values in place.
 */
#include "OpenMeteo.h"

#include "CodeTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// WMO weather interpretation codes (the ones Open-Meteo sends) onto phenomenon codes:
//   0, 1 晴 "00" | 2 多云 "01" | 3 阴 "02" | 45, 48 雾 "18" | 51, 53, 55 drizzle 小雨 "07"
//   56, 57, 66, 67 freezing drizzle and rain 冻雨 "19" | 61 小雨 "07" | 63 中雨 "08" | 65 大雨 "09"
//   71, 77 小雪 "14" | 73 中雪 "15" | 75 大雪 "16" | 80, 81 阵雨 "03" | 82 violent showers 暴雨 "10"
//   85, 86 阵雪 "13" | 95 雷阵雨 "04" | 96, 99 雷阵雨伴有冰雹 "05"
struct WmoRow
{
    int wmo;
    const char16_t *phenomenon;
};
// Searched in order by phenomenonOfWmo; a code missing here, such as 4, gives an empty phenomenon
// even though wmoCode accepts it.
constexpr WmoRow WmoTable[] = {
    {0, u"00"},  {1, u"00"},  {2, u"01"},  {3, u"02"},  {45, u"18"}, {48, u"18"}, {51, u"07"},
    {53, u"07"}, {55, u"07"}, {56, u"19"}, {57, u"19"}, {61, u"07"}, {63, u"08"}, {65, u"09"},
    {66, u"19"}, {67, u"19"}, {71, u"14"}, {73, u"15"}, {75, u"16"}, {77, u"14"}, {80, u"03"},
    {81, u"03"}, {82, u"10"}, {85, u"13"}, {86, u"13"}, {95, u"04"}, {96, u"05"}, {99, u"05"},
};

// Lower bounds in km/h of Beaufort levels 1 to 12 (the WMO table rounded to whole km/h).
constexpr double BeaufortFloors[] = {1, 6, 12, 20, 29, 39, 50, 62, 75, 89, 103, 118};

// Plausible ranges; a value outside them marks a broken reply rather than weather.
constexpr double MinTemperature = -90, MaxTemperature = 65;
constexpr double MaxWindSpeed = 400; // km/h

// Only a JSON number passes. Strings, null and missing keys fail, as do NaN, infinities and
// anything outside low..high, with both ends included.
std::optional<double> number(const QJsonValue &value, double low, double high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double x = value.toDouble();
    if (!std::isfinite(x) || x < low || x > high)
        return std::nullopt;
    return x;
}

// Also rejects fractions, so 2.5 fails while 2.0 becomes 2.
std::optional<int> wmoCode(const QJsonValue &value)
{
    const std::optional<double> x = number(value, 0, 99);
    if (!x || *x != std::floor(*x))
        return std::nullopt;
    return int(*x);
}

QString whole(double x)
{
    // "-0" would look odd on the page.
    const long rounded = std::lround(x);
    return QString::number(rounded == 0 ? 0 : rounded);
}

// "YYYY-MM-DDTHH:MM" -> "HH:MM"; empty when the text has another form. The time is the place's
// own (timezone=auto) and read as a wall clock: as a time of the machine's zone, a place's hour
// that falls in this machine's daylight-saving gap would not exist.
QString clockOf(const QJsonValue &value)
{
    // The checks fix the layout: ten characters of a valid ISO date, a T at index 10, then five
    // characters of HH:mm, so a value with seconds (19 characters) fails.
    const QString text = value.toString();
    if (text.size() != 16 || text.at(10) != u'T' || !QDate::fromString(text.left(10), Qt::ISODate).isValid())
        return QString();
    const QTime time = QTime::fromString(text.mid(11), u"HH:mm"_s);
    return time.isValid() ? time.toString(u"HH:mm"_s) : QString();
}

// One level of a life index: from floor (inclusive) up to the floor of the row before it.
struct IndexBand
{
    const char16_t *code;
    // Compared with >=, so a value equal to the floor belongs to this band.
    double floor;
    // Chinese, as results and the cache keep them; the page translates them where shown.
    const char *level;
    const char *description;
};
constexpr double Unbounded = std::numeric_limits<double>::infinity();
// Each index's levels, highest floor first; the last of each is unbounded below.
const IndexBand IndexBands[] = {
    {u"ct", 28, QT_TRANSLATE_NOOP("WeatherIndex", "炎热"),
     QT_TRANSLATE_NOOP("WeatherIndex", "天气炎热，建议着短衫、短裙、短裤、薄型T恤衫等清凉夏季服装。")},
    {u"ct", 23, QT_TRANSLATE_NOOP("WeatherIndex", "热"),
     QT_TRANSLATE_NOOP("WeatherIndex", "天气热，建议着短裙、短裤、短薄外套、T恤等夏季服装。")},
    {u"ct", 18, QT_TRANSLATE_NOOP("WeatherIndex", "舒适"),
     QT_TRANSLATE_NOOP("WeatherIndex", "建议着长袖T恤、衬衫加单裤等服装，年老体弱者宜着针织长袖衬衫、马甲和长裤。")},
    {u"ct", 13, QT_TRANSLATE_NOOP("WeatherIndex", "较舒适"),
     QT_TRANSLATE_NOOP("WeatherIndex", "建议着薄外套、开衫牛仔衫裤等服装，年老体弱者宜着夹克衫、薄毛衣。")},
    {u"ct", 8, QT_TRANSLATE_NOOP("WeatherIndex", "较冷"),
     QT_TRANSLATE_NOOP("WeatherIndex", "建议着厚外套加毛衣等服装，年老体弱者宜着大衣、呢外套加羊毛衫。")},
    {u"ct", 0, QT_TRANSLATE_NOOP("WeatherIndex", "冷"),
     QT_TRANSLATE_NOOP("WeatherIndex", "天气冷，建议着棉服、羽绒服、皮夹克加羊毛衫等冬季服装。")},
    {u"ct", -Unbounded, QT_TRANSLATE_NOOP("WeatherIndex", "寒冷"),
     QT_TRANSLATE_NOOP("WeatherIndex", "天气寒冷，建议着厚羽绒服、毛皮大衣加厚毛衣等隆冬服装。")},
    {u"zs", 37, QT_TRANSLATE_NOOP("WeatherIndex", "易发"),
     QT_TRANSLATE_NOOP("WeatherIndex", "天气酷热，请避免午后在户外活动，多补充水分，注意防暑降温。")},
    {u"zs", 32, QT_TRANSLATE_NOOP("WeatherIndex", "较易发"),
     QT_TRANSLATE_NOOP("WeatherIndex", "天气炎热，外出请做好防晒，避免长时间在烈日下活动。")},
    {u"zs", 28, QT_TRANSLATE_NOOP("WeatherIndex", "少发"),
     QT_TRANSLATE_NOOP("WeatherIndex", "天气较热，易中暑人群请适当减少户外活动，注意补充水分。")},
    {u"zs", -Unbounded, QT_TRANSLATE_NOOP("WeatherIndex", "无中暑风险"),
     QT_TRANSLATE_NOOP("WeatherIndex", "天气舒适，对易中暑人群来说非常友善。")},
    {u"ys", 80, QT_TRANSLATE_NOOP("WeatherIndex", "必须带伞"),
     QT_TRANSLATE_NOOP("WeatherIndex", "降水的可能性很大，出门请务必带上雨伞。")},
    {u"ys", 50, QT_TRANSLATE_NOOP("WeatherIndex", "带伞"),
     QT_TRANSLATE_NOOP("WeatherIndex", "有较大可能出现降水，出门请带上雨伞。")},
    {u"ys", 20, QT_TRANSLATE_NOOP("WeatherIndex", "可带伞"),
     QT_TRANSLATE_NOOP("WeatherIndex", "有降水的可能，外出可以带上雨伞。")},
    {u"ys", -Unbounded, QT_TRANSLATE_NOOP("WeatherIndex", "不带伞"),
     QT_TRANSLATE_NOOP("WeatherIndex", "天气较好，不会降水，因此您可放心出门，无须带雨伞。")},
};
struct IndexName
{
    const char16_t *code;
    const char *name;
};
constexpr IndexName IndexNames[] = {{u"ct", QT_TRANSLATE_NOOP("WeatherIndex", "穿衣指数")},
                                    {u"zs", QT_TRANSLATE_NOOP("WeatherIndex", "中暑指数")},
                                    {u"ys", QT_TRANSLATE_NOOP("WeatherIndex", "雨伞指数")}};

// The top-level object of a reply within the size limit.
std::optional<QJsonObject> replyObject(const QByteArray &body)
{
    // The size check comes before parsing, so an oversized body is never parsed; an empty or
    // non-object body fails at isObject.
    if (body.size() > OpenMeteo::MaxReplyBytes)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

// The checked values of one forecast day; precipitation is a probability in percent and
// apparentMax is the day's highest felt temperature.
struct Day
{
    int code;
    double max;
    double min;
    double wind;
    double direction;
    double precipitation;
    double apparentMax;
};

// Day n of the parallel daily arrays, when every value of it is usable.
std::optional<Day> dayAt(const QJsonObject &daily, qsizetype n)
{
    // A missing name or a short array gives an undefined value at n, which number() and wmoCode()
    // reject, so the day fails as soon as any array lacks it.
    const auto at = [&](const char16_t *name) { return daily.value(QString::fromUtf16(name)).toArray().at(n); };
    const std::optional<int> code = wmoCode(at(u"weather_code"));
    const std::optional<double> max = number(at(u"temperature_2m_max"), MinTemperature, MaxTemperature);
    const std::optional<double> min = number(at(u"temperature_2m_min"), MinTemperature, MaxTemperature);
    const std::optional<double> wind = number(at(u"wind_speed_10m_max"), 0, MaxWindSpeed);
    const std::optional<double> direction = number(at(u"wind_direction_10m_dominant"), 0, 360);
    const std::optional<double> rain = number(at(u"precipitation_probability_max"), 0, 100);
    // The felt temperature may run 20 degrees past the air range on each side, from -110 to 85.
    const std::optional<double> apparent = number(at(u"apparent_temperature_max"), MinTemperature - 20,
                                                  MaxTemperature + 20);
    // A day whose low is above its high is treated as broken, like an out-of-range value.
    if (!code || !max || !min || !wind || !direction || !rain || !apparent || *min > *max)
        return std::nullopt;
    return Day{*code, *max, *min, *wind, *direction, *rain, *apparent};
}

} // namespace

namespace OpenMeteo {

QUrl forecastUrl(const QString &base, double latitude, double longitude)
{
    QUrlQuery query;
    // Four decimals keep the position to about ten metres.
    query.addQueryItem(u"latitude"_s, QString::number(latitude, 'f', 4));
    query.addQueryItem(u"longitude"_s, QString::number(longitude, 'f', 4));
    query.addQueryItem(u"current"_s,
                       u"temperature_2m,relative_humidity_2m,weather_code,wind_speed_10m,wind_direction_10m"_s);
    query.addQueryItem(u"daily"_s,
                       u"weather_code,temperature_2m_max,temperature_2m_min,wind_speed_10m_max,"
                       "wind_direction_10m_dominant,precipitation_probability_max,apparent_temperature_max"_s);
    // timezone=auto makes the service send times and dates in the place's own zone, which clockOf
    // and firstDay read as they stand.
    query.addQueryItem(u"timezone"_s, u"auto"_s);
    // Three days, matching the at most three days that readForecast reads.
    query.addQueryItem(u"forecast_days"_s, u"3"_s);
    QUrl url(base);
    url.setQuery(query);
    return url;
}

QUrl geocodingUrl(const QString &base, const QString &name, const QString &countryCode)
{
    QUrlQuery query;
    query.addQueryItem(u"name"_s, name);
    // Names repeat (朝阳, 通州...): the province picks among the matches.
    query.addQueryItem(u"count"_s, u"10"_s);
    // Chinese names make admin1 comparable with the province that readGeocoding matches against.
    query.addQueryItem(u"language"_s, u"zh"_s);
    query.addQueryItem(u"countryCode"_s, countryCode);
    QUrl url(base);
    url.setQuery(query);
    return url;
}

bool readForecast(const QByteArray &body, WeatherForecastRequestResult &forecast, LiveWeatherRequestResult &live,
                  WeatherIndexRequestResult &index)
{
    const std::optional<QJsonObject> reply = replyObject(body);
    if (!reply)
        return false;
    const QJsonValue currentValue = reply->value(u"current"_s);
    const QJsonValue dailyValue = reply->value(u"daily"_s);
    if (!currentValue.isObject() || !dailyValue.isObject())
        return false;

    const QJsonObject current = currentValue.toObject();
    const QString clock = clockOf(current.value(u"time"_s));
    const std::optional<double> temperature = number(current.value(u"temperature_2m"_s), MinTemperature,
                                                     MaxTemperature);
    const std::optional<double> humidity = number(current.value(u"relative_humidity_2m"_s), 0, 100);
    const std::optional<int> code = wmoCode(current.value(u"weather_code"_s));
    const std::optional<double> wind = number(current.value(u"wind_speed_10m"_s), 0, MaxWindSpeed);
    const std::optional<double> direction = number(current.value(u"wind_direction_10m"_s), 0, 360);
    // Any missing or implausible current value rejects the whole reply before anything is written.
    if (clock.isEmpty() || !temperature || !humidity || !code || !wind || !direction)
        return false;

    const QJsonObject daily = dailyValue.toObject();
    const QJsonValue times = daily.value(u"time"_s);
    if (!times.isArray() || times.toArray().isEmpty())
        return false;
    // The place's dates: the days the forecast covers, as a cache will show them later.
    const QDate firstDay = QDate::fromString(times.toArray().at(0).toString(), Qt::ISODate);
    if (!firstDay.isValid())
        return false;
    // Up to 14 hours from UTC on Earth; without it the machine's today stands for the place's.
    const std::optional<double> offset = number(reply->value(u"utc_offset_seconds"_s), -15 * 3600, 15 * 3600);
    // Days beyond three are ignored and fewer are accepted, but each day that is read must be
    // complete or the reply fails.
    const qsizetype dayCount = qMin<qsizetype>(times.toArray().size(), 3);
    QVector<Day> days;
    for (qsizetype n = 0; n < dayCount; ++n) {
        const std::optional<Day> day = dayAt(daily, n);
        if (!day)
            return false;
        days.append(*day);
    }

    WeatherForecastRequestResult newForecast;
    newForecast.ok = true;
    newForecast.releaseTime = clock;
    newForecast.firstDay = firstDay;
    // When the offset is absent or beyond ±15 hours, utcOffsetSeconds keeps its default.
    if (offset)
        newForecast.utcOffsetSeconds = int(*offset);
    for (const Day &day : std::as_const(days)) {
        WeatherForecastDay out;
        out.dayTemperature = whole(day.max);
        out.nightTemperature = whole(day.min);
        out.dayPhenomenon = phenomenonOfWmo(day.code);
        out.dayWindForce = windForceText(beaufortLevel(day.wind));
        out.dayWindDirection = windDirectionName(day.direction);
        newForecast.days.append(out);
    }

    LiveWeatherRequestResult newLive;
    newLive.ok = true;
    // The reply carries no position, so the caller's position is carried over into the new result.
    newLive.position = live.position;
    newLive.temperature = whole(*temperature);
    newLive.humidity = whole(*humidity);
    const int level = beaufortLevel(*wind);
    // Live wind force is the bare level number, e.g. 25 km/h gives "4", whereas forecast days get
    // wind text.
    newLive.windForce = QString::number(level);
    // At level 0 (below 1 km/h) the degrees are not used; the text says there is no steady
    // direction.
    newLive.windDirection = level == 0 ? QString::fromUtf8(QT_TRANSLATE_NOOP("WeatherWords", "无持续风向"))
                                       : windDirectionName(*direction);
    newLive.time = clock;

    WeatherIndexRequestResult newIndex;
    newIndex.ok = true;
    // days is not empty here: the time array had at least one entry, and every day up to dayCount
    // was read.
    const Day &today = days.first();
    // Dressing uses the mean of today's high and low, e.g. 30 and 20 give 25 and the 热 band;
    // heatstroke uses the felt high; umbrella uses the precipitation probability.
    newIndex.items = {lifeIndex(u"ct"_s, (today.max + today.min) / 2), lifeIndex(u"zs"_s, today.apparentMax),
                      lifeIndex(u"ys"_s, today.precipitation)};

    // The three outputs are assigned together, only after every check has passed.
    forecast = newForecast;
    live = newLive;
    index = newIndex;
    return true;
}

// Any other province, including an empty or unknown one, maps to CN.
QString countryCodeOfProvince(const QString &province)
{
    if (province == u"香港"_s)
        return u"HK"_s;
    if (province == u"澳门"_s)
        return u"MO"_s;
    if (province == u"台湾"_s)
        return u"TW"_s;
    return u"CN"_s;
}

bool readGeocoding(const QByteArray &body, const QString &province, const QString &countryCode, double *latitude,
                   double *longitude, bool *noHit)
{
    // Cleared first, so that it is true only when the reply could be read but held no result in
    // the country.
    if (noHit)
        *noHit = false;
    const std::optional<QJsonObject> reply = replyObject(body);
    if (!reply)
        return false;
    const QJsonValue results = reply->value(u"results"_s);
    // The API leaves "results" out when nothing matches.
    if (!results.isUndefined() && !results.isArray())
        return false;
    QJsonObject chosen;
    QJsonObject firstInCountry;
    for (const QJsonValue &value : results.toArray()) {
        const QJsonObject result = value.toObject();
        // Results from other countries are skipped; the country codes are compared without regard
        // to case.
        if (result.value(u"country_code"_s).toString().compare(countryCode, Qt::CaseInsensitive) != 0)
            continue;
        if (firstInCountry.isEmpty())
            firstInCountry = result;
        // The province is a prefix match on admin1, so 北京 matches 北京市. The first such result wins;
        // otherwise the first result in the country is used.
        if (!province.isEmpty() && result.value(u"admin1"_s).toString().startsWith(province)) {
            chosen = result;
            break;
        }
    }
    if (chosen.isEmpty())
        chosen = firstInCountry;
    if (chosen.isEmpty()) {
        if (noHit)
            *noHit = true;
        return false;
    }
    const std::optional<double> lat = number(chosen.value(u"latitude"_s), -90, 90);
    const std::optional<double> lon = number(chosen.value(u"longitude"_s), -180, 180);
    // Coordinates out of range fail with noHit still false.
    if (!lat || !lon)
        return false;
    *latitude = *lat;
    *longitude = *lon;
    return true;
}

QString phenomenonOfWmo(int wmoCode)
{
    for (const WmoRow &row : WmoTable) {
        if (row.wmo == wmoCode)
            return QString::fromUtf16(row.phenomenon);
    }
    return QString();
}

// Counts the floors at or below kmh: 25 km/h passes 1, 6, 12 and 20 and gives level 4. Below 1
// km/h gives 0, 118 and up gives 12, and negative or non-finite input gives -1.
int beaufortLevel(double kmh)
{
    if (!std::isfinite(kmh) || kmh < 0)
        return -1;
    int level = 0;
    for (double floor : BeaufortFloors) {
        if (kmh >= floor)
            ++level;
    }
    return level;
}

QString windDirectionName(double degrees)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("WeatherWords", "北风"), QT_TRANSLATE_NOOP("WeatherWords", "东北风"),
        QT_TRANSLATE_NOOP("WeatherWords", "东风"), QT_TRANSLATE_NOOP("WeatherWords", "东南风"),
        QT_TRANSLATE_NOOP("WeatherWords", "南风"), QT_TRANSLATE_NOOP("WeatherWords", "西南风"),
        QT_TRANSLATE_NOOP("WeatherWords", "西风"), QT_TRANSLATE_NOOP("WeatherWords", "西北风")};
    if (!std::isfinite(degrees))
        return QString();
    // Shifts by half a sector so that each name covers 45 degrees centred on its direction, and
    // the double fmod folds negative angles in. So 350 gives 12.5, sector 0, 北风; 30 gives 52.5,
    // sector 1, 东北风; and -10 also gives 12.5.
    const double turned = std::fmod(std::fmod(degrees, 360) + 360 + 22.5, 360);
    return QString::fromUtf8(names[int(turned / 45) % 8]);
}

QString windForceText(int level)
{
    // A level of -1 from beaufortLevel gives empty text.
    if (level < 0)
        return QString();
    // Levels 0 to 2 share one word; higher levels become level text such as 5级.
    return level <= 2 ? QString::fromUtf8(QT_TRANSLATE_NOOP("WeatherWords", "微风"))
                      : windLevelText(QString::number(level));
}

// Returns an empty item for an unknown code. For a known code, the first band (highest floor
// first) whose floor the value reaches wins, e.g. ys at 60 gives 带伞.
WeatherIndexItem lifeIndex(const QString &code, double value)
{
    const IndexName *name = nullptr;
    for (const IndexName &candidate : IndexNames) {
        if (code == QStringView(candidate.code))
            name = &candidate;
    }
    if (!name)
        return WeatherIndexItem();
    for (const IndexBand &band : IndexBands) {
        if (code == QStringView(band.code) && value >= band.floor)
            return WeatherIndexItem{code, QString::fromUtf8(name->name), QString::fromUtf8(band.level),
                                    QString::fromUtf8(band.description)};
    }
    // Reached only when no band matched, as for a NaN value, since every comparison with NaN is
    // false.
    return WeatherIndexItem{code, QString::fromUtf8(name->name), QString(), QString()};
}

} // namespace OpenMeteo
