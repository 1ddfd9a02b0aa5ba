// Hostile calendar files: a defined answer (schedules or a reason), bounded work, and what was
// read writes out and reads back.
#include "FuzzSupport.h"
#include "ICalendarFile.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApplication<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    const ICalendarFile::ImportResult result = ICalendarFile::read(fuzz::bytes(data, size), {}, now);
    FUZZ_CHECK(result.ok != !result.error.isEmpty() || result.ok);
    FUZZ_CHECK(!result.ok || !ICalendarFile::summaryText(result, int(result.schedules.size())).isEmpty());
    if (!result.ok)
        return 0;
    for (const Schedule &schedule : result.schedules)
        FUZZ_CHECK(schedule.datetime.isValid() && schedule.datetime > now);
    const QByteArray written = ICalendarFile::write(result.schedules, now);
    const ICalendarFile::ImportResult back = ICalendarFile::read(written, {}, now);
    FUZZ_CHECK(back.ok);
    return 0;
}
