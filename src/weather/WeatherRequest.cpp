/*
 * Drives one weather refresh through one of two paths, chosen at construction. The signed path
 * takes the chosen city's area id, or looks it up from an IP location, and sends three signed
 * requests; each reply delivers one result. The keyless path gets coordinates from an IP
 * geolocation lookup, stored city coordinates or a geocoding request, then sends a forecast
 * request that fills all three results, with an air-quality request beside it. request() resets
 * the member results. Keyless replies carry the generation they were sent in and are dropped once
 * a later refresh has begun. Each failure on the way ends in failAll, so every result is still
 * delivered.
 */
#include "WeatherRequest.h"

#include "CodeTable.h"
#include "Endpoints.h"
#include "GlobalSettings.h"
#include "Network.h"
#include "OpenMeteo.h"

#include <QMessageAuthenticationCode>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// overridden separates an explicit override, even one with empty strings that forces the keyless
// service, from having none.
struct Credentials
{
    bool overridden = false;
    QString appId;
    QString privateKey;
};

// A function-local static shared by all instances and read only in the constructor, so an override
// affects instances constructed afterwards.
Credentials &credentialsOverride()
{
    static Credentials credentials;
    return credentials;
}

} // namespace

WeatherRequest::WeatherRequest(QObject *parent)
    : QObject(parent)
    , m_appId(Endpoints::weatherAppId())
    , m_privateKey(Endpoints::weatherPrivateKey())
{
    // Registration lets these result types travel as arguments of queued signal connections.
    qRegisterMetaType<WeatherForecastRequestResult>();
    qRegisterMetaType<LiveWeatherRequestResult>();
    qRegisterMetaType<WeatherIndexRequestResult>();
    qRegisterMetaType<AirQualityResult>();
    if (credentialsOverride().overridden) {
        m_appId = credentialsOverride().appId;
        m_privateKey = credentialsOverride().privateKey;
    }
    // The service is fixed for the object's life; for example, an id "abc" with an empty key gives
    // Keyless.
    m_service = serviceFor(m_appId, m_privateKey);
    connect(&m_location, &Location::locFinished, this, &WeatherRequest::onLocationFinished);
    connect(&m_ipApiLocation, &Location::locFinished, this, &WeatherRequest::onKeylessLocationFinished);
}

WeatherRequest::Service WeatherRequest::serviceFor(const QString &appId, const QString &privateKey)
{
    return appId.isEmpty() || privateKey.isEmpty() ? Service::Keyless : Service::Signed;
}

void WeatherRequest::overrideCredentials(const QString &appId, const QString &privateKey)
{
    credentialsOverride() = Credentials{true, appId, privateKey};
}

void WeatherRequest::request()
{
    // Bumping first makes the pending replies and timer of an earlier refresh stale. The results
    // are then cleared, so no field of the last refresh carries into this one.
    ++m_generation;
    m_forecast = WeatherForecastRequestResult();
    m_live = LiveWeatherRequestResult();
    m_index = WeatherIndexRequestResult();
    m_chosenAreaId.clear();
    if (m_service == Service::Keyless) {
        requestKeyless();
        return;
    }
    PositionInfo position;
    // On success this also sets m_chosenAreaId, which onLocationFinished prefers to a lookup by
    // name.
    if (chosenCity(&m_chosenAreaId, &position)) {
        // Answered from the event loop, like a lookup, so the caller sees the same order.
        QTimer::singleShot(0, this, [this, position, generation = m_generation] {
            if (generation == m_generation)
                onLocationFinished(position);
        });
        return;
    }
    m_location.request();
}

bool WeatherRequest::chosenCity(QString *areaId, PositionInfo *position)
{
    // Null when the setting names no row of the city table, and the refresh then falls back to
    // automatic location.
    const CityRow *row = cityRowOfAreaId(GlobalSettings::instance()->weatherCity());
    if (!row)
        return false;
    *areaId = row->areaId;
    position->city = row->name;
    position->province = provinceOfAreaId(row->areaId);
    return true;
}

void WeatherRequest::requestKeyless()
{
    QString areaId;
    PositionInfo position;
    if (!chosenCity(&areaId, &position)) {
        m_ipApiLocation.request();
        return;
    }
    GlobalSettings *settings = GlobalSettings::instance();
    // Coordinates stored by an earlier geocoding are reused instead of geocoding again.
    if (!settings->hasWeatherCityCoordinates()) {
        requestGeocoding(areaId, position);
        return;
    }
    position.hasCoordinates = true;
    position.latitude = settings->weatherCityLatitude();
    position.longitude = settings->weatherCityLongitude();
    requestKeylessForecast(position);
}

void WeatherRequest::requestGeocoding(const QString &areaId, const PositionInfo &position)
{
    // Kept in m_live so that onGeocodingFinished can read the asked province, and so that a
    // failure still reports the place.
    m_live.position = position;
    const QUrl url = OpenMeteo::geocodingUrl(Endpoints::openMeteoGeocoding(), position.city,
                                             OpenMeteo::countryCodeOfProvince(position.province));
    sendKeyless(url, [this, areaId](const NetworkResult &reply) { onGeocodingFinished(reply, areaId); });
}

void WeatherRequest::sendKeyless(const QUrl &url, std::function<void(const NetworkResult &)> handle)
{
    // A request that cannot be issued is answered as failed, so it still ends the refresh.
    Network::get({url, RequestKind::Weather}, this,
                 [this, generation = m_generation, handle = std::move(handle)](const NetworkResult &reply) {
                     if (generation == m_generation)
                         handle(reply);
                 });
}

void WeatherRequest::onGeocodingFinished(const NetworkResult &reply, const QString &areaId)
{
    const QByteArray &body = reply.body;
    double latitude = 0;
    double longitude = 0;
    GlobalSettings *settings = GlobalSettings::instance();
    const PositionInfo &asked = m_live.position;
    // noHit stays false unless readGeocoding reports a well-formed reply without a match.
    // placeNotFound is therefore false for network or parse failures, for a city changed meanwhile
    // and for a refused coordinate store.
    bool noHit = false;
    // The city may have been changed meanwhile; coordinates belong to the city they were asked for.
    if (!OpenMeteo::readGeocoding(body, asked.province, OpenMeteo::countryCodeOfProvince(asked.province), &latitude,
                                  &longitude, &noHit)
        || areaId != settings->weatherCity() || !settings->setWeatherCityCoordinates(latitude, longitude)) {
        m_live.placeNotFound = noHit;
        failAll();
        return;
    }
    // A copy is taken so that the coordinates are added to the asked position before the forecast
    // request stores it again.
    PositionInfo position = m_live.position;
    position.hasCoordinates = true;
    position.latitude = latitude;
    position.longitude = longitude;
    requestKeylessForecast(position);
}

void WeatherRequest::onKeylessLocationFinished(PositionInfo position)
{
    // Without coordinates the keyless path cannot go on; the position is still kept so that the
    // failure reports where the lookup placed the user.
    if (!position.hasCoordinates) {
        m_live.position = position;
        failAll();
        return;
    }
    requestKeylessForecast(position);
}

void WeatherRequest::requestKeylessForecast(const PositionInfo &position)
{
    m_live.position = position;
    sendKeyless(OpenMeteo::forecastUrl(Endpoints::openMeteoForecast(), position.latitude, position.longitude),
                [this](const NetworkResult &reply) { onKeylessForecastFinished(reply); });
    // Beside the forecast: a failure here only leaves the air quality out.
    sendKeyless(AirQuality::requestUrl(Endpoints::openMeteoAirQuality(), position.latitude, position.longitude),
                [this](const NetworkResult &reply) { onAirQualityFinished(reply); });
}

void WeatherRequest::onAirQualityFinished(const NetworkResult &reply)
{
    AirQualityResult result;
    // An unreadable reply still emits a result, only without ok set here, so listeners hear once
    // for each air-quality request answered.
    if (const std::optional<AirQuality::Concentrations> c = AirQuality::readReply(reply.body)) {
        result.ok = true;
        result.index = AirQuality::index(*c);
    }
    emit airQualityFinished(result);
}

void WeatherRequest::onKeylessForecastFinished(const NetworkResult &reply)
{
    // readForecast leaves all three results untouched on false, so failAll delivers the results as
    // request() cleared them.
    if (!OpenMeteo::readForecast(reply.body, m_forecast, m_live, m_index)) {
        failAll();
        return;
    }
    // The order is the same as failAll's: forecast, live, index.
    emit finished(m_forecast);
    emit finished(m_live);
    emit finished(m_index);
}

// The type of Result picks which finished overload is emitted.
template<typename Result> void WeatherRequest::fail(Result &result)
{
    result.ok = false;
    emit finished(result);
}

void WeatherRequest::failAll()
{
    fail(m_forecast);
    fail(m_live);
    fail(m_index);
}

// The 20-byte SHA-1 MAC becomes 28 Base64 characters, which may include '+', '/' and '='.
QByteArray WeatherRequest::signature(const QByteArray &message, const QByteArray &key)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1).toBase64();
}

QUrl WeatherRequest::requestUrl(const QString &areaId, const QString &type, const QDateTime &now,
                                const QString &serviceRoot, const QString &appId, const QString &privateKey)
{
    const QString base = serviceRoot + u"data/"_s;
    // Twelve digits at minute resolution, with hh as a 24-hour hour since no AM/PM is in the
    // format.
    const QString date = now.toString(u"yyyyMMddhhmm"_s);

    QUrlQuery signedQuery;
    signedQuery.addQueryItem(u"areaid"_s, areaId);
    signedQuery.addQueryItem(u"type"_s, type);
    signedQuery.addQueryItem(u"date"_s, date);
    signedQuery.addQueryItem(u"appid"_s, appId);
    QUrl signedUrl(base);
    signedUrl.setQuery(signedQuery);
    // The message is the whole address as text, base and query with items in this order, so
    // changing either changes the signature.
    const QByteArray key = signature(signedUrl.toString().toLatin1(), privateKey.toLatin1());

    // The signature goes in already escaped, so '+', '/' and '=' reach the service as %2B, %2F, %3D.
    QUrlQuery query;
    query.addQueryItem(u"areaid"_s, areaId);
    query.addQueryItem(u"type"_s, type);
    query.addQueryItem(u"date"_s, date);
    query.addQueryItem(u"appid"_s, appId.left(6));
    QUrl url(base);
    url.setQuery(query.query(QUrl::FullyEncoded) + u"&key="_s
                     + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(key))),
                 QUrl::StrictMode);
    return url;
}

void WeatherRequest::onLocationFinished(PositionInfo position)
{
    m_live.position = position;
    // A chosen city is named by its area id: names repeat in the table.
    const QString areaId = m_chosenAreaId.isEmpty() ? cityAreaIds().lookup(position.city) : m_chosenAreaId;
    if (areaId.isEmpty()) {
        m_live.placeNotFound = !position.city.isEmpty();
        failAll();
        return;
    }
    // A request that cannot be issued is answered as failed, so it still ends the refresh.
    send(areaId, u"forecast3d"_s, &WeatherRequest::onWeatherForecastRequestFinished);
    send(areaId, u"observe"_s, &WeatherRequest::onLiveWeatherRequestFinished);
    send(areaId, u"index"_s, &WeatherRequest::onWeatherIndexRequestFinished);
}

void WeatherRequest::send(const QString &areaId, const QString &type,
                          void (WeatherRequest::*handler)(const NetworkResult &))
{
    // The time is taken for each request, so the three may carry different minutes, each matched
    // by its own signature.
    const QUrl url = requestUrl(areaId, type, QDateTime::currentDateTime(), Endpoints::weatherService(), m_appId,
                                m_privateKey);
    Network::get({url, RequestKind::Weather}, this,
                 [this, handler](const NetworkResult &reply) { (this->*handler)(reply); });
}

template<typename Result>
void WeatherRequest::readSignedReply(const NetworkResult &reply, Result &result,
                                     bool (*read)(const QByteArray &, Result &))
{
    // ok is whatever the reader returned, and the result is delivered either way.
    result.ok = read(reply.body, result);
    emit finished(result);
}

void WeatherRequest::onWeatherForecastRequestFinished(const NetworkResult &reply)
{
    readSignedReply(reply, m_forecast, readWeatherForecast);
}

void WeatherRequest::onLiveWeatherRequestFinished(const NetworkResult &reply)
{
    readSignedReply(reply, m_live, readLiveWeather);
}

void WeatherRequest::onWeatherIndexRequestFinished(const NetworkResult &reply)
{
    readSignedReply(reply, m_index, readWeatherIndex);
}
