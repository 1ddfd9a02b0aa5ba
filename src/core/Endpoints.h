// The one place that names the remote hosts the program talks to.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace Endpoints {

// True when the build names a maker's site; without one nothing is ever asked of it (no reports,
// no lists, no release file).
bool hasMakerSite();
// Base address of the maker's web site, ending in "/"; empty when the build names none.
QString makerSite();
// The maker's site base followed by a relative path ("websites.xml", "stat.aspx?"); an empty
// address when the build names no maker's site.
QUrl makerSiteUrl(const QString &path);
// True for an https address on the maker's host (also http in a build whose site is plain http
// for tests); false when the build names no maker's site.
bool isOnMakerSite(const QUrl &url);
// True only in a test build that accepts the maker's site and holiday table over plain http.
bool plainHttpSiteAllowed();
// A PEM file of the certificate authorities trusted instead of the system's (a test build's own);
// empty: the system's.
QString trustedCertificateAuthorities();
// A software catalogue folder (AppStream xml/ and icons/) the recommendation page reads instead of
// the system's (a test build's own); empty: the system's.
QString softwareCatalogueFolder();
// The official holiday table: the configured address, else beside websites.xml on the maker's
// site; empty when there is neither.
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

// Tests: replaces the maker's site of the build (an empty text: no site).
void setMakerSiteForTest(const QString &base);
// Tests: replaces the software catalogue folder of the build.
void setSoftwareCatalogueFolderForTest(const QString &folder);

} // namespace Endpoints
