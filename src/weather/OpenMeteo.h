// The keyless weather service (Open-Meteo): request addresses, reply readers and the mapping of
// its units and codes onto the three results the page shows.
#pragma once

#include "WeatherResults.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace OpenMeteo {

// Largest reply accepted from the forecast or geocoding API; a real one is a few KiB.
constexpr qint64 MaxReplyBytes = 256 * 1024;

// Forecast address for a place: current conditions and three days, in the place's time zone.
QUrl forecastUrl(const QString &base, double latitude, double longitude);
// Geocoding address for a place name of the city table in one country (ten matches at most).
QUrl geocodingUrl(const QString &base, const QString &name, const QString &countryCode);
// The country code a province of the city table is geocoded in: HK, MO and TW for 香港, 澳门 and
// 台湾, else CN.
QString countryCodeOfProvince(const QString &province);

// Reads a forecast reply into the three results. False (results untouched) when the reply is not
// a JSON object with every requested value present, of the right type, finite and in range.
bool readForecast(const QByteArray &body, WeatherForecastRequestResult &forecast, LiveWeatherRequestResult &live,
                  WeatherIndexRequestResult &index);
// Reads the match of a geocoding reply for a city of province in countryCode: the first in that
// country whose first-level division starts with the province's name (a 朝阳 in 北京, not the one
// in 辽宁), else the first in that country. False when there is none (*noHit set for a well-formed
// reply without one) or the match is unusable.
bool readGeocoding(const QByteArray &body, const QString &province, const QString &countryCode, double *latitude,
                   double *longitude, bool *noHit = nullptr);

// Two-digit phenomenon code of the city weather tables for a WMO weather code; empty for a
// code the table does not name (the page then shows "未知").
QString phenomenonOfWmo(int wmoCode);
// Beaufort level (0 to 12) of a wind speed in km/h; -1 for a negative or non-finite speed.
int beaufortLevel(double kmh);
// One of the eight wind directions for the direction the wind blows from, in degrees (0 = north).
QString windDirectionName(double degrees);
// Text of a forecast day's wind: "微风" up to level 2, else "<level>级".
QString windForceText(int level);

// A life index by its code: "ct" (穿衣) from the day's mean temperature, "zs" (中暑) from its
// highest apparent temperature, "ys" (雨伞) from its highest precipitation probability. An
// unknown code gives an empty item.
WeatherIndexItem lifeIndex(const QString &code, double value);

} // namespace OpenMeteo
