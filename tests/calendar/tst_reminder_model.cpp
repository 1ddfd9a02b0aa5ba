// Long random sequences of what a user and the machine's clock do to the reminders, run against
// ScheduleMgr and against a small model of what each step should leave: which reminders are open,
// when each schedule is next due, what the file holds. RC_PARAMS="seed=N" replays a run.
// The model shares no reckoning with the program: lunar dates come from a table ICU made
// (data/lunar_months.tsv, lunar_months.py), working days from its own reading of the holiday file,
// wall-clock times from the C library (mktime, localtime_r under TZ).
#include "Schedule.h"
#include "ScheduleMgr.h"
#include "ScheduleNotifyDialog.h"
#include "TestMain.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

// How rapidcheck prints the clock and times of a failing sequence.
std::ostream &operator<<(std::ostream &os, const QDateTime &t)
{
    return os << t.toString(u"yyyy-MM-dd HH:mm:ss"_s).toStdString();
}

std::ostream &operator<<(std::ostream &os, const QTime &t)
{
    return os << t.toString(u"HH:mm:ss"_s).toStdString();
}

namespace {

// ---- The oracle: lunar months, working days and wall clock, none of them the program's ----------

struct LunarMonth
{
    QDate first;
    int year = 0;
    int month = 0;
    bool leap = false;
    int days = 0;
};

const QList<LunarMonth> &lunarMonths()
{
    static const QList<LunarMonth> months = [] {
        QList<LunarMonth> read;
        QFile file(QStringLiteral(QPA_SOURCE_DIR "/tests/calendar/data/lunar_months.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no lunar table");
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (line.startsWith('#') || f.size() != 5)
                continue;
            read.append({QDate::fromString(QString::fromLatin1(f[0]), Qt::ISODate), f[1].toInt(), f[2].toInt(),
                         f[3] == "1", f[4].toInt()});
        }
        return read;
    }();
    return months;
}

// The lunar year, month and day of date (a leap month reports its month); {0, 0, 0} off the table.
std::tuple<int, int, int> lunarOf(const QDate &date)
{
    for (const LunarMonth &m : lunarMonths()) {
        const qint64 day = m.first.daysTo(date);
        if (day >= 0 && day < m.days)
            return {m.year, m.month, int(day) + 1};
    }
    return {0, 0, 0};
}

// Day `day` of the ordinary month `month` of lunar year `year`, its last day when it has fewer.
QDate solarOf(int year, int month, int day)
{
    for (const LunarMonth &m : lunarMonths()) {
        if (m.year == year && m.month == month && !m.leap)
            return m.first.addDays(std::min(day, m.days) - 1);
    }
    return {};
}

// The lunar month and day of date, and whether the month is a leap one; {0, 0, false} off the table.
std::tuple<int, int, bool> lunarMonthDayLeap(const QDate &date)
{
    for (const LunarMonth &m : lunarMonths()) {
        const qint64 day = m.first.daysTo(date);
        if (day >= 0 && day < m.days)
            return {m.month, int(day) + 1, m.leap};
    }
    return {0, 0, false};
}

// Beyond the years the holiday file lists, the days off the law fixes: 元旦, 5-1 and 5-2, 10-1 to
// 10-3, 清明 (by the 21st century's rule of thumb, day = [Y * 0.2422 + 4.81] - [Y / 4]), 除夕 and
// 春节 初一 to 初三, 端午 and 中秋 (ordinary months).
bool lawDayOff(const QDate &date)
{
    const int m = date.month(), d = date.day(), y = date.year() % 100;
    if ((m == 1 && d == 1) || (m == 5 && d <= 2) || (m == 10 && d <= 3))
        return true;
    if (m == 4 && d == int(y * 0.2422 + 4.81) - y / 4)
        return true;
    const auto [lm, ld, leap] = lunarMonthDayLeap(date);
    const auto [nm, nd, nleap] = lunarMonthDayLeap(date.addDays(1));
    if (leap)
        return false;
    return (lm == 12 && nm == 1 && nd == 1) || (lm == 1 && ld <= 3) || (lm == 5 && ld == 5) || (lm == 8 && ld == 15);
}

// The official days off and make-up working days, read from the holiday file as it is written.
bool workday(const QDate &date)
{
    static const QHash<QDate, bool> table = [] {
        QHash<QDate, bool> read;
        QFile file(QStringLiteral(QPA_SOURCE_DIR "/src/calendar/data/cn_holidays.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no holiday file");
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (!line.startsWith('#') && f.size() >= 3)
                read.insert(QDate::fromString(QString::fromLatin1(f[0]), Qt::ISODate), f[2].trimmed() == "1");
        }
        return read;
    }();
    static const int lastListed = [] {
        int last = 0;
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            last = std::max(last, it.key().year());
        return last;
    }();
    const auto it = table.constFind(date);
    if (it != table.cend())
        return *it;
    if (date.year() > lastListed && date.year() <= 2050 && lawDayOff(date))
        return false;
    return date.dayOfWeek() <= 5;
}

// The wall clock of t under TZ.
std::tm wallOf(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

QDate dateOf(const QDateTime &t)
{
    const std::tm tm = wallOf(std::time_t(t.toSecsSinceEpoch()));
    return QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

QTime timeOf(const QDateTime &t)
{
    const std::tm tm = wallOf(std::time_t(t.toSecsSinceEpoch()));
    return QTime(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

qint64 wallKey(const std::tm &tm)
{
    return ((((tm.tm_year + 1900) * 100LL + tm.tm_mon + 1) * 100 + tm.tm_mday) * 100 + tm.tm_hour) * 10000
        + tm.tm_min * 100 + tm.tm_sec;
}

// The instant the wall clock shows date and time: the first of two where it shows it twice, the
// first instant after the gap where a daylight-saving change skips it.
QDateTime wallAt(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    // Asked again and again for the same days: mktime reads the zone each time.
    static QHash<QPair<QDate, QTime>, qint64> known;
    const auto it = known.constFind({date, time});
    if (it != known.cend())
        return QDateTime::fromSecsSinceEpoch(*it);
    std::tm want{};
    want.tm_year = date.year() - 1900;
    want.tm_mon = date.month() - 1;
    want.tm_mday = date.day();
    want.tm_hour = time.hour();
    want.tm_min = time.minute();
    want.tm_sec = time.second();
    want.tm_isdst = -1;
    const qint64 key = wallKey(want);
    std::tm tm = want;
    std::time_t t = std::mktime(&tm);
    if (wallKey(wallOf(t)) == key) {
        // Shown twice (the hour repeated when daylight saving ends): the first.
        if (wallKey(wallOf(t - 3600)) == key)
            t -= 3600;
    } else {
        // In a gap: the first second whose wall clock is past the wanted time.
        t -= 4 * 3600;
        while (wallKey(wallOf(t)) < key)
            t += 60;
        while (wallKey(wallOf(t - 1)) >= key)
            --t;
    }
    known.insert({date, time}, t);
    return QDateTime::fromSecsSinceEpoch(t);
}

// The first day from `from` on (within a year and a half) whose midnight the zone skips, or none.
QDate nextSkippedMidnight(const QDate &from)
{
    for (QDate day = from; day < from.addDays(550); day = day.addDays(1)) {
        if (timeOf(wallAt(day, QTime(0, 0))) != QTime(0, 0))
            return day;
    }
    return {};
}

// ---- The model ----------------------------------------------------------------------------------

struct MSchedule
{
    int type = OnlyToday;
    QString description;
    QDate anchor; // the rule's first day (weekday, day of month, lunar date)
    QTime time;
    QDateTime due; // one-day: when it falls due
    // Repeating: occurrences at or after max(owedFrom, floor) on days not in shownDays are owed.
    QDateTime owedFrom;
    QDateTime floor;
    QList<QDate> shownDays;
    bool open = false;
    QDateTime openDue;
    QDate fireDay;

    bool repeats() const { return type != OnlyToday; }

    bool ruleApplies(const QDate &day) const
    {
        switch (type) {
        case EveryDay:
            return true;
        case Workday:
            return workday(day);
        case Weekly:
            return day.dayOfWeek() == anchor.dayOfWeek();
        case Monthly:
            return day.day() == std::min(anchor.day(), day.daysInMonth());
        case Yearly:
            return day.month() == anchor.month() && day.day() == std::min(anchor.day(), day.daysInMonth());
        case LunarYearly: {
            const auto [y, m, d] = lunarOf(anchor);
            return day == anchor || (day > anchor && solarOf(std::get<0>(lunarOf(day)), m, d) == day);
        }
        default:
            return false;
        }
    }

    QDateTime nextDue() const
    {
        if (!repeats())
            return due;
        const QDateTime from = std::max(owedFrom, floor);
        const QDate fromDay = dateOf(from);
        if (type == LunarYearly) {
            const auto [anchorYear, m, d] = lunarOf(anchor);
            const int year = std::get<0>(lunarOf(fromDay));
            for (int y = year - 1; y <= year + 2; ++y) {
                const QDate day = solarOf(y, m, d);
                // The day it was first due counts, a leap month's included.
                const QDate counted = y == anchorYear ? anchor : day;
                const QDateTime when = wallAt(counted, time);
                if (counted.isValid() && counted >= anchor && !shownDays.contains(counted) && when >= from)
                    return when;
            }
            return {};
        }
        for (QDate day = std::max(fromDay, anchor); day <= fromDay.addDays(800); day = day.addDays(1)) {
            if (!(ruleApplies(day) || (day == anchor && type >= Weekly)) || shownDays.contains(day))
                continue;
            const QDateTime when = wallAt(day, time);
            if (when >= from)
                return when;
        }
        return {};
    }

    // The time the program holds for it now (the one shown while its reminder is open).
    QDateTime current() const { return open ? openDue : nextDue(); }

    // A lunar yearly one's first day after day: its lunar month and day in that lunar year or the
    // next (the first day counted, a leap month's included).
    QDate lunarDayAfter(const QDate &day) const
    {
        const auto [anchorYear, m, d] = lunarOf(anchor);
        const int year = std::get<0>(lunarOf(day));
        for (int y = year; year && y <= year + 2; ++y) {
            const QDate counted = y == anchorYear ? anchor : solarOf(y, m, d);
            if (counted.isValid() && counted > day && counted >= anchor)
                return counted;
        }
        return {};
    }
};

struct Model
{
    QDateTime now;
    QList<MSchedule> list;
    int nextName = 0;

    void fireDue()
    {
        for (MSchedule &s : list) {
            // The days shown on are remembered for a week (what they kept away stays away).
            if (s.repeats() && !s.open && s.nextDue().isValid())
                s.owedFrom = s.nextDue();
            s.shownDays.removeIf([&](const QDate &d) { return d < dateOf(now).addDays(-ScheduleMgr::kShownDaysKept); });
            if (s.open)
                continue;
            const QDateTime due = s.nextDue();
            if (!due.isValid() || due > now)
                continue;
            // A workday one missed on a working day waits for the next working day.
            if (s.type == Workday && !workday(dateOf(now)))
                continue;
            s.open = true;
            s.openDue = due;
            s.fireDay = dateOf(now);
            if (s.repeats()) {
                s.shownDays.append(dateOf(now));
                s.owedFrom = now.addSecs(1);
            }
        }
    }

    void setClock(const QDateTime &to)
    {
        const QDateTime before = now;
        now = to;
        if (now >= before)
            return;
        // Back: what fell due only under the later clock has not happened yet.
        for (MSchedule &s : list) {
            s.shownDays.removeIf([&](const QDate &d) { return d > dateOf(now); });
            if (s.open && s.fireDay > dateOf(now)) {
                if (s.openDue > now) {
                    s.open = false;
                } else {
                    s.fireDay = dateOf(now);
                    if (s.repeats() && !s.shownDays.contains(dateOf(now)))
                        s.shownDays.append(dateOf(now));
                }
            }
            if (s.repeats() && s.owedFrom > now)
                s.owedFrom = std::max(s.floor, now.addSecs(1));
        }
    }

    void dismiss(int index)
    {
        MSchedule &s = list[index];
        if (!s.open)
            return;
        s.open = false;
        if (!s.repeats())
            list.removeAt(index);
    }
};

// ---- The system under test ----------------------------------------------------------------------

struct Sut
{
    explicit Sut(const QDateTime &start)
        : now(start)
    {
        file = dir.filePath(u"schedules.dat"_s);
        restart();
    }

    // The manager ends (writing what it still had to) and a new one starts from the file.
    void restart()
    {
        mgr.reset();
        start();
    }

    void start()
    {
        mgr = std::make_unique<ScheduleMgr>();
        mgr->setClock([this] { return now; });
        mgr->setFilePath(file);
        mgr->loadSchedules(file);
    }

    // QVERIFY for rapidcheck.
    static void QVERIFY_RC(bool ok) { RC_ASSERT(ok); }

    int idAt(int index) const { return mgr->schedules().at(index).id; }

    // One check, as the timer runs it, and the reminders it newly showed.
    void tick()
    {
        QSet<int> before;
        for (const Reminder &r : mgr->reminders())
            before.insert(r.id);
        mgr->onTimeout();
        for (const Reminder &r : mgr->reminders()) {
            if (before.contains(r.id))
                continue;
            const auto &list = mgr->schedules();
            const auto it = std::find_if(list.cbegin(), list.cend(), [&](const Schedule &s) { return s.id == r.id; });
            RC_ASSERT(it != list.cend());
            // No reminder twice for one due time (unless the clock went back over it since).
            const Fired key{it->description, it->type, it->datetime};
            RC_ASSERT(!fired.count(key));
            fired.insert(key);
        }
    }

    void setClock(const QDateTime &to)
    {
        if (to < now) {
            // Due times after the corrected clock have not come yet: they may fall due again.
            for (auto it = fired.begin(); it != fired.end();)
                it = std::get<2>(*it) > to ? fired.erase(it) : std::next(it);
        }
        now = to;
    }

    using Fired = std::tuple<QString, int, QDateTime>;
    QTemporaryDir dir;
    QString file;
    QDateTime now;
    std::unique_ptr<ScheduleMgr> mgr;
    std::set<Fired> fired;
};

// What the program shows after every step equals the model's.
void compare(const Model &m, const Sut &sut)
{
    const QList<Schedule> &list = sut.mgr->schedules();
    RC_ASSERT(list.size() == m.list.size());
    QSet<int> open;
    for (const Reminder &r : sut.mgr->reminders())
        open.insert(r.id);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Schedule &s = list.at(i);
        const MSchedule &e = m.list.at(i);
        RC_LOG() << "#" << i << " type " << e.type << " " << e.description.toStdString() << " expected " << e.current()
                 << (e.open ? " open" : "") << ", program " << s.datetime << (open.contains(s.id) ? " open" : "")
                 << std::endl;
        RC_ASSERT(s.type == e.type);
        RC_ASSERT(s.description == e.description);
        RC_ASSERT(s.time() == e.time);
        // Shown exactly when the model shows it: nothing lost, nothing early.
        RC_ASSERT(open.contains(s.id) == e.open);
        if (!e.open) {
            // Never earlier than the model's next due time, never later.
            RC_ASSERT(s.datetime == e.current());
            // Nothing in the past waits unseen (but a workday one through a day off).
            RC_ASSERT(s.datetime > m.now || (s.type == Workday && !workday(dateOf(m.now))));
        }
        // A lunar yearly one's following day too: a later year's leap month is reckoned now, not
        // only once this occurrence has been dismissed.
        if (e.type == LunarYearly && e.current().isValid()) {
            const QDate day = dateOf(e.current());
            RC_ASSERT(s.occurrenceOnOrAfter(day.addDays(1)) == e.lunarDayAfter(day));
        }
    }
    // The window holds exactly the open reminders; empty, it is gone.
    ScheduleNotifyDialog *window = sut.mgr->reminderWindow();
    RC_ASSERT((window && window->isVisible()) == !open.isEmpty());
    if (window && window->isVisible())
        RC_ASSERT(window->reminderIds().size() == open.size());
}

using Command = rc::state::Command<Model, Sut>;

// Every step ends with a check of the program at the clock's time.
struct Step : Command
{
    virtual void act(Model &m) const = 0;
    virtual void actOnSut(const Model &m, Sut &sut) const = 0;
    void apply(Model &m) const final
    {
        act(m);
        m.fireDue();
    }
    void run(const Model &s0, Sut &sut) const final
    {
        actOnSut(s0, sut);
        sut.tick();
        compare(nextState(s0), sut);
    }
};

QTime pickTime(const QDateTime &now)
{
    switch (*rc::gen::inRange(0, 4)) {
    case 0:
        return timeOf(now).addSecs(60 * *rc::gen::inRange(1, 40));
    case 1:
        return timeOf(now).addSecs(-60 * *rc::gen::inRange(1, 40));
    default:
        return *rc::gen::element(QTime(0, 0), QTime(0, 30), QTime(1, 30), QTime(2, 30), QTime(8, 0), QTime(23, 59));
    }
}

QTime wholeMinute(const QTime &t)
{
    return QTime(t.hour(), t.minute());
}

struct Add : Step
{
    int type;
    QDate date;
    QTime time;
    explicit Add(const Model &m)
        // Every workday one more often: its waiting through days off has the most rules.
        : type(*rc::gen::weightedOneOf<int>({{7, rc::gen::inRange(1, 8)}, {1, rc::gen::just(int(Workday))}}))
        , date(dateOf(m.now).addDays(*rc::gen::inRange(0, 4)))
        , time(wholeMinute(pickTime(m.now)))
    {
    }
    void act(Model &m) const override
    {
        MSchedule s;
        s.type = type;
        s.description = u"日程%1"_s.arg(m.nextName++);
        s.anchor = date;
        s.time = time;
        s.due = s.floor = s.owedFrom = wallAt(date, time);
        m.list.append(s);
    }
    void actOnSut(const Model &m, Sut &sut) const override
    {
        Schedule s;
        s.type = type;
        s.setDateTime(date, time);
        if (s.hasStart())
            s.start = date;
        s.description = u"日程%1"_s.arg(m.nextName);
        RC_ASSERT(sut.mgr->addSchedule(s));
    }
    void show(std::ostream &os) const override { os << "Add type " << type << " " << QDateTime(date, time); }
};

struct Edit : Step
{
    int index;
    int type;
    QTime time;
    bool newText;
    explicit Edit(const Model &m)
        : index(*rc::gen::inRange(0, int(std::max<qsizetype>(1, m.list.size()))))
        , type(*rc::gen::weightedOneOf<int>({{1, rc::gen::inRange(1, 8)}, {1, rc::gen::just(-1)}}))
        , time(*rc::gen::weightedOneOf<QTime>(
              {{1, rc::gen::just(QTime())}, {1, rc::gen::just(wholeMinute(pickTime(m.now)))}}))
        , newText(*rc::gen::arbitrary<bool>())
    {
        RC_PRE(!m.list.isEmpty());
    }
    void checkPreconditions(const Model &m) const override { RC_PRE(index < m.list.size()); }
    // The type and time the editor is closed with (-1 / invalid: left as they were).
    int newType(const MSchedule &s) const { return type < 0 ? s.type : type; }
    QTime newTime(const MSchedule &s) const { return time.isValid() ? time : s.time; }
    QString newDescription(const MSchedule &s) const { return newText ? s.description + u"改"_s : s.description; }

    // The schedule after the edit, or nothing when it is refused.
    std::optional<MSchedule> edited(const Model &m) const
    {
        const MSchedule &s = m.list.at(index);
        const int to = newType(s);
        const QTime at = newTime(s);
        MSchedule e = s;
        e.type = to;
        e.time = at;
        e.description = newDescription(s);
        e.open = false;
        if (to == OnlyToday) {
            // Its place: the day it is due (or was shown for).
            e.due = wallAt(dateOf(s.current()), at);
            // A one-day time in the past is refused.
            if (e.due <= m.now)
                return std::nullopt;
        } else {
            // The editor's day: the rule's first day, or the day a daily or one-day one is due.
            e.anchor = s.type >= Weekly ? s.anchor : dateOf(s.current());
            // Keeps its place in the repetition: the day it is due, or a later one; never the past.
            e.owedFrom = e.floor = std::max(wallAt(dateOf(s.current()), QTime(0, 0)), m.now.addSecs(1));
            e.floor = e.owedFrom = e.nextDue();
        }
        return e;
    }
    void act(Model &m) const override
    {
        if (const std::optional<MSchedule> e = edited(m))
            m.list[index] = *e;
    }
    void actOnSut(const Model &m, Sut &sut) const override
    {
        const MSchedule &s = m.list.at(index);
        const Schedule &shown = sut.mgr->schedules().at(index);
        sut.mgr->editSchedule(shown.id, newType(s), shown.anchor(), newTime(s), newDescription(s));
    }
    void show(std::ostream &os) const override
    {
        os << "Edit #" << index << " to type " << type << " at " << time.toString().toStdString()
           << (newText ? " with new text" : "");
    }
};

struct Delete : Step
{
    int index;
    explicit Delete(const Model &m)
        : index(*rc::gen::inRange(0, int(std::max<qsizetype>(1, m.list.size()))))
    {
        RC_PRE(!m.list.isEmpty());
    }
    void checkPreconditions(const Model &m) const override { RC_PRE(index < m.list.size()); }
    void act(Model &m) const override { m.list.removeAt(index); }
    void actOnSut(const Model &, Sut &sut) const override { sut.mgr->removeSchedules({sut.idAt(index)}); }
    void show(std::ostream &os) const override { os << "Delete #" << index; }
};

int pickOpen(const Model &m)
{
    std::vector<int> open;
    for (int i = 0; i < m.list.size(); ++i) {
        if (m.list.at(i).open)
            open.push_back(i);
    }
    RC_PRE(!open.empty());
    return *rc::gen::elementOf(open);
}

struct Dismiss : Step
{
    int index;
    explicit Dismiss(const Model &m)
        : index(pickOpen(m))
    {
    }
    void checkPreconditions(const Model &m) const override
    {
        // Two checks: RapidCheck's capture evaluates both sides of a &&.
        RC_PRE(index < m.list.size());
        RC_PRE(m.list.at(index).open);
    }
    void act(Model &m) const override { m.dismiss(index); }
    void actOnSut(const Model &, Sut &sut) const override { sut.mgr->dismiss({sut.idAt(index)}); }
    void show(std::ostream &os) const override { os << "Dismiss #" << index; }
};

struct DismissAll : Step
{
    explicit DismissAll(const Model &m)
    {
        RC_PRE(std::any_of(m.list.cbegin(), m.list.cend(), [](const MSchedule &s) { return s.open; }));
    }
    void act(Model &m) const override
    {
        for (int i = int(m.list.size()) - 1; i >= 0; --i)
            m.dismiss(i);
    }
    void actOnSut(const Model &, Sut &sut) const override { sut.mgr->dismissAll(); }
    void show(std::ostream &os) const override { os << "DismissAll"; }
};

struct Snooze : Step
{
    int index;
    int minutes;
    explicit Snooze(const Model &m)
        : index(pickOpen(m))
        , minutes(*rc::gen::element(5, 10, 30, int(ScheduleMgr::kTomorrow)))
    {
    }
    void checkPreconditions(const Model &m) const override
    {
        // Two checks: RapidCheck's capture evaluates both sides of a &&.
        RC_PRE(index < m.list.size());
        RC_PRE(m.list.at(index).open);
    }
    void act(Model &m) const override
    {
        MSchedule &s = m.list[index];
        const QDateTime when = minutes == ScheduleMgr::kTomorrow
            ? wallAt(dateOf(m.now).addDays(1), s.time)
            : QDateTime::fromSecsSinceEpoch(m.now.toSecsSinceEpoch() + 60 * minutes);
        const QTime time = minutes == ScheduleMgr::kTomorrow ? s.time : timeOf(when);
        if (!s.repeats()) {
            s.open = false;
            s.time = time;
            s.due = s.floor = minutes == ScheduleMgr::kTomorrow ? wallAt(dateOf(when), time) : when;
            // Another of the same text due then reminds for both.
            const bool covered = std::any_of(m.list.cbegin(), m.list.cend(), [&](const MSchedule &o) {
                return &o != &s && !o.open && o.description == s.description && o.current() == s.due;
            });
            if (covered)
                m.list.removeAt(index);
            return;
        }
        MSchedule extra;
        extra.type = OnlyToday;
        extra.description = s.description;
        extra.time = time;
        extra.anchor = dateOf(when);
        extra.due = extra.floor = minutes == ScheduleMgr::kTomorrow ? wallAt(dateOf(when), time) : when;
        m.dismiss(index);
        // The repeat falls due then by its own rule: no copy beside it.
        const QDate day = dateOf(extra.due);
        const bool own = (s.ruleApplies(day) || day == s.anchor) && wallAt(day, s.time) == extra.due
            && extra.due >= s.floor;
        const bool duplicate = own || std::any_of(m.list.cbegin(), m.list.cend(), [&](const MSchedule &o) {
                                   return o.description == extra.description && o.current() == extra.due;
                               });
        if (!duplicate)
            m.list.append(extra);
    }
    void actOnSut(const Model &, Sut &sut) const override { sut.mgr->snooze({sut.idAt(index)}, minutes); }
    void show(std::ostream &os) const override { os << "Snooze #" << index << " by " << minutes; }
};

// The clock set by the user or by time synchronisation, or the machine asleep: no check between.
struct Jump : Step
{
    int kind;
    int amount;
    Jump()
        : kind(*rc::gen::weightedOneOf<int>({{10, rc::gen::inRange(0, 10)}, {1, rc::gen::just(8)}}))
        , amount(*rc::gen::inRange(1, 91))
    {
    }
    QDateTime target(const QDateTime &now) const
    {
        switch (kind) {
        case 0:
            return now.addSecs(60 * amount);
        case 1:
            return now.addSecs(-60 * amount);
        case 2:
            return now.addDays(1 + amount % 3);
        case 3:
            return now.addDays(-(1 + amount % 2));
        case 4:
            // Just before midnight, so the next minute crosses it.
            return QDateTime(dateOf(now).addDays(amount % 2 - 1), QTime(23, 59, 30));
        case 5: {
            // Just before a daylight-saving change of the zone (none where there is none).
            const QTimeZone zone = QTimeZone::systemTimeZone();
            const auto change = zone.nextTransition(now.addDays(-40));
            if (!change.atUtc.isValid())
                return now;
            return change.atUtc.toLocalTime().addSecs(-90 + 60 * (amount % 3));
        }
        case 7:
            // Weeks off: a monthly or lunar schedule meets its shorter months.
            return now.addDays(20 + amount % 15);
        case 8: {
            // Days off: the morning of one, or the afternoon of the last working day before it,
            // where a workday schedule missed on a working day waits. The day before a midnight
            // the zone skips (found from now on, a month back), else the next day off.
            const QDate skipped = nextSkippedMidnight(dateOf(now).addDays(-40));
            QDate off = skipped.isValid() ? skipped.addDays(-1) : dateOf(now).addDays(1);
            while (workday(off))
                off = off.addDays(1);
            if (amount % 3 != 0)
                return wallAt(off, QTime(7, 0).addSecs(600 * (amount % 30)));
            QDate day = off.addDays(-1);
            while (!workday(day))
                day = day.addDays(-1);
            return wallAt(day, QTime(15, 0).addSecs(600 * (amount % 30)));
        }
        case 9:
            // The machine asleep overnight, woken the next morning.
            return wallAt(dateOf(now).addDays(1), QTime(7, 0).addSecs(300 * (amount % 60)));
        default:
            return now.addSecs(3600 * amount);
        }
    }
    void act(Model &m) const override { m.setClock(target(m.now)); }
    void actOnSut(const Model &m, Sut &sut) const override { sut.setClock(target(m.now)); }
    void show(std::ostream &os) const override { os << "Jump kind " << kind << " amount " << amount; }
};

// The program running: a check every minute, for up to two hours or through a day.
struct Run : Step
{
    int minutes;
    Run()
        : minutes(*rc::gen::weightedOneOf<int>({{4, rc::gen::inRange(1, 121)}, {1, rc::gen::inRange(121, 1500)}}))
    {
    }
    void act(Model &m) const override
    {
        for (int i = 1; i < minutes; ++i) {
            m.setClock(m.now.addSecs(60));
            m.fireDue();
        }
        m.setClock(m.now.addSecs(60));
    }
    void actOnSut(const Model &m, Sut &sut) const override
    {
        QDateTime now = m.now;
        for (int i = 1; i < minutes; ++i) {
            now = now.addSecs(60);
            sut.setClock(now);
            sut.tick();
        }
        sut.setClock(now.addSecs(60));
    }
    void show(std::ostream &os) const override { os << "Run " << minutes << " minutes"; }
};

// The program ended and started again: only the file survives; reminders still open come again.
struct Restart : Step
{
    void act(Model &m) const override
    {
        for (MSchedule &s : m.list) {
            const QDateTime at = s.current();
            s.open = false;
            s.shownDays.clear();
            // The file holds wall-clock times: one the clock shows twice is read as its first showing.
            const QDateTime read = wallAt(dateOf(at), timeOf(at));
            if (s.repeats())
                s.owedFrom = s.floor = read;
            else
                s.due = read;
        }
    }
    void actOnSut(const Model &m, Sut &sut) const override
    {
        QList<QPair<QString, QString>> before;
        for (const Schedule &s : sut.mgr->schedules())
            before.append({s.description, s.storedDateTimeText()});
        // Shown again at the start: not twice, once more.
        for (const Reminder &r : sut.mgr->reminders()) {
            for (auto it = sut.fired.begin(); it != sut.fired.end();)
                it = std::get<0>(*it) == r.description ? sut.fired.erase(it) : std::next(it);
        }
        reopen(sut);
        // The file after a restart holds the same schedules.
        RC_ASSERT(sut.mgr->schedules().size() == before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            RC_ASSERT(sut.mgr->schedules().at(i).description == before.at(i).first);
            RC_ASSERT(sut.mgr->schedules().at(i).storedDateTimeText() == before.at(i).second);
        }
        Q_UNUSED(m);
    }
    virtual void reopen(Sut &sut) const { sut.restart(); }
    void show(std::ostream &os) const override { os << "Restart"; }
};

// 退出: the program quits through QCoreApplication::quit() with its reminders open, and starts again.
struct Quit : Restart
{
    void actOnSut(const Model &m, Sut &sut) const override
    {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        Restart::actOnSut(m, sut);
    }
    void show(std::ostream &os) const override { os << "Quit"; }
};

// The desktop session ends: Qt's session management closes every window, then the process ends.
struct SessionEnd : Restart
{
    void actOnSut(const Model &m, Sut &sut) const override
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Restart::actOnSut(m, sut);
    }
    void show(std::ostream &os) const override { os << "SessionEnd"; }
};

// A start from the file as an earlier version writes it: no start, no uid.
struct OldFile : Restart
{
    void act(Model &m) const override
    {
        Restart::act(m);
        // The stored date is the rule's day from now on.
        for (MSchedule &s : m.list) {
            if (s.type >= Weekly)
                s.anchor = dateOf(s.current());
        }
    }
    void reopen(Sut &sut) const override
    {
        sut.mgr.reset();
        QFile file(sut.file);
        if (file.open(QIODevice::ReadOnly)) {
            QString text = QString::fromUtf8(file.readAll());
            file.close();
            text.remove(QRegularExpression(u" (start|uid)=\"[^\"]*\""_s));
            RC_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
            file.close();
        }
        sut.start();
    }
    void show(std::ostream &os) const override { os << "OldFile"; }
};

// A second instance on the same file edits a schedule (修改) while this one, if it shows it,
// dismisses it; then this one saves. The file holds each schedule once, and this instance takes
// what only the other changed, the other's 修改 over its own moving on.
struct SecondEdit : Edit
{
    explicit SecondEdit(const Model &m)
        : Edit(m)
    {
    }
    static QString stored(const MSchedule &s)
    {
        return QString::number(s.type) + u'|' + s.description + u'|' + s.time.toString() + u'|'
            + dateOf(s.current()).toString() + u'|' + (s.type >= Weekly ? s.anchor.toString() : QString());
    }
    void act(Model &m) const override
    {
        // The other instance never showed it: its 修改 reckons without this one's days shown, and
        // the due time it chose is the floor of the rule from then on.
        Model theirs = m;
        theirs.list[index].shownDays.clear();
        const std::optional<MSchedule> e = edited(theirs);
        MSchedule &s = m.list[index];
        const bool ruleChanged = e && (e->type != s.type || e->time != s.time || e->description != s.description);
        if (s.open) {
            if (!s.repeats()) {
                m.dismiss(index);
                return;
            }
            const QList<QDate> shown = s.shownDays;
            m.dismiss(index);
            if (ruleChanged) {
                s = *e;
                s.shownDays = shown;
                s.owedFrom = s.nextDue();
            }
            return;
        }
        if (e && stored(*e) != stored(s)) {
            const QList<QDate> shown = s.shownDays;
            s = *e;
            s.shownDays = shown;
            s.owedFrom = s.nextDue();
        }
    }
    void actOnSut(const Model &m, Sut &sut) const override
    {
        const MSchedule &s = m.list.at(index);
        sut.mgr->flushSave();
        {
            ScheduleMgr other;
            other.setClock([&sut] { return sut.now; });
            other.loadSchedules(sut.file);
            RC_ASSERT(other.schedules().size() == sut.mgr->schedules().size());
            const Schedule &shown = other.schedules().at(index);
            other.editSchedule(shown.id, newType(s), shown.anchor(), newTime(s), newDescription(s));
            RC_ASSERT(other.saveSchedules(sut.file));
        }
        const int id = sut.idAt(index);
        if (std::any_of(sut.mgr->reminders().cbegin(), sut.mgr->reminders().cend(),
                        [id](const Reminder &r) { return r.id == id; }))
            sut.mgr->dismiss({id});
        RC_ASSERT(sut.mgr->saveSchedules(sut.file));
        // Each schedule once in the file, as this instance holds them.
        ScheduleMgr reader;
        reader.setClock([&sut] { return sut.now; });
        reader.loadSchedules(sut.file);
        RC_ASSERT(reader.schedules().size() == sut.mgr->schedules().size());
    }
    void show(std::ostream &os) const override
    {
        os << "SecondEdit #" << index << " to type " << type << " at " << time.toString().toStdString()
           << (newText ? " with new text" : "");
    }
};

} // namespace

class TestReminderModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followsTheModel();
};

void TestReminderModel::initTestCase()
{
    // The offscreen platform says for every reminder window that it cannot raise it.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.startsWith(u"This plugin does not support"_s))
            previous(type, context, message);
    });
}

void TestReminderModel::followsTheModel()
{
    // Days around New Year, National Day, the zone's daylight-saving changes (midnight skipped in
    // Santiago on 2026-09-06, Beirut on 2026-03-29 and Havana on 2026-03-08), a month's end before a short February,
    // and lunar months whose next year (2028) has a leap month before them.
    const std::vector<QDateTime> starts = {
        QDateTime(QDate(2026, 3, 7), QTime(22, 0)),  QDateTime(QDate(2026, 10, 31), QTime(22, 0)),
        QDateTime(QDate(2026, 9, 30), QTime(20, 0)), QDateTime(QDate(2026, 12, 31), QTime(21, 0)),
        QDateTime(QDate(2026, 5, 8), QTime(7, 30)),  QDateTime(QDate(2026, 9, 4), QTime(16, 0)),
        QDateTime(QDate(2026, 3, 27), QTime(16, 0)), QDateTime(QDate(2027, 1, 29), QTime(9, 0)),
        QDateTime(QDate(2027, 9, 10), QTime(8, 0)),  QDateTime(QDate(2026, 3, 6), QTime(16, 0))};
    const bool ok = rc::check("the reminders follow the model", [&] {
        const QDateTime start = *rc::gen::elementOf(starts);
        Model model;
        model.now = start;
        Sut sut(start);
        rc::state::check(
            model, sut,
            rc::state::gen::execOneOfWithArgs<Add, Add, Add, Edit, Edit, Delete, Dismiss, DismissAll, Snooze, Jump,
                                              Jump, Run, Run, Restart, Quit, SessionEnd, OldFile, SecondEdit>());
    });
    QVERIFY2(ok, "a sequence left the reminders other than the model: see the seed and the steps above");
}

QPA_TEST_MAIN(TestReminderModel)
#include "tst_reminder_model.moc"
