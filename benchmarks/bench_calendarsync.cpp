// Calendar sync over loopback against a real Radicale: 1,000 events up from one computer, down to
// another, a sync with nothing to do, and the CPU the sync costs while it waits for its next poll.
// The events' texts are the first Unicode character names (Debian's unicode-data), text nobody
// here wrote. Needs radicale and /usr/share/unicode/UnicodeData.txt; reports an error without.
#include "CalDavClient.h"
#include "CalendarSync.h"
#include "RadicaleServer.h"
#include "ScheduleMgr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kEvents = 1000;
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0));

QStringList characterNames(int count)
{
    QStringList names;
    QFile file(u"/usr/share/unicode/UnicodeData.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    while (names.size() < count && !file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().split(';');
        if (fields.size() > 1 && !fields.at(1).startsWith('<'))
            names.append(QString::fromLatin1(fields.at(1)));
    }
    return names;
}

struct Computer
{
    QTemporaryDir folder;
    ScheduleMgr schedules;
    std::unique_ptr<CalendarSync> sync;

    Computer(const RadicaleServer &server, const QUrl &calendar)
    {
        schedules.setClock([] { return kNow; });
        sync = std::make_unique<CalendarSync>(&schedules, folder.filePath(u"calendarsync.dat"_s));
        sync->setAccount(server.url(), RadicaleServer::kUser, calendar, u"bench"_s);
        sync->setPassword(RadicaleServer::kPassword);
    }

    bool syncNow()
    {
        QEventLoop loop;
        QObject::connect(sync.get(), &CalendarSync::finished, &loop, &QEventLoop::quit);
        sync->syncNow();
        loop.exec();
        return sync->lastFailure() == DavFailure::None;
    }
};

struct Setup
{
    RadicaleServer server;
    QUrl calendar;
    QString error;

    bool start()
    {
        if (RadicaleServer::program().isEmpty()) {
            error = u"radicale is not installed"_s;
            return false;
        }
        if (!server.start(&error))
            return false;
        CalDavClient client({server.url(), RadicaleServer::kUser, RadicaleServer::kPassword, {}});
        const DavDiscovery found = client.discover();
        DavFailure failure = DavFailure::Server;
        calendar = client.makeCalendar(found.home, u"bench"_s, &failure);
        if (failure != DavFailure::None)
            error = u"no calendar"_s;
        return failure == DavFailure::None;
    }
};

void addEvents(ScheduleMgr *schedules, const QStringList &names)
{
    QList<Schedule> list;
    for (int i = 0; i < names.size(); ++i) {
        Schedule schedule;
        schedule.type = i % 2 ? Yearly : OnlyToday;
        schedule.start = QDate(2027, 1, 1).addDays(i % 365);
        schedule.setDateTime(schedule.start, QTime(8 + i % 12, (i * 7) % 60));
        if (schedule.type == OnlyToday)
            schedule.start = QDate();
        schedule.description = names.at(i);
        list.append(schedule);
    }
    schedules->addSchedules(list);
}

// Each iteration: a fresh calendar, 1,000 events up from A, then down to B.
void BM_SyncThousandEvents(benchmark::State &state)
{
    const QStringList names = characterNames(kEvents);
    if (names.size() < kEvents) {
        state.SkipWithError("no /usr/share/unicode/UnicodeData.txt (Debian: unicode-data)");
        return;
    }
    double up = 0, down = 0, nothing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Setup setup;
        if (!setup.start()) {
            state.SkipWithError(setup.error.toUtf8().constData());
            return;
        }
        Computer a(setup.server, setup.calendar), b(setup.server, setup.calendar);
        addEvents(&a.schedules, names);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const bool ok = a.syncNow();
        up += timer.restart();
        const bool ok2 = b.syncNow();
        down += timer.restart();
        const bool ok3 = a.syncNow();
        nothing += timer.elapsed();
        state.PauseTiming();
        if (!ok || !ok2 || !ok3 || b.schedules.schedules().size() != kEvents) {
            state.SkipWithError("the sync failed");
            return;
        }
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["up_ms"] = up / n;
    state.counters["down_ms"] = down / n;
    state.counters["unchanged_ms"] = nothing / n;
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_SyncThousandEvents)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The process's CPU time over five seconds of waiting for the next poll, an account set up and
// 1,000 events synced.
void BM_IdleBetweenPolls(benchmark::State &state)
{
    const QStringList names = characterNames(kEvents);
    Setup setup;
    if (names.size() < kEvents || !setup.start()) {
        state.SkipWithError("needs radicale and unicode-data");
        return;
    }
    Computer a(setup.server, setup.calendar);
    addEvents(&a.schedules, names);
    if (!a.syncNow()) {
        state.SkipWithError("the sync failed");
        return;
    }
    a.sync->setPeriodic(true);
    double cpuMs = 0;
    for (auto _ : state) {
        const std::clock_t before = std::clock();
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        cpuMs += 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_ms_per_5s"] = cpuMs / double(state.iterations());
}
BENCHMARK(BM_IdleBetweenPolls)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
