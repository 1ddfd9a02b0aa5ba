/*
 * Answers the addresses and keys the build configured, each taken from a QPA_ macro of
 * EndpointsConfig.h. Two test overrides, held in optionals, win over the build's maker site and
 * catalogue folder once set. Every maker-site query goes through makerSite, so an empty site
 * disables hasMakerSite, makerSiteUrl and isOnMakerSite together.
 */
#include "Endpoints.h"

#include "EndpointsConfig.h"

#include <optional>

namespace Endpoints {

namespace {
// Set only by the test setters and never cleared in this file; setting an empty string turns the
// maker's site off.
std::optional<QString> s_makerSiteForTest;
std::optional<QString> s_catalogueForTest;
} // namespace

bool hasMakerSite()
{
    return !makerSite().isEmpty();
}
QString makerSite()
{
    return s_makerSiteForTest.value_or(QStringLiteral(QPA_MAKER_SITE_URL));
}

QUrl makerSiteUrl(const QString &path)
{
    // path is appended as plain text to a base that ends in "/", so a path starting with "/" would
    // double it.
    return hasMakerSite() ? QUrl(makerSite() + path) : QUrl();
}

bool isOnMakerSite(const QUrl &url)
{
    const QUrl site(makerSite());
    // Only scheme and host are compared, the host case-insensitively; port, path and query are not
    // checked, and a relative url has no host and fails.
    if (!hasMakerSite() || !url.isValid() || url.host().isEmpty())
        return false;
    const bool schemeOk = url.scheme() == QLatin1String("https")
        || (plainHttpSiteAllowed() && url.scheme() == QLatin1String("http"));
    return schemeOk && url.host().compare(site.host(), Qt::CaseInsensitive) == 0;
}

bool plainHttpSiteAllowed()
{
    return QPA_PLAIN_HTTP_SITE != 0;
}
QString trustedCertificateAuthorities()
{
    return QStringLiteral(QPA_TRUSTED_CA_FILE);
}
QString softwareCatalogueFolder()
{
    return s_catalogueForTest.value_or(QStringLiteral(QPA_SOFTWARE_CATALOGUE_DIR));
}

QUrl holidayTableUrl()
{
    const QString configured = QStringLiteral(QPA_HOLIDAYS_ADDRESS);
    // An empty configured address falls back to the maker's site, and to an empty QUrl when the
    // build names no site either.
    return configured.isEmpty() ? makerSiteUrl(QStringLiteral("cn_holidays.tsv")) : QUrl(configured);
}

QList<QUrl> chineseDaysMirrors()
{
    QList<QUrl> urls;
    // Addresses are separated by ";"; empty parts are skipped, so a trailing ";" adds no empty
    // url.
    for (const QString &address : QStringLiteral(QPA_HOLIDAYS_CHINESE_DAYS_URLS).split(u';', Qt::SkipEmptyParts))
        urls.append(QUrl(address));
    return urls;
}

QList<QUrl> holidayCalendarMirrors(int year)
{
    QList<QUrl> urls;
    // Each "{year}" becomes the year: with year 2025, ".../{year}.json" becomes ".../2025.json".
    for (QString address : QStringLiteral(QPA_HOLIDAYS_HOLIDAY_CALENDAR_URLS).split(u';', Qt::SkipEmptyParts))
        urls.append(QUrl(address.replace(QStringLiteral("{year}"), QString::number(year))));
    return urls;
}

QString searchEngine()
{
    return QStringLiteral(QPA_SEARCH_ENGINE_URL);
}
QString ipLocationService()
{
    return QStringLiteral(QPA_IP_LOCATION_URL);
}
QString weatherService()
{
    return QStringLiteral(QPA_WEATHER_URL);
}
QString weatherAppId()
{
    return QStringLiteral(QPA_WEATHER_APPID);
}
QString weatherPrivateKey()
{
    return QStringLiteral(QPA_WEATHER_PRIVATE_KEY);
}
QString ipApiLocation()
{
    return QStringLiteral(QPA_IP_API_URL);
}
QString openMeteoForecast()
{
    return QStringLiteral(QPA_OPEN_METEO_FORECAST_URL);
}
QString openMeteoGeocoding()
{
    return QStringLiteral(QPA_OPEN_METEO_GEOCODING_URL);
}
QString openMeteoAirQuality()
{
    return QStringLiteral(QPA_OPEN_METEO_AIR_QUALITY_URL);
}

void setMakerSiteForTest(const QString &base)
{
    s_makerSiteForTest = base;
}

void setSoftwareCatalogueFolderForTest(const QString &folder)
{
    s_catalogueForTest = folder;
}

} // namespace Endpoints
