// The one place that names the remote hosts the program talks to.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace Endpoints {

// Base address of the maker's web site, ending in "/".
QString makerSite();
// The maker's site base followed by a relative path ("websites.xml", "stat.aspx?").
QUrl makerSiteUrl(const QString &path);
// The official holiday table (beside websites.xml on the maker's site unless configured apart).
QUrl holidayTableUrl();
// Mirrors of the public holiday data sets, in the order they are tried: chinese-days' whole file,
// and holiday-calendar's file of one year.
QList<QUrl> chineseDaysMirrors();
QList<QUrl> holidayCalendarMirrors(int year);
// Root address of the web search engine, ending in "/".
QString searchEngine();
// Root address of the IP-location service, ending in "/".
QString ipLocationService();
// Root address of the weather service, ending in "/".
QString weatherService();
// Application id and private key the weather service issued (empty when none was configured).
QString weatherAppId();
QString weatherPrivateKey();
// Keyless services: the IP-geolocation lookup (full address), the Open-Meteo forecast,
// geocoding and air-quality APIs (without query).
QString ipApiLocation();
QString openMeteoForecast();
QString openMeteoGeocoding();
QString openMeteoAirQuality();

} // namespace Endpoints
