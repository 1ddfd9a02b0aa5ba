/*
 * Turns six pollutant concentrations into the Chinese air quality index and reads those
 * concentrations from a JSON reply. readReply checks the reply and converts CO to mg/m³. index
 * then asks individualIndex for each pollutant, which picks a breakpoint table (tableOf, or the
 * SO2 1-hour table) and interpolates in it. The highest individual index becomes the AQI, and
 * levelRow maps it to a level word and colour. All tables are compile-time constants, so the
 * functions share no changing state and may be called in any order.
 */
#include "AirQuality.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <array>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace AirQuality {

namespace {

// HJ 633-2012, table 1: the individual index values and each pollutant's concentration limits.
constexpr std::array<int, 8> IndexSteps{0, 50, 100, 150, 200, 300, 400, 500};
using Breakpoints = std::array<double, 8>;
// Entry i of each table is the concentration at which the index reaches IndexSteps[i]. The entries
// must rise strictly, since interpolate divides by the gap between neighbours and walks up until a
// limit is reached.
constexpr Breakpoints Pm25Day{0, 35, 75, 115, 150, 250, 350, 500};
constexpr Breakpoints Pm10Day{0, 50, 150, 250, 350, 420, 500, 600};
constexpr Breakpoints So2Day{0, 50, 150, 475, 800, 1600, 2100, 2620};
constexpr Breakpoints No2Hour{0, 100, 200, 700, 1200, 2340, 3090, 3840};
constexpr Breakpoints CoHour{0, 5, 10, 35, 60, 90, 120, 150};
constexpr Breakpoints O3Hour{0, 160, 200, 300, 400, 800, 1000, 1200};
// SO2's 1-hour limits end at 800 µg/m³ (index 200); above it the 24-hour limits apply.
constexpr std::array<double, 5> So2Hour{0, 150, 500, 650, 800};

// A reply larger than this is refused before any JSON parsing.
constexpr qint64 MaxReplyBytes = 64 * 1024;

// Walks up from entry 1 to the first limit at or above c, then interpolates linearly between that
// step and the one below. For PM2.5 at 60: 60 > 35 and 60 <= 75, so i = 2 and value = 50 / 40 * 25
// + 50 = 81.25, rounded up to 82. At or above the last limit it returns the last step, which is
// 200 for the five-entry SO2 1-hour table.
template<std::size_t N> int interpolate(const std::array<double, N> &limits, double c)
{
    if (c >= limits[N - 1])
        return IndexSteps[N - 1];
    std::size_t i = 1;
    while (c > limits[i])
        ++i;
    const double low = limits[i - 1], high = limits[i];
    // The 1e-9 taken off below keeps a boundary value from moving to the next index. For example,
    // 35 should give exactly 50, but floating-point error could make it 50.00000001, which would
    // round up to 51.
    const double value = (IndexSteps[i] - IndexSteps[i - 1]) / (high - low) * (c - low) + IndexSteps[i - 1];
    // The standard rounds every individual index up.
    return int(std::ceil(value - 1e-9));
}

// Only CO falls out of the switch, so every path ends with a table. SO2 gives its 24-hour table,
// which is used above 800 µg/m³ and as readReply's upper bound.
const Breakpoints &tableOf(Pollutant pollutant)
{
    switch (pollutant) {
    case Pollutant::Pm25:
        return Pm25Day;
    case Pollutant::Pm10:
        return Pm10Day;
    case Pollutant::O3:
        return O3Hour;
    case Pollutant::No2:
        return No2Hour;
    case Pollutant::So2:
        return So2Day;
    case Pollutant::Co:
        break;
    }
    return CoHour;
}

struct Level
{
    int top;
    const char *word; // the standard's word, translated where shown
    quint32 colour;
};
// The six levels and their colours (HJ 633-2012, table 2).
constexpr std::array<Level, 6> Levels{{{50, QT_TRANSLATE_NOOP("AirQuality", "优"), 0x00e400},
                                       {100, QT_TRANSLATE_NOOP("AirQuality", "良"), 0xffff00},
                                       {150, QT_TRANSLATE_NOOP("AirQuality", "轻度污染"), 0xff7e00},
                                       {200, QT_TRANSLATE_NOOP("AirQuality", "中度污染"), 0xff0000},
                                       {300, QT_TRANSLATE_NOOP("AirQuality", "重度污染"), 0x99004c},
                                       {INT_MAX, QT_TRANSLATE_NOOP("AirQuality", "严重污染"), 0x7e0023}}};

// Returns the first level whose top is not below aqi, e.g. 82 gives 良 and 101 gives 轻度污染. The last
// top is INT_MAX, so any large value gets 严重污染.
const Level &levelRow(int aqi)
{
    for (const Level &level : Levels) {
        if (aqi <= level.top)
            return level;
    }
    return Levels.back();
}

} // namespace

std::optional<int> individualIndex(Pollutant pollutant, double concentration)
{
    if (!std::isfinite(concentration) || concentration < 0)
        return std::nullopt;
    // Up to and including 800 µg/m³ the 1-hour table is used, which reaches at most 200. At 900
    // the 24-hour table gives 100 / 800 * 100 + 200 = 212.5, rounded up to 213.
    if (pollutant == Pollutant::So2 && concentration <= So2Hour.back())
        return interpolate(So2Hour, concentration);
    return interpolate(tableOf(pollutant), concentration);
}

Index index(const Concentrations &c)
{
    const std::array<std::pair<Pollutant, double>, 6> values{{{Pollutant::Pm25, c.pm25},
                                                              {Pollutant::Pm10, c.pm10},
                                                              {Pollutant::O3, c.o3},
                                                              {Pollutant::No2, c.no2},
                                                              {Pollutant::So2, c.so2},
                                                              {Pollutant::Co, c.co}}};
    Index result;
    std::array<int, 6> indices{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A pollutant with no index counts as 0, so it cannot raise the AQI.
        indices[i] = individualIndex(values[i].first, values[i].second).value_or(0);
        result.aqi = qMax(result.aqi, indices[i]);
    }
    // Below 51 the air is good and no pollutant is primary.
    if (result.aqi > 50) {
        // Every pollutant tied at the maximum is primary, in the order of values. PM2.5 and PM10
        // both at 82 give "PM2.5", "PM10".
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (indices[i] == result.aqi)
                result.primary.append(pollutantName(values[i].first));
        }
    }
    result.level = levelOf(result.aqi);
    result.colour = colourOf(result.aqi);
    return result;
}

QString levelOf(int aqi)
{
    // Returns the untranslated Chinese source text; QT_TRANSLATE_NOOP only marks it for extraction
    // in the AirQuality context.
    return QString::fromUtf8(levelRow(aqi).word);
}

quint32 colourOf(int aqi)
{
    return levelRow(aqi).colour;
}

QString pollutantName(Pollutant pollutant)
{
    switch (pollutant) {
    case Pollutant::Pm25:
        return u"PM2.5"_s;
    case Pollutant::Pm10:
        return u"PM10"_s;
    case Pollutant::O3:
        return u"O₃"_s;
    case Pollutant::No2:
        return u"NO₂"_s;
    case Pollutant::So2:
        return u"SO₂"_s;
    case Pollutant::Co:
        break;
    }
    return u"CO"_s;
}

QUrl requestUrl(const QString &base, double latitude, double longitude)
{
    QUrlQuery query;
    // Coordinates go out with four decimals, e.g. 39.90421 becomes 39.9042.
    query.addQueryItem(u"latitude"_s, QString::number(latitude, 'f', 4));
    query.addQueryItem(u"longitude"_s, QString::number(longitude, 'f', 4));
    query.addQueryItem(u"current"_s, u"pm2_5,pm10,ozone,nitrogen_dioxide,sulphur_dioxide,carbon_monoxide"_s);
    query.addQueryItem(u"timezone"_s, u"auto"_s);
    QUrl url(base);
    // setQuery replaces any query that the base address already carried.
    url.setQuery(query);
    return url;
}

std::optional<Concentrations> readReply(const QByteArray &body)
{
    if (body.size() > MaxReplyBytes)
        return std::nullopt;
    // Invalid JSON gives a null document with an empty object, so every pollutant then reads as
    // missing and the reply is refused.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonObject current = doc.object().value(u"current"_s).toObject();
    // The bound is checked after scaling, so for CO it is CoHour's 150 mg/m³, which is 150000
    // µg/m³ in the reply.
    const auto value = [&current](const char16_t *name, Pollutant pollutant, double scale) -> std::optional<double> {
        const QJsonValue v = current.value(QString::fromUtf16(name));
        if (!v.isDouble())
            return std::nullopt;
        const double x = v.toDouble() * scale;
        // Past the top of its table the standard gives no index (every value would read 500): a
        // reply beyond it is refused rather than shown as 严重污染 500.
        if (!std::isfinite(x) || x < 0 || x > tableOf(pollutant).back())
            return std::nullopt;
        return x;
    };
    const auto pm25 = value(u"pm2_5", Pollutant::Pm25, 1);
    const auto pm10 = value(u"pm10", Pollutant::Pm10, 1);
    const auto o3 = value(u"ozone", Pollutant::O3, 1);
    const auto no2 = value(u"nitrogen_dioxide", Pollutant::No2, 1);
    const auto so2 = value(u"sulphur_dioxide", Pollutant::So2, 1);
    // For example, 1200 µg/m³ becomes 1.2 mg/m³, the unit of CoHour.
    const auto co = value(u"carbon_monoxide", Pollutant::Co, 0.001); // µg/m³ to mg/m³
    // One missing or refused pollutant refuses the whole reply, so an index is never computed from
    // partial data.
    if (!pm25 || !pm10 || !o3 || !no2 || !so2 || !co)
        return std::nullopt;
    return Concentrations{*pm25, *pm10, *o3, *no2, *so2, *co};
}

} // namespace AirQuality
