// Tests of the calendar page and its month grid: marks, painting, menus and navigation.
#include "CalendarTestCase.h"
#include "CalendarWidget.h"
#include "ChineseCalendarWidget.h"
#include "HolidaySources.h"
#include "NewScheduleDialog.h"
#include "ScheduleBrowserDialog.h"
#include "ScheduleMgr.h"
#include "TestMain.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestCalendarPage : public CalendarTestCase
{
    Q_OBJECT

private slots:
    void dayPanelFollowsSelection();
    void languageSwitch();

    // Calendar grid and page.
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
    void addScheduleThroughDialog();
    void browseReusesDialog();

    // Official days off, make-up working days, clock changes.
    void firedReminderRepaintsTheGrid();

private:
    enum Clock { Quiet, Clocked };
    // The manager of a page, its clock set before the page reads today from it: the test's m_now,
    // or one that reaches no schedule.
    struct PageManager
    {
        PageManager(TestCalendarPage *test, Clock clock)
        {
            if (clock == Clocked)
                test->useClock(mgr);
            else
                quiet(mgr);
        }
        ScheduleMgr mgr;
    };
    // The page as the main window builds it, over a manager that saves to the test's file.
    struct Page : PageManager
    {
        Page(TestCalendarPage *test, Clock clock)
            : PageManager(test, clock)
            , page(nullptr, &mgr)
            , grid(page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s))
        {
            mgr.setFilePath(schedulesPath());
        }
        QToolButton *button(const char *name) const { return page.findChild<QToolButton *>(QLatin1StringView(name)); }
        QString buttonText(const char *name) const { return button(name)->text(); }
        void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
        // Shown, and on screen.
        bool show()
        {
            page.show();
            return QTest::qWaitForWindowExposed(&page);
        }

        CalendarWidget page;
        ChineseCalendarWidget *grid;
    };
};

void TestCalendarPage::alarmMarks_data()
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

void TestCalendarPage::alarmMarks()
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

void TestCalendarPage::paintedColours()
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

void TestCalendarPage::longFestivalStaysInsideItsCell()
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

void TestCalendarPage::menuOnlyForTodayAndLater()
{
    // The last second of a month: today is the manager's clock's, whatever the wall clock says.
    m_now = at(2026, 1, 31, 23, 59, 59);
    Page p(this, Clocked);
    CalendarWidget &page = p.page;
    page.show();
    QCOMPARE(p.grid->selectedDate(), QDate(2026, 1, 31));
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
}

void TestCalendarPage::menuRightAfterPageChange()
{
    m_now = at(2026, 12, 31, 23, 59, 59);
    Page p(this, Clocked);
    CalendarWidget &page = p.page;
    page.show();
    // The first click after ‹ or › opens the menu: the page was turned by the header, not by it.
    p.click("btnNextMonth");
    QCOMPARE(p.buttonText("btnMonth"), u"1月"_s);
    const QDate future = m_now.date().addMonths(1);
    page.onClicked(future);
    auto *menu = page.findChild<QMenu *>(u"scheduleMenu"_s);
    QVERIFY(menu && menu->isVisible());
    menu->hide();
    // So does the right button, on any day from today on.
    ChineseCalendarWidget *grid = p.grid;
    emit grid->dayMenuRequested(future.addDays(1));
    QVERIFY(menu->isVisible());
    QCOMPARE(grid->selectedDate(), future.addDays(1));
    menu->hide();
    emit grid->dayMenuRequested(m_now.date().addDays(-1));
    QVERIFY(!menu->isVisible());
}

void TestCalendarPage::clickOnOtherMonthOpensNoMenu()
{
    Page p(this, Quiet);
    CalendarWidget &page = p.page;
    ChineseCalendarWidget *grid = p.grid;
    page.resize(900, 470);
    QVERIFY(p.show());
    grid->setCurrentPage(2048, 3); // far ahead, so every day is later than today
    p.click("btnNextMonth");
    p.click("btnPrevMonth");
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
    QCOMPARE(p.buttonText("btnMonth"), u"4月"_s);

    // The next click on a day opens it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 2)).center());
    menu = page.findChild<QMenu *>(u"scheduleMenu"_s);
    QVERIFY(menu && menu->isVisible());
    menu->hide();
}

void TestCalendarPage::monthMenu()
{
    Page p(this, Quiet);
    CalendarWidget &page = p.page;
    ChineseCalendarWidget *grid = p.grid;
    grid->setCurrentPage(2014, 5);
    auto *menu = page.findChild<QMenu *>(u"monthMenu"_s);
    QCOMPARE(menu->actions().size(), 12);
    QAction *december = menu->actions().at(11);
    QCOMPARE(december->text(), u"十二月"_s);
    QCOMPARE(december->objectName(), u"12"_s);
    december->trigger();
    QCOMPARE(p.buttonText("btnMonth"), u"12月"_s);
    QCOMPARE(p.buttonText("btnYear"), u"2014年"_s);
    QCOMPARE(grid->yearShown(), 2014);
    QCOMPARE(grid->monthShown(), 12);
    QCOMPARE(grid->shownMonth(), 12);

    // Months before the grid's first date show its first month.
    grid->setCurrentPage(1949, 11);
    menu->actions().at(2)->trigger();
    QCOMPARE(grid->yearShown(), 1949);
    QCOMPARE(grid->monthShown(), 10);
    QCOMPARE(p.buttonText("btnMonth"), u"10月"_s);
}

void TestCalendarPage::yearField()
{
    Page p(this, Quiet);
    CalendarWidget &page = p.page;
    ChineseCalendarWidget *grid = p.grid;
    QVERIFY(p.show());
    grid->setCurrentPage(2014, 5);
    auto *stack = page.findChild<QStackedWidget *>(u"stackedWidget"_s);
    auto *edit = page.findChild<QSpinBox *>(u"editYear"_s);
    QCOMPARE(edit->minimum(), 1949);
    QCOMPARE(edit->maximum(), 2049);
    QCOMPARE(stack->currentWidget()->objectName(), u"page"_s);

    p.click("btnYear");
    QCOMPARE(stack->currentWidget()->objectName(), u"page_2"_s);
    edit->selectAll();
    QTest::keyClicks(edit, u"2020"_s);
    QCOMPARE(grid->yearShown(), 2020);
    QCOMPARE(grid->monthShown(), 5);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(stack->currentWidget()->objectName(), u"page"_s);
    QCOMPARE(p.buttonText("btnYear"), u"2020年"_s);
    QCOMPARE(p.buttonText("btnMonth"), u"5月"_s);

    // Years outside the tables cannot be typed.
    p.click("btnYear");
    edit->selectAll();
    QTest::keyClicks(edit, u"2051"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->value(), 2020);
    QCOMPARE(grid->yearShown(), 2020);
}

void TestCalendarPage::prevNextMonth()
{
    Page p(this, Quiet);
    ChineseCalendarWidget *grid = p.grid;
    grid->setCurrentPage(2014, 12);
    p.click("btnNextMonth");
    QCOMPARE(p.buttonText("btnYear"), u"2015年"_s);
    QCOMPARE(p.buttonText("btnMonth"), u"1月"_s);
    p.click("btnPrevMonth");
    QCOMPARE(p.buttonText("btnMonth"), u"12月"_s);
    // The grid stops at its first and last months.
    grid->setCurrentPage(1949, 10);
    p.click("btnPrevMonth");
    QCOMPARE(grid->yearShown(), 1949);
    QCOMPARE(grid->monthShown(), 10);
    grid->setCurrentPage(2049, 12);
    p.click("btnNextMonth");
    QCOMPARE(grid->yearShown(), 2049);
    QCOMPARE(grid->monthShown(), 12);
    QCOMPARE(p.buttonText("btnYear"), u"2049年"_s);
}

void TestCalendarPage::addScheduleThroughDialog()
{
    Page p(this, Quiet);
    CalendarWidget &page = p.page;
    ScheduleMgr &mgr = p.mgr;
    page.show();
    p.grid->setSelectedDate(QDate(2030, 5, 1));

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

void TestCalendarPage::browseReusesDialog()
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

void TestCalendarPage::firedReminderRepaintsTheGrid()
{
    m_now = at(2026, 9, 14, 7, 0);
    Page p(this, Clocked);
    ScheduleMgr &mgr = p.mgr;
    ChineseCalendarWidget *grid = p.grid;
    QVERIFY(p.show());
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

void TestCalendarPage::dayPanelFollowsSelection()
{
    Page p(this, Quiet);
    const auto line = [&p](const char *name) { return p.page.findChild<QLabel *>(QLatin1StringView(name))->text(); };
    p.grid->setSelectedDate(QDate(2026, 2, 17));
    QCOMPARE(line("lunar_"), u"农历正月初一"_s);
    QCOMPARE(line("year_"), u"丙午年【马年】"_s);
    QCOMPARE(line("monthAndDay_"), u"庚寅月 壬戌日"_s);
    p.grid->setSelectedDate(QDate(2026, 3, 5));
    QCOMPARE(line("dayNumber_"), u"5"_s);
    QCOMPARE(line("term_"), u"今日惊蛰\n北京时间 21:59"_s);
}

void TestCalendarPage::languageSwitch()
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
    m_now = at(2026, 9, 25, 7, 0);
    Page p(this, Clocked);
    // The user's own text, the same as a festival's name.
    p.mgr.addSchedule(makeSchedule(EveryDay, at(2026, 9, 25, 8, 0), u"中秋节"_s));
    ScheduleBrowserDialog browser(nullptr, &p.mgr);
    browser.refreshList();
    ChineseCalendarWidget *grid = p.grid;
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    QToolButton *month = p.button("btnMonth");
    auto *lunar = p.page.findChild<QLabel *>(u"lunar_"_s);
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

QPA_TEST_MAIN(TestCalendarPage)
#include "tst_calendar_page.moc"
