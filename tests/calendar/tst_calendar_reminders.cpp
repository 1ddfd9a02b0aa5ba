// Tests of the reminder check: what fires when, across restarts, sleep and clock changes.
#include "CalendarTestCase.h"
#include "CalendarWidget.h"
#include "ChineseCalendarWidget.h"
#include "ScheduleMgr.h"
#include "ScheduleNotifyDialog.h"
#include "TempDataDir.h"
#include "TestMain.h"
#include "TestTools.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QWindow>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A click as the window system delivers it, so a window blocked by a modal dialog does not get it.
void clickThroughWindowSystem(QWidget *widget)
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint pos = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, pos);
}

} // namespace

class TestCalendarReminders : public CalendarTestCase
{
    Q_OBJECT

private slots:
    // The once-a-second check.
    void oneDayFiresOnceAndLeavesFile();
    void everyDayMovesToNextDay();
    void workdaySilentAtWeekendFiresMondayAtItsTime();
    void workdayCreatedOnWeekend();
    void missedForDaysFiresOnceAtStart_data();
    void missedForDaysFiresOnceAtStart();
    void sameSecondEachGetsADialog();
    void invalidAndUnknownTypes();
    void reminderClosing_data();
    void reminderClosing();
    void managerDeletesOpenReminders();

    // Official days off, make-up working days, clock changes.
    void workdayReminders_data();
    void workdayReminders();
    void clockYearAheadAndBack();
    void clockStepBackSameDayFiresOnce();
    void daylightSavingGap();
    void midnightSkipped();

    // Reminders nobody misses.
    void missedWorkdayWaitsForTheNextWorkday_data();
    void missedWorkdayWaitsForTheNextWorkday();
    void resumeAfterSleepShowsEachOnce();
    void overdueAtStartOneWindowOneSave();
    void reminderNotBlockedByModalDialog();
    void reminderWaitsForCapture();
    void snoozeKeptAcrossRestart_data();
    void snoozeKeptAcrossRestart();
    void snoozeAtTheLimit();
    void snoozeOntoItsTwin_data();
    void snoozeOntoItsTwin();
    void plantedLongDescription();
};

void TestCalendarReminders::oneDayFiresOnceAndLeavesFile()
{
    ScheduleMgr mgr;
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"开会"_s));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 9, 12, 0), u"午饭"_s));
    mgr.flushSave();
    QVERIFY(QFile(schedulesPath()).open(QIODevice::ReadOnly));

    QSignalSpy spy(&mgr, &ScheduleMgr::scheduleChanged);
    QCOMPARE(firedAt(mgr, at(2014, 5, 9, 7, 59, 59)), 0);

    QCOMPARE(firedAt(mgr, at(2014, 5, 9, 8, 0, 0)), 1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Schedule>().description, u"开会"_s);
    QCOMPARE(mgr.schedules().size(), 1);

    QCOMPARE(firedAt(mgr, at(2014, 5, 9, 8, 0, 1)), 1);

    // The page saved the file after the change.
    mgr.flushSave();
    QFile file(schedulesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Closed before the next save: Windows cannot replace a file that is open.
    file.close();
    QVERIFY(!bytes.contains(u"开会"_s.toUtf8()));
    QVERIFY(bytes.contains(u"午饭"_s.toUtf8()));
}

void TestCalendarReminders::everyDayMovesToNextDay()
{
    ScheduleMgr mgr;
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 9, 8, 0), u"吃药"_s));

    QCOMPARE(firedAt(mgr, at(2014, 5, 9, 8, 0, 0)), 1);
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 10, 8, 0));
    mgr.flushSave();
    QVERIFY(QFile(schedulesPath()).open(QIODevice::ReadOnly));
    {
        mgr.flushSave();
        QFile file(schedulesPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("2014-05-10 08:00:00"));
    }

    QVERIFY(silentAt(
        mgr,
        {at(2014, 5, 9, 8, 0, 5), at(2014, 5, 9, 23, 59, 59), at(2014, 5, 10, 0, 0, 1), at(2014, 5, 10, 7, 59, 59)}));
    QCOMPARE(firedAt(mgr, at(2014, 5, 10, 8, 0, 0)), 2);
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 11, 8, 0));
}

void TestCalendarReminders::workdaySilentAtWeekendFiresMondayAtItsTime()
{
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(Workday, at(2014, 5, 9, 9, 30), u"站会"_s));

    QCOMPARE(firedAt(mgr, at(2014, 5, 9, 9, 30, 0)), 1); // Friday
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 12, 9, 30));

    // Every second from Friday 09:31 to Monday 09:29 stays silent; step through the interesting ones.
    QVERIFY(silentAt(mgr,
                     {at(2014, 5, 10, 0, 0, 1), at(2014, 5, 10, 9, 30), at(2014, 5, 11, 12, 0),
                      at(2014, 5, 12, 0, 0, 1), at(2014, 5, 12, 0, 0, 5), at(2014, 5, 12, 9, 29, 59)}));
    QCOMPARE(firedAt(mgr, at(2014, 5, 12, 9, 30, 0)), 2); // Monday
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 13, 9, 30));
}

void TestCalendarReminders::workdayCreatedOnWeekend()
{
    ScheduleMgr mgr;
    useClock(mgr);
    m_now = at(2014, 5, 10, 8, 0); // Saturday
    mgr.addSchedule(makeSchedule(Workday, at(2014, 5, 10, 9, 30)));
    QVERIFY(silentAt(mgr,
                     {at(2014, 5, 10, 9, 30), at(2014, 5, 10, 23, 0), at(2014, 5, 11, 9, 30), at(2014, 5, 12, 0, 0, 1),
                      at(2014, 5, 12, 9, 29, 59)}));
    QCOMPARE(firedAt(mgr, at(2014, 5, 12, 9, 30, 0)), 1);
}

void TestCalendarReminders::missedForDaysFiresOnceAtStart_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("rearmedTo");
    QTest::newRow("started after its time") << at(2014, 5, 9, 10, 0) << at(2014, 5, 10, 8, 0);
    // Shown at start for the missed day, so not again at 08:00 the same day.
    QTest::newRow("started before its time") << at(2014, 5, 9, 7, 0) << at(2014, 5, 10, 8, 0);
}

void TestCalendarReminders::missedForDaysFiresOnceAtStart()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, rearmedTo);
    ScheduleMgr saved;
    saved.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 8, 0), u"吃药"_s));
    QVERIFY(saved.saveSchedules(schedulesPath()));

    m_now = start;
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.loadSchedules(schedulesPath());
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    // The reminder shows the time that fell due.
    QCOMPARE(m_fired.first().timeText, u"每天的08:00:00"_s);
    QCOMPARE(mgr.schedules().first().datetime, rearmedTo);

    // From now on only at its own time: nothing before it, nothing at midnight.
    for (QDateTime t = start.addSecs(1); t < rearmedTo; t = t.addSecs(600)) {
        m_now = t;
        check(mgr);
    }
    QCOMPARE(firedAt(mgr, rearmedTo.addSecs(-1)), 1);
    QCOMPARE(firedAt(mgr, rearmedTo), 2);
}

void TestCalendarReminders::sameSecondEachGetsADialog()
{
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"第一"_s));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 9, 8, 0), u"第二"_s));
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"第三"_s));
    QSignalSpy spy(&mgr, &ScheduleMgr::scheduleChanged);
    QSignalSpy saves(&mgr, &ScheduleMgr::listChanged);
    m_now = at(2014, 5, 9, 8, 0);
    mgr.onTimeout();
    // One window lists them all, later ones first; nothing leaves the list before it is seen.
    ScheduleNotifyDialog *window = mgr.reminderWindow();
    QVERIFY(window && window->isVisible());
    QStringList order;
    for (const Reminder &reminder : mgr.reminders())
        order << reminder.description;
    QCOMPARE(order, (QStringList{u"第三"_s, u"第二"_s, u"第一"_s}));
    QCOMPARE(window->reminderIds().size(), 3);
    QVERIFY(window->findChild<QToolButton *>(u"closeAll_"_s)->isVisible());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(mgr.schedules().size(), 3);
    // Still shown: not again at the next check.
    m_now = at(2014, 5, 9, 8, 0, 1);
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), 3);

    QTest::mouseClick(window->findChild<QToolButton *>(u"closeAll_"_s), Qt::LeftButton);
    QVERIFY(mgr.reminders().isEmpty());
    QVERIFY(!window->isVisible());
    QCOMPARE(spy.count(), 3);
    QCOMPARE(saves.count(), 1);
    QCOMPARE(mgr.schedules().size(), 1);
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 10, 8, 0));
}

void TestCalendarReminders::invalidAndUnknownTypes()
{
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, QDateTime()));
    mgr.addSchedule(makeSchedule(9, at(2014, 5, 9, 8, 0), u"未知"_s));
    QCOMPARE(firedAt(mgr, at(2014, 5, 9, 8, 0)), 1);
    // An unknown type repeats daily.
    QCOMPARE(mgr.schedules().size(), 2);
    QCOMPARE(mgr.schedules().at(1).datetime, at(2014, 5, 10, 8, 0));
}

void TestCalendarReminders::reminderClosing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("close button") << u"close_"_s;
    QTest::newRow("confirm button") << u"confirm_"_s;
}

void TestCalendarReminders::reminderClosing()
{
    QFETCH(QString, button);
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 7, 0)));
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), 1);
    QPointer<ScheduleNotifyDialog> dialog = mgr.reminderWindow();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    auto *close = dialog->findChild<QToolButton *>(button);
    QCOMPARE(QpaTest::visibleTopLevelWindows(), 1);
    QVERIFY(!QpaTest::quitsEventLoop([close] { QTest::mouseClick(close, Qt::LeftButton); }));
    QVERIFY(mgr.reminders().isEmpty());
    QVERIFY(mgr.schedules().isEmpty());
    QVERIFY(!dialog->isVisible());

    // A dialog the manager does not know is left alone.
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 7, 0)));
    mgr.onTimeout();
    ScheduleNotifyDialog stranger;
    connect(&stranger, &QDialog::finished, &mgr, &ScheduleMgr::onDialogFinished);
    stranger.accept();
    QCOMPARE(mgr.reminders().size(), 1);
    mgr.dismissAll();
}

void TestCalendarReminders::managerDeletesOpenReminders()
{
    auto *mgr = new ScheduleMgr;
    mgr->setClock([this] { return m_now; });
    mgr->addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 7, 0)));
    mgr->onTimeout();
    QPointer<ScheduleNotifyDialog> dialog = mgr->reminderWindow();
    QVERIFY(dialog);
    delete mgr;
    QVERIFY(dialog.isNull());
}

void TestCalendarReminders::workdayReminders_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QList<QDate>>("fired");
    // 2026: Mid-Autumn Festival 09-25..27 and National Day 10-01..07 off; Sunday 09-20 and
    // Saturday 10-10 are make-up working days.
    QList<QDate> national;
    for (int day : {14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 28, 29, 30})
        national << QDate(2026, 9, day);
    for (int day : {8, 9, 10, 12})
        national << QDate(2026, 10, day);
    QTest::newRow("2026 National Day") << QDate(2026, 9, 14) << QDate(2026, 10, 12) << national;
    // 2030 is beyond the table: Monday to Friday but the days off the law fixes.
    QTest::newRow("2030, outside the table")
        << QDate(2030, 9, 30)
        << QDate(2030, 10, 6)
        // Without the year's arrangement, 1-3 October are still the days off the law fixes.
        << QList<QDate>{QDate(2030, 9, 30), QDate(2030, 10, 4)};
}

void TestCalendarReminders::workdayReminders()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    ScheduleMgr mgr;
    m_now = QDateTime(first, QTime(7, 0));
    useClock(mgr);
    mgr.addSchedule(makeSchedule(Workday, QDateTime(first, QTime(9, 0)), u"站会"_s));
    QList<QDate> fired;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const qsizetype before = m_fired.size();
        for (const QTime &t : {QTime(0, 0, 1), QTime(8, 59, 59), QTime(9, 0), QTime(9, 0, 1), QTime(18, 0)}) {
            m_now = QDateTime(day, t);
            check(mgr);
        }
        QVERIFY2(m_fired.size() - before <= 1, qPrintable(day.toString(Qt::ISODate)));
        if (m_fired.size() > before)
            fired << day;
    }
    QTEST(fired, "fired");

    // The grid puts the bell on the same days.
    ScheduleMgr marks;
    quiet(marks);
    marks.addSchedule(makeSchedule(Workday, QDateTime(first, QTime(9, 0))));
    ChineseCalendarWidget grid;
    grid.setScheduleMgr(&marks);
    QList<QDate> marked;
    for (QDate day = first; day <= last; day = day.addDays(1))
        if (grid.cellText(day).alarm)
            marked << day;
    QTEST(marked, "fired");
}

void TestCalendarReminders::clockYearAheadAndBack()
{
    ScheduleMgr mgr;
    m_now = at(2026, 9, 14, 7, 0); // a Monday
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    mgr.addSchedule(makeSchedule(EveryDay, at(2026, 9, 14, 8, 0), u"吃药"_s));
    mgr.addSchedule(makeSchedule(Workday, at(2026, 9, 14, 9, 0), u"站会"_s));
    mgr.addSchedule(makeSchedule(OnlyToday, at(2026, 9, 16, 10, 0), u"开会"_s));

    // A wrong answer from the time server: a year ahead for a few minutes. Each reminder fires
    // once, whatever it missed.
    for (int minute = 0; minute < 10; ++minute) {
        m_now = at(2027, 9, 14, 7, minute);
        check(mgr);
    }
    QCOMPARE(m_fired.size(), 3);
    QCOMPARE(mgr.schedules().size(), 2);
    m_fired.clear();

    // Back to the real time: re-armed for their next real occurrence, and saved so.
    m_now = at(2026, 9, 14, 7, 10);
    check(mgr);
    QCOMPARE(mgr.schedules().at(0).datetime, at(2026, 9, 14, 8, 0));
    QCOMPARE(mgr.schedules().at(1).datetime, at(2026, 9, 14, 9, 0));
    mgr.flushSave();
    QFile file(schedulesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("2026-09-14 08:00:00"));

    // The next seven real days: the daily reminder every day, the workday one on working days
    // (Sunday 09-20 is a make-up working day).
    QList<QDate> daily, workday;
    for (QDateTime t = at(2026, 9, 14, 7, 20); t < at(2026, 9, 21, 7, 0); t = t.addSecs(600)) {
        m_now = t;
        check(mgr);
        for (const Reminder &reminder : std::as_const(m_fired))
            (reminder.description == u"吃药"_s ? daily : workday) << t.date();
        m_fired.clear();
    }
    QList<QDate> everyDay;
    for (int day = 14; day <= 20; ++day)
        everyDay << QDate(2026, 9, day);
    QCOMPARE(daily, everyDay);
    QCOMPARE(workday,
             (QList<QDate>{QDate(2026, 9, 14), QDate(2026, 9, 15), QDate(2026, 9, 16), QDate(2026, 9, 17),
                           QDate(2026, 9, 18), QDate(2026, 9, 20)}));
}

void TestCalendarReminders::clockStepBackSameDayFiresOnce()
{
    ScheduleMgr mgr;
    m_now = at(2026, 9, 14, 7, 0);
    useClock(mgr);
    mgr.addSchedule(makeSchedule(EveryDay, at(2026, 9, 14, 8, 0), u"吃药"_s));
    // A start the user chose in the future stays where it is.
    mgr.addSchedule(makeSchedule(EveryDay, at(2026, 12, 1, 8, 0), u"以后"_s));
    QCOMPARE(firedAt(mgr, at(2026, 9, 14, 8, 0)), 1);
    // A correction of a few minutes back across the reminder's time does not repeat it today.
    m_now = at(2026, 9, 14, 7, 55);
    check(mgr);
    QCOMPARE(mgr.schedules().at(0).datetime, at(2026, 9, 15, 8, 0));
    QCOMPARE(mgr.schedules().at(1).datetime, at(2026, 12, 1, 8, 0));
    QCOMPARE(firedAt(mgr, at(2026, 9, 14, 8, 0, 30)), 1);
    // A step back by days re-arms for the first occurrence after the new time, but not before the
    // first day the user chose.
    m_now = at(2026, 9, 10, 12, 0);
    check(mgr);
    QCOMPARE(mgr.schedules().at(0).datetime, at(2026, 9, 14, 8, 0));
    QCOMPARE(mgr.schedules().at(1).datetime, at(2026, 12, 1, 8, 0));
}

void TestCalendarReminders::midnightSkipped()
{
    // Run by the calendar_santiago test, whose zone skips 00:00 to 01:00 on 2026-09-06.
    if (qgetenv("TZ") != "America/Santiago")
        QSKIP("needs TZ=America/Santiago (the calendar_santiago test)");
#ifdef Q_OS_WIN
    // Windows' own zone table (Wine's too) may not know this year's change.
    if (QDateTime(QDate(2026, 9, 6), QTime(0, 0)).isValid())
        QSKIP("the system's zone table has no gap at this midnight");
#endif
    QVERIFY(!QDateTime(QDate(2026, 9, 6), QTime(0, 0)).isValid());
    ScheduleMgr mgr;
    useClock(mgr);
    // Missed on Friday, it waits through the weekend; Saturday's own reminders still come.
    mgr.addSchedule(makeSchedule(OnlyToday, at(2026, 9, 5, 10, 30), u"买菜"_s));
    mgr.addSchedule(makeSchedule(Workday, at(2026, 9, 4, 9, 0), u"周报"_s));
    QCOMPARE(firedAt(mgr, at(2026, 9, 5, 10, 0)), 0);
    QCOMPARE(mgr.nextDue(), at(2026, 9, 5, 10, 30));
    QCOMPARE(firedAt(mgr, at(2026, 9, 5, 10, 30)), 1);
    QCOMPARE(m_fired.first().description, u"买菜"_s);
    // Sunday begins at 01:00; Monday's first check shows the one missed on Friday.
    QCOMPARE(firedAt(mgr, at(2026, 9, 6, 1, 0)), 1);
    QCOMPARE(firedAt(mgr, at(2026, 9, 7, 8, 0)), 2);
}

void TestCalendarReminders::daylightSavingGap()
{
    // Run by the calendar_new_york test, whose zone skips 02:00 to 03:00 on 2026-03-08.
    if (qgetenv("TZ") != "America/New_York")
        QSKIP("needs TZ=America/New_York (the calendar_new_york test)");
    QVERIFY(!QDateTime(QDate(2026, 3, 8), QTime(2, 30)).isValid());

    QCOMPARE(localDateTime(QDate(2026, 3, 8), QTime(2, 30)), at(2026, 3, 8, 3, 0));
    QCOMPARE(localDateTime(QDate(2026, 3, 8), QTime(2, 0)), at(2026, 3, 8, 3, 0));
    QCOMPARE(localDateTime(QDate(2026, 3, 8), QTime(1, 59, 59)), at(2026, 3, 8, 1, 59, 59));
    QVERIFY(localDateTime(QDate(2026, 11, 1), QTime(1, 30)).isValid()); // the hour that repeats

    ScheduleMgr mgr;
    m_now = at(2026, 3, 7, 0, 0);
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    Schedule once = makeSchedule(OnlyToday, QDateTime(), u"一次"_s);
    once.setDateTime(QDate(2026, 3, 8), QTime(2, 30));
    Schedule daily = makeSchedule(EveryDay, QDateTime(), u"每天"_s);
    daily.setDateTime(QDate(2026, 3, 7), QTime(2, 30));
    mgr.addSchedule(once);
    mgr.addSchedule(daily);
    {
        mgr.flushSave();
        QFile file(schedulesPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Stored as the user chose it, so the choice outlives a restart.
        QVERIFY(bytes.contains("2026-03-08 02:30:00"));
        QVERIFY(!bytes.contains("datetime=\"\""));
    }

    QCOMPARE(firedAt(mgr, at(2026, 3, 7, 2, 30)), 1);
    QCOMPARE(mgr.schedules().at(1).datetime, at(2026, 3, 8, 3, 0));
    QCOMPARE(firedAt(mgr, at(2026, 3, 8, 1, 59, 59)), 1);
    QCOMPARE(firedAt(mgr, at(2026, 3, 8, 3, 0)), 3);
    QCOMPARE(mgr.schedules().size(), 1);
    // The day after, at the time the user chose.
    QCOMPARE(mgr.schedules().first().datetime, at(2026, 3, 9, 2, 30));
    QCOMPARE(mgr.schedules().first().timeText(), u"每天02:30:00"_s);

    // A stored time inside the gap loads as the first valid time after it.
    TempDataDir dir;
    const QString path = dir.write(u"schedules.dat"_s,
                                   "<torvel><schedule type=\"2\" datetime=\"2026-03-08 02:30:00\""
                                   " description=\"d\"/></torvel>");
    ScheduleMgr loaded;
    loaded.loadSchedules(path);
    QCOMPARE(loaded.schedules().size(), 1);
    QCOMPARE(loaded.schedules().first().datetime, at(2026, 3, 8, 3, 0));
    QCOMPARE(loaded.schedules().first().nextOccurrenceAfter(at(2026, 3, 8, 3, 0)), at(2026, 3, 9, 2, 30));
    QVERIFY(loaded.saveSchedules(path));
    ScheduleMgr reloaded;
    reloaded.loadSchedules(path);
    QCOMPARE(reloaded.schedules().first().timeText(), u"每天02:30:00"_s);
}

void TestCalendarReminders::missedWorkdayWaitsForTheNextWorkday_data()
{
    QTest::addColumn<QDateTime>("missed");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDate>("shownOn");
    QTest::addColumn<QDateTime>("next");
    // Off on Friday, started on Saturday: Monday's first check, and Tuesday after that.
    QTest::newRow("weekend") << at(2026, 9, 11, 9, 0) << at(2026, 9, 12, 10, 0) << QDate(2026, 9, 14)
                             << at(2026, 9, 15, 9, 0);
    // Off on 09-30, started on National Day: 10-08 is the next working day.
    QTest::newRow("National Day") << at(2026, 9, 30, 9, 0) << at(2026, 10, 1, 10, 0) << QDate(2026, 10, 8)
                                  << at(2026, 10, 9, 9, 0);
    // Started on a working day before its time: shown at once, not again that day.
    QTest::newRow("working day") << at(2026, 9, 11, 9, 0) << at(2026, 9, 14, 7, 0) << QDate(2026, 9, 14)
                                 << at(2026, 9, 15, 9, 0);
}

void TestCalendarReminders::missedWorkdayWaitsForTheNextWorkday()
{
    QFETCH(QDateTime, missed);
    QFETCH(QDateTime, start);
    QFETCH(QDate, shownOn);
    m_now = start;
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(Workday, missed, u"站会"_s));
    QList<QDateTime> shown;
    for (QDateTime t = start; t.date() <= shownOn; t = t.addSecs(1800)) {
        m_now = t;
        check(mgr);
        if (!m_fired.isEmpty())
            shown << t;
        m_fired.clear();
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().date(), shownOn);
    // At the first check of that day.
    QVERIFY(shown.first() == start || shown.first().time() == QTime(0, 0));
    QTEST(mgr.schedules().first().datetime, "next");
}

void TestCalendarReminders::resumeAfterSleepShowsEachOnce()
{
    ScheduleMgr mgr;
    useClock(mgr);
    m_now = at(2014, 5, 9, 7, 50);
    mgr.onTimeout();
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"一次"_s));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 9, 8, 5), u"每天"_s));
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 5), u"同一秒"_s));
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 9, 0), u"以后"_s));
    // The machine sleeps from 07:50 to 08:40: the first check after it shows the three that fell
    // due in between, once, in one window.
    m_now = at(2014, 5, 9, 8, 40);
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), 3);
    QCOMPARE(mgr.reminderWindow()->reminderIds().size(), 3);
    m_now = at(2014, 5, 9, 8, 40, 1);
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), 3);
    mgr.dismissAll();
    QCOMPARE(mgr.schedules().size(), 2);
    QCOMPARE(mgr.nextDue(), at(2014, 5, 9, 9, 0));

    // Left open over midnight, the daily one's next day passes unseen: shown once at dismissal's
    // next check, and the grid's today moved at midnight.
    QSignalSpy newDay(&mgr, &ScheduleMgr::dayChanged);
    m_now = at(2014, 5, 9, 9, 0);
    mgr.onTimeout();
    mgr.dismissAll();
    m_now = at(2014, 5, 10, 8, 5);
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), 1);
    m_now = at(2014, 5, 11, 10, 0);
    mgr.onTimeout();
    QCOMPARE(newDay.count(), 2);
    mgr.dismissAll();
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 11, 8, 5));
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), 1);
    mgr.dismissAll();
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 12, 8, 5));
}

void TestCalendarReminders::overdueAtStartOneWindowOneSave()
{
    // Back after three days with 1,000 one-day reminders overdue.
    ScheduleMgr saved;
    quiet(saved);
    for (int i = 0; i < 1000; ++i)
        saved.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 6, 8, 0).addSecs(60 * i), QString::number(i)));
    QVERIFY(saved.saveSchedules(schedulesPath()));

    ScheduleMgr mgr;
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    mgr.loadSchedules(schedulesPath());
    QSignalSpy saves(&mgr, &ScheduleMgr::listChanged);
    mgr.onTimeout();
    ScheduleNotifyDialog *window = mgr.reminderWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->reminderIds().size(), 1000);
    QCOMPARE(QpaTest::visibleTopLevelWindows(), 1);
    QCOMPARE(window->findChild<QLabel *>(u"label"_s)->text(), u"您有1000条日程记录被激活："_s);
    // Shown, not yet seen: all still in the file.
    QCOMPARE(saves.count(), 0);
    QCOMPARE(mgr.schedules().size(), 1000);

    // 确定 on one of them, then 全部关闭: two saves.
    auto *list = window->findChild<QListWidget *>(u"reminderList_"_s);
    list->setCurrentRow(10);
    QTest::mouseClick(window->findChild<QToolButton *>(u"confirm_"_s), Qt::LeftButton);
    QCOMPARE(window->reminderIds().size(), 999);
    QCOMPARE(mgr.schedules().size(), 999);
    QCOMPARE(saves.count(), 1);
    QTest::mouseClick(window->findChild<QToolButton *>(u"closeAll_"_s), Qt::LeftButton);
    QCOMPARE(saves.count(), 2);
    QVERIFY(mgr.schedules().isEmpty());
    QVERIFY(!window->isVisible());
    mgr.flushSave();
    QFile file(schedulesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("<schedule"));
}

void TestCalendarReminders::reminderNotBlockedByModalDialog()
{
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"开会"_s));
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 9, 0), u"午会"_s));
    // A modal dialog of the program is open when the first falls due, and one opens over the
    // reminder before the second.
    QDialog settings;
    settings.setModal(true);
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    m_now = at(2014, 5, 9, 8, 0);
    mgr.onTimeout();
    ScheduleNotifyDialog *window = mgr.reminderWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    clickThroughWindowSystem(window->findChild<QToolButton *>(u"confirm_"_s));
    QVERIFY(mgr.reminders().isEmpty());
    settings.hide();

    m_now = at(2014, 5, 9, 9, 0);
    mgr.onTimeout();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QMessageBox box(QMessageBox::Question, u"系统消息"_s, u"?"_s, QMessageBox::Ok);
    box.setModal(true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    clickThroughWindowSystem(window->findChild<QToolButton *>(u"confirm_"_s));
    QVERIFY(mgr.reminders().isEmpty());
    QVERIFY(mgr.schedules().isEmpty());
}

void TestCalendarReminders::reminderWaitsForCapture()
{
    ScheduleMgr mgr;
    useClock(mgr);
    QSignalSpy shown(&mgr, &ScheduleMgr::remindersShown);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"开会"_s));
    // The offscreen platform, as Wayland, cannot keep a window above the overlay: it waits.
    QWidget overlay;
    mgr.setCover(&overlay);
    m_now = at(2014, 5, 9, 8, 0);
    mgr.onTimeout();
    QVERIFY(!mgr.reminderWindow() || !mgr.reminderWindow()->isVisible());
    QCOMPARE(shown.count(), 0);
    mgr.setCover(nullptr);
    QVERIFY(mgr.reminderWindow()->isVisible());
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().value<QList<Reminder>>().first().description, u"开会"_s);
    mgr.dismissAll();
}

void TestCalendarReminders::snoozeKeptAcrossRestart_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QDateTime>("again");
    QTest::addColumn<int>("schedules");
    QTest::newRow("one day, 5 minutes") << 1 << 5 << at(2014, 5, 9, 8, 5) << 1;
    QTest::newRow("one day, 10 minutes") << 1 << 10 << at(2014, 5, 9, 8, 10) << 1;
    QTest::newRow("one day, 30 minutes") << 1 << 30 << at(2014, 5, 9, 8, 30) << 1;
    QTest::newRow("one day, tomorrow") << 1 << int(ScheduleMgr::kTomorrow) << at(2014, 5, 10, 8, 0) << 1;
    QTest::newRow("every day, 10 minutes") << 2 << 10 << at(2014, 5, 9, 8, 10) << 2;
    QTest::newRow("workday, tomorrow (Saturday)") << 3 << int(ScheduleMgr::kTomorrow) << at(2014, 5, 10, 8, 0) << 2;
}

void TestCalendarReminders::snoozeKeptAcrossRestart()
{
    QFETCH(int, type);
    QFETCH(int, minutes);
    QFETCH(QDateTime, again);
    {
        ScheduleMgr mgr;
        useClock(mgr);
        CalendarWidget page(nullptr, &mgr);
        mgr.setFilePath(schedulesPath());
        mgr.addSchedule(makeSchedule(type, at(2014, 5, 9, 8, 0), u"喝水"_s));
        m_now = at(2014, 5, 9, 8, 0);
        mgr.onTimeout();
        ScheduleNotifyDialog *window = mgr.reminderWindow();
        auto *snooze = window->findChild<QToolButton *>(u"snooze_"_s);
        QAction *choice = snooze->menu()->findChild<QAction *>(u"snooze"_s + QString::number(minutes));
        QVERIFY(choice);
        choice->trigger();
        QVERIFY(mgr.reminders().isEmpty());
        QVERIFY(!window->isVisible());
        QTEST(int(mgr.schedules().size()), "schedules");
    }
    // Restarted: it comes again at its time, and only then.
    m_fired.clear();
    ScheduleMgr restarted;
    useClock(restarted);
    restarted.loadSchedules(schedulesPath());
    m_now = again.addSecs(-1);
    check(restarted);
    QCOMPARE(m_fired.size(), 0);
    m_now = again;
    check(restarted);
    QCOMPARE(m_fired.size(), 1);
    QCOMPARE(m_fired.first().description, u"喝水"_s);
}

void TestCalendarReminders::snoozeOntoItsTwin_data()
{
    QTest::addColumn<int>("repeatSnooze"); // 0: dismissed
    QTest::addColumn<int>("oneDaySnooze");
    QTest::addColumn<QDateTime>("again");
    QTest::addColumn<int>("schedules");
    QTest::newRow("onto the repeat's snoozed copy") << 30 << 30 << at(2014, 5, 9, 8, 30) << 2;
    QTest::newRow("onto the repeat's own occurrence") << 0 << int(ScheduleMgr::kTomorrow) << at(2014, 5, 10, 8, 0) << 1;
    QTest::newRow("beside it") << 30 << 10 << at(2014, 5, 9, 8, 10) << 3;
}

// A one-day schedule snoozed onto the time another of its text falls due goes: one reminder.
void TestCalendarReminders::snoozeOntoItsTwin()
{
    QFETCH(int, repeatSnooze);
    QFETCH(int, oneDaySnooze);
    QFETCH(QDateTime, again);
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 9, 8, 0), u"喝水"_s));
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"喝水"_s));
    m_now = at(2014, 5, 9, 8, 0);
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), 2);
    const int repeat = mgr.schedules().at(0).id;
    const int oneDay = mgr.schedules().at(1).id;
    if (repeatSnooze)
        mgr.snooze({repeat}, repeatSnooze);
    else
        mgr.dismiss({repeat});
    mgr.snooze({oneDay}, oneDaySnooze);
    QTEST(int(mgr.schedules().size()), "schedules");
    QCOMPARE(firedAt(mgr, again.addSecs(-1)), 0);
    QCOMPARE(firedAt(mgr, again), 1);
}

void TestCalendarReminders::snoozeAtTheLimit()
{
    // As many schedules as the user may add, one of them an every-day one due now.
    TempDataDir dir;
    QByteArray file = "<torvel>\n<schedule type=\"2\" datetime=\"2014-05-09 08:00:00\" description=\"喝水\"/>\n";
    for (int i = 1; i < ScheduleMgr::kMaxSchedules; ++i)
        file += "<schedule type=\"1\" datetime=\"2015-01-01 08:00:00\" description=\"" + QByteArray::number(i)
            + "\"/>\n";
    const QString path = dir.write(u"schedules.dat"_s, file + "</torvel>");
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.loadSchedules(path);
    QCOMPARE(mgr.schedules().size(), ScheduleMgr::kMaxSchedules);
    m_now = at(2014, 5, 9, 8, 0);
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), 1);

    // The snooze is kept: it does not count against the limit of new schedules.
    mgr.snooze({mgr.reminders().first().id}, 10);
    QCOMPARE(mgr.schedules().size(), ScheduleMgr::kMaxSchedules + 1);
    QCOMPARE(mgr.schedules().last().datetime, at(2014, 5, 9, 8, 10));
    QVERIFY(mgr.saveSchedules(path));
    ScheduleMgr restarted;
    useClock(restarted);
    restarted.loadSchedules(path);
    QCOMPARE(restarted.schedules().size(), ScheduleMgr::kMaxSchedules + 1);
}

void TestCalendarReminders::plantedLongDescription()
{
    TempDataDir dir;
    const QByteArray text(100000, 'x');
    const QString path = dir.write(u"schedules.dat"_s,
                                   "<torvel><schedule type=\"1\" datetime=\"2014-05-09 08:00:00\""
                                   " description=\""
                                       + text + "\"/></torvel>");
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.loadSchedules(path);
    QCOMPARE(mgr.schedules().first().description.size(), Schedule::kMaxDescription);
    m_now = at(2014, 5, 9, 8, 0);
    mgr.onTimeout();
    const QString shown = mgr.reminderWindow()->findChild<QLabel *>(u"description_"_s)->text();
    QCOMPARE(shown.size(), ScheduleNotifyDialog::kShownDescription);
    QVERIFY(shown.endsWith(u'…'));
    mgr.dismissAll();
}

QPA_TEST_MAIN(TestCalendarReminders)
#include "tst_calendar_reminders.moc"
