// The holiday table's updates at start: the maker's table (HolidayUpdate) and, for the years
// neither ships, the public data sets (PublicHolidayUpdate). Says when newer years came in.
#pragma once

#include <QObject>

class HolidayRequests : public QObject
{
    Q_OBJECT

public:
    explicit HolidayRequests(QObject *parent);

    // Reads what earlier runs saved and asks for newer tables.
    void start();

signals:
    // Newer years are in the holiday table: the calendar repaints.
    void yearsAdded();
};
