// Tests of schedules, the reminder check, the schedule dialogs and the calendar page.
#include "CalendarWidget.h"
#include "ChineseCalendarWidget.h"
#include "DataFolders.h"
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "HolidaySources.h"
#include "HolidayUpdate.h"
#include "Holidays2027.h"
#include "LunarCalendar.h"
#include "MyMessageBox.h"
#include "Network.h"
#include "NewScheduleDialog.h"
#include "PublicHolidayUpdate.h"
#include "ScheduleBrowserDialog.h"
#include "ScheduleMgr.h"
#include "ScheduleNotifyDialog.h"
#include "TempDataDir.h"
#include "TestMain.h"
#include "TestTools.h"

#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QWindow>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

Schedule makeSchedule(int type, const QDateTime &datetime, const QString &description = u"提醒"_s)
{
    Schedule schedule;
    schedule.type = type;
    schedule.datetime = datetime;
    schedule.description = description;
    return schedule;
}

QDateTime at(int y, int m, int d, int hh, int mm, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

QString schedulesPath()
{
    return DataFolders::dataFilePath(u"schedules.dat"_s);
}

// Types text that a plain key code cannot carry (Chinese characters).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A click as the window system delivers it, so a window blocked by a modal dialog does not get it.
void clickThroughWindowSystem(QWidget *widget)
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint pos = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, pos);
}

QStringList rowTexts(QTableView *table)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts << table->model()->index(row, 0).data().toString();
    return texts;
}

} // namespace

namespace {

// A plausible 2028 (20 weekday days off, 6 make-up days; 中秋 inside 国庆).
QByteArray holidays2028Tsv()
{
    const char *rows[][4] = {
        {"2028-01-01", "元旦节", "0", "01-01"}, {"2028-01-02", "元旦节", "0", "01-01"},
        {"2028-01-03", "元旦节", "0", "01-01"}, {"2028-01-23", "春节", "1", "01-26"},
        {"2028-01-25", "春节", "0", "01-26"},   {"2028-01-26", "春节", "0", "01-26"},
        {"2028-01-27", "春节", "0", "01-26"},   {"2028-01-28", "春节", "0", "01-26"},
        {"2028-01-29", "春节", "0", "01-26"},   {"2028-01-30", "春节", "0", "01-26"},
        {"2028-01-31", "春节", "0", "01-26"},   {"2028-02-01", "春节", "0", "01-26"},
        {"2028-02-05", "春节", "1", "01-26"},   {"2028-04-01", "清明节", "1", "04-04"},
        {"2028-04-02", "清明节", "0", "04-04"}, {"2028-04-03", "清明节", "0", "04-04"},
        {"2028-04-04", "清明节", "0", "04-04"}, {"2028-04-29", "劳动节", "1", "05-01"},
        {"2028-05-01", "劳动节", "0", "05-01"}, {"2028-05-02", "劳动节", "0", "05-01"},
        {"2028-05-03", "劳动节", "0", "05-01"}, {"2028-05-04", "劳动节", "0", "05-01"},
        {"2028-05-05", "劳动节", "0", "05-01"}, {"2028-05-06", "劳动节", "1", "05-01"},
        {"2028-05-27", "端午节", "0", "05-28"}, {"2028-05-28", "端午节", "0", "05-28"},
        {"2028-05-29", "端午节", "0", "05-28"}, {"2028-09-30", "国庆节", "1", "10-01"},
        {"2028-10-01", "国庆节", "0", "10-01"}, {"2028-10-02", "国庆节", "0", "10-01"},
        {"2028-10-03", "中秋节", "0", "10-03"}, {"2028-10-04", "国庆节", "0", "10-01"},
        {"2028-10-05", "国庆节", "0", "10-01"}, {"2028-10-06", "国庆节", "0", "10-01"},
        {"2028-10-07", "国庆节", "0", "10-01"}, {"2028-10-08", "国庆节", "0", "10-01"},
    };
    QByteArray tsv;
    for (const auto &row : rows)
        tsv += QByteArray(row[0]) + '\t' + row[1] + '\t' + row[2] + "\t2028-" + row[3] + '\n';
    return tsv;
}

// A loaded translation in miniature: the texts it lists ("context|source"), and every text of
// markedContext as "[source]"; nothing else.
class ListTranslator : public QTranslator
{
public:
    QHash<QString, QString> texts;
    QByteArray markedContext;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (markedContext == context)
            return u'[' + QString::fromUtf8(source) + u']';
        return texts.value(QString::fromUtf8(context) + u'|' + QString::fromUtf8(source));
    }
};

// Installs a translator for the scope of a test and tells the open windows, as a language switch does.
struct InstalledTranslator
{
    explicit InstalledTranslator(QTranslator *translator)
        : translator(translator)
    {
        QCoreApplication::installTranslator(translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    ~InstalledTranslator()
    {
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    QTranslator *translator;
};

// The tool tip's text as the user reads it (markup rendered).
QString shownToolTip()
{
    QTextDocument document;
    document.setHtml(QToolTip::text());
    return document.toPlainText();
}
} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    void dayPanelFollowsSelection();
    void languageSwitch();
    void holidayNamesTranslated();
    void init();
    void cleanup();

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

    // Dialogs.
    void reminderTexts_data();
    void reminderTexts();
    void newScheduleDialog_data();
    void newScheduleDialog();
    void newScheduleStartTime_data();
    void newScheduleStartTime();
    void newScheduleTypeTime_data();
    void newScheduleTypeTime();
    void newScheduleTypes_data();
    void newScheduleTypes();
    void browserTexts();
    void browserLongDescription_data();
    void browserLongDescription();
    void browserCheckAllThenOneRow();
    void browserDeleteRowsOneAndThree();
    void browserStaleRow();
    void browserDeletesThousandInOneSave();
    void browserEdits();
    void dialogDragAreas_data();
    void dialogDragAreas();

    // Calendar grid and page.
    void cellTexts_data();
    void cellTexts();
    void solarFestivals_data();
    void solarFestivals();
    void newYearsEveEveryYear();
    void lunarFestivalsOncePerYear();
    void alarmMarks_data();
    void alarmMarks();
    void paintedColours();
    void longFestivalStaysInsideItsCell();
    void menuOnlyForTodayAndLater();
    void menuRightAfterPageChange();
    void clickOnOtherMonthOpensNoMenu();
    void monthMenu();
    void yearField();
    void prevNextMonth();
    void newScheduleDialogOverItsWindow();
    void addScheduleThroughDialog();
    void browseReusesDialog();

    // Official days off, make-up working days, clock changes.
    void workdayReminders_data();
    void workdayReminders();
    void clockYearAheadAndBack();
    void clockStepBackSameDayFiresOnce();
    void daylightSavingGap();
    void midnightSkipped();
    void holidayBadges();
    void holidayToolTips_data();
    void holidayToolTips();
    void holidayNameIsPlainText();
    void newerHolidayYearsFromTheSite();
    void refusedHolidayReplies_data();
    void refusedHolidayReplies();
    void publicHolidaySources_data();
    void publicHolidaySources();
    void publicHolidaySchedule_data();
    void publicHolidaySchedule();
    void firedReminderRepaintsTheGrid();
    void newRepeats_data();
    void newRepeats();
    void gridMarksFollowTheRules_data();
    void gridMarksFollowTheRules();
    void lunarThirtiethInShortMonth();
    void filesOfOlderAndNewerVersions();
    void newScheduleDialogDate();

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
    void plantedLongDescription();

private:
    QDateTime m_now;
    // Reminders shown by check(), oldest first.
    QList<Reminder> m_fired;
    // One check as the timer runs it; the user dismisses what it shows at once.
    void check(ScheduleMgr &mgr)
    {
        mgr.onTimeout();
        m_fired += mgr.reminders();
        mgr.dismissAll();
    }
    void useClock(ScheduleMgr &mgr)
    {
        mgr.setClock([this] { return m_now; });
    }
    // For tests about other things: the real once-a-second check must not fire their schedules
    // whenever the event loop runs.
    static void quiet(ScheduleMgr &mgr)
    {
        mgr.setClock([] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); });
    }
};

void TestCalendar::init()
{
    QFile::remove(schedulesPath());
    m_fired.clear();
    // 删除 asks first; the tests answer 删除.
    MyMessageBox::setAutoAnswer(true, u"删除"_s);
    MyMessageBox::shownMessages().clear();
    m_now = at(2014, 5, 9, 7, 0); // a Friday
}

void TestCalendar::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(w))
            w->hide();
    }
}

void TestCalendar::idsFreshAndKeptByCopies()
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
    QVERIFY(second.schedules().at(0).id != mgr.schedules().at(0).id);
}

void TestCalendar::saveAndLoadRoundTrip()
{
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 9, 30), u"开会 <带引号的\"描述\"> & 符号"_s));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 2, 8, 0), u"吃药"_s));
    mgr.addSchedule(makeSchedule(Workday, at(2014, 5, 5, 9, 30, 15), u"站会"_s));
    QVERIFY(mgr.saveSchedules(schedulesPath()));

    QFile file(schedulesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Closed before the next save: Windows cannot replace a file that is open.
    file.close();
    QVERIFY(bytes.startsWith("<torvel>"));
    QVERIFY(!bytes.contains("<?xml"));
    QVERIFY(bytes.contains("\n    <schedule "));
    QVERIFY(bytes.contains("datetime=\"2014-05-05 09:30:15\""));
    QVERIFY(bytes.contains(u"吃药"_s.toUtf8()));

    ScheduleMgr loaded;
    loaded.loadSchedules(schedulesPath());
    QCOMPARE(loaded.schedules().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(loaded.schedules().at(i).type, mgr.schedules().at(i).type);
        QCOMPARE(loaded.schedules().at(i).datetime, mgr.schedules().at(i).datetime);
        QCOMPARE(loaded.schedules().at(i).description, mgr.schedules().at(i).description);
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
    QVERIFY(doc.documentElement().firstChild().isNull());
}

void TestCalendar::badFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstType");
    QTest::addColumn<bool>("firstValid");
    QTest::addColumn<QString>("firstDescription");

    QTest::newRow("missing file") << QByteArray() << 0 << 0 << false << QString();
    QTest::newRow("empty file") << QByteArray(" \n") << 0 << 0 << false << QString();
    QTest::newRow("not xml") << QByteArray("schedule type=1") << 0 << 0 << false << QString();
    QTest::newRow("truncated") << QByteArray("<torvel><schedule type=\"1\" datetime=\"2014-05-01 09:30:00\"") << 0 << 0
                               << false << QString();
    QTest::newRow("other root name accepted")
        << QByteArray("<x><schedule type=\"2\" datetime=\"2014-05-01 09:30:00\" description=\"a\"/></x>") << 1 << 2
        << true << u"a"_s;
    QTest::newRow("missing type reads 0")
        << QByteArray("<torvel><schedule datetime=\"2014-05-01 09:30:00\" description=\"b\"/></torvel>") << 1 << 0
        << true << u"b"_s;
    QTest::newRow("type not a number reads 0")
        << QByteArray("<torvel><schedule type=\"x1\" datetime=\"2014-05-01 09:30:00\"/></torvel>") << 1 << 0 << true
        << QString();
    QTest::newRow("malformed datetime is invalid")
        << QByteArray("<torvel><schedule type=\"1\" datetime=\"2014-13-45 99:00:00\" description=\"c\"/></torvel>") << 1
        << 1 << false << u"c"_s;
    QTest::newRow("signed year is invalid")
        << QByteArray("<torvel><schedule type=\"1\" datetime=\"-999-05-01 09:30:00\" description=\"e\"/></torvel>") << 1
        << 1 << false << u"e"_s;
    QTest::newRow("ISO separator is invalid")
        << QByteArray("<torvel><schedule type=\"1\" datetime=\"2014-05-01T09:30:00\" description=\"f\"/></torvel>") << 1
        << 1 << false << u"f"_s;
    QTest::newRow("missing datetime is invalid")
        << QByteArray("<torvel><schedule type=\"3\"/></torvel>") << 1 << 3 << false << QString();
    QTest::newRow("other children skipped")
        << QByteArray("<torvel><note/><schedule type=\"1\" datetime=\"2014-05-01 09:30:00\" description=\"d\">"
                      "<schedule type=\"2\"/></schedule><x:schedule xmlns:x=\"u\"/></torvel>")
        << 1 << 1 << true << u"d"_s;
}

void TestCalendar::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, count);
    TempDataDir dir;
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
    int validDue = 0;
    for (const Schedule &s : mgr.schedules())
        validDue += s.datetime.isValid() ? 0 : 1;
    QCOMPARE(m_fired.size(), qsizetype(count - validDue));
}

void TestCalendar::unwritableFileKeepsList()
{
    TempDataDir dir;
    // The target is a folder: nothing can replace it.
    QVERIFY(QDir().mkpath(dir.filePath(u"schedules.dat"_s)));
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 9, 30)));
    QVERIFY(!mgr.saveSchedules(dir.filePath(u"schedules.dat"_s)));
    QVERIFY(!mgr.saveSchedules(dir.filePath(u"missing/folder/schedules.dat"_s)));
    QCOMPARE(mgr.schedules().size(), 1);
    QVERIFY(QFileInfo(dir.filePath(u"schedules.dat"_s)).isDir());
}

void TestCalendar::removeUnknownId()
{
    ScheduleMgr mgr;
    quiet(mgr);
    const Schedule kept = makeSchedule(OnlyToday, at(2014, 5, 1, 9, 30));
    mgr.addSchedule(kept);
    const Schedule gone = makeSchedule(EveryDay, at(2014, 5, 1, 8, 0));
    mgr.addSchedule(gone);
    mgr.removeSchedule(gone.id);
    QSignalSpy spy(&mgr, &ScheduleMgr::scheduleChanged);
    mgr.removeSchedule(gone.id);
    mgr.removeSchedule(-12345);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(mgr.schedules().size(), 1);
    QCOMPARE(mgr.schedules().first().id, kept.id);
}

void TestCalendar::addAndRemoveEmit()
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

void TestCalendar::listFullRefusesMore()
{
    // One more than schedules.dat may hold would make the whole file refused at the next start.
    ScheduleMgr mgr;
    quiet(mgr);
    const Schedule schedule = makeSchedule(EveryDay, at(2030, 1, 1, 8, 0), u"提醒"_s);
    for (int i = 0; i < ScheduleMgr::kMaxSchedules; ++i)
        QVERIFY(mgr.addSchedule(schedule));
    QSignalSpy spy(&mgr, &ScheduleMgr::scheduleChanged);
    QVERIFY(!mgr.addSchedule(schedule));
    QCOMPARE(mgr.schedules().size(), ScheduleMgr::kMaxSchedules);
    QCOMPARE(spy.count(), 0);
    // The page says so instead of opening the editor.
    MyMessageBox::setAutoAnswer(true);
    MyMessageBox::shownMessages().clear();
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    page.onAddSchedule();
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"系统消息|日程已达 10000 条的上限，请先删除一些日程"_s});
    MyMessageBox::setAutoAnswer(false);
}

void TestCalendar::nextOccurrence_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDateTime>("datetime");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("next");

    QTest::newRow("daily, later today") << 2 << at(2014, 5, 1, 8, 0) << at(2014, 5, 9, 7, 0) << at(2014, 5, 9, 8, 0);
    QTest::newRow("daily, exactly now moves on")
        << 2 << at(2014, 5, 9, 8, 0) << at(2014, 5, 9, 8, 0) << at(2014, 5, 10, 8, 0);
    QTest::newRow("daily, passed today") << 2 << at(2014, 5, 1, 8, 0) << at(2014, 5, 9, 9, 0) << at(2014, 5, 10, 8, 0);
    QTest::newRow("workday, Friday to Monday")
        << 3 << at(2014, 5, 9, 9, 30) << at(2014, 5, 9, 9, 30) << at(2014, 5, 12, 9, 30);
    QTest::newRow("workday, Saturday to Monday")
        << 3 << at(2014, 5, 10, 9, 30) << at(2014, 5, 10, 9, 30) << at(2014, 5, 12, 9, 30);
    QTest::newRow("workday, Sunday evening to Monday")
        << 3 << at(2014, 5, 1, 9, 30) << at(2014, 5, 11, 23, 0) << at(2014, 5, 12, 9, 30);
    QTest::newRow("across a year") << 2 << at(2014, 12, 31, 23, 59, 59) << at(2014, 12, 31, 23, 59, 59)
                                   << at(2015, 1, 1, 23, 59, 59);
}

void TestCalendar::nextOccurrence()
{
    QFETCH(int, type);
    QFETCH(QDateTime, datetime);
    QFETCH(QDateTime, now);
    const Schedule schedule = makeSchedule(type, datetime);
    QTEST(schedule.nextOccurrenceAfter(now), "next");
    QVERIFY(!makeSchedule(type, QDateTime()).nextOccurrenceAfter(now).isValid());
}

void TestCalendar::oneDayFiresOnceAndLeavesFile()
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
    m_now = at(2014, 5, 9, 7, 59, 59);
    check(mgr);
    QCOMPARE(m_fired.size(), 0);

    m_now = at(2014, 5, 9, 8, 0, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Schedule>().description, u"开会"_s);
    QCOMPARE(mgr.schedules().size(), 1);

    m_now = at(2014, 5, 9, 8, 0, 1);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);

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

void TestCalendar::everyDayMovesToNextDay()
{
    ScheduleMgr mgr;
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 9, 8, 0), u"吃药"_s));

    m_now = at(2014, 5, 9, 8, 0, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 10, 8, 0));
    mgr.flushSave();
    QVERIFY(QFile(schedulesPath()).open(QIODevice::ReadOnly));
    {
        mgr.flushSave();
        QFile file(schedulesPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("2014-05-10 08:00:00"));
    }

    for (const QDateTime &quiet :
         {at(2014, 5, 9, 8, 0, 5), at(2014, 5, 9, 23, 59, 59), at(2014, 5, 10, 0, 0, 1), at(2014, 5, 10, 7, 59, 59)}) {
        m_now = quiet;
        check(mgr);
        QVERIFY2(m_fired.size() == 1, qPrintable(quiet.toString()));
    }
    m_now = at(2014, 5, 10, 8, 0, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 2);
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 11, 8, 0));
}

void TestCalendar::workdaySilentAtWeekendFiresMondayAtItsTime()
{
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(Workday, at(2014, 5, 9, 9, 30), u"站会"_s));

    m_now = at(2014, 5, 9, 9, 30, 0); // Friday
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 12, 9, 30));

    // Every second from Friday 09:31 to Monday 09:29 stays silent; step through the interesting ones.
    for (const QDateTime &quiet : {at(2014, 5, 10, 0, 0, 1), at(2014, 5, 10, 9, 30), at(2014, 5, 11, 12, 0),
                                   at(2014, 5, 12, 0, 0, 1), at(2014, 5, 12, 0, 0, 5), at(2014, 5, 12, 9, 29, 59)}) {
        m_now = quiet;
        check(mgr);
        QVERIFY2(m_fired.size() == 1, qPrintable(quiet.toString()));
    }
    m_now = at(2014, 5, 12, 9, 30, 0); // Monday
    check(mgr);
    QCOMPARE(m_fired.size(), 2);
    QCOMPARE(mgr.schedules().first().datetime, at(2014, 5, 13, 9, 30));
}

void TestCalendar::workdayCreatedOnWeekend()
{
    ScheduleMgr mgr;
    useClock(mgr);
    m_now = at(2014, 5, 10, 8, 0); // Saturday
    mgr.addSchedule(makeSchedule(Workday, at(2014, 5, 10, 9, 30)));
    for (const QDateTime &quiet : {at(2014, 5, 10, 9, 30), at(2014, 5, 10, 23, 0), at(2014, 5, 11, 9, 30),
                                   at(2014, 5, 12, 0, 0, 1), at(2014, 5, 12, 9, 29, 59)}) {
        m_now = quiet;
        check(mgr);
        QVERIFY2(m_fired.isEmpty(), qPrintable(quiet.toString()));
    }
    m_now = at(2014, 5, 12, 9, 30, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
}

void TestCalendar::missedForDaysFiresOnceAtStart_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("rearmedTo");
    QTest::newRow("started after its time") << at(2014, 5, 9, 10, 0) << at(2014, 5, 10, 8, 0);
    // Shown at start for the missed day, so not again at 08:00 the same day.
    QTest::newRow("started before its time") << at(2014, 5, 9, 7, 0) << at(2014, 5, 10, 8, 0);
}

void TestCalendar::missedForDaysFiresOnceAtStart()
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
    m_now = rearmedTo.addSecs(-1);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    m_now = rearmedTo;
    check(mgr);
    QCOMPARE(m_fired.size(), 2);
}

void TestCalendar::sameSecondEachGetsADialog()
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

void TestCalendar::invalidAndUnknownTypes()
{
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, QDateTime()));
    mgr.addSchedule(makeSchedule(9, at(2014, 5, 9, 8, 0), u"未知"_s));
    m_now = at(2014, 5, 9, 8, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    // An unknown type repeats daily.
    QCOMPARE(mgr.schedules().size(), 2);
    QCOMPARE(mgr.schedules().at(1).datetime, at(2014, 5, 10, 8, 0));
}

void TestCalendar::reminderClosing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("close button") << u"close_"_s;
    QTest::newRow("confirm button") << u"confirm_"_s;
}

void TestCalendar::reminderClosing()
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

void TestCalendar::managerDeletesOpenReminders()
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

void TestCalendar::reminderTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("reminder");
    QTest::addColumn<QString>("browser");
    QTest::newRow("one day") << 1 << u"2014-05-01 09:30:00"_s << u"2014-05-01 09:30:00 : 开会"_s;
    QTest::newRow("every day") << 2 << u"每天的09:30:00"_s << u"每天09:30:00 : 开会"_s;
    QTest::newRow("every workday") << 3 << u"每工作日的09:30:00"_s << u"每工作日09:30:00 : 开会"_s;
    QTest::newRow("unknown type like one day") << 9 << u"2014-05-01 09:30:00"_s << u"2014-05-01 09:30:00 : 开会"_s;
}

void TestCalendar::reminderTexts()
{
    QFETCH(int, type);
    const Schedule schedule = makeSchedule(type, at(2014, 5, 1, 9, 30), u"开会"_s);
    ScheduleNotifyDialog dialog;
    dialog.setSchedule(schedule);
    QTEST(dialog.findChild<QLabel *>(u"datetime_"_s)->text(), "reminder");
    QCOMPARE(dialog.findChild<QLabel *>(u"description_"_s)->text(), u"开会"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"description_"_s)->textFormat(), Qt::PlainText);
    QCOMPARE(dialog.findChild<QLabel *>(u"titleLabel_"_s)->text(), u"日程提醒"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"label"_s)->text(), u"您有一条日程记录被激活："_s);
    QCOMPARE(dialog.size(), QSize(400, 300));

    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(schedule);
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    QCOMPARE(table->model()->rowCount(), 1);
    QTEST(rowTexts(table).first(), "browser");
    QCOMPARE(table->model()->index(0, 0).data(Qt::UserRole).toInt(), schedule.id);
}

void TestCalendar::newScheduleDialog_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("proposed");
    QTest::newRow("morning") << QTime(7, 20) << QTime(8, 0);
    QTest::newRow("on the hour") << QTime(9, 0) << QTime(10, 0);
    QTest::newRow("22:30, the next hour still today") << QTime(22, 30) << QTime(23, 0);
    QTest::newRow("23:10, the last minute of the day") << QTime(23, 10) << QTime(23, 59);
}

void TestCalendar::newScheduleDialog()
{
    QFETCH(QTime, now);
    NewScheduleDialog dialog(nullptr, QDateTime(QDate(2026, 9, 25), now));
    dialog.show();
    auto *confirm = dialog.findChild<QToolButton *>(u"confirm_"_s);
    auto *edit = dialog.findChild<QLineEdit *>(u"lineEdit_"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"titleLabel_"_s)->text(), u"添加日程"_s);
    QVERIFY(!confirm->isEnabled());
    // Proposes the next full hour, or the day's last minute when that is tomorrow.
    QTEST(dialog.findChild<QTimeEdit *>(u"timeEdit_"_s)->time(), "proposed");
    QCOMPARE(dialog.date(), QDate(2026, 9, 25));
    QVERIFY(dialog.findChild<QRadioButton *>(u"onlyToday_"_s)->isChecked());

    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage disabledLook = confirm->grab().toImage();
    typeText(edit, u"  "_s);
    QVERIFY(!confirm->isEnabled());
    edit->clear();
    typeText(edit, u"会"_s);
    QVERIFY(confirm->isEnabled());
    // The green button is greyed while it cannot be pressed: its face, not only its text, differs.
    const QPoint face(4, confirm->height() / 2);
    QVERIFY(confirm->grab().toImage().pixelColor(face) != disabledLook.pixelColor(face));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!confirm->isEnabled());

    typeText(edit, QString(40, u'字'));
    QCOMPARE(edit->text().size(), 32);
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(edit->text(), QString(32, u'字'));
    // An emoji of which only half fits is dropped, not stored as half a character.
    edit->clear();
    edit->insert(QString(31, u'字') + u"😀"_s);
    QCOMPARE(edit->text(), QString(31, u'字'));
    edit->clear();
    typeText(edit, QString(32, u'字'));

    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.description(), QString(32, u'字'));

    NewScheduleDialog other;
    other.show();
    QSignalSpy rejected(&other, &QDialog::rejected);
    QTest::mouseClick(other.findChild<QToolButton *>(u"close_"_s), Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
}

void TestCalendar::newScheduleStartTime_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("proposed");
    QTest::newRow("morning") << QTime(9, 20) << QTime(10, 0);
    QTest::newRow("on the hour") << QTime(10, 0) << QTime(11, 0);
    QTest::newRow("midnight") << QTime(0, 0) << QTime(1, 0);
    QTest::newRow("just before eleven at night") << QTime(22, 59, 59) << QTime(23, 0);
    // The next full hour would be tomorrow: the last minute of the chosen day instead.
    QTest::newRow("eleven at night") << QTime(23, 0) << QTime(23, 59);
    QTest::newRow("last minute") << QTime(23, 59, 30) << QTime(23, 59);
}

void TestCalendar::newScheduleStartTime()
{
    QFETCH(QTime, now);
    QFETCH(QTime, proposed);
    QCOMPARE(NewScheduleDialog::startTime(now), proposed);
}

void TestCalendar::newScheduleTypeTime_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QTime>("time");
    QTest::newRow("cursor before the hour") << 0 << false << u"0930"_s << QTime(9, 30);
    QTest::newRow("cursor inside the hour") << 1 << false << u"0930"_s << QTime(9, 30);
    QTest::newRow("cursor after the hour") << 2 << false << u"0930"_s << QTime(9, 30);
    QTest::newRow("cursor before the minutes") << 3 << false << u"45"_s << QTime(10, 45);
    QTest::newRow("cursor at the end") << 5 << false << u"45"_s << QTime(10, 45);
    QTest::newRow("one digit at the end") << 5 << false << u"7"_s << QTime(10, 7);
    QTest::newRow("everything selected") << 0 << true << u"1815"_s << QTime(18, 15);
}

void TestCalendar::newScheduleTypeTime()
{
    QFETCH(int, cursor);
    QFETCH(bool, selectAll);
    QFETCH(QString, keys);
    NewScheduleDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *timeEdit = dialog.findChild<QTimeEdit *>(u"timeEdit_"_s);
    timeEdit->setTime(QTime(10, 0));
    timeEdit->setFocus();
    auto *line = timeEdit->findChild<QLineEdit *>();
    line->deselect();
    line->setCursorPosition(cursor);
    if (selectAll)
        line->selectAll();
    QTest::keyClicks(timeEdit, keys);
    QTEST(dialog.time(), "time");
}

void TestCalendar::newScheduleTypes_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("type");
    QTest::newRow("仅当天") << u"onlyToday_"_s << 1;
    QTest::newRow("每天") << u"everyday_"_s << 2;
    QTest::newRow("每工作日") << u"workday_"_s << 3;
}

void TestCalendar::newScheduleTypes()
{
    QFETCH(QString, radio);
    NewScheduleDialog dialog;
    dialog.findChild<QRadioButton *>(radio)->setChecked(true);
    dialog.findChild<QTimeEdit *>(u"timeEdit_"_s)->setTime(QTime(9, 30));
    QTEST(dialog.type(), "type");
    QCOMPARE(dialog.time(), QTime(9, 30));
}

void TestCalendar::browserTexts()
{
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 9, 30), u"开会"_s));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 8, 0), u"吃药"_s));
    mgr.addSchedule(makeSchedule(Workday, at(2014, 5, 1, 9, 30), u"<b>站会</b>"_s));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    QCOMPARE(
        rowTexts(table),
        (QStringList{u"2014-05-01 09:30:00 : 开会"_s, u"每天08:00:00 : 吃药"_s, u"每工作日09:30:00 : <b>站会</b>"_s}));
    QCOMPARE(browser.findChild<QLabel *>(u"titleLabel_"_s)->text(), u"浏览日程"_s);
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(table->columnWidth(0), 400);

    // The three dialogs share one green look for their action buttons.
    auto *remove = browser.findChild<QToolButton *>(u"delete_"_s);
    QVERIFY(remove->styleSheet().contains(u"rgb(5, 196, 0)"_s));
    NewScheduleDialog create;
    ScheduleNotifyDialog reminder;
    for (QDialog *dialog : {static_cast<QDialog *>(&create), static_cast<QDialog *>(&reminder)}) {
        auto *confirm = dialog->findChild<QToolButton *>(u"confirm_"_s);
        QCOMPARE(confirm->styleSheet(), remove->styleSheet());
        QCOMPARE(confirm->text(), u"确定"_s);
        QCOMPARE(confirm->minimumWidth(), 60);
        QCOMPARE(confirm->font().pointSize(), 10);
        QVERIFY(confirm->autoRaise());
    }
}

void TestCalendar::browserLongDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("short") << u"吃药"_s << false;
    QTest::newRow("32 chinese characters") << QString(32, u'药') << true;
    QTest::newRow("long with emoji") << u"😀记得给妈妈打电话然后去超市买菜再去银行办理业务还要去邮局寄信取快递"_s
                                     << true;
    QTest::newRow("planted 100,000 characters") << QString(100000, u'长') << true;
}

void TestCalendar::browserLongDescription()
{
    QFETCH(QString, description);
    QFETCH(bool, shortened);
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 8, 0), description));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    const QModelIndex row = table->model()->index(0, 0);
    const QString whole = u"每天08:00:00 : "_s + description;
    // Shown whole up to what a row can hold; the view elides it to its width.
    QCOMPARE(row.data().toString(), whole.left(u"每天08:00:00 : "_s.size() + 200));
    QCOMPARE(!row.data(Qt::ToolTipRole).toString().isEmpty(), shortened);
    QCOMPARE(table->textElideMode(), Qt::ElideRight);
}

void TestCalendar::browserCheckAllThenOneRow()
{
    ScheduleMgr mgr;
    quiet(mgr);
    const QStringList names{u"一"_s, u"二"_s, u"三"_s};
    for (const QString &name : names)
        mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 8, 0), name));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    auto *checkAll = browser.findChild<QCheckBox *>(u"checkAll_"_s);

    QTest::mouseClick(checkAll, Qt::LeftButton);
    QVERIFY(checkAll->isChecked());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 3);

    // Clicking one row replaces the selection and unticks 全选.
    const QRect second = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QVERIFY(!checkAll->isChecked());

    // Asked first; 取消 keeps it.
    MyMessageBox::setAutoAnswer(true, u"取消"_s);
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"删除日程|确定删除这条日程吗？"_s});
    QCOMPARE(mgr.schedules().size(), 3);
    MyMessageBox::setAutoAnswer(true, u"删除"_s);
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    QCOMPARE(mgr.schedules().size(), 2);
    QCOMPARE(mgr.schedules().at(0).description, u"一"_s);
    QCOMPARE(mgr.schedules().at(1).description, u"三"_s);
    QCOMPARE(table->model()->rowCount(), 2);

    // Unticking leaves the selection as it is.
    QTest::mouseClick(checkAll, Qt::LeftButton);
    QTest::mouseClick(checkAll, Qt::LeftButton);
    QVERIFY(!checkAll->isChecked());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 2);
}

void TestCalendar::browserDeleteRowsOneAndThree()
{
    ScheduleMgr mgr;
    quiet(mgr);
    for (const QString &name : {u"一"_s, u"二"_s, u"三"_s})
        mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 8, 0), name));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualRect(table->model()->index(2, 0)).center());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 2);

    QSignalSpy spy(&mgr, &ScheduleMgr::scheduleChanged);
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(mgr.schedules().size(), 1);
    QCOMPARE(mgr.schedules().first().description, u"二"_s);
    QCOMPARE(rowTexts(table), QStringList{u"2014-05-01 08:00:00 : 二"_s});
    QVERIFY(!browser.findChild<QCheckBox *>(u"checkAll_"_s)->isChecked());

    // With nothing selected the list is only rebuilt.
    table->clearSelection();
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    QCOMPARE(mgr.schedules().size(), 1);
}

void TestCalendar::browserStaleRow()
{
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"一"_s));
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 20, 8, 0), u"二"_s));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    // The first reminder fires while the browser is open: its row goes away at once.
    m_now = at(2014, 5, 9, 8, 0);
    check(mgr);
    QCOMPARE(rowTexts(table), QStringList{u"2014-05-20 08:00:00 : 二"_s});
    table->selectAll();
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    QVERIFY(mgr.schedules().isEmpty());
}

void TestCalendar::browserDeletesThousandInOneSave()
{
    ScheduleMgr mgr;
    quiet(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    for (int i = 0; i < 1000; ++i)
        mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 8, 0).addSecs(i), QString::number(i)));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 9, 0), u"留下"_s));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    table->selectionModel()->select(QItemSelection(table->model()->index(0, 0), table->model()->index(999, 0)),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy saves(&mgr, &ScheduleMgr::listChanged);
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"删除日程|确定删除选中的1000条日程吗？"_s});
    QCOMPARE(saves.count(), 1);
    QCOMPARE(rowTexts(table), QStringList{u"每天09:00:00 : 留下"_s});
    mgr.flushSave();
    QFile file(schedulesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("<schedule "), 1);
}

void TestCalendar::browserEdits()
{
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2026, 9, 25, 8, 0), u"赏月"_s));
    mgr.addSchedule(makeSchedule(EveryDay, at(2026, 9, 1, 9, 0), u"吃药"_s));
    const int id = mgr.schedules().first().id;
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    auto *edit = browser.findChild<QToolButton *>(u"edit_"_s);
    QVERIFY(!edit->isEnabled());
    table->selectRow(0);
    QVERIFY(edit->isEnabled());
    // The dialog opens filled in; it becomes 农历每年 at 20:00 with a new text.
    QString shownDate;
    QTimer::singleShot(0, this, [&shownDate] {
        auto *dialog = qobject_cast<NewScheduleDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shownDate = dialog->findChild<QLabel *>(u"date_"_s)->text();
        QCOMPARE(dialog->description(), u"赏月"_s);
        QCOMPARE(dialog->time(), QTime(8, 0));
        dialog->findChild<QRadioButton *>(u"lunarYearly_"_s)->setChecked(true);
        dialog->findChild<QTimeEdit *>(u"timeEdit_"_s)->setTime(QTime(20, 0));
        dialog->findChild<QLineEdit *>(u"lineEdit_"_s)->setText(u"中秋赏月"_s);
        QTest::mouseClick(dialog->findChild<QToolButton *>(u"confirm_"_s), Qt::LeftButton);
    });
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(shownDate, u"日期：2026年9月25日（农历八月十五）"_s);
    QCOMPARE(mgr.schedules().size(), 2);
    const Schedule &changed = mgr.schedules().first();
    QCOMPARE(changed.id, id);
    QCOMPARE(changed.type, int(LunarYearly));
    QCOMPARE(changed.datetime, at(2026, 9, 25, 20, 0));
    QCOMPARE(rowTexts(table).first(), u"农历每年八月十五20:00:00 : 中秋赏月"_s);
}

void TestCalendar::dialogDragAreas_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("new schedule") << 0;
    QTest::newRow("browser") << 1;
    QTest::newRow("reminder") << 2;
}

void TestCalendar::dialogDragAreas()
{
    QFETCH(int, which);
    ScheduleMgr mgr;
    quiet(mgr);
    std::unique_ptr<ScheduleDialogBase> dialog;
    if (which == 0)
        dialog.reset(new NewScheduleDialog);
    else if (which == 1)
        dialog.reset(new ScheduleBrowserDialog(nullptr, &mgr));
    else
        dialog.reset(new ScheduleNotifyDialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *title = dialog->findChild<QWidget *>(u"title_"_s);
    auto *label = dialog->findChild<QLabel *>(u"titleLabel_"_s);
    auto *close = dialog->findChild<QToolButton *>(u"close_"_s);
    auto *confirm = dialog->findChild<QToolButton *>(which == 1 ? u"delete_"_s : u"confirm_"_s);
    auto global = [](QWidget *w, QPoint p) { return w->mapToGlobal(p); };

    QCOMPARE(dialog->hitTest(global(label, label->rect().center())), int(FramelessDialog::HitCaption));
    QCOMPARE(dialog->hitTest(global(title, QPoint(title->width() / 2, 1))), int(FramelessDialog::HitCaption));
    QCOMPARE(dialog->hitTest(global(close, close->rect().center())), int(FramelessDialog::HitNowhere));
    QCOMPARE(dialog->hitTest(global(confirm, confirm->rect().center())), int(FramelessDialog::HitNowhere));
    // Uncovered background: the margin under the body, or beside the browser's delete button.
    const QPoint background = which == 1 ? global(confirm, QPoint(confirm->width() + 40, confirm->height() / 2))
                                         : global(dialog.get(), QPoint(2, dialog->height() - 2));
    QCOMPARE(dialog->hitTest(background), int(FramelessDialog::HitCaption));
    QCOMPARE(dialog->hitTest(global(dialog.get(), QPoint(dialog->width() + 5, 5))), int(FramelessDialog::HitNowhere));
}

void TestCalendar::cellTexts_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("lunar");
    QTest::addColumn<bool>("term");
    QTest::addColumn<QString>("festival");

    QTest::newRow("spring festival shows the month name") << QDate(2014, 1, 31) << u"正月"_s << false << u"春节"_s;
    QTest::newRow("白露 in red and 中秋节") << QDate(2014, 9, 8) << u"白露"_s << true << u"中秋节"_s;
    QTest::newRow("plain day") << QDate(2014, 9, 9) << u"十六"_s << false << QString();
    QTest::newRow("母亲节, second Sunday of May") << QDate(2014, 5, 11) << u"十三"_s << false << u"母亲节"_s;
    QTest::newRow("父亲节, third Sunday of June") << QDate(2014, 6, 15) << u"十八"_s << false << u"父亲节"_s;
    QTest::newRow("感恩节, fourth Thursday of November") << QDate(2014, 11, 27) << u"初六"_s << false << u"感恩节"_s;
    QTest::newRow("a Sunday in May outside the week") << QDate(2014, 5, 4) << u"初六"_s << false << u"青年节"_s;
    QTest::newRow("Gregorian festival wins over 中秋节") << QDate(2020, 10, 1) << u"十五"_s << false << u"国庆日"_s;
    QTest::newRow("冬至 on a lunar month's first day") << QDate(2014, 12, 22) << u"冬至"_s << true << QString();
    QTest::newRow("除夕 on the 29th") << QDate(2026, 2, 16) << u"廿九"_s << false << u"除夕"_s;
    QTest::newRow("除夕 on the 29th, 2025") << QDate(2025, 1, 28) << u"廿九"_s << false << u"除夕"_s;
    QTest::newRow("除夕 on the 30th") << QDate(2014, 1, 30) << u"三十"_s << false << u"除夕"_s;
    QTest::newRow("twelfth month's 29th of a 30-day month") << QDate(2014, 1, 29) << u"廿九"_s << false << QString();
    QTest::newRow("leap month begins with 闰 and its month name")
        << QDate(2020, 5, 23) << u"闰四月"_s << false << QString();
    QTest::newRow("leap month carries no festival") << QDate(2023, 3, 23) << u"初二"_s << false << QString();
    QTest::newRow("the ordinary month before it does") << QDate(2023, 2, 21) << u"初二"_s << false << u"龙头日"_s;
    QTest::newRow("端午节 not again in leap 五月") << QDate(2028, 6, 27) << u"初五"_s << false << QString();
    QTest::newRow("腊八节") << QDate(2014, 1, 8) << u"初八"_s << false << u"腊八节"_s;
    QTest::newRow("corrected 2013 端午节") << QDate(2013, 6, 12) << u"初五"_s << false << u"端午节"_s;
}

void TestCalendar::cellTexts()
{
    QFETCH(QDate, date);
    ChineseCalendarWidget grid;
    const ChineseCalendarWidget::CellText text = grid.cellText(date);
    QCOMPARE(text.day, QString::number(date.day()));
    QTEST(text.lunar, "lunar");
    QTEST(text.solarTerm, "term");
    QTEST(text.festival, "festival");
    QVERIFY(!text.alarm);
}

void TestCalendar::solarFestivals_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::newRow("元旦") << QDate(2014, 1, 1) << u"元旦"_s;
    QTest::newRow("消费者权益日") << QDate(2014, 3, 15) << u"消费者权益日"_s;
    QTest::newRow("奥林匹克日") << QDate(2014, 6, 23) << u"奥林匹克日"_s;
    QTest::newRow("圣诞节") << QDate(2014, 12, 25) << u"圣诞节"_s;
    QTest::newRow("母亲节 on the 8th") << QDate(2016, 5, 8) << u"母亲节"_s;
    QTest::newRow("母亲节 on the 14th") << QDate(2017, 5, 14) << u"母亲节"_s;
    QTest::newRow("护士节 moves aside for 母亲节") << QDate(2019, 5, 12) << u"母亲节"_s;
    QTest::newRow("父亲节 on the 21st") << QDate(2015, 6, 21) << u"父亲节"_s;
    QTest::newRow("感恩节 on the 22nd") << QDate(2018, 11, 22) << u"感恩节"_s;
    QTest::newRow("Thursday before the 22nd") << QDate(2018, 11, 15) << QString();
    QTest::newRow("Sunday after the 14th of May") << QDate(2014, 5, 18) << u"博物馆日"_s;
    QTest::newRow("ordinary day") << QDate(2014, 7, 2) << QString();
}

void TestCalendar::solarFestivals()
{
    QFETCH(QDate, date);
    QTEST(ChineseCalendarWidget::solarFestivalName(date.month(), date.day(), date.dayOfWeek()), "name");
}

void TestCalendar::lunarFestivalsOncePerYear()
{
    // Over the whole table: each lunar festival once per lunar year, on its day of the ordinary
    // month (unless a Gregorian festival takes that day), never again in a leap month of the same
    // number; 闰 on the first day of each leap month only.
    ChineseCalendarWidget grid;
    QHash<int, QHash<QString, int>> shown, expected; // lunar year -> festival -> days
    QHash<int, QStringList> leapStarts; // lunar year -> the 闰 texts shown
    for (QDate date(1901, 2, 19); date <= QDate(2050, 12, 31); date = date.addDays(1)) {
        std::uint16_t y, m, d;
        bool leap = true;
        toLunarDate(date.year(), date.month(), date.day(), y, m, d, &leap);
        const QString lunarFestival = ChineseCalendarWidget::lunarFestivalName(m, d);
        const QString solarFestival = ChineseCalendarWidget::solarFestivalName(date.month(), date.day(),
                                                                               date.dayOfWeek());
        if (!lunarFestival.isEmpty() && !leap && solarFestival.isEmpty())
            ++expected[y][lunarFestival];
        const ChineseCalendarWidget::CellText text = grid.cellText(date);
        if (!text.festival.isEmpty() && text.festival != solarFestival && text.festival != u"除夕"_s)
            ++shown[y][text.festival];
        if (text.lunar.startsWith(u"闰"_s))
            leapStarts[y] << text.lunar;
    }
    int leapYears = 0;
    for (int year = 1901; year <= 2049; ++year) {
        QCOMPARE(shown[year], expected[year]);
        for (int count : std::as_const(expected[year]))
            QCOMPARE(count, 1);
        QVERIFY(expected[year].size() >= 8); // a few may fall on a Gregorian festival
        const int leap = lunarLeapMonth(std::uint16_t(year));
        leapYears += leap ? 1 : 0;
        // A leap month that begins on a solar term shows the term instead.
        QVERIFY(leapStarts[year].size() <= (leap ? 1 : 0));
        if (!leapStarts[year].isEmpty())
            QCOMPARE(leapStarts[year].first(), u"闰"_s + lunarMonthName(std::uint16_t(leap)));
    }
    QVERIFY(leapYears > 50);
    QCOMPARE(leapStarts[2023], QStringList{u"闰二月"_s});
    QCOMPARE(shown[2028].value(u"端午节"_s), 1);
}

void TestCalendar::newYearsEveEveryYear()
{
    // Exactly one 除夕 in every lunar year the grid shows, always the day before 春节.
    ChineseCalendarWidget grid;
    int eves = 0;
    for (QDate date(1950, 1, 1); date <= QDate(2049, 12, 31); date = date.addDays(1)) {
        if (!ChineseCalendarWidget::isLunarNewYearsEve(date))
            continue;
        ++eves;
        std::uint16_t y, m, d;
        toLunarDate(date.addDays(1).year(), date.addDays(1).month(), date.addDays(1).day(), y, m, d);
        QVERIFY(m == 1 && d == 1);
        const QString festival = grid.cellText(date).festival;
        QVERIFY2(festival == u"除夕"_s
                     || !ChineseCalendarWidget::solarFestivalName(date.month(), date.day(), date.dayOfWeek()).isEmpty(),
                 qPrintable(date.toString(Qt::ISODate)));
    }
    QCOMPARE(eves, 100);
    QVERIFY(!ChineseCalendarWidget::isLunarNewYearsEve(QDate(2050, 12, 31)));
    QVERIFY(!ChineseCalendarWidget::isLunarNewYearsEve(QDate(1800, 1, 1)));
}

void TestCalendar::alarmMarks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("mark");
    const QDate sat(2014, 5, 10);
    QTest::newRow("daily: its own day") << 2 << sat << true;
    QTest::newRow("daily: the day before") << 2 << sat.addDays(-1) << false;
    QTest::newRow("daily: Sunday after") << 2 << sat.addDays(1) << true;
    QTest::newRow("daily: next year") << 2 << QDate(2015, 1, 1) << true;
    QTest::newRow("workday: Saturday itself") << 3 << sat << false;
    QTest::newRow("workday: Sunday") << 3 << sat.addDays(1) << false;
    QTest::newRow("workday: Monday after") << 3 << sat.addDays(2) << true;
    QTest::newRow("workday: Friday before") << 3 << sat.addDays(-1) << false;
    QTest::newRow("one day: its day") << 1 << sat << true;
    QTest::newRow("one day: the day after") << 1 << sat.addDays(1) << false;
    QTest::newRow("unknown type: no mark") << 9 << sat << false;
}

void TestCalendar::alarmMarks()
{
    QFETCH(int, type);
    QFETCH(QDate, date);
    ScheduleMgr mgr;
    quiet(mgr);
    ChineseCalendarWidget grid;
    QVERIFY(!grid.cellText(date).alarm);
    grid.setScheduleMgr(&mgr);
    mgr.addSchedule(makeSchedule(type, at(2014, 5, 10, 9, 0)));
    QTEST(grid.cellText(date).alarm, "mark");
}

// Shows grid as the calendar page lays it out, on the given month.
static bool showAsOnPage(ChineseCalendarWidget &grid, ScheduleMgr &mgr, int year, int month)
{
    grid.setScheduleMgr(&mgr);
    grid.setFirstDayOfWeek(Qt::Monday);
    grid.setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    grid.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    grid.setNavigationBarVisible(false);
    grid.setFixedSize(743, 372);
    grid.setCurrentPage(year, month);
    grid.show();
    return QTest::qWaitForWindowExposed(&grid);
}

void TestCalendar::paintedColours()
{
    ScheduleMgr mgr;
    useClock(mgr);
    m_now = at(2014, 9, 10, 12, 0);
    ChineseCalendarWidget grid;
    QVERIFY(showAsOnPage(grid, mgr, 2014, 9));
    auto *view = grid.findChild<QTableView *>();
    QVERIFY(view);
    const QImage image = view->viewport()->grab().toImage();
    auto cellPixel = [&](int row, int column) {
        const QRect r = view->visualRect(view->model()->index(row, column));
        return image.pixelColor(r.left() + 4, r.bottom() - 4);
    };
    // September 2014 starts on a Monday, so the grid opens with a week of August: row 0 is
    // 08-25..08-31, row 1 09-01..09-07, the 10th is row 2, column 2, and row 5 ends on 10-05.
    QCOMPARE(cellPixel(2, 2), QColor(250, 158, 0));
    QCOMPARE(cellPixel(2, 3), QColor(Qt::white));
    QCOMPARE(cellPixel(0, 0), QColor(212, 216, 218));
    QCOMPARE(cellPixel(5, 6), QColor(212, 216, 218));

    // 09-08 carries 白露 and 中秋节 in red.
    const QRect eighth = view->visualRect(view->model()->index(2, 0));
    int red = 0;
    for (int y = eighth.top(); y <= eighth.bottom(); ++y)
        for (int x = eighth.left(); x <= eighth.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += (c.red() > 180 && c.green() < 120 && c.blue() < 120) ? 1 : 0;
        }
    QVERIFY2(red > 20, qPrintable(QString::number(red)));
}

void TestCalendar::longFestivalStaysInsideItsCell()
{
    ScheduleMgr mgr;
    useClock(mgr);
    m_now = at(2014, 9, 10, 12, 0);
    ChineseCalendarWidget grid;
    QVERIFY(showAsOnPage(grid, mgr, 2014, 3));
    auto *view = grid.findChild<QTableView *>();
    const QImage image = view->viewport()->grab().toImage();
    auto isRed = [](const QColor &c) { return c.red() > 180 && c.green() < 140 && c.blue() < 140; };
    // 2014-03-15, a Saturday in row 2, carries the longest festival name, 消费者权益日. It ends
    // in "…" before the cell's border rather than being cut through a character.
    const QRect cell = view->visualRect(view->model()->index(2, 5));
    int red = 0, redAtEdge = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const bool r = isRed(image.pixelColor(x, y));
            red += r ? 1 : 0;
            // The border's own two pixels are painted over whatever ran into them.
            redAtEdge += (r && x >= cell.right() - 4 && x <= cell.right() - 2) ? 1 : 0;
        }
    QVERIFY2(red > 20, qPrintable(QString::number(red)));
    QCOMPARE(redAtEdge, 0);
}

void TestCalendar::menuOnlyForTodayAndLater()
{
    // The last second of a month: today is the manager's clock's, whatever the wall clock says.
    ScheduleMgr mgr;
    m_now = at(2026, 1, 31, 23, 59, 59);
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    page.show();
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    QCOMPARE(grid->selectedDate(), QDate(2026, 1, 31));
    const QDate today = m_now.date();
    page.onClicked(today.addDays(-1));
    auto *menu = page.findChild<QMenu *>(u"scheduleMenu"_s);
    QVERIFY(!menu || !menu->isVisible());

    page.onClicked(today);
    menu = page.findChild<QMenu *>(u"scheduleMenu"_s);
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), u"新建日程"_s);
    QCOMPARE(menu->actions().at(1)->text(), u"浏览日程"_s);
    menu->hide();
    Q_UNUSED(grid);
}

void TestCalendar::menuRightAfterPageChange()
{
    ScheduleMgr mgr;
    m_now = at(2026, 12, 31, 23, 59, 59);
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    page.show();
    // The first click after ‹ or › opens the menu: the page was turned by the header, not by it.
    QTest::mouseClick(page.findChild<QToolButton *>(u"btnNextMonth"_s), Qt::LeftButton);
    QCOMPARE(page.findChild<QToolButton *>(u"btnMonth"_s)->text(), u"1月"_s);
    const QDate future = m_now.date().addMonths(1);
    page.onClicked(future);
    auto *menu = page.findChild<QMenu *>(u"scheduleMenu"_s);
    QVERIFY(menu && menu->isVisible());
    menu->hide();
    // So does the right button, on any day from today on.
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    emit grid->dayMenuRequested(future.addDays(1));
    QVERIFY(menu->isVisible());
    QCOMPARE(grid->selectedDate(), future.addDays(1));
    menu->hide();
    emit grid->dayMenuRequested(m_now.date().addDays(-1));
    QVERIFY(!menu->isVisible());
}

void TestCalendar::clickOnOtherMonthOpensNoMenu()
{
    ScheduleMgr mgr;
    quiet(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    page.resize(900, 470);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    grid->setCurrentPage(2048, 3); // far ahead, so every day is later than today
    QTest::mouseClick(page.findChild<QToolButton *>(u"btnNextMonth"_s), Qt::LeftButton);
    QTest::mouseClick(page.findChild<QToolButton *>(u"btnPrevMonth"_s), Qt::LeftButton);
    QCOMPARE(grid->monthShown(), 3);
    auto *view = grid->findChild<QTableView *>();
    // The header buttons leave no flag: the first click inside the month opens the menu.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 2)).center());
    auto *menu = page.findChild<QMenu *>(u"scheduleMenu"_s);
    QVERIFY(menu && menu->isVisible());
    menu->hide();

    // The last row of March 2048 holds April days: the grid turns the page and opens no menu.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(5, 6)).center());
    QCOMPARE(grid->monthShown(), 4);
    menu = page.findChild<QMenu *>(u"scheduleMenu"_s);
    QVERIFY(!menu || !menu->isVisible());
    QCOMPARE(page.findChild<QToolButton *>(u"btnMonth"_s)->text(), u"4月"_s);

    // The next click on a day opens it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 2)).center());
    menu = page.findChild<QMenu *>(u"scheduleMenu"_s);
    QVERIFY(menu && menu->isVisible());
    menu->hide();
}

void TestCalendar::monthMenu()
{
    ScheduleMgr mgr;
    quiet(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    grid->setCurrentPage(2014, 5);
    auto *menu = page.findChild<QMenu *>(u"monthMenu"_s);
    QCOMPARE(menu->actions().size(), 12);
    QAction *december = menu->actions().at(11);
    QCOMPARE(december->text(), u"十二月"_s);
    QCOMPARE(december->objectName(), u"12"_s);
    december->trigger();
    QCOMPARE(page.findChild<QToolButton *>(u"btnMonth"_s)->text(), u"12月"_s);
    QCOMPARE(page.findChild<QToolButton *>(u"btnYear"_s)->text(), u"2014年"_s);
    QCOMPARE(grid->yearShown(), 2014);
    QCOMPARE(grid->monthShown(), 12);
    QCOMPARE(grid->shownMonth(), 12);

    // Months before the grid's first date show its first month.
    grid->setCurrentPage(1949, 11);
    menu->actions().at(2)->trigger();
    QCOMPARE(grid->yearShown(), 1949);
    QCOMPARE(grid->monthShown(), 10);
    QCOMPARE(page.findChild<QToolButton *>(u"btnMonth"_s)->text(), u"10月"_s);
}

void TestCalendar::yearField()
{
    ScheduleMgr mgr;
    quiet(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    grid->setCurrentPage(2014, 5);
    auto *stack = page.findChild<QStackedWidget *>(u"stackedWidget"_s);
    auto *edit = page.findChild<QSpinBox *>(u"editYear"_s);
    QCOMPARE(edit->minimum(), 1949);
    QCOMPARE(edit->maximum(), 2049);
    QCOMPARE(stack->currentWidget()->objectName(), u"page"_s);

    QTest::mouseClick(page.findChild<QToolButton *>(u"btnYear"_s), Qt::LeftButton);
    QCOMPARE(stack->currentWidget()->objectName(), u"page_2"_s);
    edit->selectAll();
    QTest::keyClicks(edit, u"2020"_s);
    QCOMPARE(grid->yearShown(), 2020);
    QCOMPARE(grid->monthShown(), 5);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(stack->currentWidget()->objectName(), u"page"_s);
    QCOMPARE(page.findChild<QToolButton *>(u"btnYear"_s)->text(), u"2020年"_s);
    QCOMPARE(page.findChild<QToolButton *>(u"btnMonth"_s)->text(), u"5月"_s);

    // Years outside the tables cannot be typed.
    QTest::mouseClick(page.findChild<QToolButton *>(u"btnYear"_s), Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, u"2051"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->value(), 2020);
    QCOMPARE(grid->yearShown(), 2020);
}

void TestCalendar::prevNextMonth()
{
    ScheduleMgr mgr;
    quiet(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    grid->setCurrentPage(2014, 12);
    QTest::mouseClick(page.findChild<QToolButton *>(u"btnNextMonth"_s), Qt::LeftButton);
    QCOMPARE(page.findChild<QToolButton *>(u"btnYear"_s)->text(), u"2015年"_s);
    QCOMPARE(page.findChild<QToolButton *>(u"btnMonth"_s)->text(), u"1月"_s);
    QTest::mouseClick(page.findChild<QToolButton *>(u"btnPrevMonth"_s), Qt::LeftButton);
    QCOMPARE(page.findChild<QToolButton *>(u"btnMonth"_s)->text(), u"12月"_s);
    // The grid stops at its first and last months.
    grid->setCurrentPage(1949, 10);
    QTest::mouseClick(page.findChild<QToolButton *>(u"btnPrevMonth"_s), Qt::LeftButton);
    QCOMPARE(grid->yearShown(), 1949);
    QCOMPARE(grid->monthShown(), 10);
    grid->setCurrentPage(2049, 12);
    QTest::mouseClick(page.findChild<QToolButton *>(u"btnNextMonth"_s), Qt::LeftButton);
    QCOMPARE(grid->yearShown(), 2049);
    QCOMPARE(grid->monthShown(), 12);
    QCOMPARE(page.findChild<QToolButton *>(u"btnYear"_s)->text(), u"2049年"_s);
}

void TestCalendar::newScheduleDialogOverItsWindow()
{
    QWidget window;
    window.setGeometry(200, 100, 900, 600);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 130, 900, 470);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    NewScheduleDialog dialog(page);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Taller than the other two: the date line and the newer repeats.
    QCOMPARE(dialog.size(), QSize(400, 390));
    const QPoint offset = dialog.frameGeometry().center() - window.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(u"%1,%2"_s.arg(offset.x()).arg(offset.y())));
}

void TestCalendar::addScheduleThroughDialog()
{
    ScheduleMgr mgr;
    quiet(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    page.show();
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    grid->setSelectedDate(QDate(2030, 5, 1));

    bool filled = false;
    QTimer::singleShot(0, this, [&filled] {
        auto *dialog = qobject_cast<NewScheduleDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->findChild<QTimeEdit *>(u"timeEdit_"_s)->setTime(QTime(9, 30));
        dialog->findChild<QRadioButton *>(u"workday_"_s)->setChecked(true);
        typeText(dialog->findChild<QLineEdit *>(u"lineEdit_"_s), u"周会"_s);
        QTest::mouseClick(dialog->findChild<QToolButton *>(u"confirm_"_s), Qt::LeftButton);
        filled = true;
    });
    page.onAddSchedule();
    QVERIFY(filled);
    QCOMPARE(mgr.schedules().size(), 1);
    QCOMPARE(mgr.schedules().first().type, 3);
    // 1 and 2 May are days off by law (2030's arrangement is not in the table): first due on the 3rd.
    QCOMPARE(mgr.schedules().first().datetime, at(2030, 5, 3, 9, 30));
    QCOMPARE(mgr.schedules().first().description, u"周会"_s);
    mgr.flushSave();
    QFile file(schedulesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(u"周会"_s.toUtf8()));

    // Closing the dialog adds nothing.
    QTimer::singleShot(0, this, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            QTest::mouseClick(dialog->findChild<QToolButton *>(u"close_"_s), Qt::LeftButton);
    });
    page.onAddSchedule();
    QCOMPARE(mgr.schedules().size(), 1);
}

void TestCalendar::browseReusesDialog()
{
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 8, 0), u"吃药"_s));
    mgr.setFilePath(schedulesPath());
    QPointer<ScheduleBrowserDialog> browser;
    {
        CalendarWidget page(nullptr, &mgr);
        page.onBrowseSchedule();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<ScheduleBrowserDialog *>(w); b && b->isVisible())
                browser = b;
        QVERIFY(browser);
        auto *table = browser->findChild<QTableView *>(u"tableWidget_"_s);
        QCOMPARE(table->model()->rowCount(), 1);
        browser->close();
        mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 9, 0), u"喝水"_s));
        page.onBrowseSchedule();
        QVERIFY(browser->isVisible());
        QCOMPARE(table->model()->rowCount(), 2);
        int browsers = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            browsers += qobject_cast<ScheduleBrowserDialog *>(w) ? 1 : 0;
        QCOMPARE(browsers, 1);
    }
    // The page takes its parentless browser with it.
    QVERIFY(browser.isNull());
}

void TestCalendar::workdayReminders_data()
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

void TestCalendar::workdayReminders()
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

void TestCalendar::clockYearAheadAndBack()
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

void TestCalendar::clockStepBackSameDayFiresOnce()
{
    ScheduleMgr mgr;
    m_now = at(2026, 9, 14, 7, 0);
    useClock(mgr);
    mgr.addSchedule(makeSchedule(EveryDay, at(2026, 9, 14, 8, 0), u"吃药"_s));
    // A start the user chose in the future stays where it is.
    mgr.addSchedule(makeSchedule(EveryDay, at(2026, 12, 1, 8, 0), u"以后"_s));
    m_now = at(2026, 9, 14, 8, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    // A correction of a few minutes back across the reminder's time does not repeat it today.
    m_now = at(2026, 9, 14, 7, 55);
    check(mgr);
    QCOMPARE(mgr.schedules().at(0).datetime, at(2026, 9, 15, 8, 0));
    QCOMPARE(mgr.schedules().at(1).datetime, at(2026, 12, 1, 8, 0));
    m_now = at(2026, 9, 14, 8, 0, 30);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    // A step back by days re-arms for the first occurrence after the new time, but not before the
    // first day the user chose.
    m_now = at(2026, 9, 10, 12, 0);
    check(mgr);
    QCOMPARE(mgr.schedules().at(0).datetime, at(2026, 9, 14, 8, 0));
    QCOMPARE(mgr.schedules().at(1).datetime, at(2026, 12, 1, 8, 0));
}

void TestCalendar::midnightSkipped()
{
    // Run by the calendar_santiago test, whose zone skips 00:00 to 01:00 on 2026-09-06.
    if (qgetenv("TZ") != "America/Santiago")
        QSKIP("needs TZ=America/Santiago (the calendar_santiago test)");
    QVERIFY(!QDateTime(QDate(2026, 9, 6), QTime(0, 0)).isValid());
    ScheduleMgr mgr;
    useClock(mgr);
    // Missed on Friday, it waits through the weekend; Saturday's own reminders still come.
    mgr.addSchedule(makeSchedule(OnlyToday, at(2026, 9, 5, 10, 30), u"买菜"_s));
    mgr.addSchedule(makeSchedule(Workday, at(2026, 9, 4, 9, 0), u"周报"_s));
    m_now = at(2026, 9, 5, 10, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 0);
    QCOMPARE(mgr.nextDue(), at(2026, 9, 5, 10, 30));
    m_now = at(2026, 9, 5, 10, 30);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    QCOMPARE(m_fired.first().description, u"买菜"_s);
    // Sunday begins at 01:00; Monday's first check shows the one missed on Friday.
    m_now = at(2026, 9, 6, 1, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    m_now = at(2026, 9, 7, 8, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 2);
}

void TestCalendar::daylightSavingGap()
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

    m_now = at(2026, 3, 7, 2, 30);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    QCOMPARE(mgr.schedules().at(1).datetime, at(2026, 3, 8, 3, 0));
    m_now = at(2026, 3, 8, 1, 59, 59);
    check(mgr);
    QCOMPARE(m_fired.size(), 1);
    m_now = at(2026, 3, 8, 3, 0);
    check(mgr);
    QCOMPARE(m_fired.size(), 3);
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

void TestCalendar::holidayBadges()
{
    ScheduleMgr mgr;
    quiet(mgr);
    ChineseCalendarWidget grid;
    QVERIFY(showAsOnPage(grid, mgr, 2026, 10));
    auto *view = grid.findChild<QTableView *>();
    const QImage image = view->viewport()->grab().toImage();
    // Counts green (休) and red (班) pixels in the top-left corner of a cell.
    auto corner = [&](int row, int column) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        int green = 0, red = 0;
        for (int y = cell.top(); y < cell.top() + 22; ++y)
            for (int x = cell.left(); x < cell.left() + 22; ++x) {
                const QColor c = image.pixelColor(x, y);
                green += (c.green() > 120 && c.red() < 100 && c.blue() < 120) ? 1 : 0;
                red += (c.red() > 180 && c.green() < 100 && c.blue() < 100) ? 1 : 0;
            }
        return std::pair{green, red};
    };
    // October 2026 starts on a Thursday: 10-01 is row 0, column 3; 10-10 row 1, column 5;
    // 10-13 row 2, column 1.
    QVERIFY(corner(0, 3).first > 40);
    QCOMPARE(corner(0, 3).second, 0);
    QVERIFY(corner(1, 5).second > 40);
    QCOMPARE(corner(1, 5).first, 0);
    QCOMPARE(corner(2, 1), (std::pair{0, 0}));
    QCOMPARE(grid.cellText(QDate(2026, 10, 1)).holiday, HolidayTable::DayOff);
    QCOMPARE(grid.cellText(QDate(2026, 10, 10)).holiday, HolidayTable::MakeUpWorkday);
    QCOMPARE(grid.cellText(QDate(2026, 10, 13)).holiday, HolidayTable::Ordinary);
}

void TestCalendar::holidayToolTips_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("tip");
    QTest::newRow("day off") << 2026 << 10 << 0 << 3 << QDate(2026, 10, 1) << u"国庆节 休"_s;
    QTest::newRow("make-up day") << 2026 << 10 << 1 << 5 << QDate(2026, 10, 10) << u"国庆节 调休上班"_s;
    QTest::newRow("ordinary day") << 2026 << 10 << 2 << 1 << QDate(2026, 10, 13) << QString();
    QTest::newRow("month before") << 2026 << 10 << 0 << 0 << QDate(2026, 9, 28) << QString();
    QTest::newRow("Sunday off") << 2026 << 10 << 0 << 6 << QDate(2026, 10, 4) << u"国庆节 休"_s;
    QTest::newRow("month after") << 2026 << 10 << 5 << 6 << QDate(2026, 11, 8) << QString();
    QTest::newRow("Spring Festival") << 2026 << 2 << 2 << 6 << QDate(2026, 2, 15) << u"春节 休"_s;
    QTest::newRow("year not fetched") << 2027 << 10 << 1 << 2 << QDate(2027, 10, 6) << u"尚未获取2027年放假安排"_s;
    // Until next year's arrangement arrives, the days off the law fixes (without the swaps).
    const QString estimated = u"\n按法定节日推算，调休安排尚未获取"_s;
    QTest::newRow("statutory National Day") << 2027 << 10 << 0 << 4 << QDate(2027, 10, 1) << u"国庆节 休"_s + estimated;
    QTest::newRow("statutory New Year") << 2027 << 1 << 0 << 4 << QDate(2027, 1, 1) << u"元旦 休"_s + estimated;
    QTest::newRow("statutory New Year's Eve") << 2027 << 2 << 1 << 4 << QDate(2027, 2, 5) << u"春节 休"_s + estimated;
    QTest::newRow("statutory Spring Festival") << 2027 << 2 << 2 << 0 << QDate(2027, 2, 8) << u"春节 休"_s + estimated;
    QTest::newRow("after the statutory days")
        << 2027 << 2 << 2 << 1 << QDate(2027, 2, 9) << u"尚未获取2027年放假安排"_s;
    // October 1990 starts on a Monday, so its first row is the end of September.
    QTest::newRow("year before the table") << 1990 << 10 << 1 << 0 << QDate(1990, 10, 1) << u"1990年放假安排未收录"_s;
}

void TestCalendar::holidayToolTips()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QDate, date);
    QFETCH(QString, tip);
    ScheduleMgr mgr;
    quiet(mgr);
    ChineseCalendarWidget grid;
    QVERIFY(showAsOnPage(grid, mgr, year, month));
    auto *view = grid.findChild<QTableView *>();
    const QPoint pos = view->visualRect(view->model()->index(row, column)).center();
    QCOMPARE(grid.dateAt(pos), date);
    QCOMPARE(ChineseCalendarWidget::holidayToolTip(date), tip);

    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    QCOMPARE(QToolTip::isVisible() ? shownToolTip() : QString(), tip);
    QToolTip::hideText();
}

void TestCalendar::holidayNameIsPlainText()
{
    // A name from the network that looks like markup is shown as the characters it is.
    const auto restore = qScopeGuard([] {
        QFile::remove(HolidayUpdate::cachePath());
        resetHolidayTable();
    });
    // The remote path now refuses names of no known holiday; the table itself still shows any name.
    HolidayTable marked;
    QVERIFY(HolidayTable::parse("2028-10-02\t<b>国庆</b>\t0\t2028-10-01\n", &marked));
    QVERIFY(addHolidayYears(marked));
    QVERIFY(!HolidayUpdate::apply("2029-10-02\t<b>国庆</b>\t0\t2029-10-01\n"));
    ScheduleMgr mgr;
    quiet(mgr);
    ChineseCalendarWidget grid;
    QVERIFY(showAsOnPage(grid, mgr, 2028, 10));
    auto *view = grid.findChild<QTableView *>();
    QPoint pos;
    for (int row = 0; row < view->model()->rowCount() && pos.isNull(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QPoint centre = view->visualRect(view->model()->index(row, column)).center();
            if (grid.dateAt(centre) == QDate(2028, 10, 2))
                pos = centre;
        }
    }
    QVERIFY(!pos.isNull());
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(shownToolTip(), u"<b>国庆</b> 休\n放假安排来自软件网站"_s);
    QToolTip::hideText();
}

void TestCalendar::newerHolidayYearsFromTheSite()
{
    FakeNetworkAccessManager *network = installFakeNetwork();
    const auto restore = qScopeGuard([] {
        Network::setManager(nullptr);
        QFile::remove(HolidayUpdate::cachePath());
        resetHolidayTable();
    });
    network->setReply(Endpoints::holidayTableUrl().toString(), "# 2027\n" + holidays2027Tsv());
    QVERIFY(Endpoints::holidayTableUrl().toString().endsWith(u"/cn_holidays.tsv"_s));
    // Before the table: the law's three days off, not the week the arrangement makes of them.
    QVERIFY(!isWorkday(QDate(2027, 10, 1)));
    QVERIFY(isWorkday(QDate(2027, 10, 4)));
    QVERIFY(!isWorkday(QDate(2027, 9, 26)));

    // What the program does at start, before any page is built.
    ScheduleMgr mgr;
    quiet(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    bool refreshed = false;
    HolidayUpdate::loadCache();
    HolidayUpdate::request(&page, [&] {
        page.refreshHolidays();
        refreshed = true;
    });
    QCOMPARE(network->requestCount(Endpoints::holidayTableUrl().toString()), 1);
    QTRY_VERIFY(refreshed);
    QVERIFY(holidayTable().covers(2027));
    QVERIFY(!isWorkday(QDate(2027, 10, 1)));
    QVERIFY(isWorkday(QDate(2027, 9, 26)));
    QCOMPARE(ChineseCalendarWidget::holidayToolTip(QDate(2027, 10, 2)), u"国庆节 休\n放假安排来自软件网站"_s);
    QCOMPARE(holidayTable().years().first(), 2002);

    // Kept for the next start, which may be offline; the shipped years come back with it.
    resetHolidayTable();
    QVERIFY(!holidayTable().covers(2027));
    Network::setManager(nullptr);
    HolidayUpdate::loadCache();
    QVERIFY(holidayTable().covers(2027));
    QCOMPARE(holidayTable().size(), 858 + 34);

    // A later reply adds its years to the cache rather than dropping the earlier ones.
    QVERIFY(HolidayUpdate::apply(holidays2028Tsv()));
    resetHolidayTable();
    HolidayUpdate::loadCache();
    QVERIFY(holidayTable().covers(2027));
    QVERIFY(holidayTable().covers(2028));
}

void TestCalendar::refusedHolidayReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    const QByteArray row = "2027-10-01\t国庆节\t0\t2027-10-01\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("huge") << row + QByteArray(HolidayTable::kMaxBytes, '#');
    QTest::newRow("HTML error page") << QByteArray("<html><body>404</body></html>");
    QTest::newRow("malformed row") << row + "2027-10-02 国庆节 0 2027-10-01\n";
    QTest::newRow("date outside its year") << row + "2028-10-02\t国庆节\t0\t2027-10-01\n";
    QTest::newRow("duplicate") << row + row;
    QTest::newRow("a year with no day off") << row + "2028-01-02\t元旦节\t1\t2028-01-01\n";
    // Formally valid, but no official arrangement looks like that.
    QTest::newRow("a few days of a year") << row + "2027-10-02\t国庆节\t0\t2027-10-01\n";
    QByteArray everyWeekday = holidays2027Tsv();
    for (QDate date(2027, 10, 11); date.month() == 10; date = date.addDays(1)) {
        if (date.dayOfWeek() <= 5)
            everyWeekday += date.toString(Qt::ISODate).toUtf8() + "\t国庆节\t0\t2027-10-01\n";
    }
    QTest::newRow("every weekday of October off") << everyWeekday;
    QTest::newRow("a shipped year alone") << QByteArray("2026-10-08\t国庆节\t0\t2026-10-01\n");
}

void TestCalendar::refusedHolidayReplies()
{
    QFETCH(QByteArray, body);
    const auto restore = qScopeGuard([] {
        QFile::remove(HolidayUpdate::cachePath());
        resetHolidayTable();
    });
    // An earlier good reply is cached; a refused one changes neither the cache nor the table.
    QVERIFY(HolidayUpdate::apply(holidays2028Tsv()));
    QFile cache(HolidayUpdate::cachePath());
    QVERIFY(cache.open(QIODevice::ReadOnly));
    const QByteArray cached = cache.readAll();
    cache.close();
    const QByteArray table = holidayTable().toTsv();

    QVERIFY(!HolidayUpdate::apply(body));
    QVERIFY(cache.open(QIODevice::ReadOnly));
    QCOMPARE(cache.readAll(), cached);
    QCOMPARE(holidayTable().toTsv(), table);
    QVERIFY(!holidayTable().covers(2027));
    QVERIFY(holidayTable().covers(2028));
}

void TestCalendar::publicHolidaySources_data()
{
    QTest::addColumn<QByteArray>("chineseDays");
    QTest::addColumn<QByteArray>("holidayCalendar");
    QTest::addColumn<bool>("firstMirrorsFail");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("agree") << chineseDays2027() << holidayCalendar2027() << false << true;
    QTest::newRow("agree on the second mirrors") << chineseDays2027() << holidayCalendar2027() << true << true;
    QTest::newRow("disagree") << chineseDays2027(u"2027-10-07"_s) << holidayCalendar2027() << false << false;
    QTest::newRow("one missing") << chineseDays2027() << QByteArray() << false << false;
    QTest::newRow("2028 when asked 2027") << chineseDays2027() << holidayCalendar2027(2028) << false << false;
}

void TestCalendar::publicHolidaySources()
{
    QFETCH(QByteArray, chineseDays);
    QFETCH(QByteArray, holidayCalendar);
    QFETCH(bool, firstMirrorsFail);
    QFETCH(bool, accepted);
    FakeNetworkAccessManager *network = installFakeNetwork();
    const auto restore = qScopeGuard([] {
        Network::setManager(nullptr);
        QFile::remove(PublicHolidayUpdate::cachePath());
        resetHolidayTable();
    });
    const QList<QUrl> first = Endpoints::chineseDaysMirrors();
    const QList<QUrl> second = Endpoints::holidayCalendarMirrors(2027);
    QVERIFY(first.size() >= 2 && second.size() >= 2);
    const int mirror = firstMirrorsFail ? 1 : 0;
    if (firstMirrorsFail) {
        network->setReply(first.at(0).toString(), "<html>502</html>");
        network->setError(second.at(0).toString(), QNetworkReply::ContentNotFoundError);
    }
    network->setReply(first.at(mirror).toString(), chineseDays);
    if (!holidayCalendar.isEmpty())
        network->setReply(second.at(mirror).toString(), holidayCalendar);
    const QByteArray shipped2026 = holidayTable().onlyYears({2026}).toTsv();

    PublicHolidayUpdate update;
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
    update.setClock([now] { return now; });
    QSignalSpy finished(&update, &PublicHolidayUpdate::checkFinished);
    QSignalSpy added(&update, &PublicHolidayUpdate::yearsAdded);
    update.checkNow();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(added.count(), accepted ? 1 : 0);
    QCOMPARE(holidayTable().covers(2027), accepted);
    QCOMPARE(holidayTable().onlyYears({2026}).toTsv(), shipped2026);
    // Only 2027 is asked for: 2026 is shipped.
    QVERIFY(network->requestCount(u"https://"_s) >= 2);
    for (const QUrl &url : network->requests())
        QVERIFY2(!url.toString().contains(u"2026"_s), qPrintable(url.toString()));
    if (accepted) {
        QCOMPARE(holidayYearOrigin(2027), HolidayOrigin::PublicSources);
        QVERIFY(!isWorkday(QDate(2027, 10, 4)));
        QVERIFY(isWorkday(QDate(2027, 9, 26)));
        QCOMPARE(ChineseCalendarWidget::holidayToolTip(QDate(2027, 10, 2)),
                 u"国庆节 休\n放假安排来自公开数据（chinese-days、holiday-calendar）"_s);
    } else {
        QCOMPARE(ChineseCalendarWidget::holidayToolTip(QDate(2027, 3, 1)), u"尚未获取2027年放假安排"_s);
    }

    // Asked again only the next day; the accepted year comes back from the cache offline.
    network->clearRequests();
    update.checkNow();
    QCOMPARE(network->requests().size(), 0);
    resetHolidayTable();
    PublicHolidayUpdate::loadCache();
    QCOMPARE(holidayTable().covers(2027), accepted);
    QCOMPARE(holidayTable().onlyYears({2026}).toTsv(), shipped2026);
}

void TestCalendar::publicHolidaySchedule_data()
{
    QTest::addColumn<QDateTime>("asked");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("due");
    const QDateTime june(QDate(2027, 6, 10), QTime(12, 0), Qt::UTC);
    const QDateTime december(QDate(2026, 12, 10), QTime(12, 0), Qt::UTC);
    QTest::newRow("never asked") << QDateTime() << june << true;
    QTest::newRow("23 hours ago") << june.addSecs(-23 * 3600) << june << false;
    QTest::newRow("a day ago") << june.addSecs(-24 * 3600) << june << true;
    QTest::newRow("December, 5 hours ago") << december.addSecs(-5 * 3600) << december << false;
    QTest::newRow("December, 6 hours ago") << december.addSecs(-6 * 3600) << december << true;
    QTest::newRow("clock turned back") << june.addSecs(3600) << june << true;
}

void TestCalendar::publicHolidaySchedule()
{
    QFETCH(QDateTime, asked);
    QFETCH(QDateTime, now);
    QFETCH(bool, due);
    QCOMPARE(PublicHolidayUpdate::isDue(asked, now), due);
}

void TestCalendar::firedReminderRepaintsTheGrid()
{
    ScheduleMgr mgr;
    m_now = at(2026, 9, 14, 7, 0);
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    grid->setCurrentPage(2026, 9);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2026, 9, 15, 8, 0), u"明天"_s));
    mgr.addSchedule(makeSchedule(OnlyToday, at(2026, 9, 14, 8, 0), u"开会"_s));

    // Counts the paints of the cells, once what is pending is on screen.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    QWidget *viewport = grid->findChild<QTableView *>()->viewport();
    viewport->installEventFilter(&counter);
    auto settle = [&counter] {
        QTest::qWait(50);
        counter.paints = 0;
    };

    // Deleted in the browser: no reminder window takes the focus, so only the change itself can
    // repaint the cells.
    settle();
    QVERIFY(grid->cellText(QDate(2026, 9, 15)).alarm);
    mgr.removeSchedule(mgr.schedules().first().id);
    QVERIFY(!grid->cellText(QDate(2026, 9, 15)).alarm);
    QTRY_VERIFY(counter.paints > 0);

    // Fired and removed.
    settle();
    m_now = at(2026, 9, 14, 8, 0);
    check(mgr);
    QCOMPARE(mgr.schedules().size(), 0);
    QVERIFY(!grid->cellText(QDate(2026, 9, 14)).alarm);
    QTRY_VERIFY(counter.paints > 0);
}

void TestCalendar::missedWorkdayWaitsForTheNextWorkday_data()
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

void TestCalendar::missedWorkdayWaitsForTheNextWorkday()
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

void TestCalendar::resumeAfterSleepShowsEachOnce()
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

void TestCalendar::overdueAtStartOneWindowOneSave()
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

void TestCalendar::reminderNotBlockedByModalDialog()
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

void TestCalendar::reminderWaitsForCapture()
{
    ScheduleMgr mgr;
    useClock(mgr);
    QSignalSpy shown(&mgr, &ScheduleMgr::remindersShown);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"开会"_s));
    mgr.setHeld(true);
    m_now = at(2014, 5, 9, 8, 0);
    mgr.onTimeout();
    QVERIFY(!mgr.reminderWindow() || !mgr.reminderWindow()->isVisible());
    QCOMPARE(shown.count(), 0);
    mgr.setHeld(false);
    QVERIFY(mgr.reminderWindow()->isVisible());
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().value<QList<Reminder>>().first().description, u"开会"_s);
    mgr.dismissAll();
}

void TestCalendar::snoozeKeptAcrossRestart_data()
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

void TestCalendar::snoozeKeptAcrossRestart()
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

void TestCalendar::snoozeAtTheLimit()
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

void TestCalendar::plantedLongDescription()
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

void TestCalendar::gridMarksFollowTheRules_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QDate>("from");
    QTest::newRow("one of each type") << QList<int>{1, 2, 3, 4, 5, 6, 7, 9} << QDate(2026, 1, 1);
    QTest::newRow("lunar yearly over a leap month") << QList<int>{7, 7, 7} << QDate(2028, 5, 1);
    QTest::newRow("monthly on the 31st, yearly on 02-29") << QList<int>{5, 6} << QDate(2027, 12, 15);
    QTest::newRow("none") << QList<int>{} << QDate(2026, 1, 1);
}

void TestCalendar::gridMarksFollowTheRules()
{
    // The marks of a page are reckoned once for the weeks around it; each day's answer is still
    // the rule's, on every page before, across and after the first due day, and after a change.
    QFETCH(QList<int>, types);
    QFETCH(QDate, from);
    ScheduleMgr mgr;
    quiet(mgr);
    for (int i = 0; i < types.size(); ++i) {
        const QDate first = from.addDays(29 * i + 30);
        Schedule schedule = makeSchedule(types.at(i), QDateTime(first, QTime(8, 0)));
        if (schedule.hasStart())
            schedule.start = i == 1 ? QDate(first.year(), first.month(), first.daysInMonth()) : first;
        mgr.addSchedule(schedule);
    }
    const auto check = [&mgr](const QDate &day) {
        const QList<Schedule> &list = mgr.schedules();
        return std::any_of(list.cbegin(), list.cend(), [&day](const Schedule &s) { return s.appliesTo(day); });
    };
    for (int round = 0; round < 2; ++round) {
        // Pages in the order a user turns them, forward and back, and a jump.
        for (const int offset : {0, 40, 80, 120, 500, 460, 30, -60}) {
            for (int cell = 0; cell < 42; ++cell) {
                const QDate day = from.addDays(offset + cell);
                QVERIFY2(mgr.hasMarkOn(day) == check(day), qPrintable(day.toString(Qt::ISODate)));
            }
        }
        if (mgr.schedules().isEmpty())
            break;
        mgr.removeSchedule(mgr.schedules().constFirst().id);
    }
}

void TestCalendar::newRepeats_data()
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

void TestCalendar::newRepeats()
{
    QFETCH(int, type);
    QFETCH(QDate, start);
    QFETCH(QList<QDate>, occurrences);
    ScheduleMgr mgr;
    m_now = QDateTime(start, QTime(7, 0));
    useClock(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    Schedule schedule = makeSchedule(type, QDateTime(start, QTime(8, 0)), u"纪念"_s);
    schedule.start = start;
    mgr.addSchedule(schedule);
    // Fired by the check, each once, on those days only; through a restart after each.
    QList<QDate> fired;
    for (int round = 0; round < occurrences.size(); ++round) {
        const QDateTime due = mgr.schedules().first().datetime;
        m_now = due.addSecs(-1);
        check(mgr);
        m_now = due;
        check(mgr);
        fired << due.date();
        QVERIFY(m_fired.size() == round + 1);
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
    mgr.removeSchedule(mgr.schedules().first().id);
    mgr.addSchedule(schedule);
    for (QDate day = start; day <= occurrences.last(); day = day.addDays(1))
        QCOMPARE(grid.cellText(day).alarm, occurrences.contains(day));
}

void TestCalendar::lunarThirtiethInShortMonth()
{
    // A 三十 whose month has 29 days the next year falls on that year's 廿九.
    for (int year = 2026; year < 2040; ++year) {
        for (int month = 1; month <= 12; ++month) {
            if ((lunarMonthDays(year, month) & 0xFFFF) != 30 || (lunarMonthDays(year + 1, month) & 0xFFFF) != 29)
                continue;
            Schedule schedule = makeSchedule(LunarYearly, QDateTime(gregorianOfLunar(year, month, 30), QTime(8, 0)));
            const QDate next = schedule.nextOccurrenceAfter(schedule.datetime).date();
            std::uint16_t y = 0, m = 0, d = 0;
            toLunarDate(std::uint16_t(next.year()), std::uint16_t(next.month()), std::uint16_t(next.day()), y, m, d);
            QCOMPARE(int(y), year + 1);
            QCOMPARE(int(m), month);
            QCOMPARE(int(d), 29);
            QCOMPARE(schedule.timeText(), u"农历每年"_s + lunarMonthName(month) + u"三十08:00:00"_s);
            return;
        }
    }
    QFAIL("no lunar month of 30 days followed by one of 29 in 2026-2040");
}

void TestCalendar::filesOfOlderAndNewerVersions()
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
    QCOMPARE(QString(written).remove(QRegularExpression(u" uid=\"[^\"]*\""_s)).toUtf8(), older);
    QCOMPARE(written.count(u" uid=\""_s), 3);
    QCOMPARE(mgr.schedules().at(0).uid, makeSchedule(OnlyToday, at(2026, 5, 1, 9, 30), u"开会"_s).exportUid());

    // The newer repeats carry their start beside the three attributes an older version reads.
    Schedule monthly = makeSchedule(Monthly, at(2028, 2, 29, 8, 0), u"还款"_s);
    monthly.start = QDate(2028, 1, 31);
    mgr.addSchedule(monthly);
    QVERIFY(mgr.saveSchedules(path));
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
    QCOMPARE(reread.schedules().first().anchor(), QDate(2026, 12, 16));
    QCOMPARE(reread.schedules().first().timeText(), u"每周三08:00:00"_s);
}

void TestCalendar::newScheduleDialogDate()
{
    NewScheduleDialog dialog;
    dialog.setDate(QDate(2026, 9, 25));
    QCOMPARE(dialog.findChild<QLabel *>(u"date_"_s)->text(), u"日期：2026年9月25日（农历八月十五）"_s);
    const QStringList texts{u"每周五"_s, u"每月25日"_s, u"每年9月25日"_s, u"农历每年八月十五"_s};
    const QStringList names{u"weekly_"_s, u"monthly_"_s, u"yearly_"_s, u"lunarYearly_"_s};
    for (int i = 0; i < 4; ++i) {
        auto *radio = dialog.findChild<QRadioButton *>(names.at(i));
        QCOMPARE(radio->text(), texts.at(i));
        radio->setChecked(true);
        QCOMPARE(dialog.type(), int(Weekly) + i);
    }
    // Beyond the lunar tables there is no lunar date to offer.
    dialog.setDate(QDate(2051, 3, 1));
    QVERIFY(!dialog.findChild<QRadioButton *>(u"lunarYearly_"_s)->isEnabled());
}

void TestCalendar::dayPanelFollowsSelection()
{
    ScheduleMgr mgr;
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    const auto line = [&page](const char *name) { return page.findChild<QLabel *>(QLatin1StringView(name))->text(); };
    grid->setSelectedDate(QDate(2026, 2, 17));
    QCOMPARE(line("lunar_"), u"农历正月初一"_s);
    QCOMPARE(line("year_"), u"丙午年【马年】"_s);
    QCOMPARE(line("monthAndDay_"), u"庚寅月 壬戌日"_s);
    grid->setSelectedDate(QDate(2026, 3, 5));
    QCOMPARE(line("dayNumber_"), u"5"_s);
    QCOMPARE(line("term_"), u"今日惊蛰\n北京时间 21:59"_s);
}

void TestCalendar::languageSwitch()
{
    ListTranslator english;
    english.texts = {
        {u"ChineseCalendarWidget|中秋节"_s, u"Mid-Autumn Festival\u009cMid-Autumn"_s},
        {u"ChineseCalendarWidget|names"_s, u"%1/%2"_s},
        {u"ChineseCalendarWidget|%1 休"_s, u"%1: day off"_s},
        {u"HolidayTable|中秋节"_s, u"Mid-Autumn Festival"_s},
        {u"LunarCalendar|清明"_s, u"Qingming"_s},
        {u"CalendarWidget|M月"_s, u"MMM"_s},
        {u"ChineseDay|农历%1"_s, u"Lunar %1"_s},
        {u"Schedule|每天"_s, u"Daily"_s},
        {u"Schedule|%1%2"_s, u"%1 %2"_s},
    };
    ScheduleMgr mgr;
    m_now = at(2026, 9, 25, 7, 0);
    useClock(mgr);
    // The user's own text, the same as a festival's name.
    mgr.addSchedule(makeSchedule(EveryDay, at(2026, 9, 25, 8, 0), u"中秋节"_s));
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    auto *month = page.findChild<QToolButton *>(u"btnMonth"_s);
    auto *lunar = page.findChild<QLabel *>(u"lunar_"_s);
    {
        const InstalledTranslator installed(&english);
        // The calendar's data in the language; what the user typed as typed.
        const ChineseCalendarWidget::CellText cell = grid->cellText(QDate(2026, 9, 25));
        QCOMPARE(cell.festival, u"Mid-Autumn Festival\u009cMid-Autumn"_s);
        QCOMPARE(cell.lunar, u"8/15"_s);
        QCOMPARE(ChineseCalendarWidget::holidayToolTip(QDate(2026, 9, 26)), u"Mid-Autumn Festival: day off"_s);
        QCOMPARE(rowTexts(table), QStringList{u"Daily 08:00:00 : 中秋节"_s});
        // The open windows follow at once.
        QCOMPARE(month->text(), u"Sep"_s);
        QCOMPARE(lunar->text(), u"Lunar 八月十五"_s);
        // A holiday's date is found by the term's number, not by its shown name.
        QCOMPARE(HolidaySources::festivalDate(u"清明节"_s, 2026), QDate(2026, 4, 5));
    }
    QCOMPARE(month->text(), u"9月"_s);
    QCOMPARE(lunar->text(), u"农历八月十五"_s);
    QCOMPARE(rowTexts(table), QStringList{u"每天08:00:00 : 中秋节"_s});
}

void TestCalendar::holidayNamesTranslated()
{
    ListTranslator marker;
    marker.markedContext = "HolidayTable";
    const InstalledTranslator installed(&marker);
    // Every name of the shipped table and of the statutory days off is one the translations know.
    for (int year : shippedHolidayTable().years()) {
        for (const auto &[date, day] : shippedHolidayTable().daysOfYear(year))
            QCOMPARE(holidayDisplayName(day.name), u'[' + day.name + u']');
    }
    for (const QDate &date : {QDate(2040, 1, 1), QDate(2040, 5, 1), QDate(2040, 10, 1), QDate(2040, 4, 4)})
        QCOMPARE(holidayDisplayName(statutoryDayOff(date).name), u'[' + statutoryDayOff(date).name + u']');
    // A name from the network is shown as it came.
    QCOMPARE(holidayDisplayName(u"调休日"_s), u"调休日"_s);
}

QPA_TEST_MAIN(TestCalendar)

#include "tst_calendar.moc"
