#include "ScheduleMgr.h"

#include "DataFile.h"
#include "ICalendarRule.h"
#include "ScheduleNotifyDialog.h"

#include "WindowStacking.h"
#include "XmlWriter.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <QWidget>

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
        m_mgr->scheduleSave();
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
    // The changes of one pass of the event loop (an import, a check and a dismissal) are one write.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &ScheduleMgr::flushSave);
    // A change made just before quitting is not lost to the timer.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ScheduleMgr::flushSave);
    m_lastCheck = currentDateTime();
    m_lastTick = m_lastCheck;
}

ScheduleMgr::~ScheduleMgr()
{
    flushSave();
    delete m_window.data();
}

void ScheduleMgr::setFilePath(const QString &path)
{
    m_filePath = path;
}

void ScheduleMgr::scheduleSave()
{
    if (m_filePath.isEmpty())
        return;
    m_savePending = true;
    m_saveTimer.start();
}

void ScheduleMgr::flushSave()
{
    if (!std::exchange(m_savePending, false))
        return;
    m_saveTimer.stop();
    // A failed save keeps the list in memory and the old file intact; the next change retries.
    saveSchedules(m_filePath);
    // The merge with another instance's changes is part of this write.
    m_savePending = false;
    m_saveTimer.stop();
}

ScheduleNotifyDialog *ScheduleMgr::reminderWindow() const
{
    return m_window.data();
}

void ScheduleMgr::loadSchedules(const QString &path)
{
    XmlNode root;
    const DataFile::LoadResult result = DataFile::load(path, DataFile::limits(kMaxStoredSchedules), &root);
    m_knownPath = path;
    forgetMarks();
    if (result != DataFile::Loaded) {
        m_stored.clear();
        return;
    }
    m_schedules.append(readSchedules(root, &m_uids));
    rememberStored();
    updateNextDue(currentDateTime());
}

void ScheduleMgr::reloadSchedules(const QString &path)
{
    Batch batch(this);
    m_schedules.clear();
    m_uids.clear();
    m_reminders.clear();
    m_newReminders.clear();
    delete m_window.data();
    loadSchedules(path);
    m_batchChanged = true;
}

QList<Schedule> ScheduleMgr::readSchedules(const XmlNode &root, QSet<QString> *uids,
                                           const QHash<QString, QString> &uidOfStored)
{
    QList<Schedule> read;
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
        if (schedule.hasStart()) {
            schedule.start = QDate::fromString(element.attribute(u"start"), u"yyyy-MM-dd"_s);
            // A file without it (an earlier version's): the stored day is the rule's, for good,
            // not whatever shorter day a later occurrence falls on.
            if (!schedule.start.isValid())
                schedule.start = schedule.datetime.date();
        }
        schedule.uid = element.attribute(u"uid").left(Schedule::kMaxUid);
        if (schedule.uid.isEmpty() || uids->contains(schedule.uid)) {
            // Written by a version without identities: the one this manager knew it by, else the
            // one its export has carried, else a new one.
            schedule.uid = uidOfStored.value(storedForm(schedule));
            if (schedule.uid.isEmpty() || uids->contains(schedule.uid))
                schedule.uid = schedule.exportUid();
            if (uids->contains(schedule.uid))
                schedule.uid = newUid();
        }
        uids->insert(schedule.uid);
        schedule.earliest = schedule.datetime;
        read.append(schedule);
    }
    return read;
}

QString ScheduleMgr::newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + u"@quorvikpcassist"_s;
}

QString ScheduleMgr::storedRule(const Schedule &schedule)
{
    return QString::number(schedule.type) + QChar(1) + schedule.time().toString(u"HH:mm:ss"_s) + QChar(1)
        + schedule.description + QChar(1)
        + (schedule.hasStart() ? schedule.anchor().toString(u"yyyy-MM-dd"_s) : QString())
        // A calendar file's rule is part of what it is.
        + (schedule.rule
               ? QChar(1) + QString::number(schedule.rule->offset()) + QString::fromUtf8(schedule.rule->text())
               : QString());
}

QString ScheduleMgr::storedForm(const Schedule &schedule)
{
    return storedRule(schedule) + QChar(2) + schedule.storedDateTimeText();
}

void ScheduleMgr::rememberStored()
{
    m_stored.clear();
    m_stored.reserve(m_schedules.size());
    for (const Schedule &schedule : std::as_const(m_schedules))
        m_stored.insert(schedule.uid, storedForm(schedule));
}

void ScheduleMgr::mergeWithFile(const QString &path)
{
    // Read as its owner: DataFile's own merge then starts from what is merged here.
    XmlNode root;
    if (DataFile::load(path, DataFile::limits(kMaxStoredSchedules), &root) != DataFile::Loaded)
        return;
    QHash<QString, QString> uidOfStored;
    for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it)
        uidOfStored.insert(it.value(), it.key());
    QSet<QString> uids;
    const QList<Schedule> disk = readSchedules(root, &uids, uidOfStored);
    QHash<QString, qsizetype> onDisk;
    bool same = disk.size() == m_stored.size();
    for (qsizetype i = 0; i < disk.size(); ++i) {
        onDisk.insert(disk.at(i).uid, i);
        same = same && m_stored.value(disk.at(i).uid) == storedForm(disk.at(i));
    }
    if (same)
        return;
    QHash<QString, qsizetype> ours;
    for (qsizetype i = 0; i < m_schedules.size(); ++i)
        ours.insert(m_schedules.at(i).uid, i);
    Batch batch(this);
    QList<int> removed;
    for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it) {
        const qsizetype mine = ours.value(it.key(), -1);
        // Gone here: stays gone, whatever they did.
        if (mine < 0)
            continue;
        const Schedule &our = m_schedules.at(mine);
        const bool oursAsRead = storedForm(our) == it.value();
        const qsizetype theirs = onDisk.value(it.key(), -1);
        if (theirs < 0) {
            // They removed it (dismissed, deleted): gone, unless it changed here since.
            if (oursAsRead)
                removed.append(our.id);
            continue;
        }
        const Schedule &their = disk.at(theirs);
        const QString theirForm = storedForm(their);
        if (theirForm == it.value())
            continue;
        // Changed there. Both changed: their 修改 beats our moving on to the next day; else ours.
        const QString baseRule = it.value().section(QChar(2), 0, 0);
        if (oursAsRead || (storedRule(our) == baseRule && storedRule(their) != baseRule)) {
            Schedule taken = their;
            // Once a calendar day holds: a day it was shown on here is not its next one.
            taken.shownOn = our.shownOn;
            if (taken.repeats() && taken.datetime.isValid())
                taken.moveTo(taken.nextDueFrom(taken.datetime));
            replaceSchedule(our.id, taken);
        }
    }
    for (const Schedule &their : disk) {
        if (!m_stored.contains(their.uid) && !ours.contains(their.uid))
            append(their);
    }
    removeSchedules(removed);
}

bool ScheduleMgr::saveSchedules(const QString &path)
{
    // Another instance may have changed the file since this one read or wrote it: matched by
    // identity, neither side's change is doubled or lost.
    if (path == m_knownPath)
        mergeWithFile(path);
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
    if (!DataFile::save(path, xml.finish()))
        return false;
    m_knownPath = path;
    rememberStored();
    return true;
}

bool ScheduleMgr::hasMarkOn(const QDate &date) const
{
    if (!date.isValid())
        return false;
    if (!m_marksFrom.isValid() || date < m_marksFrom || date > m_marksTo) {
        // A grid of six weeks around the month of date, and the pages next to it.
        m_marksFrom = date.addDays(-50);
        m_marksTo = date.addDays(80);
        m_marks.clear();
        for (const Schedule &schedule : m_schedules) {
            const QDate due = schedule.datetime.date();
            // A type this version does not know has no mark.
            if (!due.isValid() || due > m_marksTo || schedule.type < OnlyToday || schedule.type > LunarYearly)
                continue;
            if (due >= m_marksFrom)
                m_marks.insert(due);
            if (schedule.type == OnlyToday)
                continue;
            // The rule's days after the one it is due on (as appliesTo marks them).
            for (QDate day = schedule.occurrenceOnOrAfter(std::max(m_marksFrom, due.addDays(1)));
                 day.isValid() && day <= m_marksTo; day = schedule.occurrenceOnOrAfter(day.addDays(1)))
                m_marks.insert(day);
        }
    }
    return m_marks.contains(date);
}

void ScheduleMgr::forgetMarks()
{
    m_marksFrom = QDate();
    m_marks.clear();
}

void ScheduleMgr::changed(const Schedule &schedule)
{
    forgetMarks();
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
    if (schedule.hasStart() && !schedule.start.isValid())
        schedule.start = schedule.datetime.date();
    // Its identity: the UID its calendar export carries (so the same list is the same file), a new
    // one where another schedule has that already.
    if (schedule.uid.isEmpty())
        schedule.uid = schedule.exportUid();
    if (m_uids.contains(schedule.uid))
        schedule.uid = newUid();
    m_uids.insert(schedule.uid);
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
    // Its identity in the file stays through 修改 (another instance matches it by that).
    schedule.uid = m_schedules.at(index).uid;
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
        const QDateTime from = std::max(localDateTime(place, QTime(0, 0)), now.addSecs(1));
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
        m_uids.remove(schedule.uid);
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
    // Its first valid instant: where a daylight-saving change skips midnight, 01:00.
    const QDateTime tomorrow = localDateTime(now.date().addDays(1), QTime(0, 0));
    const bool workingToday = isWorkday(now.date());
    m_nextDue = QDateTime();
    for (const Schedule &schedule : std::as_const(m_schedules)) {
        if (schedule.reminding || !schedule.datetime.isValid())
            continue;
        QDateTime due = schedule.datetime;
        if (schedule.type == Workday && !workingToday && due <= now && isWorkday(due.date()))
            due = tomorrow;
        // An invalid time would stop the check until the day changes.
        if (!due.isValid())
            continue;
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
        connect(m_window, &ScheduleNotifyDialog::dismissRequested, this, &ScheduleMgr::dismiss);
        connect(m_window, &ScheduleNotifyDialog::snoozeRequested, this, &ScheduleMgr::snooze);
        connect(this, &ScheduleMgr::snoozeRefused, m_window, &ScheduleNotifyDialog::tellSnoozeRefused);
        m_window->setCover(m_cover);
    }
    m_window->setReminders(m_reminders);
    m_window->present();
    emit remindersShown(std::exchange(m_newReminders, {}));
}

void ScheduleMgr::setCover(QWidget *cover)
{
    m_cover = cover;
    m_held = cover && !WindowStacking::keepsAboveOwner();
    if (m_window)
        m_window->setCover(m_held ? nullptr : cover);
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
    QList<int> covered;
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
            // Another schedule of the same text falls due then (an earlier snooze's copy, the
            // repeat's own occurrence): that one is reminder enough.
            if (std::any_of(m_schedules.cbegin(), m_schedules.cend(), [&](const Schedule &s) {
                    return s.id != id && !s.reminding && s.description == schedule.description
                        && s.datetime == schedule.datetime;
                }))
                covered.append(id);
            continue;
        }
        // A repeating one goes on as usual; the snooze is a one-day schedule of its own, which
        // an older version of the program reads too.
        Schedule extra;
        extra.type = OnlyToday;
        extra.description = schedule.description;
        setSnoozed(extra, when, time, minutes);
        // The repeat falls due then anyway (明天同一时间 of a daily one): no copy beside it.
        const bool ownOccurrence = extra.datetime.isValid()
            && schedule.occurrenceOnOrAfter(extra.datetime.date()) == extra.datetime.date()
            && localDateTime(extra.datetime.date(), schedule.time()) == extra.datetime
            && extra.datetime >= schedule.earliest;
        if (!ownOccurrence)
            again.append(extra);
        repeating.append(id);
    }
    removeSchedules(covered);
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
