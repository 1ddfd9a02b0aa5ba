// Base of the IP-location providers: one request gives exactly one locFinished.
#pragma once

#include "PositionInfo.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class Location : public QObject
{
    Q_OBJECT

public:
    explicit Location(QObject *parent = nullptr);

    // Starts one lookup of url(); the answer arrives through locFinished, parsed by parse().
    virtual void request();
    // Fills position from a raw reply; false when the reply holds no usable data.
    virtual bool parse(const QByteArray &data, PositionInfo &position) = 0;
    // Address of the provider's lookup service.
    virtual QString url() = 0;

signals:
    void locFinished(PositionInfo position);

public slots:
    void onLocFinished();

private:
    // Reports an empty position later from the event loop, for a request that could not be sent.
    void reportFailureLater();
};
