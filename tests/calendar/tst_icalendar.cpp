// Tests of the iCalendar exchange: round trips of every schedule type, the file read by an
// independent reader, files as common calendar programs write them, and hostile files.
#include "CalendarExchange.h"
#include "HolidayTable.h"
#include "ICalendarFile.h"
#include "ICalendarRule.h"
#include "MyMessageBox.h"
#include "ScheduleMgr.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <libical/ical.h>

#include <ctime>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Tests run at TZ=Asia/Shanghai (CMake): the zone written is the system's.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0));

// Builds a Schedule of the given type due at date and time. Only types for which hasStart() holds
// get an anchor, and it defaults to the due date. For example, Weekly due 2026-03-06 with start
// 2026-01-02 keeps January 2 as its anchor, while EveryDay gets no start.
Schedule make(int type, const QDate &date, const QTime &time, const QString &description, const QDate &start = QDate())
{
    Schedule schedule;
    schedule.type = type;
    schedule.setDateTime(date, time);
    schedule.description = description;
    if (schedule.hasStart())
        schedule.start = start.isValid() ? start : date;
    return schedule;
}

// One schedule of each type plus edge cases: a Monthly anchored on January 31, a Yearly anchored
// on 2024-02-29 and due 2027-02-28, and a second plain Monthly. Order matters: roundTrip compares
// by index and independentReaderAgrees takes at(2) as the Workday entry.
QList<Schedule> everyType()
{
    return {
        make(OnlyToday, {2026, 3, 10}, {9, 30}, u"开会"_s),
        make(EveryDay, {2026, 3, 2}, {8, 0}, u"吃药"_s),
        make(Workday, {2026, 3, 2}, {9, 0}, u"打卡"_s),
        make(Weekly, {2026, 3, 6}, {17, 0}, u"周报"_s, {2026, 1, 2}),
        make(Monthly, {2026, 3, 31}, {10, 0}, u"月底对账"_s, {2026, 1, 31}),
        make(Yearly, {2027, 2, 28}, {7, 0}, u"闰日生日"_s, {2024, 2, 29}),
        make(LunarYearly, {2026, 9, 25}, {20, 0}, u"中秋赏月"_s, {2025, 10, 6}),
        make(Monthly, {2026, 3, 15}, {10, 0}, u"还信用卡"_s, {2026, 2, 15}),
    };
}

// Joins type, stored due-time text, description and (only for types with a start) the anchor date,
// so two schedules match only when all four agree; the last field is empty otherwise. The UID is
// not part of it and roundTrip checks it separately.
QString key(const Schedule &schedule)
{
    return u"%1|%2|%3|%4"_s.arg(schedule.type)
        .arg(schedule.storedDateTimeText(), schedule.description,
             schedule.hasStart() ? schedule.anchor().toString(Qt::ISODate) : QString());
}

// Reads a fixture from the source tree, giving an empty array when it cannot be opened. An empty
// text is refused by read() (the "empty" hostile row), so a missing fixture shows up as a failed
// read.
QByteArray readData(const QString &name)
{
    QFile file(QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/ics/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Linear search returning the first schedule with that description, or null. The pointer refers
// into the list passed in and is only usable while that list lives unchanged.
const Schedule *byDescription(const QList<Schedule> &schedules, const QString &description)
{
    for (const Schedule &schedule : schedules) {
        if (schedule.description == description)
            return &schedule;
    }
    return nullptr;
}

// ---- an expansion of calendar files by libical's own loop, for comparison ----

struct Expansion
{
    // Points at the per-UID list in libicalStarts' hash; it is used only for the duration of one
    // foreach-recurrence call, before any other key is inserted.
    QList<qint64> *starts;
    // Taken from whether DTSTART is a date value, and it decides how collectSpan turns a span into
    // an instant.
    bool allDay;
};

// Callback for icalcomponent_foreach_recurrence, appending each occurrence start as seconds since
// the epoch. For an all-day 2026-03-15, the span starts at 2026-03-15 00:00Z and the stored value
// is 2026-03-15 00:00 at UTC+8, which is 2026-03-14 16:00Z.
void collectSpan(icalcomponent *, icaltime_span *span, void *data)
{
    auto *expansion = static_cast<Expansion *>(data);
    // A date's span starts at its midnight UTC: the date, at midnight here.
    expansion->starts->append(
        expansion->allDay
            ? QDateTime(QDateTime::fromSecsSinceEpoch(span->start, Qt::UTC).date(), QTime(0, 0)).toSecsSinceEpoch()
            : qint64(span->start));
}

// Seconds for a RECURRENCE-ID or DTSTART property, on the same scale as collectSpan so that
// removeAll can match them. A date becomes local midnight, and a time with no zone attached is
// converted as UTC.
qint64 instant(icalcomponent *event, icalproperty *property)
{
    const icaltimetype time = icalproperty_get_datetime_with_component(property, event);
    if (time.is_date)
        return QDateTime(QDate(time.year, time.month, time.day), QTime(0, 0)).toSecsSinceEpoch();
    return qint64(icaltime_as_timet_with_zone(time, time.zone ? time.zone : icaltimezone_get_utc_timezone()));
}

// "SUMMARY<TAB>start in UTC" for every occurrence starting in [from, until]: RRULE, RDATE and
// EXDATE through icalcomponent_foreach_recurrence, moved and cancelled occurrences applied here.
QStringList libicalStarts(const QByteArray &text, const QDateTime &from, const QDateTime &until)
{
    // A parse failure yields a single marker line, so the comparison against the program's own
    // list fails visibly instead of comparing two empty lists.
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    if (!calendar)
        return {u"(unreadable)"_s};
    QHash<QString, QList<qint64>> byUid;
    QHash<QString, QString> summaries;
    // Expansion starts two days before from. Occurrences near the lower edge are then gathered
    // whatever their date or zone handling, and the exact inclusive bounds are applied when the
    // lines are built.
    const icaltimetype begin = icaltime_from_timet_with_zone(from.addDays(-2).toSecsSinceEpoch(), 0,
                                                             icaltimezone_get_utc_timezone());
    const icaltimetype end = icaltime_from_timet_with_zone(until.toSecsSinceEpoch(), 0,
                                                           icaltimezone_get_utc_timezone());
    // First pass: master events only, expanded by libic al's own loop. Overrides are skipped here
    // so that their moved starts are not taken as series of their own.
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            continue;
        const QString uid = QString::fromUtf8(icalcomponent_get_uid(event));
        summaries[uid] = QString::fromUtf8(icalcomponent_get_summary(event));
        // byUid[uid] creates the list if needed; the pointer in Expansion is used only during the
        // call on the next line.
        Expansion expansion{&byUid[uid], bool(icalcomponent_get_dtstart(event).is_date)};
        icalcomponent_foreach_recurrence(event, begin, end, collectSpan, &expansion);
    }
    // Second pass, after every master is expanded, so an override's original instant is already in
    // its list whatever order the file gives the components in.
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        icalproperty *id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        if (!id)
            continue;
        QList<qint64> &starts = byUid[QString::fromUtf8(icalcomponent_get_uid(event))];
        // Removes the replaced occurrence; removeAll drops every copy of that instant.
        starts.removeAll(instant(event, id));
        // A cancelled override only removes. Any other override adds its own DTSTART, even outside
        // the window, because the range is filtered below.
        if (icalcomponent_get_status(event) != ICAL_STATUS_CANCELLED)
            starts << instant(event, icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY));
    }
    // Freed only after both passes; UIDs and summaries were already copied into QStrings.
    icalcomponent_free(calendar);
    // A set, so identical summary and start pairs, such as an override moved onto an existing
    // occurrence, count once.
    QSet<QString> lines;
    for (auto it = byUid.cbegin(); it != byUid.cend(); ++it) {
        for (const qint64 start : it.value()) {
            // Inclusive at both ends, in seconds, matching the window the program's own list is
            // built from.
            if (start >= from.toSecsSinceEpoch() && start <= until.toSecsSinceEpoch())
                lines << summaries.value(it.key()) + u'\t'
                        + QDateTime::fromSecsSinceEpoch(start, Qt::UTC).toString(u"yyyy-MM-ddTHH:mm:ssZ"_s);
        }
    }
    // The timestamp is fixed-width, so a plain string sort orders lines by summary and then
    // chronologically, the same way the other lists are sorted.
    QStringList sorted(lines.cbegin(), lines.cend());
    sorted.sort();
    return sorted;
}

// The same through recurring-ical-events (tests/calendar/ics_series.py).
QStringList pythonStarts(const QString &path, const QDateTime &from, const QDateTime &until)
{
    // The script gets the file, the zone name and local bounds. Its output lines are compared as
    // they stand with libicalStarts, so it must print the same "summary, tab, UTC start" format,
    // sorted.
    QProcess python;
    python.start(QStringLiteral(QPA_SYSTEM_PYTHON3),
                 {QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/ics_series.py"), path, u"Asia/Shanghai"_s,
                  from.toString(u"yyyy-MM-ddTHH:mm:ss"_s), until.toString(u"yyyy-MM-ddTHH:mm:ss"_s)});
    // Two-minute limit. A timeout or a non-zero exit returns one line carrying stderr, so the
    // QCOMPARE that follows shows the Python error.
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {u"(python failed) "_s + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

using Offsets = QHash<QString, int>;

// A named pipe nobody writes to: opening it for reading waits for ever. False where there are none.
bool makePipe(const QByteArray &path)
{
#ifdef Q_OS_UNIX
    // Mode 0600. This fails, giving false, if the path already exists.
    return mkfifo(path.constData(), 0600) == 0;
#else
    // Without named pipes the callers skip their pipe cases.
    Q_UNUSED(path);
    return false;
#endif
}

// An open failure writes nothing and reports nothing; the script reading the file is then what
// fails.
void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

// QTest runs the private slots in declaration order, with initTestCase first. Each "_data" slot
// fills the rows for the slot of the same name without the suffix.
class TestICalendar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip();
    void reimportAddsNothing();
    void uidsAreStable();
    void independentReaderAgrees();
    void googleShape();
    void outlookShape();
    void appleShape();
    void managerTakesImportThroughAdd();
    void hostile_data();
    void hostile();
    void thousandsOfEvents();
    void endlessRuleIsBounded();
    void summary();
    void seriesShapes_data();
    void seriesShapes();
    void reimportChangesNothing();
    void changedEventUpdatedInPlace();
    void ruleInWords_data();
    void ruleInWords();
    void ruleSurvivesEarlierVersions();
    void exportKeepsWorkdaysSmall();
    void notARegularFile_data();
    void notARegularFile();
    void tzidIsOnlyAName();
    void zoneObservancesAreBounded();
    void cancelledReadGivesNothing();
    void ownExportOfAFullList();
    void importThroughTheWindow();
    void lineEndsAndLongLines_data();
    void lineEndsAndLongLines();
};

// Checks the preconditions every other slot relies on, before any of them runs.
void TestICalendar::initTestCase()
{
#ifdef Q_OS_WIN
    // Under Wine the Linux TZ reaches the C runtime, which cannot read a zone name and keeps local
    // time in UTC: without it the runtime follows the system's zone, as on Windows.
    qunsetenv("TZ");
    // Makes the C runtime read the environment again now that TZ is gone.
    _tzset();
#endif
    // Without the exchange support none of the reads or writes below could succeed.
    QVERIFY(ICalendarFile::available());
    // Every expected local time is UTC+8. For example, 09:00 in New York in winter (UTC−5) is
    // 14:00Z, which is 22:00 here.
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Asia/Shanghai"));
    // The workday exceptions counted below come from the holiday table, so it must start from its
    // reset state.
    resetHolidayTable();
}

void TestICalendar::roundTrip()
{
    const QList<Schedule> schedules = everyType();
    // kNow is passed to the writer as the reference time.
    const QByteArray text = ICalendarFile::write(schedules, kNow);
    QVERIFY(text.startsWith("BEGIN:VCALENDAR"));
    // One VEVENT and one VALARM per schedule, even for schedules that are alike.
    QCOMPARE(text.count("BEGIN:VEVENT"), schedules.size());
    QCOMPARE(text.count("BEGIN:VALARM"), schedules.size());
    QVERIFY(text.contains("TZID:Asia/Shanghai"));
    // The Monthly anchored on the 31st is written as the last existing day among 28 to 31: April
    // gives the 30th and February 2026 the 28th.
    QVERIFY(text.contains("RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"));
    // The Feb 29 birthday takes the larger of the 28th and 29th in February: 2027 gives the 28th
    // and 2028 the 29th. Both parameter orders are accepted.
    QVERIFY(text.contains("RRULE:FREQ=YEARLY;BYMONTHDAY=28,29;BYMONTH=2;BYSETPOS=-1")
            || text.contains("RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"));
    // 2026-10-01 to 10-07 are days off, 2026-09-20 and 10-10 worked weekends.
    QVERIFY(text.contains("EXDATE;TZID=Asia/Shanghai:20261001T090000"));
    QVERIFY(text.contains("RDATE;TZID=Asia/Shanghai:20261010T090000"));

    // Read into an empty list, so every event comes back as a new schedule.
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QVERIFY2(result.ok, qPrintable(result.error));
    // Every event maps to one of the program's own types, and none needs to be expanded into
    // single-day schedules.
    QCOMPARE(result.mapped, schedules.size());
    QCOMPARE(result.expanded, 0);
    QCOMPARE(result.schedules.size(), schedules.size());
    // Index-by-index comparison: the read keeps file order, which is the order the schedules were
    // written in.
    for (qsizetype i = 0; i < schedules.size(); ++i) {
        QCOMPARE(key(result.schedules.at(i)), key(schedules.at(i)));
        // The UID written is recovered unchanged, which is what later re-imports match on.
        QCOMPARE(result.schedules.at(i).exportUid(), schedules.at(i).exportUid());
    }
}

void TestICalendar::reimportAddsNothing()
{
    const QList<Schedule> schedules = everyType();
    const QByteArray text = ICalendarFile::write(schedules, kNow);
    // Into the program it came from, and a second time into one that imported it.
    const ICalendarFile::ImportResult same = ICalendarFile::read(text, schedules, kNow);
    QVERIFY(same.ok);
    QVERIFY(same.schedules.isEmpty());
    QVERIFY(same.updates.isEmpty());
    QCOMPARE(same.unchanged, schedules.size());

    const QByteArray google = readData(u"google.ics"_s);
    // Read twice, the second time against the first result, as a later import of the same download
    // would be.
    const ICalendarFile::ImportResult first = ICalendarFile::read(google, {}, kNow);
    QVERIFY(first.ok && !first.schedules.isEmpty());
    const ICalendarFile::ImportResult again = ICalendarFile::read(google, first.schedules, kNow);
    QVERIFY(again.ok);
    QVERIFY(again.schedules.isEmpty());
    QVERIFY(again.updates.isEmpty());
    // Four unchanged equals the four schedules googleShape gets from this file, where one weekly
    // event yields both a Monday and a Wednesday schedule.
    QCOMPARE(again.unchanged, 4);
}

void TestICalendar::uidsAreStable()
{
    Schedule daily = make(EveryDay, {2026, 3, 2}, {8, 0}, u"吃药"_s);
    const QString uid = daily.exportUid();
    // Moving the due time forward keeps the UID, so the UID does not depend on the next due time.
    daily.rearmAfter(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    QCOMPARE(daily.exportUid(), uid);
    // Changing the description changes the UID.
    daily.description = u"吃药（饭后）"_s;
    QVERIFY(daily.exportUid() != uid);
    // Two schedules alike are two events.
    const QByteArray text = ICalendarFile::write({daily, daily}, kNow);
    QCOMPARE(text.count("BEGIN:VEVENT"), 2);
    // Both are read back; neither is folded into the other.
    QCOMPARE(ICalendarFile::read(text, {}, kNow).schedules.size(), 2);
}

void TestICalendar::independentReaderAgrees()
{
    // python3-icalendar reads the file, python3-dateutil expands RRULE, RDATE and EXDATE; the
    // occurrences of the next two years are the program's own due times, 休/班 and lunar dates
    // included.
    if (QByteArrayView(QPA_SYSTEM_PYTHON3).isEmpty())
        QSKIP("The Windows build has no second reader");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"schedules.ics"_s);
    const QList<Schedule> schedules = everyType();
    QString error;
    // Written to disk because the script takes a path.
    QVERIFY2(ICalendarFile::writeFile(path, schedules, kNow, &error), qPrintable(error));

    // Two years of occurrences, compared entry by entry.
    const QDateTime until = kNow.addYears(2);
    QStringList expected;
    // The last year the holiday table covers; past it the workday schedule falls back to Monday to
    // Friday.
    const int lastTableYear = holidayTable().years().last();
    // Walks each schedule from its due time through nextOccurrenceAfter. A non-repeating one gets
    // an invalid next time and stops after one pass, and only times from kNow on are kept.
    for (const Schedule &schedule : schedules) {
        // A one-day schedule falls due once.
        for (QDateTime due = schedule.datetime; due.isValid() && due <= until;
             due = schedule.repeats() ? schedule.nextOccurrenceAfter(due) : QDateTime()) {
            // The workday rule carries the holiday table's years; after them it is Monday to Friday.
            if (due >= kNow && (schedule.type != Workday || due.date().year() <= lastTableYear))
                expected << schedule.exportUid() + u'\t' + due.toString(u"yyyy-MM-dd HH:mm:ss"_s);
        }
        // Adds the plain weekdays after the table, up to until. If the table ends in 2027, that
        // would be every Monday to Friday from 2028-01-01 at 09:00 up to 2028-03-01 12:00.
        if (schedule.type == Workday) {
            for (QDate day(lastTableYear + 1, 1, 1); QDateTime(day, schedule.time()) <= until; day = day.addDays(1)) {
                if (day.dayOfWeek() <= 5)
                    expected << schedule.exportUid() + u'\t'
                            + QDateTime(day, schedule.time()).toString(u"yyyy-MM-dd HH:mm:ss"_s);
            }
        }
    }
    // Sorted as the script's output is, with lines of UID, tab and local time.
    expected.sort();

    QProcess python;
    python.start(QStringLiteral(QPA_SYSTEM_PYTHON3),
                 {QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/ics_occurrences.py"), path, u"Asia/Shanghai"_s,
                  kNow.toString(u"yyyy-MM-ddTHH:mm:ss"_s), until.toString(u"yyyy-MM-ddTHH:mm:ss"_s)});
    QVERIFY(python.waitForFinished(120000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList actual = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Comparing sizes first gives a readable count mismatch before the long list diff.
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual, expected);
    // The workday rule carried its exceptions: 2026-10-01 is off, 2026-10-10 (a Saturday) worked.
    const QString workday = schedules.at(2).exportUid();
    QVERIFY(!actual.contains(workday + u"\t2026-10-01 09:00:00"_s));
    QVERIFY(actual.contains(workday + u"\t2026-10-10 09:00:00"_s));
}

void TestICalendar::googleShape()
{
    const ICalendarFile::ImportResult result = ICalendarFile::read(readData(u"google.ics"_s), {}, kNow);
    QVERIFY2(result.ok, qPrintable(result.error));
    // Three events are mapped to the program's types but yield four schedules; the weekly event on
    // two days becomes two.
    QCOMPARE(result.mapped, 3);
    QCOMPARE(result.expanded, 0);
    // Monday and Wednesday 09:00 New York (EST) are 22:00 here; the alarm 10 minutes before.
    QCOMPARE(result.schedules.size(), 4);
    const Schedule &monday = result.schedules.at(0);
    QCOMPARE(monday.type, int(Weekly));
    // The anchor keeps the series' first Monday, while datetime is the next alarm after kNow (a
    // Sunday): Monday 2026-03-02 at 22:00 less 10 minutes.
    QCOMPARE(monday.anchor(), QDate(2025, 1, 6));
    QCOMPARE(monday.datetime, QDateTime(QDate(2026, 3, 2), QTime(21, 50)));
    const Schedule &wednesday = result.schedules.at(1);
    QCOMPARE(wednesday.type, int(Weekly));
    QCOMPARE(wednesday.datetime, QDateTime(QDate(2026, 3, 4), QTime(21, 50)));
    // Distinct UIDs keep the Monday and Wednesday schedules apart on re-import.
    QVERIFY(monday.uid != wednesday.uid);
    // An all-day yearly event without an alarm: 09:00 of the day.
    const Schedule *birthday = byDescription(result.schedules, u"Anna's birthday"_s);
    QVERIFY(birthday);
    QCOMPARE(birthday->type, int(Yearly));
    // With no alarm the due time is the day itself at 09:00.
    QCOMPARE(birthday->datetime, QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    // 20:00 in New York on Monday is Tuesday 09:00 here, the alarm half an hour before.
    const Schedule *call = byDescription(result.schedules, u"Call with Beijing"_s);
    QVERIFY(call);
    QCOMPARE(call->type, int(OnlyToday));
    // The due time is the alarm: 09:00 on 03-03 less 30 minutes.
    QCOMPARE(call->datetime, QDateTime(QDate(2026, 3, 3), QTime(8, 30)));
}

void TestICalendar::outlookShape()
{
    const ICalendarFile::ImportResult result = ICalendarFile::read(readData(u"outlook.ics"_s), {}, kNow);
    QVERIFY2(result.ok, qPrintable(result.error));
    const Schedule *review = byDescription(result.schedules, u"季度评审会"_s);
    QVERIFY(review);
    QCOMPARE(review->type, int(OnlyToday));
    // The due time is the alarm time after conversion to local time.
    QCOMPARE(review->datetime, QDateTime(QDate(2026, 3, 10), QTime(13, 45)));
    // An all-day event with its alarm 15 hours before: 09:00 the day before.
    const Schedule *training = byDescription(result.schedules, u"全天培训"_s);
    QVERIFY(training);
    // Midnight of 2026-03-18 here, less 15 hours, is 09:00 on 03-17.
    QCOMPARE(training->datetime, QDateTime(QDate(2026, 3, 17), QTime(9, 0)));
    // Daily until 03-05 (UNTIL) and weekly with a date left out (EXDATE): each kept with its rule,
    // due at its next occurrence, and on from there without end (or until its end).
    QCOMPARE(result.expanded, 0);
    // Both rule-bearing events are kept as rules.
    QCOMPARE(result.kept, 2);
    QStringList mornings;
    QList<QDate> fridays;
    for (const Schedule &schedule : result.schedules) {
        if (schedule.description == u"晨跑"_s) {
            // The loop ends when nextOccurrenceAfter returns an invalid time, which the UNTIL
            // ending produces after 03-04.
            for (QDateTime due = schedule.datetime; due.isValid(); due = schedule.nextOccurrenceAfter(due))
                mornings << due.toString(u"yyyy-MM-dd HH:mm:ss"_s);
        }
        if (schedule.description == u"周报"_s) {
            QCOMPARE(schedule.type, int(CalendarRule));
            // Bounded by year because this rule has no end.
            for (QDateTime due = schedule.datetime; due.date().year() < 2030; due = schedule.nextOccurrenceAfter(due))
                fridays << due.date();
        }
    }
    QCOMPARE(mornings, QStringList({u"2026-03-02 08:00:00"_s, u"2026-03-03 08:00:00"_s, u"2026-03-04 08:00:00"_s}));
    QVERIFY(!fridays.contains(QDate(2026, 3, 6)));
    // 03-06 is the left-out date, so the next Friday, 03-13, comes first.
    QCOMPARE(fridays.first(), QDate(2026, 3, 13));
    // 2029-12-28 is the last Friday before the loop stops at 2030.
    QCOMPARE(fridays.last(), QDate(2029, 12, 28));
    for (const QDate &friday : std::as_const(fridays))
        QCOMPARE(friday.dayOfWeek(), 5);
}

void TestICalendar::appleShape()
{
    const ICalendarFile::ImportResult result = ICalendarFile::read(readData(u"apple.ics"_s), {}, kNow);
    QVERIFY2(result.ok, qPrintable(result.error));
    const Schedule *rent = byDescription(result.schedules, u"交房租"_s);
    QVERIFY(rent);
    QCOMPARE(rent->type, int(Monthly));
    QCOMPARE(rent->datetime, QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    const Schedule *dentist = byDescription(result.schedules, u"牙医"_s);
    QVERIFY(dentist);
    QCOMPARE(dentist->datetime, QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    QList<QDate> biweekly;
    QStringList threeDays;
    for (const Schedule &schedule : result.schedules) {
        // Exactly the two named events are kept as rules; every other event maps to a plain type
        // or a single day.
        QCOMPARE(schedule.type == CalendarRule,
                 schedule.description == u"双周会"_s || schedule.description == u"三天"_s);
        // repeats() false gives one pass; a repeating one stops at 2028.
        for (QDateTime due = schedule.datetime; due.isValid() && due.date().year() < 2028;
             due = schedule.repeats() ? schedule.nextOccurrenceAfter(due) : QDateTime()) {
            if (schedule.description == u"双周会"_s)
                biweekly << due.date();
            if (schedule.description == u"三天"_s)
                threeDays << due.toString(u"yyyy-MM-dd HH:mm:ss"_s);
        }
    }
    QCOMPARE(biweekly.first(), QDate(2026, 3, 3));
    // Consecutive dates are exactly 14 days apart: no skipped or extra week.
    for (qsizetype i = 1; i < biweekly.size(); ++i)
        QCOMPARE(biweekly.at(i - 1).daysTo(biweekly.at(i)), 14);
    // Every other Tuesday to the end of 2027, not cut after a year.
    QCOMPARE(biweekly.last(), QDate(2027, 12, 21));
    // Exactly three occurrences, each at 10:00: the series ends by its own rule before the 2028
    // bound.
    QCOMPARE(threeDays, QStringList({u"2026-04-02 10:00:00"_s, u"2026-04-03 10:00:00"_s, u"2026-04-04 10:00:00"_s}));
    QCOMPARE(result.mapped, 2);
    QCOMPARE(result.kept, 2);
    QCOMPARE(result.expanded, 0);
    // One event already over and one unreadable: neither is imported, and both are counted.
    QCOMPARE(result.past, 1);
    QCOMPARE(result.unreadable, 1);
}

void TestICalendar::managerTakesImportThroughAdd()
{
    ScheduleMgr mgr;
    // The manager's clock is fixed to kNow, the same now the read uses, so due times agree.
    mgr.setClock([] { return kNow; });
    QTemporaryDir dir;
    const QString path = dir.filePath(u"in.ics"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ICalendarFile::write(everyType(), kNow));
    // Closed so the bytes are on disk before readFile opens the path.
    file.close();
    QSignalSpy changed(&mgr, &ScheduleMgr::listChanged);
    const ICalendarFile::ImportResult result = ICalendarFile::readFile(path, mgr.schedules(), kNow);
    // addSchedules returns how many it took: all eight.
    QCOMPARE(mgr.addSchedules(result.schedules), int(everyType().size()));
    // One listChanged signal for the whole batch, not one per schedule.
    QCOMPARE(changed.size(), 1);
    // Saved and read back, the UIDs stay: a later import of the same file adds nothing.
    const QString saved = dir.filePath(u"schedules.dat"_s);
    QVERIFY(mgr.saveSchedules(saved));
    ScheduleMgr reloaded;
    // Loaded into a second manager, so the UIDs must come through the save file itself.
    reloaded.loadSchedules(saved);
    // Nothing new: every event matches a reloaded schedule by UID.
    QCOMPARE(ICalendarFile::readFile(path, reloaded.schedules(), kNow).schedules.size(), 0);
}

void TestICalendar::hostile_data()
{
    QTest::addColumn<QByteArray>("text");
    // A substring the error text must contain.
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QByteArray() << u"BEGIN:VCALENDAR"_s;
    // The calendar marker inside a web page does not count: the text is refused with the same
    // error as having no marker at all.
    QTest::newRow("a web page") << QByteArray("<!DOCTYPE html><html><body>BEGIN:VCALENDAR</body></html>")
                                << u"BEGIN:VCALENDAR"_s;
    QTest::newRow("a vCard") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n")
                             << u"BEGIN:VCALENDAR"_s;
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5) << u"BEGIN:VCALENDAR"_s;
    QByteArray nested = "BEGIN:VCALENDAR\r\n";
    // 100000 unclosed VEVENT openings; the reader stops on depth instead of recursing.
    for (int i = 0; i < 100000; ++i)
        nested += "BEGIN:VEVENT\r\n";
    QTest::newRow("nested deeply") << nested << u"嵌套过深"_s;
    QByteArray many = "BEGIN:VCALENDAR\r\n";
    // The loop runs kMaxEvents + 1 times, one event over the limit.
    for (int i = 0; i <= ICalendarFile::kMaxEvents; ++i)
        many += "BEGIN:VEVENT\r\nEND:VEVENT\r\n";
    many += "END:VCALENDAR\r\n";
    QTest::newRow("too many events") << many << u"事件太多"_s;
    // The header plus kMaxFileBytes bytes, over the limit by the header's 17 bytes.
    QTest::newRow("huge") << QByteArray("BEGIN:VCALENDAR\r\n") + QByteArray(ICalendarFile::kMaxFileBytes, 'x')
                          << u"文件太大"_s;
}

void TestICalendar::hostile()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    // Every row must fail without producing any schedule.
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QVERIFY(!result.ok);
    QVERIFY(result.schedules.isEmpty());
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    // For a failed result the summary is the error alone; the 0 passed leaves no room-related line
    // to add.
    QCOMPARE(ICalendarFile::summaryText(result, 0), result.error);
}

void TestICalendar::thousandsOfEvents()
{
    // 5,000 events, with absurd dates among them: read whole, nothing thrown away unsaid.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    // Five kinds of impossible or out-of-range start; each is used for ten events.
    const char *const absurd[] = {"DTSTART:99991231T250000", "DTSTART:00000000T000000Z", "DTSTART:20261345T120000",
                                  "DTSTART;VALUE=DATE:1", "DTSTART:17000101T000000Z"};
    for (int i = 0; i < 5000; ++i) {
        text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) + "\r\nSUMMARY:第" + QByteArray::number(i)
            + "个\r\n";
        // Every hundredth event, i = 0, 100 up to 4900, gets an absurd start: 50 of 5000.
        if (i % 100 == 0)
            text += QByteArray(absurd[(i / 100) % 5]) + "\r\n";
        else
            text += "DTSTART:2026" + QByteArray::number(4 + i % 6).rightJustified(2, '0') + "15T020000Z\r\n";
        text += "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QVERIFY(result.ok);
    // 4950 mapped and 50 unreadable add up to 5000: every event is accounted for.
    QCOMPARE(result.mapped, 4950);
    QCOMPARE(result.unreadable, 50);
    QCOMPARE(result.schedules.size(), 4950);
}

void TestICalendar::endlessRuleIsBounded()
{
    // A secondly rule since 1900 without end, 100000 minutely occurrences, and a rule every three
    // years since 1800 without end.
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                            "BEGIN:VEVENT\r\nUID:s\r\nDTSTART:19000101T000000Z\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:m\r\nDTSTART:20260301T000000Z\r\nRRULE:FREQ=MINUTELY;COUNT=100000\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:y\r\nDTSTART:18000101T000000Z\r\nRRULE:FREQ=YEARLY;INTERVAL=3\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QVERIFY(result.ok);
    // At most kMaxOccurrences for each of the two sub-daily events, plus one for the rule kept
    // whole.
    QVERIFY(result.schedules.size() <= 2 * ICalendarFile::kMaxOccurrences + 1);
    for (const Schedule &schedule : result.schedules) {
        QVERIFY(schedule.datetime > kNow);
        // Sub-daily rules become one-day schedules near now; the one every three years since 1800
        // is kept as its rule (2028-01-01 08:00 here).
        if (schedule.type == CalendarRule)
            QCOMPARE(schedule.datetime, QDateTime(QDate(2028, 1, 1), QTime(8, 0)));
        else
            QVERIFY(schedule.datetime <= kNow.addDays(ICalendarFile::kOccurrenceDays + 1));
    }
}

void TestICalendar::summary()
{
    ICalendarFile::ImportResult result;
    result.ok = true;
    // A hand-built result: 12 new schedules and two updates, the rest as counters.
    result.schedules.resize(12);
    result.mapped = 2;
    result.expanded = 1;
    result.occurrences = 10;
    result.duplicates = 3;
    result.past = 1;
    result.unchanged = 4;
    result.updates.resize(2);
    result.kept = 1;
    // With room for all 12 the text has no line about the limit.
    const QString text = ICalendarFile::summaryText(result, 12);
    QCOMPARE(text,
             u"12 新增，2 更新，4 未变。\n1 个事件按日历文件中的重复规则导入。\n2 个事件按原有的重复方式导入。\n"
             u"1 个事件的重复方式本程序无法表示，已按接下来的日期导入为 10 条单日日程。\n"
             u"3 个事件在文件中重复出现，只导入了一次。\n1 个事件已经过去，没有导入。"_s);
    // With room for only 5 of 12, the text ends by naming the 7 left out.
    QVERIFY(ICalendarFile::summaryText(result, 5).endsWith(u"日程已达上限，另有 7 条没有导入。"_s));
}

void TestICalendar::seriesShapes_data()
{
    QTest::addColumn<QString>("file");
    // Each series' alarm, seconds from an occurrence's start (09:00 for an all-day one without).
    QTest::addColumn<Offsets>("offsets");
    QTest::newRow("Google Calendar") << u"google-series.ics"_s
                                     << Offsets{{u"Weekly sync"_s, -600}, {u"Fortnightly 1:1"_s, -1800}};
    QTest::newRow("Outlook") << u"outlook-series.ics"_s
                             << Offsets{{u"双周例会"_s, -900}, {u"月末报表"_s, -900}, {u"部门例会"_s, -900}};
    QTest::newRow("Apple Calendar") << u"apple-series.ics"_s
                                    << Offsets{{u"月底对账"_s, -3600}, {u"闰日生日"_s, 9 * 3600}, {u"瑜伽课"_s, -1800}};
    QTest::newRow("Thunderbird") << u"thunderbird-series.ics"_s
                                 << Offsets{{u"Dienstagsrunde"_s, -900}, {u"Schalttag"_s, -86400}};
}

void TestICalendar::seriesShapes()
{
    // Imported, exported, and both files expanded by libical and by recurring-ical-events over
    // ten years: the same occurrences, which are the program's own reminders less their alarm.
    QFETCH(QString, file);
    QFETCH(Offsets, offsets);
    const QByteArray source = readData(file);
    ScheduleMgr mgr;
    mgr.setClock([] { return kNow; });
    const ICalendarFile::ImportResult result = ICalendarFile::read(source, mgr.schedules(), kNow);
    QVERIFY2(result.ok, qPrintable(result.error));
    // One schedule per summary listed, so each event becomes exactly one schedule.
    QCOMPARE(result.schedules.size(), offsets.size());
    QCOMPARE(result.expanded, 0);
    QCOMPARE(mgr.addSchedules(result.schedules), int(offsets.size()));

    // About ten years, in UTC, the same window for all three expansions.
    const QDateTime from(QDate(2026, 3, 3), QTime(0, 0), Qt::UTC);
    const QDateTime until(QDate(2036, 2, 27), QTime(0, 0), Qt::UTC);
    QStringList own;
    for (const Schedule &schedule : mgr.schedules()) {
        QVERIFY2(offsets.contains(schedule.description), qPrintable(schedule.description));
        QCOMPARE(schedule.type, int(CalendarRule));
        const qint64 offset = offsets.value(schedule.description);
        // due is the alarm time; subtracting the offset gives the occurrence start. For example,
        // an alarm at 21:50 here with −600 gives 22:00 here, which is 14:00Z.
        for (QDateTime due = schedule.datetime; due.isValid() && due.addSecs(-offset) <= until;
             due = schedule.nextOccurrenceAfter(due)) {
            const QDateTime start = due.addSecs(-offset).toUTC();
            // Occurrences starting before from are dropped, the same lower bound the other lists
            // use.
            if (start >= from)
                own << schedule.description + u'\t' + start.toString(u"yyyy-MM-ddTHH:mm:ssZ"_s);
        }
    }
    own.sort();

    const QByteArray exported = ICalendarFile::write(mgr.schedules(), kNow);
    // Its own export read back into the same list: nothing new, nothing changed.
    const ICalendarFile::ImportResult back = ICalendarFile::read(exported, mgr.schedules(), kNow);
    QVERIFY(back.ok);
    QVERIFY(back.schedules.isEmpty());
    QVERIFY(back.updates.isEmpty());
    QCOMPARE(back.unchanged, offsets.size());
    const QStringList fromSource = libicalStarts(source, from, until);
    // More than 20 lines, so the comparison below cannot pass on two nearly empty lists.
    QVERIFY(fromSource.size() > 20);
    QCOMPARE(own, fromSource);
    // The export expands to exactly the occurrences of the source file.
    QCOMPARE(libicalStarts(exported, from, until), fromSource);

    if (QByteArrayView(QPA_SYSTEM_PYTHON3).isEmpty())
        QSKIP("The Windows build has no second reader");
    QTemporaryDir dir;
    writeFileBytes(dir.filePath(u"export.ics"_s), exported);
    // The script takes local bounds with a zone name, so both times are converted to local time.
    const QStringList python = pythonStarts(QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/ics/") + file,
                                            from.toLocalTime(), until.toLocalTime());
    QCOMPARE(python, fromSource);
    QCOMPARE(pythonStarts(dir.filePath(u"export.ics"_s), from.toLocalTime(), until.toLocalTime()), fromSource);
}

void TestICalendar::reimportChangesNothing()
{
    // The same files a second time: nothing added, nothing changed, and the summary says so.
    ScheduleMgr mgr;
    mgr.setClock([] { return kNow; });
    int total = 0;
    const QStringList files{u"google-series.ics"_s, u"outlook-series.ics"_s, u"apple-series.ics"_s,
                            u"thunderbird-series.ics"_s, u"google.ics"_s};
    for (const QString &file : files) {
        const ICalendarFile::ImportResult first = ICalendarFile::read(readData(file), mgr.schedules(), kNow);
        // apply returns the number of schedules added, so total is the number stored.
        total += CalendarExchange::apply(&mgr, first);
    }
    // Nothing from one file collided with another file's schedules.
    QCOMPARE(mgr.schedules().size(), total);
    QTemporaryDir dir;
    QVERIFY(mgr.saveSchedules(dir.filePath(u"schedules.dat"_s)));
    ScheduleMgr reloaded;
    reloaded.setClock([] { return kNow; });
    reloaded.loadSchedules(dir.filePath(u"schedules.dat"_s));
    // The reload keeps every schedule.
    QCOMPARE(reloaded.schedules().size(), total);
    int unchanged = 0;
    for (const QString &file : files) {
        const ICalendarFile::ImportResult again = ICalendarFile::read(readData(file), reloaded.schedules(), kNow);
        QVERIFY(again.ok);
        QVERIFY2(again.schedules.isEmpty(), qPrintable(file));
        QVERIFY2(again.updates.isEmpty(), qPrintable(file));
        QCOMPARE(CalendarExchange::apply(&reloaded, again), 0);
        // The unchanged counts, summed over all five files, must equal the list size: every stored
        // schedule is matched once.
        unchanged += again.unchanged;
        // The summary opens with zero new and zero updated.
        QVERIFY(ICalendarFile::summaryText(again, 0).startsWith(u"0 新增，0 更新，%1 未变。"_s.arg(again.unchanged)));
    }
    QCOMPARE(unchanged, total);
    QCOMPARE(reloaded.schedules().size(), total);
}

void TestICalendar::changedEventUpdatedInPlace()
{
    ScheduleMgr mgr;
    mgr.setClock([] { return kNow; });
    const QByteArray source = readData(u"google-series.ics"_s);
    // Two schedules from the fixture, each one a series.
    QCOMPARE(CalendarExchange::apply(&mgr, ICalendarFile::read(source, {}, kNow)), 2);
    const QList<Schedule> before = mgr.schedules();
    // Renamed in the other calendar, and the moved meeting moved again.
    QByteArray changed = source;
    // Renames one series in the text.
    changed.replace("SUMMARY:Fortnightly 1:1", "SUMMARY:Fortnightly one-on-one");
    // Moves the overridden occurrence from 03-24 14:00 to 03-25 09:00 New York time.
    changed.replace("DTSTART;TZID=America/New_York:20260324T140000", "DTSTART;TZID=America/New_York:20260325T090000");
    const ICalendarFile::ImportResult result = ICalendarFile::read(changed, mgr.schedules(), kNow);
    QVERIFY(result.ok);
    // Both changed events come back as updates, not as new schedules.
    QCOMPARE(result.schedules.size(), 0);
    QCOMPARE(result.updates.size(), 2);
    QCOMPARE(result.unchanged, 0);
    // apply counts only added schedules, so updates alone give 0.
    QCOMPARE(CalendarExchange::apply(&mgr, result), 0);
    QCOMPARE(mgr.schedules().size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Updated in place: the same id and UID at the same position as before.
        QCOMPARE(mgr.schedules().at(i).id, before.at(i).id);
        QCOMPARE(mgr.schedules().at(i).uid, before.at(i).uid);
    }
    QVERIFY(byDescription(mgr.schedules(), u"Fortnightly one-on-one"_s));
    // 09:00 New York on 03-25 is 21:00 here, the alarm ten minutes before; 03-24 no longer rings.
    const Schedule *weekly = byDescription(mgr.schedules(), u"Weekly sync"_s);
    QVERIFY(weekly);
    // The alarm times between 03-20 and 03-28. New York is on daylight time by then (UTC−4), so
    // 09:00 there is 13:00Z, and the alarm is 20:50 here.
    const QList<QDateTime> march = weekly->rule->reminders(QDateTime(QDate(2026, 3, 20), QTime(0, 0)),
                                                           QDateTime(QDate(2026, 3, 28), QTime(0, 0)));
    QCOMPARE(march, QList<QDateTime>({QDateTime(QDate(2026, 3, 25), QTime(20, 50))}));
}

void TestICalendar::ruleInWords_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("text");
    // Each row has the rule, the DTSTART text (either a bare local value or parameters starting
    // with ';'), and the wording expected.
    QTest::newRow("fortnightly") << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=WE") << QByteArray("20260211T193000")
                                 << u"每两周的周三"_s;
    QTest::newRow("month's last day") << QByteArray("FREQ=MONTHLY;BYMONTHDAY=-1") << QByteArray("20260131T090000")
                                      << u"每月最后一天"_s;
    QTest::newRow("last weekday") << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1")
                                  << QByteArray("20260130T170000") << u"每月最后一个工作日（周一至周五）"_s;
    QTest::newRow("second Tuesday, ten times")
        << QByteArray("FREQ=MONTHLY;COUNT=10;BYDAY=2TU") << QByteArray("20260310T090000") << u"每月第2个周二，共10次"_s;
    QTest::newRow("leap day") << QByteArray("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29") << QByteArray("20240229T080000")
                              << u"每年2月29日"_s;
    QTest::newRow("every third day until") << QByteArray("FREQ=DAILY;INTERVAL=3;UNTIL=20261231T000000Z")
                                           << QByteArray("20260301T080000") << u"每3天，到2026-12-31为止"_s;
    QTest::newRow("weekly on two days") << QByteArray("FREQ=WEEKLY;BYDAY=MO,TH") << QByteArray("20260302T080000")
                                        << u"每周的周一、周四"_s;
    // 19:30 on Wednesdays in New York is 08:30 on Thursdays here.
    QTest::newRow("fortnightly, New York") << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=WE")
                                           << QByteArray(";TZID=America/New_York:20260107T193000") << u"每两周的周四"_s;
}

void TestICalendar::ruleInWords()
{
    QFETCH(QByteArray, rule);
    QFETCH(QByteArray, start);
    QFETCH(QString, text);
    // A start beginning with ';' carries its own parameters and colon; a bare value gets the colon
    // added.
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:w\r\nDTSTART"
        + (start.startsWith(';') ? start : ':' + start) + "\r\nRRULE:" + rule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto parsed = ICalendarRule::fromText(calendar, 0);
    QVERIFY(parsed);
    QCOMPARE(parsed->describe(), text);
    Schedule schedule;
    schedule.type = CalendarRule;
    schedule.rule = parsed;
    // Every series here starts after 2020, so this is its first occurrence.
    schedule.datetime = parsed->nextAfter(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // 浏览日程 lists it with its time of day here.
    QCOMPARE(schedule.timeText(), text + schedule.datetime.toString(u"HH:mm:ss"_s));
    QCOMPARE(schedule.datetime.time(),
             start.startsWith(';') ? QTime(8, 30) : QTime::fromString(QString::fromLatin1(start.mid(9)), u"HHmmss"_s));
}

void TestICalendar::ruleSurvivesEarlierVersions()
{
    // A file an earlier version wrote, kept as it was; the rules this version adds stand in
    // elements of their own, which that version's reading (every "schedule" element) skips.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"schedules.dat"_s);
    QVERIFY(QFile::copy(QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/ics/schedules-earlier.dat"), path));
    // Mimics the older reading: it collects four attributes of each "schedule" element and ignores
    // every other element.
    const auto earlierReading = [](const QString &file) {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&in);
        QStringList seen;
        // Steps through every token; an Invalid token ends the loop so malformed XML cannot spin
        // for ever.
        while (xml.readNextStartElement() || !xml.atEnd()) {
            if (xml.isStartElement() && xml.name() == u"schedule") {
                const QXmlStreamAttributes a = xml.attributes();
                seen << a.value(u"type"_s).toString() + u'|' + a.value(u"datetime"_s).toString() + u'|'
                        + a.value(u"description"_s).toString() + u'|' + a.value(u"start"_s).toString();
            }
            if (xml.tokenType() == QXmlStreamReader::Invalid)
                break;
            xml.readNext();
        }
        return seen;
    };
    const QStringList earlier = earlierReading(path);
    // The fixture holds four schedules as the older reading sees them.
    QCOMPARE(earlier.size(), 4);
    ScheduleMgr mgr;
    mgr.setClock([] { return kNow; });
    mgr.loadSchedules(path);
    QCOMPARE(mgr.schedules().size(), 4);
    // Two rule schedules are added to the four loaded.
    QCOMPARE(CalendarExchange::apply(&mgr, ICalendarFile::read(readData(u"thunderbird-series.ics"_s), {}, kNow)), 2);
    QVERIFY(mgr.saveSchedules(path));
    // After saving, the older reading still sees exactly the original four, so the two rule
    // schedules are invisible to it.
    QCOMPARE(earlierReading(path), earlier);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Each rule schedule is saved in its own recurrence element.
    QCOMPARE(saved.readAll().count("<recurrence "), 2);

    ScheduleMgr reloaded;
    reloaded.setClock([] { return kNow; });
    reloaded.loadSchedules(path);
    // The current reader sees all six.
    QCOMPARE(reloaded.schedules().size(), 6);
    const Schedule *leap = byDescription(reloaded.schedules(), u"Schalttag"_s);
    QVERIFY(leap);
    QCOMPARE(leap->type, int(CalendarRule));
    // 08:00 Berlin on 2028-02-29 is 15:00 here, the alarm a day before; no 02-28 in common years.
    QCOMPARE(leap->datetime, QDateTime(QDate(2028, 2, 28), QTime(15, 0)));
    // The next leap day after 2028 is in 2032.
    QCOMPARE(leap->nextOccurrenceAfter(leap->datetime), QDateTime(QDate(2032, 2, 28), QTime(15, 0)));
    QVERIFY(leap->appliesTo(QDate(2032, 2, 28)));
    // 2029 has no February 29, so its February 28 carries no alarm.
    QVERIFY(!leap->appliesTo(QDate(2029, 2, 28)));
}

void TestICalendar::exportKeepsWorkdaysSmall()
{
    // The workday rule carries the holiday table's years only: a few dozen dates, not every day
    // to 2050; beyond the table it is the weekday rule.
    const Schedule workday = make(Workday, {2026, 3, 2}, {9, 0}, u"打卡"_s);
    const QByteArray text = ICalendarFile::write({workday}, kNow);
    // Every exception date written, off days and worked days alike.
    const int dates = int(text.count("EXDATE") + text.count("RDATE"));
    QVERIFY(dates > 5);
    QVERIFY2(dates < 40, QByteArray::number(dates).constData());
    const int lastYear = holidayTable().years().last();
    // "DATE;TZID=" matches both EXDATE and RDATE lines, so no exception is dated in the year after
    // the table.
    QVERIFY(!text.contains("DATE;TZID=Asia/Shanghai:" + QByteArray::number(lastYear + 1)));
    // Read back, the program's own schedule again.
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QCOMPARE(result.schedules.size(), 1);
    // Read back as the program's own Workday type, not as a foreign rule.
    QCOMPARE(result.schedules.first().type, int(Workday));
}

void TestICalendar::notARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a named pipe") << u"fifo"_s;
    QTest::newRow("a device") << u"device"_s;
    QTest::newRow("a folder") << u"folder"_s;
}

void TestICalendar::notARegularFile()
{
    // Opening a pipe nobody writes to would wait for ever; a device would feed without end.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(u"calendar.ics"_s);
    // The pipe is created only for the fifo row.
    if (kind == u"fifo" && !makePipe(QFile::encodeName(path)))
        QSKIP("No named pipes here");
    if (kind == u"device" && !QFileInfo::exists(u"/dev/zero"_s))
        QSKIP("No /dev/zero here");
    // The device and folder rows replace the path; the fifo row keeps the pipe created at it.
    if (kind == u"device")
        path = u"/dev/zero"_s;
    else if (kind == u"folder")
        path = dir.path();
    const ICalendarFile::ImportResult result = ICalendarFile::readFile(path, {}, kNow);
    QVERIFY(!result.ok);
    // All three are refused before any content is read.
    QVERIFY2(result.error.contains(u"不是普通文件"_s), qPrintable(result.error));
}

void TestICalendar::tzidIsOnlyAName()
{
    // A TZID that names a path (relative to the zone folders, or absolute) leading to a pipe:
    // never opened, the time is taken as floating.
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(u"zone"_s));
    if (!makePipe(fifo))
        QSKIP("No named pipes here");
    // A relative path climbing to the pipe, the absolute pipe path, and a prefixed path climbing
    // back to it.
    for (const QByteArray &tzid : {QByteArray("../../../../../../..") + fifo, fifo,
                                   QByteArray("/freeassociation.sourceforge.net/../../../../../../..") + fifo}) {
        // The TZID is quoted, so the path survives as one parameter value.
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:z\r\n"
                                "DTSTART;TZID=\""
            + tzid
            + "\":20260310T090000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n";
        // If the reader opened the pipe, this call would block and the test would never return.
        const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
        QVERIFY(result.ok);
        QCOMPARE(result.schedules.size(), 1);
        // Taken as floating: 09:00 here on 03-10, with no conversion.
        QCOMPARE(result.schedules.first().datetime, QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // Kept as a rule, it is read again at every start: still never opened.
        QVERIFY(result.schedules.first().rule);
        // Two weeks after 03-10 is 03-24, at the same floating 09:00.
        QCOMPARE(result.schedules.first().rule->nextAfter(QDateTime(QDate(2026, 3, 11), QTime(0, 0))),
                 QDateTime(QDate(2026, 3, 24), QTime(9, 0)));
    }
}

void TestICalendar::zoneObservancesAreBounded()
{
    // A zone changing every second since 1601 would be expanded up to the year asked for: the
    // zone is not used, and its name (unknown) leaves the time floating.
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Spin\r\n"
                            "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
                            "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\n"
                            "BEGIN:DAYLIGHT\r\nDTSTART:16010101T000001\r\nRRULE:FREQ=SECONDLY\r\n"
                            "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
                            "BEGIN:VEVENT\r\nUID:spin\r\nDTSTART;TZID=Spin:20260310T090000\r\n"
                            "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QVERIFY(result.ok);
    QCOMPARE(result.schedules.size(), 1);
    // The unknown zone leaves the time at 09:00 here.
    QCOMPARE(result.schedules.first().datetime, QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    // The last day of March after 03-11 is 03-31.
    QCOMPARE(result.schedules.first().nextOccurrenceAfter(QDateTime(QDate(2026, 3, 11), QTime(0, 0))),
             QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    // The rule kept holds none of the zone's secondly rules.
    QVERIFY(!result.schedules.first().rule->text().contains("SECONDLY"));
}

void TestICalendar::cancelledReadGivesNothing()
{
    // 取消 after the tenth event: nothing to apply, however much was read.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < 100; ++i)
        text += "BEGIN:VEVENT\r\nUID:c" + QByteArray::number(i) + "\r\nDTSTART:20260401T020000Z\r\nEND:VEVENT\r\n";
    text += "END:VCALENDAR\r\n";
    int seen = 0;
    // The callback gets the number of events read so far, and returning false stops the read; with
    // events < 10 it stops at 10.
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow, [&](int events) {
        seen = events;
        return events < 10;
    });
    // A stopped read is neither ok nor partial: the cancelled flag is set and the results are
    // empty.
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    QVERIFY(result.schedules.isEmpty());
    QVERIFY(result.updates.isEmpty());
    QCOMPARE(seen, 10);
    // And an export stopped half-way writes nothing.
    QString error;
    // The writer's callback gets the number done; stopping at 3 yields an empty array and an error
    // text.
    QVERIFY(ICalendarFile::write(everyType(), kNow, &error, [](int done) { return done < 3; }).isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestICalendar::lineEndsAndLongLines_data()
{
    QTest::addColumn<QByteArray>("text");
    // How many schedules the read must yield, or −1 if the file must be refused.
    QTest::addColumn<int>("schedules"); // -1: refused
    const QByteArray event = "BEGIN:VEVENT\nUID:e\nDTSTART:20260401T020000Z\nEND:VEVENT\n";
    // Built with LF and then switched to bare CR throughout.
    QByteArray crOnly = "BEGIN:VCALENDAR\nVERSION:2.0\n" + event + "END:VCALENDAR\n";
    crOnly.replace('\n', '\r');
    QTest::newRow("CR alone") << crOnly << 1;
    QByteArray manyCr = "BEGIN:VCALENDAR\r";
    for (int i = 0; i <= ICalendarFile::kMaxEvents; ++i)
        manyCr += "BEGIN:VEVENT\rEND:VEVENT\r";
    // kMaxEvents + 1 events separated by bare CR: the event limit holds whatever the line ending.
    QTest::newRow("too many events, CR alone") << manyCr + "END:VCALENDAR\r" << -1;
    // A single 2 MiB property line before a valid event: the whole file is refused.
    QTest::newRow("a line of 2 MB") << "BEGIN:VCALENDAR\r\nX-A:" + QByteArray(2 * 1024 * 1024, 'a') + "\r\n" + event
            + "END:VCALENDAR\r\n" << -1;
}

void TestICalendar::lineEndsAndLongLines()
{
    QFETCH(QByteArray, text);
    QFETCH(int, schedules);
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    // ok must match whether the row expects acceptance.
    QCOMPARE(result.ok, schedules >= 0);
    // The count is checked only for accepted files.
    if (schedules >= 0)
        QCOMPARE(int(result.schedules.size()), schedules);
}

void TestICalendar::ownExportOfAFullList()
{
    // As many workday schedules as the list may hold (the largest events there are): the export
    // stays within what the import reads.
    QList<Schedule> schedules;
    // kMaxSchedules workday schedules, minutes cycling from 0 to 59. Each description differs, so
    // each UID differs; for example, i = 75 gives 08:15 and the description numbered 75.
    for (int i = 0; i < ScheduleMgr::kMaxSchedules; ++i)
        schedules << make(Workday, QDate(2026, 3, 2), QTime(8, i % 60), u"打卡 %1"_s.arg(i));
    const QByteArray text = ICalendarFile::write(schedules, kNow);
    // The export of a full list stays within the import's size limit.
    QVERIFY2(text.size() <= ICalendarFile::kMaxFileBytes, QByteArray::number(text.size()).constData());
    const ICalendarFile::ImportResult back = ICalendarFile::read(text, {}, kNow);
    QVERIFY2(back.ok, qPrintable(back.error));
    // Every schedule comes back; none is merged or dropped.
    QCOMPARE(back.schedules.size(), schedules.size());
}

void TestICalendar::importThroughTheWindow()
{
    // 导入日程 as the user (or a second start) does it: read in the worker, the summary in a box.
    MyMessageBox::setAutoAnswer(true);
    // Cleared so the recorded messages of this test start at index 0.
    MyMessageBox::shownMessages().clear();
    ScheduleMgr mgr;
    mgr.setClock([] { return kNow; });
    QWidget window;
    const QString file = QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/ics/google-series.ics");
    CalendarExchange::importFile(&window, &mgr, file);
    // The same file a second time adds nothing: the list stays at 2.
    CalendarExchange::importFile(&window, &mgr, file);
    QCOMPARE(mgr.schedules().size(), 2);
    QTemporaryDir dir;
    const QString pipe = dir.filePath(u"pipe.ics"_s);
    const bool piped = makePipe(QFile::encodeName(pipe));
    // Only where a pipe could be made; the expected message count follows.
    if (piped)
        CalendarExchange::importFile(&window, &mgr, pipe);
    // Reset before the checks, since a failing QVERIFY returns at once and would leave it on.
    MyMessageBox::setAutoAnswer(false);
    const QStringList shown = MyMessageBox::shownMessages();
    QCOMPARE(shown.size(), piped ? 3 : 2);
    // Each recorded message is "title|text": the first import adds two schedules, both kept as
    // rules.
    QVERIFY2(shown.at(0).startsWith(u"导入日程|2 新增，0 更新，0 未变。\n2 个事件按日历文件中的重复规则导入。"_s),
             qPrintable(shown.at(0)));
    // The second import finds both unchanged and says nothing more.
    QCOMPARE(shown.at(1), u"导入日程|0 新增，0 更新，2 未变。"_s);
    if (piped)
        QVERIFY2(shown.at(2).startsWith(u"导入日程|没有导入任何日程。"_s) && shown.at(2).contains(u"不是普通文件"_s),
                 qPrintable(shown.at(2)));
}

// Creates the application object and runs the test slots. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestICalendar)
#include "tst_icalendar.moc"
