// The iCalendar exchange of a build without libical: every call says it is not in this build.
#include "ICalendarFile.h"

namespace ICalendarFile {

bool available()
{
    return false;
}

QByteArray write(const QList<Schedule> &, const QDateTime &, QString *error)
{
    if (error)
        *error = unavailableText();
    return {};
}

ImportResult read(const QByteArray &, const QList<Schedule> &, const QDateTime &)
{
    ImportResult result;
    result.error = unavailableText();
    return result;
}

} // namespace ICalendarFile
