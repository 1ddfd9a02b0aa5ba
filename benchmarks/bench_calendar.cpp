// Cost of one full repaint of the calendar page's month grid (42 cells), of its cell texts alone and
// of the holiday marks of a month.
#include "CalendarWidget.h"
#include "ChineseCalendarWidget.h"
#include "HolidayTable.h"
#include "ScheduleMgr.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

struct Page
{
    ScheduleMgr mgr;
    CalendarWidget page{nullptr, &mgr};
    ChineseCalendarWidget *grid = nullptr;
    QWidget *viewport = nullptr;

    Page(int year, int month)
    {
        // A handful of schedules, as a user would keep, so the alarm walk has work to do.
        for (int i = 0; i < 10; ++i) {
            Schedule schedule;
            schedule.type = i % 3 + 1;
            schedule.datetime = QDateTime(QDate(2014, 9, 1 + 2 * i), QTime(9, 30));
            schedule.description = u"提醒"_s;
            mgr.addSchedule(schedule);
        }
        page.resize(900, 470);
        grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
        grid->setCurrentPage(year, month);
        page.show();
        viewport = grid->findChild<QTableView *>()->viewport();
    }
};

// September 2014 as before; October 2026 with nine days off and two make-up days, each with its badge.
void BM_MonthGridRepaint(benchmark::State &state)
{
    Page p(int(state.range(0)), int(state.range(1)));
    QImage image(p.viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        p.viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 42);
}
BENCHMARK(BM_MonthGridRepaint)->Args({2014, 9})->Args({2026, 10})->Unit(benchmark::kMicrosecond);

void BM_MonthGridCellTexts(benchmark::State &state)
{
    Page p(2014, 9);
    const QDate first(2014, 8, 25);
    for (auto _ : state) {
        for (int i = 0; i < 42; ++i)
            benchmark::DoNotOptimize(p.grid->cellText(first.addDays(i)));
    }
    state.SetItemsProcessed(state.iterations() * 42);
}
BENCHMARK(BM_MonthGridCellTexts)->Unit(benchmark::kMicrosecond);

// The marks alone: one table lookup and one working-day answer per cell.
void BM_MonthHolidayMarks(benchmark::State &state)
{
    const QDate first(2026, 9, 28);
    holidayTable(); // read on first use, not in the loop
    for (auto _ : state) {
        for (int i = 0; i < 42; ++i) {
            const QDate date = first.addDays(i);
            benchmark::DoNotOptimize(holidayTable().day(date).kind);
            benchmark::DoNotOptimize(isWorkday(date));
        }
    }
    state.SetItemsProcessed(state.iterations() * 42);
}
BENCHMARK(BM_MonthHolidayMarks)->Unit(benchmark::kMicrosecond);

// The first use: reading the shipped table of 25 years into its compact form.
void BM_ReadHolidayTable(benchmark::State &state)
{
    QFile file(u":/calendar/cn_holidays.tsv"_s);
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    for (auto _ : state) {
        HolidayTable table;
        benchmark::DoNotOptimize(HolidayTable::parse(text, &table));
    }
}
BENCHMARK(BM_ReadHolidayTable)->Unit(benchmark::kMicrosecond);

// The once-a-second reminder check with 10,000 schedules: with nothing due (every second of the
// day but a few) it compares the clock with the kept next due time; the walk over the list runs
// only when something is due or a new day begins (range(0) = 1 measures that walk).
void BM_ReminderCheck10000(benchmark::State &state)
{
    ScheduleMgr mgr;
    const QDateTime now(QDate(2026, 9, 14), QTime(7, 0));
    mgr.setClock([&now] { return now; });
    for (int i = 0; i < 10000; ++i) {
        Schedule schedule;
        schedule.type = i % 3 + 1;
        schedule.datetime = QDateTime(QDate(2026, 9, 15 + i % 300), QTime(i % 24, i % 60));
        schedule.description = u"提醒"_s;
        mgr.addSchedule(schedule);
    }
    const bool walk = state.range(0) == 1;
    for (auto _ : state) {
        if (walk)
            mgr.setClock([&now] { return now; }); // one walk over the list for the next due time
        mgr.onTimeout();
    }
}
BENCHMARK(BM_ReminderCheck10000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A page turn of the grid (the month's cells and their alarm marks reckoned and painted) with the
// 10,000 schedules a user may keep: all lunar yearly (range(0) = 0, the dearest rule) or of every
// type in turn (1); 2 is 0 with the marks reckoned anew at every turn (the slowest turn, where the
// kept weeks run out). Dates and times from a fixed linear congruential sequence.
void BM_PageTurn10000(benchmark::State &state)
{
    ScheduleMgr mgr;
    const QDateTime now(QDate(2026, 9, 14), QTime(7, 0));
    mgr.setClock([&now] { return now; });
    QList<Schedule> schedules;
    std::uint32_t seed = 20260914;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int i = 0; i < ScheduleMgr::kMaxSchedules; ++i) {
        Schedule schedule;
        schedule.type = state.range(0) == 1 ? int(OnlyToday) + i % 7 : int(LunarYearly);
        const QDate day = QDate(2026, 1, 1).addDays(next(730));
        schedule.setDateTime(day, QTime(int(next(24)), int(next(60))));
        if (schedule.hasStart())
            schedule.start = day;
        schedule.description = u"提醒"_s;
        schedules.append(schedule);
    }
    mgr.addSchedules(schedules);
    CalendarWidget page(nullptr, &mgr);
    page.resize(900, 470);
    auto *grid = page.findChild<ChineseCalendarWidget *>(u"calendarWidget"_s);
    page.show();
    QWidget *viewport = grid->findChild<QTableView *>()->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    int month = 0;
    for (auto _ : state) {
        // Forward a month each time: every page is new to the marks.
        grid->setCurrentPage(2026 + month / 12, month % 12 + 1);
        month = (month + 1) % 48;
        if (state.range(0) == 2)
            mgr.forgetMarks();
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PageTurn10000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
