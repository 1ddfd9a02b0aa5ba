// Long random sequences of what a user and the machine's clock do to the reminders, run against
// ScheduleMgr and against a small model of what each step should leave: which reminders are open,
// when each schedule is next due, what the file holds. RC_PARAMS="seed=N" replays a run.
#include "HolidayTable.h"
#include "LunarCalendar.h"
#include "Schedule.h"
#include "ScheduleMgr.h"
#include "ScheduleNotifyDialog.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <algorithm>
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

// ---- The model ----------------------------------------------------------------------------------

// The lunar month and day of a date (a leap month reports its month).
std::pair<int, int> lunarMonthDay(const QDate &date)
{
    std::uint16_t y = 0, m = 0, d = 0;
    toLunarDate(std::uint16_t(date.year()), std::uint16_t(date.month()), std::uint16_t(date.day()), y, m, d);
    return {m, d};
}

int lunarYear(const QDate &date)
{
    std::uint16_t y = 0, m = 0, d = 0;
    toLunarDate(std::uint16_t(date.year()), std::uint16_t(date.month()), std::uint16_t(date.day()), y, m, d);
    return y;
}

struct MSchedule
{
    int type = OnlyToday;
    QString description;
    QDate anchor;   // the rule's first day (weekday, day of month, lunar date)
    QTime time;
    QDateTime due;  // one-day: when it falls due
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
            return isWorkday(day);
        case Weekly:
            return day.dayOfWeek() == anchor.dayOfWeek();
        case Monthly:
            return day.day() == std::min(anchor.day(), day.daysInMonth());
        case Yearly:
            return day.month() == anchor.month() && day.day() == std::min(anchor.day(), day.daysInMonth());
        default:
            return false;
        }
    }

    QDateTime nextDue() const
    {
        if (!repeats())
            return due;
        const QDateTime from = std::max(owedFrom, floor);
        if (type == LunarYearly) {
            const auto [m, d] = lunarMonthDay(anchor);
            for (int year = lunarYear(from.date()) - 1; year <= lunarYear(from.date()) + 2; ++year) {
                const QDate day = gregorianOfLunar(year, m, d);
                const QDateTime at = localDateTime(day, time);
                if (day.isValid() && day >= anchor && !shownDays.contains(day) && at >= from)
                    return at;
            }
            return {};
        }
        for (QDate day = std::max(from.date(), anchor); day <= from.date().addDays(800); day = day.addDays(1)) {
            if (!ruleApplies(day) || shownDays.contains(day))
                continue;
            const QDateTime at = localDateTime(day, time);
            if (at >= from)
                return at;
        }
        return {};
    }

    // The time the program holds for it now (the one shown while its reminder is open).
    QDateTime current() const { return open ? openDue : nextDue(); }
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
            s.shownDays.removeIf([&](const QDate &d) { return d < now.date().addDays(-ScheduleMgr::kShownDaysKept); });
            if (s.open)
                continue;
            const QDateTime due = s.nextDue();
            if (!due.isValid() || due > now)
                continue;
            // A workday one missed on a working day waits for the next working day.
            if (s.type == Workday && !isWorkday(now.date()))
                continue;
            s.open = true;
            s.openDue = due;
            s.fireDay = now.date();
            if (s.repeats()) {
                s.shownDays.append(now.date());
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
            s.shownDays.removeIf([&](const QDate &d) { return d > now.date(); });
            if (s.open && s.fireDay > now.date()) {
                if (s.openDue > now) {
                    s.open = false;
                } else {
                    s.fireDay = now.date();
                    if (s.repeats() && !s.shownDays.contains(now.date()))
                        s.shownDays.append(now.date());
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

    void restart()
    {
        if (mgr)
            QVERIFY_RC(mgr->saveSchedules(file));
        mgr = std::make_unique<ScheduleMgr>();
        mgr->setClock([this] { return now; });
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
        RC_LOG() << "#" << i << " type " << e.type << " " << e.description.toStdString() << " expected "
                 << e.current() << (e.open ? " open" : "") << ", program " << s.datetime
                 << (open.contains(s.id) ? " open" : "") << std::endl;
        RC_ASSERT(s.type == e.type);
        RC_ASSERT(s.description == e.description);
        RC_ASSERT(s.time() == e.time);
        // Shown exactly when the model shows it: nothing lost, nothing early.
        RC_ASSERT(open.contains(s.id) == e.open);
        if (!e.open) {
            // Never earlier than the model's next due time, never later.
            RC_ASSERT(s.datetime == e.current());
            // Nothing in the past waits unseen (but a workday one through a day off).
            RC_ASSERT(s.datetime > m.now || (s.type == Workday && !isWorkday(m.now.date())));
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
        return now.time().addSecs(60 * *rc::gen::inRange(1, 40)).addMSecs(-now.time().msec());
    case 1:
        return now.time().addSecs(-60 * *rc::gen::inRange(1, 40));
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
        : type(*rc::gen::inRange(1, 8))
        , date(m.now.date().addDays(*rc::gen::inRange(0, 4)))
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
        s.due = s.floor = s.owedFrom = localDateTime(date, time);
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
    void show(std::ostream &os) const override
    {
        os << "Add type " << type << " " << QDateTime(date, time);
    }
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
        , time(*rc::gen::weightedOneOf<QTime>({{1, rc::gen::just(QTime())}, {1, rc::gen::just(wholeMinute(pickTime(m.now)))}}))
        , newText(*rc::gen::arbitrary<bool>())
    {
        RC_PRE(!m.list.isEmpty());
    }
    void checkPreconditions(const Model &m) const override { RC_PRE(index < m.list.size()); }
    // The type and time the editor is closed with (-1 / invalid: left as they were).
    int newType(const MSchedule &s) const { return type < 0 ? s.type : type; }
    QTime newTime(const MSchedule &s) const { return time.isValid() ? time : s.time; }
    QString newDescription(const MSchedule &s) const { return newText ? s.description + u"改"_s : s.description; }

    void act(Model &m) const override
    {
        MSchedule &s = m.list[index];
        const int to = newType(s);
        const QTime at = newTime(s);
        MSchedule e = s;
        e.type = to;
        e.time = at;
        e.description = newDescription(s);
        e.open = false;
        if (to == OnlyToday) {
            // Its place: the day it is due (or was shown for).
            e.due = localDateTime(s.current().date(), at);
            // A one-day time in the past is refused.
            if (e.due <= m.now)
                return;
        } else {
            // The editor's day: the rule's first day, or the day a daily or one-day one is due.
            e.anchor = s.type >= Weekly ? s.anchor : s.current().date();
            // Keeps its place in the repetition: the day it is due, or a later one; never the past.
            e.owedFrom = e.floor = std::max(localDateTime(s.current().date(), QTime(0, 0)), m.now.addSecs(1));
            e.floor = e.owedFrom = e.nextDue();
        }
        s = e;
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
            ? localDateTime(m.now.date().addDays(1), s.time)
            : QDateTime::fromSecsSinceEpoch(m.now.toSecsSinceEpoch() + 60 * minutes);
        const QTime time = minutes == ScheduleMgr::kTomorrow ? s.time : when.time();
        if (!s.repeats()) {
            s.open = false;
            s.time = time;
            s.due = s.floor = minutes == ScheduleMgr::kTomorrow ? localDateTime(when.date(), time) : when;
            return;
        }
        MSchedule extra;
        extra.type = OnlyToday;
        extra.description = s.description;
        extra.time = time;
        extra.anchor = when.date();
        extra.due = extra.floor = minutes == ScheduleMgr::kTomorrow ? localDateTime(when.date(), time) : when;
        m.dismiss(index);
        const bool duplicate = std::any_of(m.list.cbegin(), m.list.cend(), [&](const MSchedule &o) {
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
        : kind(*rc::gen::inRange(0, 7))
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
            return QDateTime(now.date().addDays(amount % 2 - 1), QTime(23, 59, 30));
        case 5: {
            // Just before a daylight-saving change of the zone (none where there is none).
            const QTimeZone zone = QTimeZone::systemTimeZone();
            const auto change = zone.nextTransition(now.addDays(-40));
            if (!change.atUtc.isValid())
                return now;
            return change.atUtc.toLocalTime().addSecs(-90 + 60 * (amount % 3));
        }
        default:
            return now.addSecs(3600 * amount);
        }
    }
    void act(Model &m) const override { m.setClock(target(m.now)); }
    void actOnSut(const Model &m, Sut &sut) const override { sut.setClock(target(m.now)); }
    void show(std::ostream &os) const override { os << "Jump kind " << kind << " amount " << amount; }
};

// The program running: a check every minute.
struct Run : Step
{
    int minutes;
    Run()
        : minutes(*rc::gen::inRange(1, 121))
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
            const QDateTime read = localDateTime(at.date(), at.time());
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
        sut.restart();
        // The file after a restart holds the same schedules.
        RC_ASSERT(sut.mgr->schedules().size() == before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            RC_ASSERT(sut.mgr->schedules().at(i).description == before.at(i).first);
            RC_ASSERT(sut.mgr->schedules().at(i).storedDateTimeText() == before.at(i).second);
        }
        Q_UNUSED(m);
    }
    void show(std::ostream &os) const override { os << "Restart"; }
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
    // Days around New Year, National Day, and the zone's daylight-saving changes.
    const std::vector<QDateTime> starts = {
        QDateTime(QDate(2026, 3, 7), QTime(22, 0)), QDateTime(QDate(2026, 10, 31), QTime(22, 0)),
        QDateTime(QDate(2026, 9, 30), QTime(20, 0)), QDateTime(QDate(2026, 12, 31), QTime(21, 0)),
        QDateTime(QDate(2026, 5, 8), QTime(7, 30))};
    const bool ok = rc::check("the reminders follow the model", [&] {
        const QDateTime start = *rc::gen::elementOf(starts);
        Model model;
        model.now = start;
        Sut sut(start);
        rc::state::check(model, sut,
                         rc::state::gen::execOneOfWithArgs<Add, Add, Add, Edit, Edit, Delete, Dismiss, DismissAll,
                                                           Snooze, Jump, Jump, Run, Run, Restart>());
    });
    QVERIFY2(ok, "a sequence left the reminders other than the model: see the seed and the steps above");
}

QPA_TEST_MAIN(TestReminderModel)
#include "tst_reminder_model.moc"
