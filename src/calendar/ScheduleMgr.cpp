#include "ScheduleMgr.h"

#include "DataFile.h"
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
    if (DataFile::load(path, DataFile::limits(kMaxSchedules), &root) != DataFile::Loaded)
        return;
    for (const XmlNode &element : root.children) {
        if (element.name != u"schedule")
            continue;
        Schedule schedule;
        schedule.type = element.attribute(u"type").toInt();
        schedule.setDateTimeText(element.attribute(u"datetime"));
        schedule.description = element.attribute(u"description").left(Schedule::kMaxDescription);
        if (schedule.hasStart())
            schedule.start = QDate::fromString(element.attribute(u"start"), u"yyyy-MM-dd"_s);
        schedule.uid = element.attribute(u"uid").left(Schedule::kMaxUid);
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
        xml.startElement(u"schedule"_s);
        xml.attribute(u"type"_s, QString::number(schedule.type));
        xml.attribute(u"datetime"_s, schedule.storedDateTimeText());
        xml.attribute(u"description"_s, schedule.description);
        // Only beside the newer repeats, so a file of the original three types stays as it was.
        if (schedule.hasStart() && schedule.anchor().isValid())
            xml.attribute(u"start"_s, schedule.anchor().toString(u"yyyy-MM-dd"_s));
        if (!schedule.uid.isEmpty())
            xml.attribute(u"uid"_s, schedule.uid);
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
    Batch batch(this);
    m_schedules.append(schedule);
    changed(schedule);
    return true;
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
    if (m_window) {
        m_window->setReminders(m_reminders);
        if (m_reminders.isEmpty())
            m_window->hide();
    }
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
    if (m_window)
        m_window->setReminders(m_reminders);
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
    const QDateTime previous = m_lastTick;
    const bool steppedBack = now < previous;
    m_lastTick = now;
    const bool newDay = m_lastCheck.date() != now.date();
    // Nothing due: the common case costs one comparison, however long the list.
    if (!steppedBack && !newDay && (!m_nextDue.isValid() || now < m_nextDue))
        return;

    Batch batch(this);
    if (steppedBack)
        rearmAfterClockStepBack(previous, now);
    // Before the walk: yesterday's firings must not stand for today's.
    if (newDay) {
        m_lastCheck = now;
        for (Schedule &schedule : m_schedules)
            schedule.firedToday = false;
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
        if (schedule.repeats() && schedule.firedToday && schedule.datetime.date() == now.date()) {
            // Today's occurrence was shown before the clock went back over it.
            schedule.rearmAfter(QDateTime(now.date(), QTime(23, 59, 59)));
            changed(schedule);
            continue;
        }
        fire(schedule, now);
    }
    updateNextDue(now);
    showReminders();
    if (newDay)
        emit dayChanged();
}

void ScheduleMgr::rearmAfterClockStepBack(const QDateTime &before, const QDateTime &now)
{
    // A repeating schedule whose date is the rule's next occurrence after the later time was armed
    // by that clock; derived again from now it falls due at its next real occurrence instead of
    // staying silent until the wrong date comes round. A later date is a start the user chose.
    const QDateTime endOfDay(before.date(), QTime(23, 59, 59));
    for (Schedule &schedule : m_schedules) {
        if (!schedule.repeats() || schedule.reminding || !schedule.datetime.isValid())
            continue;
        const QDateTime armed = schedule.datetime;
        // Shown and moved on to a later day, or armed for its next time after the later clock.
        if (armed != schedule.nextOccurrenceAfter(before) && armed != schedule.nextOccurrenceAfter(endOfDay))
            continue;
        schedule.rearmAfter(now);
        // Today's occurrence already shown before the step back: once a day stays once a day.
        if (before.date() == now.date() && schedule.firedToday && schedule.datetime.date() == now.date())
            schedule.rearmAfter(QDateTime(now.date(), QTime(23, 59, 59)));
        if (schedule.datetime != armed)
            changed(schedule);
    }
}

void ScheduleMgr::fire(Schedule &schedule, const QDateTime &now)
{
    schedule.reminding = true;
    if (schedule.repeats())
        schedule.firedToday = true;
    Reminder reminder;
    reminder.id = schedule.id;
    reminder.description = schedule.description;
    reminder.timeText = schedule.reminderTimeText();
    reminder.firedAt = now;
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
        const QDate firedOn = it->firedAt.date();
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
        // At most once a calendar day: the next occurrence is on a later day than the one shown.
        // One that passed while the window stayed open is missed, and shown at the next check.
        schedule.rearmAfter(QDateTime(firedOn, QTime(23, 59, 59)));
        changed(schedule);
    }
    m_newReminders.removeIf([&](const Reminder &reminder) { return ids.contains(reminder.id); });
    removeSchedules(gone);
    if (m_window) {
        m_window->setReminders(m_reminders);
        if (m_reminders.isEmpty())
            m_window->hide();
    }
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
            schedule.setDateTime(when.date(), time);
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
        extra.setDateTime(when.date(), time);
        again.append(extra);
        repeating.append(id);
    }
    dismiss(repeating);
    for (const Schedule &extra : std::as_const(again)) {
        // Its own next occurrence at that very time is reminder enough.
        const bool duplicate = std::any_of(m_schedules.cbegin(), m_schedules.cend(), [&](const Schedule &s) {
            return s.description == extra.description && s.datetime == extra.datetime;
        });
        if (!duplicate)
            addSchedule(extra);
    }
    if (m_window) {
        m_window->setReminders(m_reminders);
        if (m_reminders.isEmpty())
            m_window->hide();
    }
}

void ScheduleMgr::onDialogFinished(int result)
{
    Q_UNUSED(result);
    if (sender() && sender() != m_window.data())
        return;
    dismissAll();
}
