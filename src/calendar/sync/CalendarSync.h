// Two-way sync of the schedule list with one calendar on a CalDAV server. Nothing of it exists
// until an account is set up: then it syncs at start, every 15 minutes and on demand, the network
// part on a thread of its own.
//
// The rules (docs/calendar-sync.md):
// - Local adds, edits and deletes go up guarded by the event's ETag; the server's come down.
// - Both sides changed one event: the server's version wins and the local one stays beside it as
//   a copy (a new event of its own, sent at once). Edited here and removed there: the local one
//   is sent again as a new event. Removed here and edited there: the server's version comes back.
// - Reminders stay local: once a one-day schedule has fallen due, snoozing it or dismissing it
//   (which removes it here) never reaches the server; a snooze of a repeating schedule (a one-day
//   schedule carrying that schedule's description) stays local too.
// - A failure is told once; the next tries wait longer (15, 30, 60 up to 240 minutes) until one
//   succeeds.
#pragma once

#include "CalDavClient.h"
#include "ICalendarFile.h"
#include "Schedule.h"
#include "SyncState.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

class QThread;
class ScheduleMgr;
struct SyncJobInput;
struct SyncJobOutput;

class CalendarSync : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMinutes = 15;
    static constexpr int kMaxIntervalMinutes = 240;

    // Reads the state at statePath; does nothing else until the account and password are there.
    CalendarSync(ScheduleMgr *schedules, const QString &statePath, QObject *parent = nullptr);
    // Ends a sync under way (its requests are aborted) and waits for its thread.
    ~CalendarSync() override;

    const SyncState &state() const { return m_state; }
    bool hasAccount() const { return m_state.hasAccount(); }
    // A new account or calendar: what was known of the old one is forgotten (the schedules stay,
    // and go up to the new calendar). Saved at once.
    void setAccount(const QUrl &server, const QString &user, const QUrl &calendar, const QString &calendarName,
                    const QByteArray &acceptedCertificate = {});
    // Forgets the account and everything known of its calendar; the schedules stay.
    void removeAccount();
    void setPassword(const QString &password);
    bool hasPassword() const { return !m_password.isNull(); }

    // Syncs now unless one is under way (then once more right after it).
    void syncNow();
    // Syncs every kIntervalMinutes (longer after failures) while on.
    void setPeriodic(bool on);
    bool isSyncing() const { return m_thread != nullptr || m_output != nullptr || m_input != nullptr; }
    // The failure of the last sync (None after a success).
    DavFailure lastFailure() const { return m_lastFailure; }
    int consecutiveFailures() const { return m_failures; }
    // Minutes until the next periodic sync as the failures so far set it.
    int nextIntervalMinutes() const;

    // Tests: lists ETags instead of using sync-collection.
    void setListEtagsOnly(bool on) { m_listEtagsOnly = on; }
    // Benchmarks: requests in flight at once.
    void setRequestWindow(int window) { m_window = window; }

signals:
    // After every sync.
    void finished(DavFailure failure);
    // The first failure after a success (or the first ever), in words; later ones stay quiet.
    void problem(const QString &message);

private:
    struct Prepared
    {
        QHash<QString, QByteArray> fingerprints; // uid -> fingerprint of what was sent
        QHash<QString, QDateTime> due; // uid -> due time of a one-day schedule sent
    };

    struct ParsedEvent
    {
        ICalendarFile::ImportResult read;
        QString uid;
    };
    // Server events read per turn of the event loop.
    static constexpr qsizetype kEventsPerTurn = 50;

    void start();
    void apply(std::shared_ptr<SyncJobOutput> output);
    void parseSome();
    // Writes the calendar texts of what goes up, a few per turn, then starts the job's thread.
    void writeSome();
    void applyParsed();
    void finish(DavFailure failure);

    ScheduleMgr *m_schedules;
    QString m_statePath;
    SyncState m_state;
    QString m_password;
    QTimer m_timer;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel = std::make_shared<std::atomic_bool>(false);
    Prepared m_prepared;
    // The job's input while the texts of what goes up are written, and their schedules.
    std::shared_ptr<SyncJobInput> m_input;
    QList<Schedule> m_toWrite;
    qsizetype m_written = 0;
    qsizetype m_pushWritten = 0; // the pushes passed so far
    QDateTime m_writeNow;
    // The finished job's output while its events are read, and what was read of them.
    std::shared_ptr<SyncJobOutput> m_output;
    QList<ParsedEvent> m_parsed;
    QUrl m_jobCalendar; // the calendar of the sync under way
    DavFailure m_lastFailure = DavFailure::None;
    int m_failures = 0;
    bool m_again = false;
    bool m_periodic = false;
    bool m_listEtagsOnly = false;
    int m_window = CalDavClient::kWindow;
};

// The words for a failure: "用户名或密码不对" and so on.
QString calendarSyncFailureText(DavFailure failure);

// What identifies schedules as the user made them, whatever their reminders did to their due
// times since: type, rule date (the day of a one-day schedule), time of day and description.
QByteArray scheduleFingerprint(QList<Schedule> schedules);

// The UID of the first event in an iCalendar text; empty when none.
QString calendarEventUid(const QByteArray &ics);
