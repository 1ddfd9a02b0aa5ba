#include "Endpoints.h"

#include "EndpointsConfig.h"

namespace Endpoints {

QString makerSite() { return QStringLiteral(QPA_MAKER_SITE_URL); }
QUrl makerSiteUrl(const QString &path) { return QUrl(makerSite() + path); }
QUrl holidayTableUrl() { return QUrl(QStringLiteral(QPA_HOLIDAYS_ADDRESS)); }
QList<QUrl> chineseDaysMirrors()
{
    QList<QUrl> urls;
    for (const QString &address : QStringLiteral(QPA_HOLIDAYS_CHINESE_DAYS_URLS).split(u';', Qt::SkipEmptyParts))
        urls.append(QUrl(address));
    return urls;
}

QList<QUrl> holidayCalendarMirrors(int year)
{
    QList<QUrl> urls;
    for (QString address : QStringLiteral(QPA_HOLIDAYS_HOLIDAY_CALENDAR_URLS).split(u';', Qt::SkipEmptyParts))
        urls.append(QUrl(address.replace(QStringLiteral("{year}"), QString::number(year))));
    return urls;
}

QString searchEngine() { return QStringLiteral(QPA_SEARCH_ENGINE_URL); }
QString ipLocationService() { return QStringLiteral(QPA_IP_LOCATION_URL); }
QString weatherService() { return QStringLiteral(QPA_WEATHER_URL); }
QString weatherAppId() { return QStringLiteral(QPA_WEATHER_APPID); }
QString weatherPrivateKey() { return QStringLiteral(QPA_WEATHER_PRIVATE_KEY); }
QString ipApiLocation() { return QStringLiteral(QPA_IP_API_URL); }
QString openMeteoForecast() { return QStringLiteral(QPA_OPEN_METEO_FORECAST_URL); }
QString openMeteoGeocoding() { return QStringLiteral(QPA_OPEN_METEO_GEOCODING_URL); }
QString openMeteoAirQuality() { return QStringLiteral(QPA_OPEN_METEO_AIR_QUALITY_URL); }

} // namespace Endpoints
