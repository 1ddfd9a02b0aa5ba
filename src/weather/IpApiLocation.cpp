/*
 * Turns one reply from the IP-geolocation service into a PositionInfo; the Location base class
 * fetches url() and passes the reply body to parse().
 */
#include "IpApiLocation.h"

#include "Endpoints.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Accepts only a JSON number that is finite and within ±limit, both ends included; a numeric
// string such as "39.9" fails.
bool coordinate(const QJsonValue &value, double limit, double *out)
{
    if (!value.isDouble())
        return false;
    const double x = value.toDouble();
    if (!std::isfinite(x) || std::fabs(x) > limit)
        return false;
    *out = x;
    return true;
}

QString withoutCitySuffix(QString name)
{
    // The size check keeps a two-character name ending in 市 whole, while "深圳市" becomes "深圳".
    if (name.size() > 2 && name.endsWith(u'市'))
        name.chop(1);
    return name;
}

} // namespace

IpApiLocation::IpApiLocation(QObject *parent)
    : Location(parent)
{
}

bool IpApiLocation::parse(const QByteArray &data, PositionInfo &position)
{
    if (data.isEmpty() || data.size() > MaxReplyBytes)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isObject())
        return false;
    const QJsonObject reply = doc.object();
    if (reply.value(u"status"_s).toString() != u"success"_s)
        return false;
    // Filled in as a local copy and assigned last, so position is left untouched on every failure
    // path.
    PositionInfo found;
    if (!coordinate(reply.value(u"lat"_s), 90, &found.latitude)
        || !coordinate(reply.value(u"lon"_s), 180, &found.longitude))
        return false;
    found.hasCoordinates = true;
    found.province = withoutCitySuffix(reply.value(u"regionName"_s).toString());
    found.city = withoutCitySuffix(reply.value(u"city"_s).toString());
    if (found.city.isEmpty())
        found.city = found.province;
    position = found;
    return true;
}

QString IpApiLocation::url()
{
    return Endpoints::ipApiLocation();
}
