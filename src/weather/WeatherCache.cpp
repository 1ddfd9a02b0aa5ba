/*
 * Saves and reloads the last weather shown, as a small XML document whose weather element holds
 * live, forecast and index children. save refuses results that did not all succeed or have no save
 * time, then writes the document through DataFile::writeAtomically. load reads the file within
 * size and depth limits and rebuilds the three results from element attributes. It sets valid only
 * when every field passes shape checks as strict as a reply's. ForecastDayFields and dayField
 * share one order, so writing and reading a day walk the same eight attributes by index.
 */
#include "WeatherCache.h"

#include "DataFile.h"
#include "RegularFile.h"
#include "XmlTree.h"
#include "XmlWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Field names of the saved records, in the order of their structs.
const QString ForecastDayFields[] = {u"dayTemperature"_s,   u"nightTemperature"_s,  u"dayPhenomenon"_s,
                                     u"nightPhenomenon"_s,  u"dayWindForce"_s,      u"nightWindForce"_s,
                                     u"dayWindDirection"_s, u"nightWindDirection"_s};
// Only the first three days and four index items are written or read; further elements in a file
// are skipped, not rejected.
constexpr int MaxDays = 3;
constexpr int MaxIndexItems = 4;

// Address of a day's n-th text field, in the order of ForecastDayFields. n must lie in 0 to 7,
// which both callers' loops keep, since the array is indexed directly.
QString *dayField(WeatherForecastDay &day, int n)
{
    QString *fields[] = {&day.dayTemperature, &day.nightTemperature, &day.dayPhenomenon,    &day.nightPhenomenon,
                         &day.dayWindForce,   &day.nightWindForce,   &day.dayWindDirection, &day.nightWindDirection};
    return fields[n];
}

// The cache is checked as strictly as a reply: a planted or damaged file may hold anything.
constexpr qsizetype MaxPlaceName = 32;
constexpr qsizetype MaxShortText = 16;
constexpr qsizetype MaxIndexText = 160;

// Counts UTF-16 units, so the limit is on units, not characters. Any control character or
// surrogate half fails, so a character outside the BMP, stored as a surrogate pair, fails too.
bool isShortText(const QString &text, qsizetype limit)
{
    return text.size() <= limit && std::none_of(text.begin(), text.end(), [](QChar c) {
               return c.category() == QChar::Other_Control || c.isSurrogate();
           });
}

// A number as the page shows one: up to three digits, a sign and one decimal, within [low, high];
// empty when allowEmpty (the evening's missing daytime temperature).
bool isNumberText(const QString &text, double low, double high, bool allowEmpty)
{
    // Empty text is the only case allowEmpty decides; the live temperature and humidity pass
    // false, so they must be present.
    if (text.isEmpty())
        return allowEmpty;
    static const QRegularExpression shape(u"^-?\\d{1,3}(\\.\\d)?$"_s);
    if (!shape.match(text).hasMatch())
        return false;
    // For example, "-12.5" against [-90, 65] reads as -12.5 and is accepted; "101" as a humidity
    // against [0, 100] is refused.
    const double value = text.toDouble();
    return value >= low && value <= high;
}

// The size test demands exactly five characters in the form "08:30", with no other length let
// through.
bool isClock(const QString &text)
{
    return text.size() == 5 && QTime::fromString(text, u"HH:mm"_s).isValid();
}

// The unicode() tests limit the two digits to ASCII; isDigit alone would also accept digits of
// other scripts, such as fullwidth ones.
bool isPhenomenon(const QString &code)
{
    return code.isEmpty()
        || (code.size() == 2 && code.at(0).isDigit() && code.at(1).isDigit() && code.at(0).unicode() < 128
            && code.at(1).unicode() < 128);
}

// A false result does not drop the data: load still returns it, only with valid false. An empty
// release time passes, as do empty phenomenon codes, which the page shows as unknown.
bool isValid(const SavedWeather &weather)
{
    const LiveWeatherRequestResult &live = weather.live;
    if (!isShortText(live.position.province, MaxPlaceName) || !isShortText(live.position.city, MaxPlaceName)
        || !isNumberText(live.temperature, -90, 65, false) || !isNumberText(live.humidity, 0, 100, false)
        || !isNumberText(live.windForce, 0, 17, true) || !isShortText(live.windDirection, MaxShortText)
        || !isClock(live.time))
        return false;
    if (!weather.forecast.releaseTime.isEmpty() && !isClock(weather.forecast.releaseTime))
        return false;
    for (const WeatherForecastDay &day : weather.forecast.days) {
        if (!isNumberText(day.dayTemperature, -90, 65, true) || !isNumberText(day.nightTemperature, -90, 65, true)
            || !isPhenomenon(day.dayPhenomenon) || !isPhenomenon(day.nightPhenomenon)
            || !isShortText(day.dayWindForce, MaxShortText) || !isShortText(day.nightWindForce, MaxShortText)
            || !isShortText(day.dayWindDirection, MaxShortText) || !isShortText(day.nightWindDirection, MaxShortText))
            return false;
    }
    for (const WeatherIndexItem &item : weather.index.items) {
        if (!isShortText(item.code, MaxShortText) || !isShortText(item.name, MaxShortText)
            || !isShortText(item.level, MaxShortText) || !isShortText(item.description, MaxIndexText))
            return false;
    }
    return true;
}

// Only attributes carry data. utcOffset is written only when an offset is set, and the days and
// items past the limits are dropped, so the document holds no more than load would keep.
QByteArray toDocument(const SavedWeather &weather)
{
    XmlWriter xml;
    xml.startElement(u"weather"_s);
    xml.attribute(u"saved"_s, weather.savedAt.toString(Qt::ISODate));

    xml.startElement(u"live"_s);
    xml.attribute(u"province"_s, weather.live.position.province);
    xml.attribute(u"city"_s, weather.live.position.city);
    xml.attribute(u"temperature"_s, weather.live.temperature);
    xml.attribute(u"humidity"_s, weather.live.humidity);
    xml.attribute(u"windForce"_s, weather.live.windForce);
    xml.attribute(u"windDirection"_s, weather.live.windDirection);
    xml.attribute(u"time"_s, weather.live.time);
    xml.endElement();

    xml.startElement(u"forecast"_s);
    xml.attribute(u"releaseTime"_s, weather.forecast.releaseTime);
    xml.attribute(u"firstDay"_s, weather.forecast.firstDay.toString(Qt::ISODate));
    if (weather.forecast.utcOffsetSeconds)
        xml.attribute(u"utcOffset"_s, QString::number(*weather.forecast.utcOffsetSeconds));
    // Each day is copied because dayField needs a non-const reference to hand out field pointers.
    for (WeatherForecastDay day : weather.forecast.days.mid(0, MaxDays)) {
        xml.startElement(u"day"_s);
        for (int n = 0; n < int(std::size(ForecastDayFields)); ++n)
            xml.attribute(ForecastDayFields[n], *dayField(day, n));
        xml.endElement();
    }
    xml.endElement();

    xml.startElement(u"index"_s);
    for (const WeatherIndexItem &item : weather.index.items.mid(0, MaxIndexItems)) {
        xml.startElement(u"item"_s);
        xml.attribute(u"code"_s, item.code);
        xml.attribute(u"name"_s, item.name);
        xml.attribute(u"level"_s, item.level);
        xml.attribute(u"description"_s, item.description);
        xml.endElement();
    }
    xml.endElement();
    return xml.finish();
}

} // namespace

namespace WeatherCache {

// Each early return hands back the weather as filled so far, without reaching the isValid call
// that sets valid.
SavedWeather load(const QString &path)
{
    SavedWeather weather;
    bool ok = false;
    const QByteArray bytes = RegularFile::read(path, MaxFileBytes, &ok);
    XmlNode root;
    // Three days and four items in a few elements; a deeper or larger file is not ours.
    if (!ok || bytes.size() > MaxFileBytes
        || readXmlTree(bytes, XmlLimits{MaxFileBytes, 8, 64}, &root) != XmlReadStatus::Ok)
        return weather;
    const XmlNode *live = root.child(u"live");
    const XmlNode *forecast = root.child(u"forecast");
    const XmlNode *index = root.child(u"index");
    // savedAt is parsed before the combined test, so a missing or malformed saved attribute is
    // refused in the same step as a wrong root name or a missing child.
    weather.savedAt = QDateTime::fromString(root.attribute(u"saved"), Qt::ISODate);
    if (root.name != u"weather"_s || !live || !forecast || !index || !weather.savedAt.isValid())
        return weather;

    // Live is marked ok before the forecast checks, so a later early return still yields this part
    // filled.
    weather.live.ok = true;
    weather.live.position.province = live->attribute(u"province");
    weather.live.position.city = live->attribute(u"city");
    weather.live.temperature = live->attribute(u"temperature");
    weather.live.humidity = live->attribute(u"humidity");
    weather.live.windForce = live->attribute(u"windForce");
    weather.live.windDirection = live->attribute(u"windDirection");
    weather.live.time = live->attribute(u"time");

    weather.forecast.ok = true;
    weather.forecast.releaseTime = forecast->attribute(u"releaseTime");
    // A cache from before the dates were kept starts on the day it was saved.
    weather.forecast.firstDay = forecast->attribute(u"firstDay").isEmpty()
        ? weather.savedAt.date()
        : QDate::fromString(forecast->attribute(u"firstDay"), Qt::ISODate);
    // A forecast cannot start after the day it was saved (at the place, up to a day ahead of
    // here): such a file, a year's saving older than its forecast, would put another time's
    // weather under today's dates.
    if (!weather.forecast.firstDay.isValid() || weather.forecast.firstDay > weather.savedAt.date().addDays(1))
        return weather;
    // An absent attribute leaves the offset unset. A present one must be an integer within ±15
    // hours (54000 s): "28800" for UTC+8 is kept, while "60000" makes the whole load stop here.
    if (!forecast->attribute(u"utcOffset").isEmpty()) {
        bool ok = false;
        const int offset = forecast->attribute(u"utcOffset").toInt(&ok);
        if (!ok || qAbs(offset) > 15 * 3600)
            return weather;
        weather.forecast.utcOffsetSeconds = offset;
    }
    // Children other than day are ignored. A missing attribute reads as empty text, which isValid
    // then judges.
    for (const XmlNode &e : forecast->children) {
        if (e.name != u"day"_s || weather.forecast.days.size() >= MaxDays)
            continue;
        WeatherForecastDay day;
        for (int n = 0; n < int(std::size(ForecastDayFields)); ++n)
            *dayField(day, n) = e.attribute(ForecastDayFields[n]);
        weather.forecast.days.append(day);
    }

    weather.index.ok = true;
    // As for days: only item children count, and only the first four.
    for (const XmlNode &e : index->children) {
        if (e.name != u"item"_s || weather.index.items.size() >= MaxIndexItems)
            continue;
        weather.index.items.append(
            {e.attribute(u"code"), e.attribute(u"name"), e.attribute(u"level"), e.attribute(u"description")});
    }
    weather.valid = isValid(weather);
    return weather;
}

// Refusing partial results means a written cache always holds all three parts and a valid saved
// time.
bool save(const QString &path, const SavedWeather &weather)
{
    if (!weather.forecast.ok || !weather.live.ok || !weather.index.ok || !weather.savedAt.isValid())
        return false;
    return DataFile::writeAtomically(path, toDocument(weather));
}

} // namespace WeatherCache
