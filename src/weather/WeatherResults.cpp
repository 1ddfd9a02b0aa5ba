/*
 * Turns the weather service's UTF-8 JSON replies into the three result structs. Each public reader
 * parses the body through readTopLevel and checks that its own top-level member has the expected
 * map or list type. It then copies string members into the result, passing wind and forecast codes
 * through the code tables. Members missing inside a present object read as empty strings.
 */
#include "WeatherResults.h"

#include "CodeTable.h"
#include "JsonReader.h"

#include <QLoggingCategory>
#include <QVariantList>
#include <QVariantMap>

using namespace Qt::StringLiterals;

// Off unless asked for (QT_LOGGING_RULES="qpa.weather.debug=true"): normal use keeps stderr for
// real warnings.
Q_LOGGING_CATEGORY(lcWeather, "qpa.weather", QtWarningMsg)

namespace {

// The reply's top-level object, or nothing when the reply is not a JSON object.
bool readTopLevel(const QByteArray &body, QVariantMap &top)
{
    // A body that does not parse makes every reader fail. A parsed value that is not an object
    // becomes an empty map, so the caller's top-level member lookup then fails its type check.
    bool ok = false;
    const QVariant value = JsonReader::parse(QString::fromUtf8(body), ok);
    if (!ok)
        return false;
    top = value.toMap();
    return true;
}

QString member(const QVariantMap &map, const QString &name)
{
    // Missing members, and values that QVariant cannot turn into text, come back as an empty
    // string.
    return map.value(name).toString();
}

// "yyyyMMddhhmm" -> "hh:mm"; shorter text is kept as it stands.
QString releaseClock(const QString &stamp)
{
    // Example: a twelve-character stamp ending in 0830 keeps those four digits and gets the colon
    // at index 2, giving 08:30.
    if (stamp.size() < 4)
        return stamp;
    QString clock = stamp.right(4);
    clock.insert(2, u':');
    return clock;
}

// Each forecast element is read by its short member names. Wind force and direction codes are
// translated through the code tables; temperatures and phenomenon codes stay raw for the page to
// handle.
WeatherForecastDay forecastDay(const QVariantMap &map)
{
    WeatherForecastDay day;
    day.dayTemperature = member(map, u"fc"_s);
    day.nightTemperature = member(map, u"fd"_s);
    day.dayPhenomenon = member(map, u"fa"_s);
    day.nightPhenomenon = member(map, u"fb"_s);
    day.dayWindForce = windForces().lookup(member(map, u"fg"_s));
    day.nightWindForce = windForces().lookup(member(map, u"fh"_s));
    day.dayWindDirection = windDirections().lookup(member(map, u"fe"_s));
    day.nightWindDirection = windDirections().lookup(member(map, u"ff"_s));
    return day;
}

} // namespace

bool readWeatherForecast(const QByteArray &body, WeatherForecastRequestResult &result)
{
    QVariantMap top;
    if (!readTopLevel(body, top))
        return false;
    const QVariant f = top.value(u"f"_s);
    if (f.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap forecast = f.toMap();
    result.releaseTime = releaseClock(member(forecast, u"f0"_s));
    // Released on the day the forecast starts, in China's time like the service.
    result.firstDay = QDate::fromString(member(forecast, u"f0"_s).left(8), u"yyyyMMdd"_s);
    // The days are read last, so a reply whose f1 is not a list returns false after releaseTime
    // and firstDay have already been written into result.
    const QVariant f1 = forecast.value(u"f1"_s);
    if (f1.typeId() != QMetaType::QVariantList)
        return false;
    // Days are appended in reply order, so days[0] is the day firstDay names. An element that is
    // not an object yields a day with every field empty.
    for (const QVariant &element : f1.toList())
        result.days.append(forecastDay(element.toMap()));
    return true;
}

bool readLiveWeather(const QByteArray &body, LiveWeatherRequestResult &result)
{
    QVariantMap top;
    if (!readTopLevel(body, top))
        return false;
    const QVariant l = top.value(u"l"_s);
    if (l.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap live = l.toMap();
    result.temperature = member(live, u"l1"_s);
    result.humidity = member(live, u"l2"_s);
    result.windForce = member(live, u"l3"_s);
    result.windDirection = windDirections().lookup(member(live, u"l4"_s));
    result.time = member(live, u"l7"_s);
    return true;
}

bool readWeatherIndex(const QByteArray &body, WeatherIndexRequestResult &result)
{
    QVariantMap top;
    if (!readTopLevel(body, top))
        return false;
    const QVariant i = top.value(u"i"_s);
    if (i.typeId() != QMetaType::QVariantList)
        return false;
    for (const QVariant &element : i.toList()) {
        const QVariantMap map = element.toMap();
        WeatherIndexItem item;
        item.code = member(map, u"i1"_s);
        item.name = member(map, u"i2"_s);
        item.level = member(map, u"i4"_s);
        item.description = member(map, u"i5"_s);
        result.items.append(item);
        // Printed only when the qpa.weather category is enabled for debug output; each line holds
        // the index code and its name, separated by a tab.
        qCDebug(lcWeather).noquote() << "weather index result:" << (item.code + u'\t' + item.name);
    }
    return true;
}
