// Base of the IP-location providers: one request gives exactly one locFinished.
#pragma once

#include "PositionInfo.h"

#include <QByteArray>
#include <QObject>
#include <QString>

struct NetworkResult;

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

    // Reads one lookup's answer (empty fields on any failure) and emits locFinished.
    void onLocFinished(const NetworkResult &result);

signals:
    void locFinished(PositionInfo position);
};
