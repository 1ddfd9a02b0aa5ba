// The three weather results the page receives, each with an ok flag, and their readers.
#pragma once

#include "PositionInfo.h"

#include <QByteArray>
#include <QDate>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <optional>

struct WeatherForecastDay
{
    QString dayTemperature;
    QString nightTemperature;
    // Two-digit phenomenon codes; the page names them.
    QString dayPhenomenon;
    QString nightPhenomenon;
    // Already translated to Chinese text.
    QString dayWindForce;
    QString nightWindForce;
    QString dayWindDirection;
    QString nightWindDirection;
};

struct WeatherForecastRequestResult
{
    bool ok = false;
    QString releaseTime; // "hh:mm"
    QVector<WeatherForecastDay> days;
    // The date of days[0] in the place's own zone; invalid when the reply does not say.
    QDate firstDay;
    // The place's offset from UTC when the reply gives it, so "today" is the place's today.
    std::optional<int> utcOffsetSeconds;
};

struct LiveWeatherRequestResult
{
    bool ok = false;
    PositionInfo position;
    QString temperature;
    QString humidity;
    QString windForce; // force level, untranslated
    QString windDirection; // translated
    QString time; // "hh:mm"
    // A failed refresh whose place could not be found (a chosen city without a geocoding hit, a
    // located city the city table does not hold).
    bool placeNotFound = false;
};

struct WeatherIndexItem
{
    QString code; // "ct", "zs", "ys", ...
    QString name;
    QString level;
    QString description;
};

struct WeatherIndexRequestResult
{
    bool ok = false;
    QVector<WeatherIndexItem> items;
};

Q_DECLARE_METATYPE(WeatherForecastRequestResult)
Q_DECLARE_METATYPE(LiveWeatherRequestResult)
Q_DECLARE_METATYPE(WeatherIndexRequestResult)

// Each reader decodes a UTF-8 reply into result and returns false when the reply is not JSON or
// lacks (or mistypes) its top-level member; members missing inside present objects read as empty.
bool readWeatherForecast(const QByteArray &body, WeatherForecastRequestResult &result);
// Fills the five observation fields; result.position is left as it was.
bool readLiveWeather(const QByteArray &body, LiveWeatherRequestResult &result);
bool readWeatherIndex(const QByteArray &body, WeatherIndexRequestResult &result);
