// Owns the schedule list, keeps it in schedules.dat and shows the reminders that fall due, all in
// one window.
#pragma once

#include "Schedule.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>

class QWidget;
class ScheduleNotifyDialog;
struct XmlNode;

// One reminder in the window: what fell due and when, until the user dismisses or snoozes it.
struct Reminder
{
    int id = 0; // the schedule's id
    QString description;
    QString timeText; // as the reminder shows it ("每天的08:00:00")
    QDateTime firedAt; // the check that showed it
    // The schedule as it fell due: timeText again in another interface language.
    Schedule schedule;
};

class ScheduleMgr : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    // The most schedules the user may add.
    static constexpr int kMaxSchedules = 10000;
    // The most schedules.dat may hold, snoozes (which do not count against kMaxSchedules)
    // included; a larger file is refused whole.
    static constexpr int kMaxStoredSchedules = 2 * kMaxSchedules;
    // How long the days a reminder was shown on are remembered.
    static constexpr int kShownDaysKept = 7;
    // 稍后提醒 to the same time tomorrow (snooze's minutes).
    static constexpr int kTomorrow = -1;

    // Starts the once-a-second check.
    explicit ScheduleMgr(QObject *parent = nullptr);
    // Writes a change still waiting, and deletes the reminder window.
    ~ScheduleMgr() override;

    // The file it saves itself to after every change (debounced: the changes of one pass of the
    // event loop are one write, and one waiting at quit is written then); none by default.
    void setFilePath(const QString &path);
    // Writes a change still waiting now.
    void flushSave();

    // Appends the schedules of the file at path, each with a fresh id; a missing or broken file
    // adds nothing. Emits nothing. Every schedule gets its identity in the file (uid): the one
    // stored, else the one its calendar export carried, else a new one; a weekly to lunar-yearly
    // one without a stored start keeps the stored date as its rule's day.
    void loadSchedules(const QString &path);
    // Replaces the list by the file at path (a restored backup): the reminders shown go, and
    // listChanged follows.
    void reloadSchedules(const QString &path);
    // Replaces the file at path atomically with the whole list; false (old file intact) on failure.
    // When path is the file it read or wrote last and another instance changed that since, their
    // changes are first merged into the list by identity: what only they changed (a dismissal, a
    // 修改, an addition, a removal) is taken, what both changed is ours, unless theirs is a 修改
    // and ours only moved on to a later day.
    bool saveSchedules(const QString &path);

    // Appends a copy and emits scheduleChanged with it; false, nothing added, when the list holds
    // kMaxSchedules already (one more would make the file refused at the next start).
    bool addSchedule(const Schedule &schedule);
    // addSchedule for each in order as one change (one listChanged, so one save); stops at the
    // limit. Returns how many were added.
    int addSchedules(const QList<Schedule> &schedules);
    // Removes the first schedule with that id and emits scheduleChanged with it; unknown ids are ignored.
    void removeSchedule(int id);
    // Puts schedule in the place of the one with id (keeping that id); its reminder, if shown, goes.
    void replaceSchedule(int id, Schedule schedule);
    enum class EditResult { Changed, DateInPast, Missing };
    // 修改: the schedule with id gets type, time of day and description; date is the day the
    // editor showed (the rule's first day).
    EditResult editSchedule(int id, int type, const QDate &date, const QTime &time, const QString &description);
    // Removes every schedule of ids as one change (one listChanged, so one save).
    void removeSchedules(const QList<int> &ids);
    // All schedules in insertion (file) order.
    const QList<Schedule> &schedules() const { return m_schedules; }
    // Whether any schedule puts its mark on date (Schedule::appliesTo), reckoned once for the
    // weeks around date and kept until the list changes or forgetMarks: a page of the grid costs
    // one walk of the list, not one per cell.
    bool hasMarkOn(const QDate &date) const;
    // The holidays changed (the workday marks with them).
    void forgetMarks();

    // The time source of the check; the wall clock unless a test sets another. Setting it also
    // takes its current time as the last check.
    void setClock(Clock clock);
    QDateTime currentDateTime() const;
    // The earliest time the check has anything to do (invalid: nothing is armed).
    QDateTime nextDue() const { return m_nextDue; }

    // Reminders shown and not yet dismissed, in the order they fell due.
    const QList<Reminder> &reminders() const { return m_reminders; }
    // The one window listing them; null until the first reminder.
    ScheduleNotifyDialog *reminderWindow() const;
    // The user has seen them: a one-day schedule leaves the list, a repeating one moves on to its
    // next occurrence on a later day.
    void dismiss(const QList<int> &ids);
    void dismissAll();
    // Shows them again after minutes (or at their time tomorrow with kTomorrow); kept in the file.
    void snooze(const QList<int> &ids, int minutes);
    // A full-screen window of the program covering the screens (the capture overlay), or null once
    // it is gone: reminders show above it when they fall due, without taking its keyboard; where the
    // window system cannot keep them there (Wayland), they are collected and shown when it goes.
    void setCover(QWidget *cover);

signals:
    void scheduleChanged(const Schedule &schedule);
    // Once after every operation that changed the list, however many schedules it changed: the
    // moment to repaint and save.
    void listChanged();
    // The first check of a new calendar day (today's highlight moves).
    void dayChanged();
    // Reminders that have just been shown (for the desktop's notification).
    void remindersShown(const QList<Reminder> &reminders);
    // A snooze was refused: the file holds as many schedules as it may.
    void snoozeRefused();

public slots:
    // The once-a-second check: shows a reminder for every schedule that has fallen due.
    void onTimeout();
    // Dismisses all when the reminder window sends finished; it no longer does (only the user's
    // answer dismisses, a window closed by quitting does not).
    void onDialogFinished(int result);

private:
    class Batch;
    friend class Batch;

    void fire(Schedule &schedule, const QDateTime &now);
    // The clock went back from before to now (a correction after a wrong jump ahead).
    void rearmAfterClockStepBack(const QDateTime &now);
    // Appends without the limit of new schedules.
    void append(Schedule schedule);
    // The window lists the open reminders; without any it closes.
    void refreshWindow();
    void changed(const Schedule &schedule);
    qsizetype indexOf(int id) const;
    void updateNextDue(const QDateTime &now);
    void showReminders();
    void scheduleSave();
    // The schedule elements of root, each with an identity not in uids (then added to it); one
    // without a stored uid takes the one its stored form had in uidOfStored.
    static QList<Schedule> readSchedules(const XmlNode &root, QSet<QString> *uids,
                                         const QHash<QString, QString> &uidOfStored = {});
    static QString newUid();
    // What the file says of a schedule: its rule (type, time of day, description, start), and
    // with the date it is due.
    static QString storedRule(const Schedule &schedule);
    static QString storedForm(const Schedule &schedule);
    void rememberStored();
    // Takes in what another instance changed in the file at path since this one read or wrote it.
    void mergeWithFile(const QString &path);

    QList<Schedule> m_schedules;
    QTimer m_timer;
    QList<Reminder> m_reminders;
    // Fell due since the window last showed (for remindersShown).
    QList<Reminder> m_newReminders;
    QPointer<ScheduleNotifyDialog> m_window;
    QString m_filePath;
    QTimer m_saveTimer;
    bool m_savePending = false;
    // The file last read or written, and its schedules as stored then (uid -> storedForm): the
    // base of the merge with another instance's changes.
    QString m_knownPath;
    QHash<QString, QString> m_stored;
    // The uids of m_schedules: each schedule's identity is its own.
    QSet<QString> m_uids;
    // The marked days from m_marksFrom to m_marksTo (hasMarkOn).
    mutable QSet<QDate> m_marks;
    mutable QDate m_marksFrom;
    mutable QDate m_marksTo;
    QDateTime m_lastCheck;
    // The time of the previous check, to notice a clock that went back.
    QDateTime m_lastTick;
    QDateTime m_nextDue;
    Clock m_clock;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
    QPointer<QWidget> m_cover;
    bool m_held = false;
};

Q_DECLARE_METATYPE(Reminder)
