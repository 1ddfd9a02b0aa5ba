// Tests of the iCalendar exchange: round trips of every schedule type, the file read by an
// independent reader, files as common calendar programs write them, and hostile files.
#include "ICalendarFile.h"
#include "HolidayTable.h"
#include "ScheduleMgr.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Tests run at TZ=Asia/Shanghai (CMake): the zone written is the system's.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0));

Schedule make(int type, const QDate &date, const QTime &time, const QString &description,
              const QDate &start = QDate())
{
    Schedule schedule;
    schedule.type = type;
    schedule.setDateTime(date, time);
    schedule.description = description;
    if (schedule.hasStart())
        schedule.start = start.isValid() ? start : date;
    return schedule;
}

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

QString key(const Schedule &schedule)
{
    return u"%1|%2|%3|%4"_s.arg(schedule.type)
        .arg(schedule.storedDateTimeText(), schedule.description,
             schedule.hasStart() ? schedule.anchor().toString(Qt::ISODate) : QString());
}

QByteArray readData(const QString &name)
{
    QFile file(QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/ics/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const Schedule *byDescription(const QList<Schedule> &schedules, const QString &description)
{
    for (const Schedule &schedule : schedules) {
        if (schedule.description == description)
            return &schedule;
    }
    return nullptr;
}

} // namespace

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
};

void TestICalendar::initTestCase()
{
#ifdef Q_OS_WIN
    // Under Wine the Linux TZ reaches the C runtime, which cannot read a zone name and keeps local
    // time in UTC: without it the runtime follows the system's zone, as on Windows.
    qunsetenv("TZ");
    _tzset();
#endif
    QVERIFY(ICalendarFile::available());
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Asia/Shanghai"));
    resetHolidayTable();
}

void TestICalendar::roundTrip()
{
    const QList<Schedule> schedules = everyType();
    const QByteArray text = ICalendarFile::write(schedules, kNow);
    QVERIFY(text.startsWith("BEGIN:VCALENDAR"));
    QCOMPARE(text.count("BEGIN:VEVENT"), schedules.size());
    QCOMPARE(text.count("BEGIN:VALARM"), schedules.size());
    QVERIFY(text.contains("TZID:Asia/Shanghai"));
    QVERIFY(text.contains("RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"));
    QVERIFY(text.contains("RRULE:FREQ=YEARLY;BYMONTHDAY=28,29;BYMONTH=2;BYSETPOS=-1")
            || text.contains("RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"));
    // 2026-10-01 to 10-07 are days off, 2026-09-20 and 10-10 worked weekends.
    QVERIFY(text.contains("EXDATE;TZID=Asia/Shanghai:20261001T090000"));
    QVERIFY(text.contains("RDATE;TZID=Asia/Shanghai:20261010T090000"));

    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.mapped, schedules.size());
    QCOMPARE(result.expanded, 0);
    QCOMPARE(result.schedules.size(), schedules.size());
    for (qsizetype i = 0; i < schedules.size(); ++i) {
        QCOMPARE(key(result.schedules.at(i)), key(schedules.at(i)));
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
    QCOMPARE(same.duplicates, schedules.size());

    const QByteArray google = readData(u"google.ics"_s);
    const ICalendarFile::ImportResult first = ICalendarFile::read(google, {}, kNow);
    QVERIFY(first.ok && !first.schedules.isEmpty());
    const ICalendarFile::ImportResult again = ICalendarFile::read(google, first.schedules, kNow);
    QVERIFY(again.ok);
    QVERIFY(again.schedules.isEmpty());
    QCOMPARE(again.duplicates, 3);
}

void TestICalendar::uidsAreStable()
{
    Schedule daily = make(EveryDay, {2026, 3, 2}, {8, 0}, u"吃药"_s);
    const QString uid = daily.exportUid();
    daily.rearmAfter(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    QCOMPARE(daily.exportUid(), uid);
    daily.description = u"吃药（饭后）"_s;
    QVERIFY(daily.exportUid() != uid);
    // Two schedules alike are two events.
    const QByteArray text = ICalendarFile::write({daily, daily}, kNow);
    QCOMPARE(text.count("BEGIN:VEVENT"), 2);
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
    QVERIFY2(ICalendarFile::writeFile(path, schedules, kNow, &error), qPrintable(error));

    const QDateTime until = kNow.addYears(2);
    QStringList expected;
    for (const Schedule &schedule : schedules) {
        // A one-day schedule falls due once.
        for (QDateTime due = schedule.datetime; due.isValid() && due <= until;
             due = schedule.repeats() ? schedule.nextOccurrenceAfter(due) : QDateTime()) {
            if (due >= kNow)
                expected << schedule.exportUid() + u'\t' + due.toString(u"yyyy-MM-dd HH:mm:ss"_s);
        }
    }
    expected.sort();

    QProcess python;
    python.start(QStringLiteral(QPA_SYSTEM_PYTHON3),
                 {QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/ics_occurrences.py"), path, u"Asia/Shanghai"_s,
                  kNow.toString(u"yyyy-MM-ddTHH:mm:ss"_s), until.toString(u"yyyy-MM-ddTHH:mm:ss"_s)});
    QVERIFY(python.waitForFinished(120000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList actual = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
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
    QCOMPARE(result.mapped, 3);
    QCOMPARE(result.expanded, 0);
    // Monday and Wednesday 09:00 New York (EST) are 22:00 here; the alarm 10 minutes before.
    QCOMPARE(result.schedules.size(), 4);
    const Schedule &monday = result.schedules.at(0);
    QCOMPARE(monday.type, int(Weekly));
    QCOMPARE(monday.anchor(), QDate(2025, 1, 6));
    QCOMPARE(monday.datetime, QDateTime(QDate(2026, 3, 2), QTime(21, 50)));
    const Schedule &wednesday = result.schedules.at(1);
    QCOMPARE(wednesday.type, int(Weekly));
    QCOMPARE(wednesday.datetime, QDateTime(QDate(2026, 3, 4), QTime(21, 50)));
    QVERIFY(monday.uid != wednesday.uid);
    // An all-day yearly event without an alarm: 09:00 of the day.
    const Schedule *birthday = byDescription(result.schedules, u"Anna's birthday"_s);
    QVERIFY(birthday);
    QCOMPARE(birthday->type, int(Yearly));
    QCOMPARE(birthday->datetime, QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    // 20:00 in New York on Monday is Tuesday 09:00 here, the alarm half an hour before.
    const Schedule *call = byDescription(result.schedules, u"Call with Beijing"_s);
    QVERIFY(call);
    QCOMPARE(call->type, int(OnlyToday));
    QCOMPARE(call->datetime, QDateTime(QDate(2026, 3, 3), QTime(8, 30)));
}

void TestICalendar::outlookShape()
{
    const ICalendarFile::ImportResult result = ICalendarFile::read(readData(u"outlook.ics"_s), {}, kNow);
    QVERIFY2(result.ok, qPrintable(result.error));
    const Schedule *review = byDescription(result.schedules, u"季度评审会"_s);
    QVERIFY(review);
    QCOMPARE(review->type, int(OnlyToday));
    QCOMPARE(review->datetime, QDateTime(QDate(2026, 3, 10), QTime(13, 45)));
    // An all-day event with its alarm 15 hours before: 09:00 the day before.
    const Schedule *training = byDescription(result.schedules, u"全天培训"_s);
    QVERIFY(training);
    QCOMPARE(training->datetime, QDateTime(QDate(2026, 3, 17), QTime(9, 0)));
    // Daily until 03-05 (UNTIL) and weekly with a date left out (EXDATE): their next occurrences.
    QCOMPARE(result.expanded, 2);
    QStringList mornings;
    QList<QDate> fridays;
    for (const Schedule &schedule : result.schedules) {
        if (schedule.description == u"晨跑"_s)
            mornings << schedule.storedDateTimeText();
        if (schedule.description == u"周报"_s) {
            QCOMPARE(schedule.type, int(OnlyToday));
            fridays << schedule.datetime.date();
        }
    }
    QCOMPARE(mornings, QStringList({u"2026-03-02 08:00:00"_s, u"2026-03-03 08:00:00"_s, u"2026-03-04 08:00:00"_s}));
    QCOMPARE(fridays.size(), ICalendarFile::kMaxOccurrences);
    QVERIFY(!fridays.contains(QDate(2026, 3, 6)));
    QCOMPARE(fridays.first(), QDate(2026, 3, 13));
    QCOMPARE(result.occurrences, 3 + ICalendarFile::kMaxOccurrences);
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
        if (schedule.description == u"双周会"_s)
            biweekly << schedule.datetime.date();
        if (schedule.description == u"三天"_s)
            threeDays << schedule.storedDateTimeText();
    }
    QCOMPARE(biweekly.first(), QDate(2026, 3, 3));
    for (qsizetype i = 1; i < biweekly.size(); ++i)
        QCOMPARE(biweekly.at(i - 1).daysTo(biweekly.at(i)), 14);
    QCOMPARE(biweekly.size(), 27);
    QCOMPARE(threeDays, QStringList({u"2026-04-02 10:00:00"_s, u"2026-04-03 10:00:00"_s, u"2026-04-04 10:00:00"_s}));
    QCOMPARE(result.mapped, 2);
    QCOMPARE(result.expanded, 2);
    QCOMPARE(result.past, 1);
    QCOMPARE(result.unreadable, 1);
}

void TestICalendar::managerTakesImportThroughAdd()
{
    ScheduleMgr mgr;
    mgr.setClock([] { return kNow; });
    QTemporaryDir dir;
    const QString path = dir.filePath(u"in.ics"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ICalendarFile::write(everyType(), kNow));
    file.close();
    QSignalSpy changed(&mgr, &ScheduleMgr::listChanged);
    const ICalendarFile::ImportResult result = ICalendarFile::readFile(path, mgr.schedules(), kNow);
    QCOMPARE(mgr.addSchedules(result.schedules), int(everyType().size()));
    QCOMPARE(changed.size(), 1);
    // Saved and read back, the UIDs stay: a later import of the same file adds nothing.
    const QString saved = dir.filePath(u"schedules.dat"_s);
    QVERIFY(mgr.saveSchedules(saved));
    ScheduleMgr reloaded;
    reloaded.loadSchedules(saved);
    QCOMPARE(ICalendarFile::readFile(path, reloaded.schedules(), kNow).schedules.size(), 0);
}

void TestICalendar::hostile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QByteArray() << u"BEGIN:VCALENDAR"_s;
    QTest::newRow("a web page") << QByteArray("<!DOCTYPE html><html><body>BEGIN:VCALENDAR</body></html>")
                                << u"BEGIN:VCALENDAR"_s;
    QTest::newRow("a vCard") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n") << u"BEGIN:VCALENDAR"_s;
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5) << u"BEGIN:VCALENDAR"_s;
    QByteArray nested = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < 100000; ++i)
        nested += "BEGIN:VEVENT\r\n";
    QTest::newRow("nested deeply") << nested << u"嵌套过深"_s;
    QByteArray many = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i <= ICalendarFile::kMaxEvents; ++i)
        many += "BEGIN:VEVENT\r\nEND:VEVENT\r\n";
    many += "END:VCALENDAR\r\n";
    QTest::newRow("too many events") << many << u"事件太多"_s;
    QTest::newRow("huge") << QByteArray("BEGIN:VCALENDAR\r\n") + QByteArray(ICalendarFile::kMaxFileBytes, 'x')
                          << u"文件太大"_s;
}

void TestICalendar::hostile()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QVERIFY(!result.ok);
    QVERIFY(result.schedules.isEmpty());
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    QCOMPARE(ICalendarFile::summaryText(result, 0), result.error);
}

void TestICalendar::thousandsOfEvents()
{
    // 5,000 events, with absurd dates among them: read whole, nothing thrown away unsaid.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    const char *const absurd[] = {"DTSTART:99991231T250000", "DTSTART:00000000T000000Z", "DTSTART:20261345T120000",
                                  "DTSTART;VALUE=DATE:1", "DTSTART:17000101T000000Z"};
    for (int i = 0; i < 5000; ++i) {
        text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) + "\r\nSUMMARY:第" + QByteArray::number(i) + "个\r\n";
        if (i % 100 == 0)
            text += QByteArray(absurd[(i / 100) % 5]) + "\r\n";
        else
            text += "DTSTART:2026" + QByteArray::number(4 + i % 6).rightJustified(2, '0') + "15T020000Z\r\n";
        text += "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QVERIFY(result.ok);
    QCOMPARE(result.mapped, 4950);
    QCOMPARE(result.unreadable, 50);
    QCOMPARE(result.schedules.size(), 4950);
}

void TestICalendar::endlessRuleIsBounded()
{
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                            "BEGIN:VEVENT\r\nUID:s\r\nDTSTART:19000101T000000Z\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:m\r\nDTSTART:20260301T000000Z\r\nRRULE:FREQ=MINUTELY;COUNT=100000\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:y\r\nDTSTART:18000101T000000Z\r\nRRULE:FREQ=YEARLY;INTERVAL=3\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
    QVERIFY(result.ok);
    QVERIFY(result.schedules.size() <= 3 * ICalendarFile::kMaxOccurrences);
    for (const Schedule &schedule : result.schedules) {
        QVERIFY(schedule.datetime > kNow);
        QVERIFY(schedule.datetime <= kNow.addDays(ICalendarFile::kOccurrenceDays + 1));
    }
}

void TestICalendar::summary()
{
    ICalendarFile::ImportResult result;
    result.ok = true;
    result.schedules.resize(12);
    result.mapped = 2;
    result.expanded = 1;
    result.occurrences = 10;
    result.duplicates = 3;
    result.past = 1;
    const QString text = ICalendarFile::summaryText(result, 12);
    QCOMPARE(text, u"新增 12 条日程。\n2 个事件按原有的重复方式导入。\n"
                   u"1 个事件的重复方式本程序无法表示，已按接下来的日期导入为 10 条单日日程。\n"
                   u"3 个事件以前已经导入，没有重复添加。\n1 个事件已经过去，没有导入。"_s);
    QVERIFY(ICalendarFile::summaryText(result, 5).endsWith(u"日程已达上限，另有 7 条没有导入。"_s));
}

QTEST_GUILESS_MAIN(TestICalendar)
#include "tst_icalendar.moc"
