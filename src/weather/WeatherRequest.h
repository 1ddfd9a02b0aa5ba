// Fetches the weather of the user's city. With an application id and key: IP location, then three
// signed weather-service requests. Without them: a JSON IP-geolocation lookup (or the chosen
// city's coordinates), then one keyless forecast request that fills all three results.
#pragma once

#include "AirQuality.h"
#include "IpApiLocation.h"
#include "Network.h"
#include "SinaLocation.h"
#include "WeatherResults.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class WeatherRequest : public QObject
{
    Q_OBJECT

public:
    enum class Service { Signed, Keyless };

    // Uses the id and key the build was configured with (or those of overrideCredentials).
    explicit WeatherRequest(QObject *parent = nullptr);

    // The signed service needs both an application id and a key; without them the keyless one.
    static Service serviceFor(const QString &appId, const QString &privateKey);
    Service service() const { return m_service; }
    // Id and key for requests constructed afterwards, in place of the build's; tests only.
    static void overrideCredentials(const QString &appId, const QString &privateKey);

    // Starts one refresh; it ends with exactly one finished() of each kind.
    void request();

    // The signed address of one weather request. The signature covers the full application id,
    // the address carries only its first six characters.
    static QUrl requestUrl(const QString &areaId, const QString &type, const QDateTime &now, const QString &serviceRoot,
                           const QString &appId, const QString &privateKey);
    // Base64 of the HMAC-SHA1 of message under key.
    static QByteArray signature(const QByteArray &message, const QByteArray &key);

signals:
    void finished(WeatherForecastRequestResult result);
    void finished(LiveWeatherRequestResult result);
    void finished(WeatherIndexRequestResult result);
    // The keyless service's air quality at the same place, beside the three results (at most one
    // a refresh; none when the place is unknown or the signed service is used).
    void airQualityFinished(AirQualityResult result);

public:
    // The answers of the three signed requests; each delivers its result (failed without an
    // answer).
    void onWeatherForecastRequestFinished(const NetworkResult &reply = NetworkResult());
    void onLiveWeatherRequestFinished(const NetworkResult &reply = NetworkResult());
    void onWeatherIndexRequestFinished(const NetworkResult &reply = NetworkResult());

public slots:
    void onLocationFinished(PositionInfo position);

private slots:
    void onKeylessLocationFinished(PositionInfo position);

private:
    // The chosen city's area id and position, or false for automatic location.
    static bool chosenCity(QString *areaId, PositionInfo *position);
    void requestKeyless();
    void requestGeocoding(const QString &areaId, const PositionInfo &position);
    void requestKeylessForecast(const PositionInfo &position);
    // Issues one keyless GET whose answer goes to handle, unless a later refresh began meanwhile.
    void sendKeyless(const QUrl &url, std::function<void(const NetworkResult &)> handle);
    void onGeocodingFinished(const NetworkResult &reply, const QString &areaId);
    void onKeylessForecastFinished(const NetworkResult &reply);
    void onAirQualityFinished(const NetworkResult &reply);
    void failAll();
    // Sends one signed GET answered by handler.
    void send(const QString &areaId, const QString &type, void (WeatherRequest::*handler)(const NetworkResult &));
    // Reads a signed answer into result and delivers it.
    template<typename Result>
    void readSignedReply(const NetworkResult &reply, Result &result, bool (*read)(const QByteArray &, Result &));
    // Delivers result as failed.
    template<typename Result> void fail(Result &result);

    SinaLocation m_location;
    IpApiLocation m_ipApiLocation;
    Service m_service = Service::Signed;
    // Area id of the chosen city for the signed service (empty: look the located city up).
    QString m_chosenAreaId;
    // Bumped by every refresh, so that a late reply of an earlier one is dropped.
    int m_generation = 0;
    WeatherForecastRequestResult m_forecast;
    LiveWeatherRequestResult m_live;
    WeatherIndexRequestResult m_index;
    QString m_appId;
    QString m_privateKey;
};
