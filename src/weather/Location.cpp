/*
 * Each request() starts one network lookup, and its reply, read through the subclass's parse(),
 * produces exactly one locFinished.
 */
#include "Location.h"

#include "Network.h"

#include <QUrl>

Location::Location(QObject *parent)
    : QObject(parent)
{
    // Registered so that PositionInfo can travel through queued signal connections.
    qRegisterMetaType<PositionInfo>();
}

void Location::request()
{
    Network::get({QUrl(url()), RequestKind::Location}, this,
                 [this](const NetworkResult &result) { onLocFinished(result); });
}

void Location::onLocFinished(const NetworkResult &result)
{
    PositionInfo position;
    if (result.ok)
        parse(result.body, position);
    emit locFinished(position);
}
