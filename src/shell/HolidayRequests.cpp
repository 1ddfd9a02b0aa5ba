#include "HolidayRequests.h"

#include "HolidayUpdate.h"
#include "PublicHolidayUpdate.h"

HolidayRequests::HolidayRequests(QObject *parent)
    : QObject(parent)
{
}

void HolidayRequests::start()
{
    HolidayUpdate::loadCache();
    HolidayUpdate::request(this, [this] { emit yearsAdded(); });
    // Years neither shipped nor from the maker's site come from the public data sets.
    PublicHolidayUpdate::loadCache();
    auto *publicHolidays = new PublicHolidayUpdate(this);
    connect(publicHolidays, &PublicHolidayUpdate::yearsAdded, this, &HolidayRequests::yearsAdded);
    publicHolidays->start();
}
