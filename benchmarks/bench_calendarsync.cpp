// Calendar sync of 1,000 events over loopback against real servers: the first upload from one
// computer, the first download into a fresh data folder on another, a sync with nothing to do,
// and the CPU the sync costs while it waits a minute for its next poll.
//
// Servers (the first argument): 0 Radicale with a plain htpasswd password (the tests' fixture),
// 1 Radicale with a bcrypt one (cost 10, as a real server keeps them; needs python3-bcrypt),
// 2 Xandikos. The second: requests in flight at once (1 is how the sync worked before).
// client_cpu_ms is this process's CPU (both threads of the sync), server_cpu_ms the server's.
//
// The events' texts are the first Unicode character names (Debian's unicode-data), text nobody
// here wrote. Servers not installed are reported as errors.
#include "CalDavClient.h"
#include "CalendarSync.h"
#include "DavServer.h"
#include "ScheduleMgr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <map>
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

double processCpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

// The CPU another process used so far (Linux: /proc), 0 where it cannot be read.
double processCpuMs(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return 1000.0 * double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / 100.0;
}

struct Computer
{
    QTemporaryDir folder;
    ScheduleMgr schedules;
    std::unique_ptr<CalendarSync> sync;

    Computer(const DavServer &server, const QUrl &calendar, int window)
    {
        schedules.setClock([] { return kNow; });
        sync = std::make_unique<CalendarSync>(&schedules, folder.filePath(u"calendarsync.dat"_s));
        sync->setAccount(server.url(), DavServer::kUser, calendar, u"bench"_s);
        sync->setPassword(DavServer::kPassword);
        sync->setRequestWindow(window);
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

// A server with a fresh calendar, and computer A holding 1,000 events (uploaded once upload()
// ran). Kept for the later benchmarks of the same server and window.
struct Loaded
{
    DavServer server;
    QUrl calendar;
    std::unique_ptr<Computer> a;
    bool uploaded = false;
    QString error;

    Loaded(DavServer::Kind kind, int window)
        : server(kind)
    {
        const QStringList names = characterNames(kEvents);
        if (names.size() < kEvents) {
            error = u"no /usr/share/unicode/UnicodeData.txt (Debian: unicode-data)"_s;
            return;
        }
        if (DavServer::program(kind).isEmpty()) {
            error = u"the server is not installed (Debian: radicale, xandikos)"_s;
            return;
        }
        if (!server.start(&error))
            return;
        CalDavClient client({server.url(), DavServer::kUser, DavServer::kPassword, {}});
        const DavDiscovery found = client.discover();
        DavFailure failure = DavFailure::Server;
        calendar = client.makeCalendar(found.home, u"bench"_s, &failure);
        if (failure != DavFailure::None) {
            error = u"no calendar (is python3-bcrypt installed?)"_s;
            return;
        }
        a = std::make_unique<Computer>(server, calendar, window);
        addEvents(&a->schedules, names);
    }

    bool upload()
    {
        if (!uploaded && !a->syncNow())
            error = u"the upload failed"_s;
        uploaded = error.isEmpty();
        return uploaded;
    }
};

std::map<std::pair<int64_t, int64_t>, std::unique_ptr<Loaded>> g_loaded;

Loaded *loaded(benchmark::State &state, bool fresh)
{
    auto &slot = g_loaded[{state.range(0), state.range(1)}];
    if (!slot || fresh)
        slot = std::make_unique<Loaded>(DavServer::Kind(state.range(0)), int(state.range(1)));
    if (!slot->error.isEmpty()) {
        state.SkipWithError(slot->error.toUtf8().constData());
        return nullptr;
    }
    return slot.get();
}

void label(benchmark::State &state)
{
    static const char *const names[] = {"Radicale, plain password", "Radicale, bcrypt password", "Xandikos"};
    state.SetLabel(std::string(names[state.range(0)]) + ", " + std::to_string(state.range(1)) + " at once");
}

// Wall time of each iteration's work; the client's and the server's CPU over it.
struct Meter
{
    benchmark::State &state;
    qint64 serverPid;
    double client = 0, server = 0;

    void measure(const std::function<bool()> &work)
    {
        const double clientBefore = processCpuMs(), serverBefore = processCpuMs(serverPid);
        QElapsedTimer timer;
        timer.start();
        const bool ok = work();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        client += processCpuMs() - clientBefore;
        server += processCpuMs(serverPid) - serverBefore;
        if (!ok)
            state.SkipWithError("the sync failed");
    }

    ~Meter()
    {
        const double n = double(std::max<int64_t>(state.iterations(), 1));
        state.counters["client_cpu_ms"] = client / n;
        state.counters["server_cpu_ms"] = server / n;
    }
};

void BM_FirstUpload(benchmark::State &state)
{
    label(state);
    Meter meter{state, 0};
    for (auto _ : state) {
        Loaded *setup = loaded(state, true);
        if (!setup)
            return;
        meter.serverPid = setup->server.processId();
        meter.measure([setup] { return setup->upload(); });
    }
}

void BM_FirstDownload(benchmark::State &state)
{
    label(state);
    Loaded *setup = loaded(state, false);
    if (!setup || !setup->upload())
        return;
    Meter meter{state, setup->server.processId()};
    for (auto _ : state) {
        Computer b(setup->server, setup->calendar, int(state.range(1)));
        meter.measure([&b] { return b.syncNow() && b.schedules.schedules().size() == kEvents; });
    }
}

void BM_SyncWithNothingToDo(benchmark::State &state)
{
    label(state);
    Loaded *setup = loaded(state, false);
    if (!setup || !setup->upload())
        return;
    Meter meter{state, setup->server.processId()};
    for (auto _ : state)
        meter.measure([setup] { return setup->a->syncNow(); });
}

// The process's CPU over a minute of waiting for the next poll, 1,000 events synced, against the
// same list without any account (its reminder check ticks once a second): the difference is what
// the sync costs between polls. The other benchmarks' computers are gone by then.
void BM_IdleBetweenPolls(benchmark::State &state)
{
    state.SetLabel(state.range(1) ? "an account, 1,000 events synced" : "no account, 1,000 events");
    g_loaded.clear();
    Loaded *setup = loaded(state, true);
    if (!setup || !setup->upload())
        return;
    if (state.range(1)) {
        setup->a->sync->setPeriodic(true);
    } else {
        setup->a->sync->removeAccount();
        setup->a->sync.reset();
    }
    Meter meter{state, setup->server.processId()};
    for (auto _ : state) {
        meter.measure([] {
            QEventLoop loop;
            QTimer::singleShot(60 * 1000, &loop, &QEventLoop::quit);
            loop.exec();
            return true;
        });
    }
    g_loaded.clear();
}

void servers(benchmark::internal::Benchmark *benchmark)
{
    for (int kind : {0, 1, 2}) {
        for (int window : {1, CalDavClient::kWindow})
            benchmark->Args({kind, window});
    }
}

BENCHMARK(BM_FirstUpload)->Apply(servers)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstDownload)->Apply(servers)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncWithNothingToDo)->Apply(servers)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleBetweenPolls)
    ->Args({0, 0})
    ->Args({0, CalDavClient::kWindow})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
