// The calendar page's month grid: each cell paints its day, lunar date, festival, alarm mark and the
// official day off (休) or make-up working day (班).
#pragma once

#include "HolidayTable.h"

#include <QCalendarWidget>
#include <QFont>
#include <QHash>
#include <QPixmap>

class ScheduleMgr;

class ChineseCalendarWidget : public QCalendarWidget
{
    Q_OBJECT

public:
    // What one day cell shows.
    struct CellText
    {
        QString day; // the day of the month
        // The solar term, else lunarCellText.
        QString lunar;
        bool solarTerm = false;
        QString festival; // Gregorian festival first, else lunar festival; may hold length variants
        bool alarm = false;
        HolidayTable::Kind holiday = HolidayTable::Ordinary;
    };

    explicit ChineseCalendarWidget(QWidget *parent = nullptr);

    // The manager whose schedules put alarm marks on the cells (and whose clock says what today is).
    void setScheduleMgr(ScheduleMgr *scheduleMgr);

    CellText cellText(const QDate &date) const;
    // The date painted as today: the manager's clock, the wall clock without a manager.
    QDate currentDate() const;
    int shownMonth() const { return m_shownMonth; }

    // The names below are translated: a translation may give length variants (separated by U+009C),
    // of which the cell shows the longest that fits.

    // The weekday-bound festivals (母亲节, 父亲节, 感恩节) first, then the fixed table; empty when none.
    static QString solarFestivalName(int month, int day, int dayOfWeek);
    // The festival of a lunar month and day; empty when none. 除夕 depends on the month's length
    // and is found by isLunarNewYearsEve.
    static QString lunarFestivalName(int lunarMonth, int lunarDay);
    // The lunar line of a day cell without a solar term: the day's name, on the first of a month
    // the month's (闰 before a leap month's); or the numeric form a translation chooses ("8/15").
    static QString lunarCellText(int lunarMonth, int lunarDay, bool leapMonth);
    // The last day of a lunar year (the 29th or 30th of its twelfth month).
    static bool isLunarNewYearsEve(const QDate &date);
    // The tool tip of a day: "国庆节 休" or "国庆节 调休上班" on the days of the arrangement,
    // "尚未获取2027年放假安排" in a year the holiday table does not cover yet; otherwise empty.
    static QString holidayToolTip(const QDate &date);

    // Repaints every cell (after the schedules or the holiday table changed).
    void refreshCells();
    // The date of the cell at pos in the viewport of the grid's view; invalid between cells.
    QDate dateAt(const QPoint &pos) const;

signals:
    // The right button was pressed on a day.
    void dayMenuRequested(const QDate &date);

public slots:
    void onCurrentPageChanged(int year, int month);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintHolidayBadge(QPainter *painter, const QRect &rect, HolidayTable::Kind kind, bool otherMonth) const;

    int m_shownMonth;
    QPixmap m_alarmPixmap;
    ScheduleMgr *m_scheduleMgr = nullptr;
    QFont m_dayFont;
    QFont m_smallFont;
    QFont m_badgeFont;
};
