#include "Location.h"

#include "Network.h"

#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

Location::Location(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<PositionInfo>();
}

void Location::request()
{
    QNetworkReply *reply = networkGet(QUrl(url()), RequestKind::Location);
    if (!reply) {
        // Without a network manager no reply would ever finish; answer anyway so the owner moves on.
        reportFailureLater();
        return;
    }
    connect(reply, &QNetworkReply::finished, this, &Location::onLocFinished);
}

void Location::onLocFinished()
{
    PositionInfo position;
    if (auto *reply = qobject_cast<QNetworkReply *>(sender())) {
        reply->deleteLater();
        parse(replyBody(reply), position);
    }
    emit locFinished(position);
}

void Location::reportFailureLater()
{
    QTimer::singleShot(0, this, [this] { emit locFinished(PositionInfo()); });
}
