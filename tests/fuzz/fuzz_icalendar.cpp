// Hostile calendar files: a defined answer (schedules or a reason), bounded work, and what was
// read writes out and reads back; a rule kept from the file expands, describes itself and reads
// again from its stored text as it was.
#include "FuzzSupport.h"
#include "ICalendarFile.h"
#include "ICalendarRule.h"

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
    for (const Schedule &schedule : result.schedules) {
        FUZZ_CHECK(schedule.datetime.isValid() && schedule.datetime > now);
        if (schedule.type != CalendarRule)
            continue;
        FUZZ_CHECK(schedule.rule);
        FUZZ_CHECK(!schedule.repeatText().isEmpty());
        const QDateTime next = schedule.nextOccurrenceAfter(schedule.datetime);
        FUZZ_CHECK(!next.isValid() || next > schedule.datetime);
        schedule.appliesTo(schedule.datetime.date().addDays(1));
        // As schedules.dat keeps it.
        const auto stored = ICalendarRule::fromText(schedule.rule->text(), schedule.rule->offset());
        FUZZ_CHECK(stored && stored->nextAfter(now) == schedule.datetime);
    }
    const QByteArray written = ICalendarFile::write(result.schedules, now);
    const ICalendarFile::ImportResult back = ICalendarFile::read(written, {}, now);
    FUZZ_CHECK(back.ok);
    // Its own export again: nothing new, nothing changed.
    const ICalendarFile::ImportResult again = ICalendarFile::read(written, back.schedules, now);
    FUZZ_CHECK(again.ok && again.schedules.isEmpty());
    return 0;
}
