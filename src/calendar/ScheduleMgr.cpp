#include "ScheduleMgr.h"

#include "DataFile.h"
#include "ICalendarRule.h"
#include "ScheduleNotifyDialog.h"

#include "XmlWriter.h"

#include <QApplication>
#include <QSet>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

// One operation on the list: however many schedules it changes, listChanged (and so the save)
// comes once, when the outermost batch ends.
class ScheduleMgr::Batch
{
public:
    explicit Batch(ScheduleMgr *mgr)
        : m_mgr(mgr)
    {
        ++m_mgr->m_batchDepth;
    }
    ~Batch()
    {
        if (--m_mgr->m_batchDepth > 0 || !std::exchange(m_mgr->m_batchChanged, false))
            return;
        m_mgr->updateNextDue(m_mgr->currentDateTime());
        emit m_mgr->listChanged();
    }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

private:
    ScheduleMgr *m_mgr;
};

ScheduleMgr::ScheduleMgr(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    qRegisterMetaType<Schedule>();
    qRegisterMetaType<Reminder>();
    connect(&m_timer, &QTimer::timeout, this, &ScheduleMgr::onTimeout);
    m_timer.start(1000);
    m_lastCheck = currentDateTime();
    m_lastTick = m_lastCheck;
}

ScheduleMgr::~ScheduleMgr()
{
    delete m_window.data();
}

ScheduleNotifyDialog *ScheduleMgr::reminderWindow() const
{
    return m_window.data();
}

void ScheduleMgr::loadSchedules(const QString &path)
{
    XmlNode root;
    if (DataFile::load(path, DataFile::limits(kMaxStoredSchedules), &root) != DataFile::Loaded)
        return;
    for (const XmlNode &element : root.children) {
        // A calendar file's rule is an element of its own, which versions before it skip.
        const bool calendarRule = element.name == u"recurrence";
        if (element.name != u"schedule" && !calendarRule)
            continue;
        Schedule schedule;
        schedule.type = calendarRule ? int(CalendarRule) : element.attribute(u"type").toInt();
        if (calendarRule) {
            schedule.rule = ICalendarRule::fromStored(element.text.toUtf8(), element.attribute(u"offset").toLongLong());
            if (!schedule.rule)
                continue;
        }
        schedule.setDateTimeText(element.attribute(u"datetime"));
        schedule.description = element.attribute(u"description").left(Schedule::kMaxDescription);
        if (schedule.hasStart())
            schedule.start = QDate::fromString(element.attribute(u"start"), u"yyyy-MM-dd"_s);
        schedule.uid = element.attribute(u"uid").left(Schedule::kMaxUid);
        schedule.earliest = schedule.datetime;
        m_schedules.append(schedule);
    }
    updateNextDue(currentDateTime());
}

void ScheduleMgr::reloadSchedules(const QString &path)
{
    Batch batch(this);
    m_schedules.clear();
    m_reminders.clear();
    m_newReminders.clear();
    delete m_window.data();
    loadSchedules(path);
    m_batchChanged = true;
}

bool ScheduleMgr::saveSchedules(const QString &path) const
{
    XmlWriter xml;
    xml.startElement(u"torvel"_s);
    for (const Schedule &schedule : m_schedules) {
        const bool calendarRule = schedule.type == CalendarRule && schedule.rule;
        xml.startElement(calendarRule ? u"recurrence"_s : u"schedule"_s);
        if (!calendarRule)
            xml.attribute(u"type"_s, QString::number(schedule.type));
        xml.attribute(u"datetime"_s, schedule.storedDateTimeText());
        xml.attribute(u"description"_s, schedule.description);
        // Only beside the newer repeats, so a file of the original three types stays as it was.
        if (schedule.hasStart() && schedule.anchor().isValid())
            xml.attribute(u"start"_s, schedule.anchor().toString(u"yyyy-MM-dd"_s));
        if (!schedule.uid.isEmpty())
            xml.attribute(u"uid"_s, schedule.uid);
        if (calendarRule) {
            xml.attribute(u"offset"_s, QString::number(schedule.rule->offset()));
            xml.text(QString::fromUtf8(schedule.rule->text()));
        }
        xml.endElement();
    }
    return DataFile::save(path, xml.finish());
}

void ScheduleMgr::changed(const Schedule &schedule)
{
    m_batchChanged = true;
    emit scheduleChanged(schedule);
}

qsizetype ScheduleMgr::indexOf(int id) const
{
    for (qsizetype i = 0; i < m_schedules.size(); ++i) {
        if (m_schedules.at(i).id == id)
            return i;
    }
    return -1;
}

bool ScheduleMgr::addSchedule(const Schedule &schedule)
{
    if (m_schedules.size() >= kMaxSchedules)
        return false;
    append(schedule);
    return true;
}

void ScheduleMgr::append(Schedule schedule)
{
    Batch batch(this);
    schedule.earliest = schedule.datetime;
    // A repeating one starting on a day its rule skips (a workday one on a Sunday) is due first on
    // the rule's next day.
    if (schedule.repeats() && schedule.datetime.isValid())
        schedule.moveTo(schedule.nextDueFrom(schedule.datetime));
    m_schedules.append(schedule);
    changed(schedule);
}

int ScheduleMgr::addSchedules(const QList<Schedule> &schedules)
{
    Batch batch(this);
    int added = 0;
    for (const Schedule &schedule : schedules) {
        if (!addSchedule(schedule))
            break;
        ++added;
    }
    return added;
}

void ScheduleMgr::removeSchedule(int id)
{
    removeSchedules({id});
}

void ScheduleMgr::replaceSchedule(int id, Schedule schedule)
{
    Batch batch(this);
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    schedule.id = id;
    schedule.reminding = false;
    schedule.firedToday = false;
    m_schedules[index] = schedule;
    m_reminders.removeIf([id](const Reminder &reminder) { return reminder.id == id; });
    m_newReminders.removeIf([id](const Reminder &reminder) { return reminder.id == id; });
    changed(schedule);
    refreshWindow();
}

ScheduleMgr::EditResult ScheduleMgr::editSchedule(int id, int type, const QDate &date, const QTime &time,
                                                  const QString &description)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return EditResult::Missing;
    const Schedule &old = m_schedules.at(index);
    const QDateTime now = currentDateTime();
    // Its place: the day it is next due (or was shown for, while its reminder is open).
    const QDate place = old.datetime.isValid() ? old.datetime.date() : date;
    Schedule edited;
    edited.type = type;
    edited.description = description;
    // Once a calendar day holds through edits.
    edited.shownOn = old.shownOn;
    if (type == OnlyToday) {
        edited.setDateTime(place, time);
        if (!edited.datetime.isValid() || edited.datetime <= now)
            return EditResult::DateInPast;
        edited.earliest = edited.datetime;
    } else {
        // The rule's own day (weekday, day of month) is the one the editor showed; the next due
        // time keeps the place in the repetition and is never in the past.
        if (edited.hasStart())
            edited.start = date;
        edited.setDateTime(date, time);
        const QDateTime from = std::max(QDateTime(place, QTime(0, 0)), now.addSecs(1));
        edited.moveTo(edited.nextDueFrom(from));
        edited.earliest = edited.datetime;
    }
    replaceSchedule(id, edited);
    return EditResult::Changed;
}

void ScheduleMgr::removeSchedules(const QList<int> &ids)
{
    Batch batch(this);
    const QSet<int> gone(ids.begin(), ids.end());
    QList<Schedule> removed;
    // One pass, whatever the number: removing one by one from the middle is quadratic.
    const auto end = std::remove_if(m_schedules.begin(), m_schedules.end(), [&](const Schedule &schedule) {
        if (!gone.contains(schedule.id))
            return false;
        removed.append(schedule);
        return true;
    });
    m_schedules.erase(end, m_schedules.end());
    if (removed.isEmpty())
        return;
    m_reminders.removeIf([&](const Reminder &reminder) { return gone.contains(reminder.id); });
    m_newReminders.removeIf([&](const Reminder &reminder) { return gone.contains(reminder.id); });
    for (const Schedule &schedule : std::as_const(removed))
        changed(schedule);
    refreshWindow();
}

void ScheduleMgr::refreshWindow()
{
    if (!m_window)
        return;
    m_window->setReminders(m_reminders);
    // A window without a reminder is closed, not left empty.
    if (m_reminders.isEmpty())
        m_window->hide();
}

void ScheduleMgr::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_lastCheck = currentDateTime();
    m_lastTick = m_lastCheck;
    updateNextDue(m_lastCheck);
}

QDateTime ScheduleMgr::currentDateTime() const
{
    return m_clock();
}

void ScheduleMgr::updateNextDue(const QDateTime &now)
{
    // A workday reminder missed on a working day and still waiting through a day off is looked
    // at again when the next day begins.
    const QDateTime tomorrow(now.date().addDays(1), QTime(0, 0));
    const bool workingToday = isWorkday(now.date());
    m_nextDue = QDateTime();
    for (const Schedule &schedule : std::as_const(m_schedules)) {
        if (schedule.reminding || !schedule.datetime.isValid())
            continue;
        QDateTime due = schedule.datetime;
        if (schedule.type == Workday && !workingToday && due <= now && isWorkday(due.date()))
            due = tomorrow;
        if (!m_nextDue.isValid() || due < m_nextDue)
            m_nextDue = due;
    }
}

void ScheduleMgr::onTimeout()
{
    const QDateTime now = currentDateTime();
    const bool steppedBack = now < m_lastTick;
    m_lastTick = now;
    const bool newDay = m_lastCheck.date() != now.date();
    // Nothing due: the common case costs one comparison, however long the list.
    if (!steppedBack && !newDay && (!m_nextDue.isValid() || now < m_nextDue))
        return;

    Batch batch(this);
    if (steppedBack)
        rearmAfterClockStepBack(now);
    // Before the walk: yesterday's firings must not stand for today's.
    if (newDay) {
        m_lastCheck = now;
        const QDate weekAgo = now.date().addDays(-kShownDaysKept);
        for (Schedule &schedule : m_schedules) {
            schedule.firedToday = false;
            schedule.shownOn.removeIf([&](const QDate &day) { return day < weekAgo; });
        }
    }
    const qint64 nowSecs = now.toSecsSinceEpoch();
    const bool workingToday = isWorkday(now.date());
    // Backwards: several due in the same second come later ones first.
    for (qsizetype i = m_schedules.size() - 1; i >= 0; --i) {
        Schedule &schedule = m_schedules[i];
        if (schedule.reminding || !schedule.datetime.isValid() || schedule.datetime.toSecsSinceEpoch() > nowSecs)
            continue;
        if (schedule.type == Workday) {
            if (!isWorkday(schedule.datetime.date())) {
                // A start on a day off is no occurrence: its first one is the next working day's.
                schedule.rearmAfter(schedule.datetime);
                changed(schedule);
                if (schedule.datetime.toSecsSinceEpoch() > nowSecs)
                    continue;
            }
            // Missed on a working day: shown at the first check of the next one.
            if (!workingToday)
                continue;
        }
        fire(schedule, now);
    }
    updateNextDue(now);
    showReminders();
    if (newDay)
        emit dayChanged();
}

void ScheduleMgr::rearmAfterClockStepBack(const QDateTime &now)
{
    // Due times are the wall clock's: what fell due only under the later clock has not happened
    // yet, but a day a reminder was shown on stays shown (once a calendar day).
    const QDate today = now.date();
    for (Schedule &schedule : m_schedules)
        schedule.shownOn.removeIf([&](const QDate &day) { return day > today; });
    QList<int> withdrawn;
    for (Reminder &reminder : m_reminders) {
        if (reminder.firedAt <= now)
            continue;
        const qsizetype index = indexOf(reminder.id);
        if (index < 0)
            continue;
        Schedule &schedule = m_schedules[index];
        if (reminder.firedAt.date() > today && schedule.datetime > now) {
            // Its time has not come: back to waiting (a one-day meeting is not dismissed unseen).
            schedule.reminding = false;
            withdrawn.append(reminder.id);
            continue;
        }
        // Still due: on screen today.
        reminder.firedAt = now;
        if (schedule.repeats() && !schedule.shownOn.contains(today))
            schedule.shownOn.append(today);
    }
    if (!withdrawn.isEmpty()) {
        m_reminders.removeIf([&](const Reminder &reminder) { return withdrawn.contains(reminder.id); });
        m_newReminders.removeIf([&](const Reminder &reminder) { return withdrawn.contains(reminder.id); });
        refreshWindow();
    }
    for (Schedule &schedule : m_schedules) {
        if (!schedule.repeats() || schedule.reminding || !schedule.datetime.isValid())
            continue;
        // Armed by the later clock: its next occurrence from now on.
        const QDateTime next = schedule.nextDueFrom(now.addSecs(1));
        if (next.isValid() && (next < schedule.datetime || withdrawn.contains(schedule.id))) {
            schedule.moveTo(next);
            changed(schedule);
        }
    }
}

void ScheduleMgr::fire(Schedule &schedule, const QDateTime &now)
{
    schedule.reminding = true;
    if (schedule.repeats()) {
        schedule.firedToday = true;
        if (!schedule.shownOn.contains(now.date()))
            schedule.shownOn.append(now.date());
    }
    Reminder reminder;
    reminder.id = schedule.id;
    reminder.description = schedule.description;
    reminder.timeText = schedule.reminderTimeText();
    reminder.firedAt = now;
    reminder.schedule = schedule;
    m_reminders.append(reminder);
    m_newReminders.append(reminder);
}

void ScheduleMgr::showReminders()
{
    if (m_held || m_newReminders.isEmpty())
        return;
    if (!m_window) {
        m_window = new ScheduleNotifyDialog(nullptr);
        connect(m_window, &QDialog::finished, this, &ScheduleMgr::onDialogFinished);
        connect(m_window, &ScheduleNotifyDialog::dismissRequested, this, &ScheduleMgr::dismiss);
        connect(m_window, &ScheduleNotifyDialog::snoozeRequested, this, &ScheduleMgr::snooze);
        connect(this, &ScheduleMgr::snoozeRefused, m_window, &ScheduleNotifyDialog::tellSnoozeRefused);
    }
    m_window->setReminders(m_reminders);
    m_window->present();
    emit remindersShown(std::exchange(m_newReminders, {}));
}

void ScheduleMgr::setHeld(bool held)
{
    m_held = held;
    if (!held)
        showReminders();
}

void ScheduleMgr::dismiss(const QList<int> &ids)
{
    Batch batch(this);
    const QDateTime now = currentDateTime();
    QList<int> gone;
    for (int id : ids) {
        const auto it = std::find_if(m_reminders.cbegin(), m_reminders.cend(),
                                     [id](const Reminder &reminder) { return reminder.id == id; });
        if (it == m_reminders.cend())
            continue;
        const QDateTime firedAt = it->firedAt;
        m_reminders.erase(it);
        const qsizetype index = indexOf(id);
        if (index < 0)
            continue;
        Schedule &schedule = m_schedules[index];
        schedule.reminding = false;
        if (!schedule.repeats()) {
            gone.append(id);
            continue;
        }
        // At most once a calendar day: the next occurrence is on a day it was not shown on. One
        // that passed while the window stayed open is missed, and shown at the next check.
        schedule.moveTo(schedule.nextDueFrom(firedAt.addSecs(1)));
        changed(schedule);
    }
    m_newReminders.removeIf([&](const Reminder &reminder) { return ids.contains(reminder.id); });
    removeSchedules(gone);
    refreshWindow();
    // The rearmed schedules may be due again at once (a window left open for days).
    updateNextDue(now);
}

void ScheduleMgr::dismissAll()
{
    QList<int> ids;
    for (const Reminder &reminder : std::as_const(m_reminders))
        ids.append(reminder.id);
    dismiss(ids);
}

namespace {
// Minutes later is that instant (also in an hour the clock shows twice); tomorrow is the time of
// day.
void setSnoozed(Schedule &schedule, const QDateTime &when, const QTime &time, int minutes)
{
    if (minutes == ScheduleMgr::kTomorrow) {
        schedule.setDateTime(when.date(), time);
        return;
    }
    schedule.datetime = when;
    schedule.timeOfDay = QTime();
}
} // namespace

void ScheduleMgr::snooze(const QList<int> &ids, int minutes)
{
    Batch batch(this);
    const QDateTime now = currentDateTime();
    QList<Schedule> again;
    QList<int> repeating;
    for (int id : ids) {
        const qsizetype index = indexOf(id);
        if (index < 0 || !m_schedules.at(index).reminding)
            continue;
        Schedule &schedule = m_schedules[index];
        const QDateTime when = minutes == kTomorrow
            ? localDateTime(now.date().addDays(1), schedule.time())
            : QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() + 60 * qint64(qMax(1, minutes)));
        const QTime time = minutes == kTomorrow ? schedule.time() : when.time();
        if (!schedule.repeats()) {
            // The one-day schedule itself moves: the file keeps it until it is seen again.
            schedule.reminding = false;
            setSnoozed(schedule, when, time, minutes);
            schedule.earliest = schedule.datetime;
            m_reminders.removeIf([id](const Reminder &reminder) { return reminder.id == id; });
            m_newReminders.removeIf([id](const Reminder &reminder) { return reminder.id == id; });
            changed(schedule);
            continue;
        }
        // A repeating one goes on as usual; the snooze is a one-day schedule of its own, which
        // an older version of the program reads too.
        Schedule extra;
        extra.type = OnlyToday;
        extra.description = schedule.description;
        setSnoozed(extra, when, time, minutes);
        again.append(extra);
        repeating.append(id);
    }
    // Beyond what the file may hold the reminder stays open, and the user is told.
    if (m_schedules.size() + again.size() > kMaxStoredSchedules) {
        emit snoozeRefused();
        return;
    }
    dismiss(repeating);
    for (const Schedule &extra : std::as_const(again)) {
        // Its own next occurrence at that very time is reminder enough.
        const bool duplicate = std::any_of(m_schedules.cbegin(), m_schedules.cend(), [&](const Schedule &s) {
            return s.description == extra.description && s.datetime == extra.datetime;
        });
        // A snooze does not count against the limit of new schedules.
        if (!duplicate)
            append(extra);
    }
    refreshWindow();
}

void ScheduleMgr::onDialogFinished(int result)
{
    Q_UNUSED(result);
    if (sender() && sender() != m_window.data())
        return;
    dismissAll();
}
