// Calendar files at the sizes a user may have: export of 1,000 and 10,000 schedules (every type,
// workdays and kept rules among them) and import of files of that many events in the shapes other
// calendar programs write (the test fixtures' events, each under its own UID). With each, the
// peak resident size of the process during the timed runs (its input made before).
#include "ICalendarFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0));
const char *const kShapes[] = {"google-series.ics",      "outlook-series.ics", "apple-series.ics",
                               "thunderbird-series.ics", "google.ics",         "outlook.ics"};

// The peak resident size since resetPeak() (Linux: VmHWM, reset through clear_refs).
double peakMiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

void resetPeak()
{
    // Freed memory back to the system first, so the setup's own peak does not count.
    malloc_trim(0);
    QFile refs(u"/proc/self/clear_refs"_s);
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The VEVENTs of the fixtures, each copy under a UID of its own, and the zones once.
QByteArray calendarOf(int events)
{
    QByteArrayList bodies;
    QByteArray zones;
    for (const char *name : kShapes) {
        QFile file(QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/ics/") + QLatin1StringView(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        for (qsizetype at = text.indexOf("BEGIN:VTIMEZONE"); at >= 0; at = text.indexOf("BEGIN:VTIMEZONE", at + 1))
            zones += text.mid(at, text.indexOf("END:VTIMEZONE", at) - at) + "END:VTIMEZONE\r\n";
        for (qsizetype at = text.indexOf("BEGIN:VEVENT"); at >= 0; at = text.indexOf("BEGIN:VEVENT", at + 1))
            bodies << text.mid(at, text.indexOf("END:VEVENT", at) - at) + "END:VEVENT\r\n";
    }
    QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n" + zones;
    for (int i = 0; i < events; ++i) {
        QByteArray event = bodies.at(i % bodies.size());
        // A series and its moved occurrences stay together under one UID per round.
        event.replace("UID:", "UID:" + QByteArray::number(i / bodies.size()) + '-');
        calendar += event;
    }
    return calendar + "END:VCALENDAR\r\n";
}

void BM_ImportEvents(benchmark::State &state)
{
    const QByteArray text = calendarOf(int(state.range(0)));
    qsizetype schedules = 0;
    resetPeak();
    for (auto _ : state) {
        const ICalendarFile::ImportResult result = ICalendarFile::read(text, {}, kNow);
        schedules = result.schedules.size();
        benchmark::DoNotOptimize(schedules);
    }
    state.counters["schedules"] = double(schedules);
    state.counters["file_MiB"] = double(text.size()) / (1024 * 1024);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_ImportEvents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportSchedules(benchmark::State &state)
{
    // Imported from the fixtures (kept rules among them), plus workday, daily and lunar ones.
    QList<Schedule> schedules = ICalendarFile::read(calendarOf(int(state.range(0)) / 2), {}, kNow).schedules;
    for (int i = 0; schedules.size() < state.range(0); ++i) {
        Schedule schedule;
        schedule.type = i % 3 == 0 ? int(Workday) : i % 3 == 1 ? int(EveryDay) : int(LunarYearly);
        schedule.setDateTime(QDate(2026, 3, 2).addDays(i % 300), QTime(8, i % 60));
        if (schedule.hasStart())
            schedule.start = schedule.datetime.date();
        schedule.description = u"提醒 %1"_s.arg(i);
        schedules << schedule;
    }
    QByteArray text;
    resetPeak();
    for (auto _ : state) {
        text = ICalendarFile::write(schedules, kNow);
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["file_MiB"] = double(text.size()) / (1024 * 1024);
    state.counters["peak_MiB"] = peakMiB();
    // The program reads its own export back whole.
    const ICalendarFile::ImportResult back = ICalendarFile::read(text, {}, kNow);
    state.counters["read_back"] = back.ok ? double(back.schedules.size()) : -1;
}
BENCHMARK(BM_ExportSchedules)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
