// Tests of schedules: the list, its file, and the days each repeat rule falls on.
#include "CalendarTestCase.h"
#include "CalendarWidget.h"
#include "ChineseCalendarWidget.h"
#include "LunarCalendar.h"
#include "MyMessageBox.h"
#include "ScheduleMgr.h"
#include "TempDataDir.h"
#include "TestMain.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>

using namespace Qt::StringLiterals;

// Test cases for ScheduleMgr and Schedule; each slot builds its own managers, and the data-driven
// ones take their rows from the matching _data slot.
class TestCalendarSchedules : public CalendarTestCase
{
    Q_OBJECT

private slots:
    // Schedule model and file.
    void idsFreshAndKeptByCopies();
    void saveAndLoadRoundTrip();
    void badFiles_data();
    void badFiles();
    void unwritableFileKeepsList();
    void removeUnknownId();
    void addAndRemoveEmit();
    void listFullRefusesMore();
    void nextOccurrence_data();
    void nextOccurrence();

    // Official days off, make-up working days, clock changes.
    void newRepeats_data();
    void newRepeats();
    void gridMarksFollowTheRules_data();
    void gridMarksFollowTheRules();
    void lunarThirtiethInShortMonth();
    void filesOfOlderAndNewerVersions();
};

// Checks identity: two default-built schedules get different ids and a copy keeps its source's id.
// Ids are not read back from the file, so two loads of the same file, and the manager that saved
// it, all hold different ids.
void TestCalendarSchedules::idsFreshAndKeptByCopies()
{
    const Schedule a;
    const Schedule b;
    QVERIFY(a.id != b.id);
    const Schedule copy = a;
    QCOMPARE(copy.id, a.id);

    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 9, 30)));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 8, 0)));
    QVERIFY(mgr.saveSchedules(schedulesPath()));

    ScheduleMgr first;
    first.loadSchedules(schedulesPath());
    ScheduleMgr second;
    second.loadSchedules(schedulesPath());
    QCOMPARE(first.schedules().size(), 2);
    QVERIFY(first.schedules().at(0).id != first.schedules().at(1).id);
    // Each load hands out new ids.
    QVERIFY(second.schedules().at(0).id != first.schedules().at(0).id);
    // Differs from the saving manager's id as well, so the id written or implied by the file is
    // never reused on load.
    QVERIFY(second.schedules().at(0).id != mgr.schedules().at(0).id);
}

// Saves three schedules and checks the exact text layout before reading them back, then checks
// that an emptied list still saves to a parseable file.
void TestCalendarSchedules::saveAndLoadRoundTrip()
{
    ScheduleMgr mgr;
    quiet(mgr);
    // The description mixes <, >, a double quote, & and Chinese text so the attribute escaping and
    // UTF-8 encoding are both exercised by the round trip.
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 9, 30), u"开会 <带引号的\"描述\"> & 符号"_s));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 2, 8, 0), u"吃药"_s));
    mgr.addSchedule(makeSchedule(Workday, at(2014, 5, 5, 9, 30, 15), u"站会"_s));
    QVERIFY(mgr.saveSchedules(schedulesPath()));

    QFile file(schedulesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Closed before the next save: Windows cannot replace a file that is open.
    file.close();
    // The layout is fixed: the root is written as <torvel> with no XML declaration, and children
    // are indented four spaces. Date-times are written as "yyyy-MM-dd HH:mm:ss" with seconds kept
    // (09:30:15).
    QVERIFY(bytes.startsWith("<torvel>"));
    QVERIFY(!bytes.contains("<?xml"));
    QVERIFY(bytes.contains("\n    <schedule "));
    QVERIFY(bytes.contains("datetime=\"2014-05-05 09:30:15\""));
    QVERIFY(bytes.contains(u"吃药"_s.toUtf8()));

    ScheduleMgr loaded;
    loaded.loadSchedules(schedulesPath());
    QCOMPARE(loaded.schedules().size(), 3);
    // Compared by position, so loading must keep the order in which the schedules were saved.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(loaded.schedules().at(i).type, mgr.schedules().at(i).type);
        QCOMPARE(loaded.schedules().at(i).datetime, mgr.schedules().at(i).datetime);
        QCOMPARE(loaded.schedules().at(i).description, mgr.schedules().at(i).description);
        // firedToday comes back false after a load, whatever it was before the save.
        QVERIFY(!loaded.schedules().at(i).firedToday);
    }

    // Deleting the last schedule leaves the bare root element.
    for (const Schedule &s : QList<Schedule>(mgr.schedules()))
        mgr.removeSchedule(s.id);
    QVERIFY(mgr.saveSchedules(schedulesPath()));
    QDomDocument doc;
    QFile again(schedulesPath());
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(doc.setContent(&again));
    QCOMPARE(doc.documentElement().tagName(), u"torvel"_s);
    // No child at all, not even a whitespace text node, under the root once the list is empty.
    QVERIFY(doc.documentElement().firstChild().isNull());
}

// One row per kind of damaged or unusual file; the first* columns describe the first loaded
// schedule and are only checked when count is non-zero.
void TestCalendarSchedules::badFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstType");
    QTest::addColumn<bool>("firstValid");
    QTest::addColumn<QString>("firstDescription");

    QTest::newRow("missing file") << QByteArray() << 0 << 0 << false << QString();
    QTest::newRow("empty file") << QByteArray(" \n") << 0 << 0 << false << QString();
    QTest::newRow("not xml") << QByteArray("schedule type=1") << 0 << 0 << false << QString();
    // An unclosed element makes the whole document unreadable, so no partial schedule is kept.
    QTest::newRow("truncated") << QByteArray("<torvel><schedule type=\"1\" datetime=\"2014-05-01 09:30:00\"") << 0 << 0
                               << false << QString();
    // The root tag name is not checked; only its schedule children matter.
    QTest::newRow("other root name accepted")
        << QByteArray("<x><schedule type=\"2\" datetime=\"2014-05-01 09:30:00\" description=\"a\"/></x>") << 1 << 2
        << true << u"a"_s;
    QTest::newRow("missing type reads 0")
        << QByteArray("<torvel><schedule datetime=\"2014-05-01 09:30:00\" description=\"b\"/></torvel>") << 1 << 0
        << true << u"b"_s;
    QTest::newRow("type not a number reads 0")
        << QByteArray("<torvel><schedule type=\"x1\" datetime=\"2014-05-01 09:30:00\"/></torvel>") << 1 << 0 << true
        << QString();
    // An unparseable date-time does not drop the schedule: it is loaded with an invalid datetime
    // and its other attributes intact.
    QTest::newRow("malformed datetime is invalid")
        << QByteArray("<torvel><schedule type=\"1\" datetime=\"2014-13-45 99:00:00\" description=\"c\"/></torvel>") << 1
        << 1 << false << u"c"_s;
    // Only the plain four-digit "yyyy-MM-dd HH:mm:ss" form is accepted, so a signed year and the
    // ISO 'T' separator in the next row both give an invalid date-time.
    QTest::newRow("signed year is invalid")
        << QByteArray("<torvel><schedule type=\"1\" datetime=\"-999-05-01 09:30:00\" description=\"e\"/></torvel>") << 1
        << 1 << false << u"e"_s;
    QTest::newRow("ISO separator is invalid")
        << QByteArray("<torvel><schedule type=\"1\" datetime=\"2014-05-01T09:30:00\" description=\"f\"/></torvel>") << 1
        << 1 << false << u"f"_s;
    QTest::newRow("missing datetime is invalid")
        << QByteArray("<torvel><schedule type=\"3\"/></torvel>") << 1 << 3 << false << QString();
    // Only direct children named schedule without a namespace prefix are read: <note> is skipped,
    // the schedule nested inside the first one is ignored, and x:schedule is skipped, leaving a
    // count of 1.
    QTest::newRow("other children skipped")
        << QByteArray("<torvel><note/><schedule type=\"1\" datetime=\"2014-05-01 09:30:00\" description=\"d\">"
                      "<schedule type=\"2\"/></schedule><x:schedule xmlns:x=\"u\"/></torvel>")
        << 1 << 1 << true << u"d"_s;
}

void TestCalendarSchedules::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, count);
    TempDataDir dir;
    // An empty content column stands for "no file": the path is built but nothing is written
    // there.
    const QString path = content.isEmpty() ? dir.filePath(u"schedules.dat"_s) : dir.write(u"schedules.dat"_s, content);

    ScheduleMgr mgr;
    useClock(mgr);
    mgr.loadSchedules(path);
    QCOMPARE(mgr.schedules().size(), count);
    if (count) {
        const Schedule &first = mgr.schedules().first();
        QTEST(first.type, "firstType");
        QTEST(first.datetime.isValid(), "firstValid");
        QTEST(first.description, "firstDescription");
    }
    // Whatever was read, a schedule without a valid date-time never falls due.
    m_now = at(2049, 12, 31, 23, 59);
    check(mgr);
    // validDue is incremented for each schedule whose date-time is invalid, so count - validDue is
    // the number of valid ones. For example, the "malformed datetime" row gives 1 - 1 = 0 expected
    // firings.
    int validDue = 0;
    for (const Schedule &s : mgr.schedules())
        validDue += s.datetime.isValid() ? 0 : 1;
    QCOMPARE(m_fired.size(), qsizetype(count - validDue));
}

// A failed save must report false and leave both the in-memory list and the existing path
// untouched.
void TestCalendarSchedules::unwritableFileKeepsList()
{
    TempDataDir dir;
    // The target is a folder: nothing can replace it.
    QVERIFY(QDir().mkpath(dir.filePath(u"schedules.dat"_s)));
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 9, 30)));
    QVERIFY(!mgr.saveSchedules(dir.filePath(u"schedules.dat"_s)));
    // Missing parent folders are not created by the save; it fails instead.
    QVERIFY(!mgr.saveSchedules(dir.filePath(u"missing/folder/schedules.dat"_s)));
    QCOMPARE(mgr.schedules().size(), 1);
    QVERIFY(QFileInfo(dir.filePath(u"schedules.dat"_s)).isDir());
}

// Removing an id that is no longer, or never was, in the list changes nothing and emits nothing.
void TestCalendarSchedules::removeUnknownId()
{
    ScheduleMgr mgr;
    quiet(mgr);
    const Schedule kept = makeSchedule(OnlyToday, at(2014, 5, 1, 9, 30));
    mgr.addSchedule(kept);
    const Schedule gone = makeSchedule(EveryDay, at(2014, 5, 1, 8, 0));
    mgr.addSchedule(gone);
    mgr.removeSchedule(gone.id);
    // The spy is attached only after the real removal, so it counts just the repeated removal and
    // the unknown id, and neither may emit.
    QSignalSpy spy(&mgr, &ScheduleMgr::scheduleChanged);
    mgr.removeSchedule(gone.id);
    mgr.removeSchedule(-12345);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(mgr.schedules().size(), 1);
    QCOMPARE(mgr.schedules().first().id, kept.id);
}

// scheduleChanged fires once per add and once per remove, and its first argument is the affected
// Schedule; on removal it is the removed one, so its description is still readable.
void TestCalendarSchedules::addAndRemoveEmit()
{
    ScheduleMgr mgr;
    quiet(mgr);
    QSignalSpy spy(&mgr, &ScheduleMgr::scheduleChanged);
    const Schedule schedule = makeSchedule(Workday, at(2014, 5, 1, 9, 30), u"站会"_s);
    mgr.addSchedule(schedule);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Schedule>().id, schedule.id);
    mgr.removeSchedule(schedule.id);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<Schedule>().description, u"站会"_s);
    QVERIFY(mgr.schedules().isEmpty());
}

void TestCalendarSchedules::listFullRefusesMore()
{
    // One more than schedules.dat may hold would make the whole file refused at the next start.
    ScheduleMgr mgr;
    quiet(mgr);
    const Schedule schedule = makeSchedule(EveryDay, at(2030, 1, 1, 8, 0), u"提醒"_s);
    // The same schedule is added kMaxSchedules times: duplicates are accepted, and addSchedule
    // returns true for each add up to the limit.
    for (int i = 0; i < ScheduleMgr::kMaxSchedules; ++i)
        QVERIFY(mgr.addSchedule(schedule));
    QSignalSpy spy(&mgr, &ScheduleMgr::scheduleChanged);
    // One past the limit returns false, does not grow the list and emits no scheduleChanged.
    QVERIFY(!mgr.addSchedule(schedule));
    QCOMPARE(mgr.schedules().size(), ScheduleMgr::kMaxSchedules);
    QCOMPARE(spy.count(), 0);
    // The page says so instead of opening the editor.
    MyMessageBox::setAutoAnswer(true);
    MyMessageBox::shownMessages().clear();
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    page.onAddSchedule();
    // The whole recorded entry is compared, including the limit of 10000 shown in the text.
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"系统消息|日程已达 10000 条的上限，请先删除一些日程"_s});
    MyMessageBox::setAutoAnswer(false);
}

// Types are given as raw ints: 2 repeats daily and 3 on workdays, as the row names show.
void TestCalendarSchedules::nextOccurrence_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDateTime>("datetime");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("next");

    QTest::newRow("daily, later today") << 2 << at(2014, 5, 1, 8, 0) << at(2014, 5, 9, 7, 0) << at(2014, 5, 9, 8, 0);
    // The next occurrence is strictly after now, so a due time equal to now moves on to the
    // following day.
    QTest::newRow("daily, exactly now moves on")
        << 2 << at(2014, 5, 9, 8, 0) << at(2014, 5, 9, 8, 0) << at(2014, 5, 10, 8, 0);
    QTest::newRow("daily, passed today") << 2 << at(2014, 5, 1, 8, 0) << at(2014, 5, 9, 9, 0) << at(2014, 5, 10, 8, 0);
    // 2014-05-09 is a Friday, so a workday schedule due then next falls three days later on Monday
    // 05-12; Saturday 05-10 and Sunday 05-11 both lead to that Monday too.
    QTest::newRow("workday, Friday to Monday")
        << 3 << at(2014, 5, 9, 9, 30) << at(2014, 5, 9, 9, 30) << at(2014, 5, 12, 9, 30);
    QTest::newRow("workday, Saturday to Monday")
        << 3 << at(2014, 5, 10, 9, 30) << at(2014, 5, 10, 9, 30) << at(2014, 5, 12, 9, 30);
    QTest::newRow("workday, Sunday evening to Monday")
        << 3 << at(2014, 5, 1, 9, 30) << at(2014, 5, 11, 23, 0) << at(2014, 5, 12, 9, 30);
    // A daily time at the last second of 2014-12-31 rolls over the year boundary to 2015-01-01 at
    // the same time of day.
    QTest::newRow("across a year") << 2 << at(2014, 12, 31, 23, 59, 59) << at(2014, 12, 31, 23, 59, 59)
                                   << at(2015, 1, 1, 23, 59, 59);
}

void TestCalendarSchedules::nextOccurrence()
{
    QFETCH(int, type);
    QFETCH(QDateTime, datetime);
    QFETCH(QDateTime, now);
    const Schedule schedule = makeSchedule(type, datetime);
    QTEST(schedule.nextOccurrenceAfter(now), "next");
    // A schedule without a valid date-time has no next occurrence, whatever its type.
    QVERIFY(!makeSchedule(type, QDateTime()).nextOccurrenceAfter(now).isValid());
}

// Each row lists the types to add and the day from which both the schedules' first days and the
// pages are counted.
void TestCalendarSchedules::gridMarksFollowTheRules_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QDate>("from");
    QTest::newRow("one of each type") << QList<int>{1, 2, 3, 4, 5, 6, 7, 9} << QDate(2026, 1, 1);
    QTest::newRow("lunar yearly over a leap month") << QList<int>{7, 7, 7} << QDate(2028, 5, 1);
    QTest::newRow("monthly on the 31st, yearly on 02-29") << QList<int>{5, 6} << QDate(2027, 12, 15);
    QTest::newRow("none") << QList<int>{} << QDate(2026, 1, 1);
}

void TestCalendarSchedules::gridMarksFollowTheRules()
{
    // The marks of a page are reckoned once for the weeks around it; each day's answer is still
    // the rule's, on every page before, across and after the first due day, and after a change.
    QFETCH(QList<int>, types);
    QFETCH(QDate, from);
    ScheduleMgr mgr;
    quiet(mgr);
    for (int i = 0; i < types.size(); ++i) {
        // The i-th schedule first falls 29 * i + 30 days after from. In the third row, from =
        // 2027-12-15 gives 2028-01-14 for i = 0 and 2028-02-12 for i = 1.
        const QDate first = from.addDays(29 * i + 30);
        Schedule schedule = makeSchedule(types.at(i), QDateTime(first, QTime(8, 0)));
        // For types that carry a start, the second schedule starts on the last day of its month.
        // Continuing the example, 2028-02-12 becomes 2028-02-29, so the yearly rule starts on a
        // leap day.
        if (schedule.hasStart())
            schedule.start = i == 1 ? QDate(first.year(), first.month(), first.daysInMonth()) : first;
        mgr.addSchedule(schedule);
    }
    // Reference answer: a day is marked when any schedule's appliesTo accepts it, checked directly
    // with no caching.
    const auto check = [&mgr](const QDate &day) {
        const QList<Schedule> &list = mgr.schedules();
        return std::any_of(list.cbegin(), list.cend(), [&day](const Schedule &s) { return s.appliesTo(day); });
    };
    // The second round runs after the first schedule has been removed, so marks reckoned before a
    // change are checked again afterwards.
    for (int round = 0; round < 2; ++round) {
        // Pages in the order a user turns them, forward and back, and a jump.
        for (const int offset : {0, 40, 80, 120, 500, 460, 30, -60}) {
            for (int cell = 0; cell < 42; ++cell) {
                const QDate day = from.addDays(offset + cell);
                QVERIFY2(mgr.hasMarkOn(day) == check(day), qPrintable(day.toString(Qt::ISODate)));
            }
        }
        // With no schedules left (the "none" row) a second round would repeat the first, so the
        // loop stops.
        if (mgr.schedules().isEmpty())
            break;
        mgr.removeSchedule(mgr.schedules().constFirst().id);
    }
}

void TestCalendarSchedules::newRepeats_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QList<QDate>>("occurrences");
    // Sunday 2026-12-13, weekly.
    QTest::newRow("weekly") << int(Weekly) << QDate(2026, 12, 13)
                            << QList<QDate>{QDate(2026, 12, 13), QDate(2026, 12, 20), QDate(2026, 12, 27),
                                            QDate(2027, 1, 3)};
    // The 31st: the last day of shorter months, back to the 31st after them.
    QTest::newRow("monthly on the 31st") << int(Monthly) << QDate(2027, 12, 31)
                                         << QList<QDate>{QDate(2027, 12, 31), QDate(2028, 1, 31), QDate(2028, 2, 29),
                                                         QDate(2028, 3, 31),  QDate(2028, 4, 30), QDate(2028, 5, 31)};
    // A rule on 02-29 falls on 02-28 in common years and returns to 02-29 in the leap year 2032.
    QTest::newRow("yearly on 02-29") << int(Yearly) << QDate(2028, 2, 29)
                                     << QList<QDate>{QDate(2028, 2, 29), QDate(2029, 2, 28), QDate(2030, 2, 28),
                                                     QDate(2031, 2, 28), QDate(2032, 2, 29)};
    // 中秋 (八月十五) 2026 to 2030.
    QTest::newRow("lunar yearly, 中秋") << int(LunarYearly) << QDate(2026, 9, 25)
                                        << QList<QDate>{QDate(2026, 9, 25), QDate(2027, 9, 15), QDate(2028, 10, 3),
                                                        QDate(2029, 9, 22), QDate(2030, 9, 12)};
    // 端午 (五月初五): 2028 has a leap fifth month; the ordinary one counts (05-28, not 06-27).
    QTest::newRow("lunar yearly across 2028's leap month")
        << int(LunarYearly) << QDate(2027, 6, 9)
        << QList<QDate>{QDate(2027, 6, 9), QDate(2028, 5, 28), QDate(2029, 6, 16)};
    // Started in the leap month itself: its month's day in the following years.
    QTest::newRow("lunar yearly from a leap month day")
        << int(LunarYearly) << QDate(2028, 6, 27)
        << QList<QDate>{QDate(2028, 6, 27), QDate(2029, 6, 16), QDate(2030, 6, 5)};
}

// Runs the repeat through the manager's check, a save and a reload for each expected day, then
// compares the grid's alarm marks with the same list.
void TestCalendarSchedules::newRepeats()
{
    QFETCH(int, type);
    QFETCH(QDate, start);
    QFETCH(QList<QDate>, occurrences);
    ScheduleMgr mgr;
    // The clock starts an hour before the first 08:00 occurrence, so nothing is due yet when the
    // schedule is added.
    m_now = QDateTime(start, QTime(7, 0));
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    Schedule schedule = makeSchedule(type, QDateTime(start, QTime(8, 0)), u"纪念"_s);
    schedule.start = start;
    mgr.addSchedule(schedule);
    // Fired by the check, each once, on those days only; through a restart after each.
    QList<QDate> fired;
    // Each round reads the schedule's current due time, which the previous round's firing has
    // moved on. One second before it, nothing may fire; at it, exactly one more firing is
    // expected.
    for (int round = 0; round < occurrences.size(); ++round) {
        const QDateTime due = mgr.schedules().first().datetime;
        m_now = due.addSecs(-1);
        check(mgr);
        m_now = due;
        check(mgr);
        fired << due.date();
        QVERIFY(m_fired.size() == round + 1);
        // The pending save is forced so the reload sees the advanced date-time, and the anchor
        // must still be the original start.
        mgr.flushSave();
        ScheduleMgr restarted;
        useClock(restarted);
        restarted.loadSchedules(schedulesPath());
        QCOMPARE(restarted.schedules().first().datetime, mgr.schedules().first().datetime);
        QCOMPARE(restarted.schedules().first().anchor(), start);
    }
    QCOMPARE(fired, occurrences);
    // The grid marks the same days.
    ChineseCalendarWidget grid;
    grid.setScheduleMgr(&mgr);
    // The manager's copy has advanced past the last occurrence, so it is replaced by the unchanged
    // local schedule, which still starts at start, before the grid is checked.
    mgr.removeSchedule(mgr.schedules().first().id);
    mgr.addSchedule(schedule);
    // Every day from start through the last expected occurrence is marked exactly when it is in
    // the list.
    for (QDate day = start; day <= occurrences.last(); day = day.addDays(1))
        QCOMPARE(grid.cellText(day).alarm, occurrences.contains(day));
}

// Finds the first year and month from 2026 whose lunar month has 30 days (low 16 bits of
// lunarMonthDays) while the same month of the next year has 29.
void TestCalendarSchedules::lunarThirtiethInShortMonth()
{
    // A 三十 whose month has 29 days the next year falls on that year's 廿九.
    for (int year = 2026; year < 2040; ++year) {
        for (int month = 1; month <= 12; ++month) {
            if ((lunarMonthDays(year, month) & 0xFFFF) != 30 || (lunarMonthDays(year + 1, month) & 0xFFFF) != 29)
                continue;
            Schedule schedule = makeSchedule(LunarYearly, QDateTime(gregorianOfLunar(year, month, 30), QTime(8, 0)));
            // The next occurrence is taken after the schedule's own date-time, so it is the
            // following lunar year's date.
            const QDate next = schedule.nextOccurrenceAfter(schedule.datetime).date();
            std::uint16_t y = 0, m = 0, d = 0;
            toLunarDate(std::uint16_t(next.year()), std::uint16_t(next.month()), std::uint16_t(next.day()), y, m, d);
            QCOMPARE(int(y), year + 1);
            QCOMPARE(int(m), month);
            QCOMPARE(int(d), 29);
            // The description still reads 三十 even though that year's date falls on 廿九.
            QCOMPARE(schedule.timeText(), u"农历每年"_s + lunarMonthName(month) + u"三十08:00:00"_s);
            // Only the first matching month is tested; reaching the QFAIL means none exists in the
            // range searched.
            return;
        }
    }
    QFAIL("no lunar month of 30 days followed by one of 29 in 2026-2040");
}

void TestCalendarSchedules::filesOfOlderAndNewerVersions()
{
    // A file of the original three types (as an older version writes it) is written back with the
    // same attributes; each schedule gains only its identity, the UID its export always carried.
    const QByteArray older = "<torvel>\n"
                             "    <schedule type=\"1\" datetime=\"2026-05-01 09:30:00\" description=\"开会\"/>\n"
                             "    <schedule type=\"2\" datetime=\"2026-05-02 08:00:00\" description=\"吃药\"/>\n"
                             "    <schedule type=\"3\" datetime=\"2026-05-04 09:00:00\" description=\"站会\"/>\n"
                             "</torvel>\n";
    TempDataDir dir;
    const QString path = dir.write(u"schedules.dat"_s, older);
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.loadSchedules(path);
    QVERIFY(mgr.saveSchedules(path));
    const QString written = QString::fromUtf8(dir.read(u"schedules.dat"_s));
    // With the uid attributes removed, the written file must match the older file byte for byte,
    // including attribute order, indentation and the trailing newline.
    QCOMPARE(QString(written).remove(QRegularExpression(u" uid=\"[^\"]*\""_s)).toUtf8(), older);
    QCOMPARE(written.count(u" uid=\""_s), 3);
    // A freshly made schedule with the same type, time and description has a different id but
    // yields the same exportUid, so the stored uid depends on those fields rather than on the id.
    QCOMPARE(mgr.schedules().at(0).uid, makeSchedule(OnlyToday, at(2026, 5, 1, 9, 30), u"开会"_s).exportUid());

    // The newer repeats carry their start beside the three attributes an older version reads.
    Schedule monthly = makeSchedule(Monthly, at(2028, 2, 29, 8, 0), u"还款"_s);
    // The start stays on the 31st while the stored date-time is 2028-02-29, the rule's day in that
    // shorter month.
    monthly.start = QDate(2028, 1, 31);
    mgr.addSchedule(monthly);
    QVERIFY(mgr.saveSchedules(path));
    // Attribute order is type, datetime, description, then start and uid last, so an older reader
    // finds its three attributes first.
    QVERIFY(dir.read(u"schedules.dat"_s)
                .contains("<schedule type=\"5\" datetime=\"2028-02-29 08:00:00\" description=\"还款\" "
                          "start=\"2028-01-31\" uid=\""));

    // An older version drops the start when it saves: the date it kept is the rule's day then.
    const QString dropped = dir.write(u"older.dat"_s,
                                      "<torvel><schedule type=\"4\" datetime=\"2026-12-16 08:00:00\""
                                      " description=\"周会\"/></torvel>");
    ScheduleMgr reread;
    quiet(reread);
    reread.loadSchedules(dropped);
    // Without a start attribute, the anchor is taken from the stored date-time's date; 2026-12-16
    // is a Wednesday, hence 每周三 in the text.
    QCOMPARE(reread.schedules().first().anchor(), QDate(2026, 12, 16));
    QCOMPARE(reread.schedules().first().timeText(), u"每周三08:00:00"_s);
}

QPA_TEST_MAIN(TestCalendarSchedules)
#include "tst_calendar_schedules.moc"
