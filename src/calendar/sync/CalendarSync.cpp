/*
 * Keeps the local schedule list and one server calendar in step, in stages that take turns with
 * the event loop. start() compares each tracked event's schedules with the fingerprint stored for
 * it and queues deletes, updates and creates; writeSome() writes their calendar texts a batch per
 * turn and then runs the network job on a QThread. When the thread ends, apply() and parseSome()
 * read the server's changed events a batch per turn, and applyParsed() merges them into the list
 * and the saved state in one go. finish() counts failures, restarts the timer and runs any sync
 * asked for meanwhile; m_input, m_thread and m_output together mark a sync under way.
 */
#include "CalendarSync.h"

#include "ICalendarFile.h"
#include "ScheduleMgr.h"
#include "SyncJob.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcSync, "qpa.calendarsync", QtWarningMsg)

QString freshUid()
{
    // A random UUID without braces plus a fixed suffix; copies kept beside a server version get
    // one so they never collide with a UID already in use.
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + u"@quorvikpcassist"_s;
}

// The key of one schedule: type, tab, when, tab, description. A one-day schedule uses its ISO date
// and time, a repeating one with a start uses its anchor date and time, and one without a start
// uses the time alone; e.g. type 1 at 09:30 on day D with description "Meet" gives "1\tD
// 09:30:00\tMeet".
QString fingerprintKey(const Schedule &schedule)
{
    const QString time = schedule.time().toString(u"HH:mm:ss"_s);
    QString when;
    if (!schedule.repeats())
        when = schedule.datetime.date().toString(Qt::ISODate) + u' ' + time;
    else if (schedule.hasStart())
        when = schedule.anchor().toString(Qt::ISODate) + u' ' + time;
    else
        when = time;
    return QString::number(schedule.type) + u'\t' + when + u'\t' + schedule.description;
}

} // namespace

// The keys are sorted before hashing, so the order of the schedules does not matter, but two
// identical schedules give two keys, so their count does. An empty list still hashes, to one fixed
// value, which start() compares like any other.
QByteArray scheduleFingerprint(QList<Schedule> schedules)
{
    QStringList keys;
    for (const Schedule &schedule : schedules)
        keys.append(fingerprintKey(schedule));
    keys.sort();
    // A SHA-1 digest is 40 hex characters; only the first 20 are kept.
    return QCryptographicHash::hash(keys.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
}

// Only a UID seen after a BEGIN:VEVENT line counts, so properties of components before the first
// event are passed over; both "UID:value" and "UID;param=x:value" are taken, the value being what
// follows the first colon, e.g. "UID;X=a:abc" gives "abc", cut to Schedule::kMaxUid.
QString calendarEventUid(const QByteArray &ics)
{
    // Unfolded lines (RFC 5545 3.1): a line starting with a space or tab continues the previous.
    QByteArray unfolded = ics;
    // Both line-ending forms are unfolded, so a text using bare LF reads the same as one using
    // CRLF; each removal drops the break and the one leading blank.
    unfolded.replace("\r\n ", "").replace("\r\n\t", "").replace("\n ", "").replace("\n\t", "");
    bool inEvent = false;
    for (const QByteArray &raw : unfolded.split('\n')) {
        // Splitting on '\n' leaves a '\r' at the end of CRLF lines; trimming removes it before the
        // comparisons.
        const QByteArray line = raw.trimmed();
        if (line.compare("BEGIN:VEVENT", Qt::CaseInsensitive) == 0)
            inEvent = true;
        else if (inEvent && line.left(4).compare("UID:", Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(line.mid(4)).trimmed().left(Schedule::kMaxUid);
        else if (inEvent && line.left(4).compare("UID;", Qt::CaseInsensitive) == 0 && line.contains(':'))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed().left(Schedule::kMaxUid);
    }
    return QString();
}

// None and Cancelled give an empty text; finish() never reports either of them.
QString calendarSyncFailureText(DavFailure failure)
{
    switch (failure) {
    case DavFailure::None:
    case DavFailure::Cancelled:
        return QString();
    case DavFailure::Address:
        return QCoreApplication::translate("CalendarSync",
                                           "服务器地址不对，或那里没有日历服务（地址须以 https:// 开头）");
    case DavFailure::Connection:
        return QCoreApplication::translate("CalendarSync", "连不上服务器，请检查地址和网络");
    case DavFailure::Timeout:
        return QCoreApplication::translate("CalendarSync", "服务器没有应答");
    case DavFailure::Certificate:
        return QCoreApplication::translate("CalendarSync", "服务器的证书不受信任");
    case DavFailure::Authentication:
        return QCoreApplication::translate("CalendarSync", "用户名或密码不对");
    case DavFailure::NoCalendar:
        return QCoreApplication::translate("CalendarSync", "服务器上没有可存放日程的日历");
    case DavFailure::Server:
        return QCoreApplication::translate("CalendarSync", "服务器出错");
    }
    return QString();
}

CalendarSync::CalendarSync(ScheduleMgr *schedules, const QString &statePath, QObject *parent)
    : QObject(parent)
    , m_schedules(schedules)
    , m_statePath(statePath)
{
    // The result of load is not checked: construction goes on whatever the file holds.
    SyncState::load(m_statePath, &m_state);
    // Single-shot, and restarted by setPeriodic() and finish() each time, so every wait can take
    // the interval the current failure count sets.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CalendarSync::syncNow);
}

// The cancel flag is shared with the job thread (captured in writeSome()), so setting it ends the
// job before the wait.
CalendarSync::~CalendarSync()
{
    *m_cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void CalendarSync::setAccount(const QUrl &server, const QString &user, const QUrl &calendar,
                              const QString &calendarName, const QByteArray &acceptedCertificate)
{
    // Only a change of server, user or calendar drops the token and the known events; a new
    // calendar name alone keeps them. With no events known, every local schedule is untracked at
    // the next start() and goes up as a create.
    if (server != m_state.server || user != m_state.user || calendar != m_state.calendar) {
        m_state.syncToken.clear();
        m_state.events.clear();
    }
    m_state.server = server;
    m_state.user = user;
    m_state.calendar = calendar;
    m_state.calendarName = calendarName;
    m_state.acceptedCertificate = acceptedCertificate;
    m_state.save(m_statePath);
}

void CalendarSync::removeAccount()
{
    m_timer.stop();
    m_state = SyncState();
    m_state.save(m_statePath);
}

void CalendarSync::setPassword(const QString &password)
{
    // A null argument becomes an empty but non-null string, so after any call hasPassword() is
    // true.
    m_password = password.isNull() ? QString(u""_s) : password;
}

// Doubles once for each failure past the first, stopping at the cap: 0 or 1 failures give 15, 2
// give 30, 3 give 60, 4 give 120, 5 or more give 240. The loop stops at the cap, so a large count
// cannot overflow.
int CalendarSync::nextIntervalMinutes() const
{
    int minutes = kIntervalMinutes;
    for (int i = 1; i < m_failures && minutes < kMaxIntervalMinutes; ++i)
        minutes *= 2;
    return std::min(minutes, kMaxIntervalMinutes);
}

void CalendarSync::setPeriodic(bool on)
{
    m_periodic = on;
    if (on)
        m_timer.start(nextIntervalMinutes() * 60 * 1000);
    else
        m_timer.stop();
}

void CalendarSync::syncNow()
{
    // Calls during a sync collapse into one flag, which finish() turns into a single further sync.
    if (isSyncing()) {
        m_again = true;
        return;
    }
    // Without an account or password no sync starts and neither finished nor problem is emitted.
    if (!hasAccount() || !hasPassword())
        return;
    if (!ICalendarFile::available()) {
        // Counts as a server failure, so it is reported and the next try is put off like any
        // other.
        finish(DavFailure::Server);
        return;
    }
    start();
}

void CalendarSync::start()
{
    // The time comes from ScheduleMgr, the same clock its reminders use, so "fallen due" means the
    // same on both sides.
    const QDateTime now = m_schedules->currentDateTime();
    m_prepared = Prepared();
    SyncJobInput input;
    input.account = {m_state.server, m_state.user, m_password, m_state.acceptedCertificate};
    input.calendar = m_state.calendar;
    input.syncToken = m_state.syncToken;
    input.listEtagsOnly = m_listEtagsOnly;
    input.window = m_window;

    // repeatingDescriptions lets a one-day schedule carrying a repeating schedule's description be
    // taken for a snooze of it, which is never created on the server.
    QHash<QString, QList<Schedule>> byUid;
    QSet<QString> repeatingDescriptions;
    for (const Schedule &schedule : m_schedules->schedules()) {
        byUid[schedule.uid].append(schedule);
        if (schedule.repeats())
            repeatingDescriptions.insert(schedule.description);
    }
    m_toWrite.clear();
    m_written = 0;
    m_pushWritten = 0;
    // The calendar text of what goes up is written later, a few per turn of the event loop.
    const auto icsOf = [this](const Schedule &schedule) {
        m_toWrite.append(schedule);
        return QByteArray();
    };

    QSet<QString> tracked;
    // Changes made to events here stay in memory and are saved only by applyParsed().
    for (SyncedEvent &event : m_state.events) {
        input.known.insert(event.path, event.etag);
        if (event.sinceToken)
            input.sinceToken.insert(event.path);
        QList<Schedule> current;
        for (const QString &uid : std::as_const(event.localUids)) {
            tracked.insert(uid);
            current += byUid.value(uid);
        }
        // An event whose one-day due time has passed belongs to the reminders: its local changes
        // are snoozes or dismissals and are not sent.
        const bool reminderOwns = event.due.isValid() && event.due <= now;
        const QByteArray fingerprint = scheduleFingerprint(current);
        // Every schedule of the event is gone here. If it had fallen due, the link is dropped and
        // the fingerprint of nothing stored, so later syncs see no change; otherwise a delete
        // guarded by the event's ETag goes up.
        if (!event.localUids.isEmpty() && current.isEmpty()) {
            if (reminderOwns) {
                // Dismissed: gone here, kept on the server.
                event.localUids.clear();
                event.fingerprint = fingerprint;
            } else {
                input.pushes.append({SyncPush::Delete, event.uid, event.path, event.etag, {}});
            }
        } else if (fingerprint != event.fingerprint) {
            // An update goes up only for an event held by exactly one schedule with the event's
            // own UID; an event spread over several schedules, or a snooze, just takes the new
            // fingerprint so it does not count as changed again.
            if (!reminderOwns && current.size() == 1 && current.first().uid == event.uid) {
                input.pushes.append({SyncPush::Update, event.uid, event.path, event.etag, icsOf(current.first())});
                // What was sent is recorded here and stored in the state only once output.pushed
                // confirms the push.
                m_prepared.fingerprints.insert(event.uid, fingerprint);
                if (!current.first().repeats())
                    m_prepared.due.insert(event.uid, current.first().datetime);
            } else {
                // A snooze, or a change to one of the schedules an event was spread over: local.
                event.fingerprint = fingerprint;
            }
        }
    }

    const QList<Schedule> schedules = m_schedules->schedules();
    QSet<QString> created;
    for (const Schedule &schedule : schedules) {
        // Schedules already tied to an event were handled above.
        if (!schedule.uid.isEmpty() && tracked.contains(schedule.uid))
            continue;
        // A one-day schedule goes up only if its time is valid, still ahead and its description is
        // not that of a repeating schedule; repeating schedules always go up.
        if (!schedule.repeats()
            && (!schedule.datetime.isValid() || schedule.datetime <= now
                || repeatingDescriptions.contains(schedule.description)))
            continue;
        // Every schedule carries its identity (ScheduleMgr gives one to each).
        if (schedule.uid.isEmpty() || created.contains(schedule.uid))
            continue;
        // Two local schedules sharing a UID give a single create, for the first of them.
        created.insert(schedule.uid);
        input.pushes.append(
            {SyncPush::Create, schedule.uid, eventPath(m_state.calendar, schedule.uid), {}, icsOf(schedule)});
        m_prepared.fingerprints.insert(schedule.uid, scheduleFingerprint({schedule}));
        if (!schedule.repeats())
            m_prepared.due.insert(schedule.uid, schedule.datetime);
    }

    // Remembered so parseSome() can tell that the calendar changed while the job ran.
    m_jobCalendar = m_state.calendar;
    // From here m_input is set, so isSyncing() is true before the thread exists.
    m_input = std::make_shared<SyncJobInput>(std::move(input));
    m_writeNow = now;
    writeSome();
}

// Each turn fills up to kEventsPerTurn texts, walking the pushes from m_pushWritten and skipping
// deletes. E.g. pushes [Delete, Update, Create] with m_toWrite [A, B] put A's text in the Update
// and B's in the Create.
void CalendarSync::writeSome()
{
    // The pushes that carry a text (Create, Update), in the order their schedules were queued.
    const qsizetype end = std::min(m_written + kEventsPerTurn, m_toWrite.size());
    QList<SyncPush> &pushes = m_input->pushes;
    while (m_written < end && m_pushWritten < pushes.size()) {
        SyncPush &push = pushes[m_pushWritten++];
        if (push.kind != SyncPush::Delete)
            push.ics = ICalendarFile::write({m_toWrite.at(m_written++)}, m_writeNow);
    }
    m_written = end;
    if (m_written < m_toWrite.size()) {
        QTimer::singleShot(0, this, &CalendarSync::writeSome);
        return;
    }
    m_toWrite.clear();
    // The input moves out of m_input and m_input is cleared; the thread gets its own copy, while
    // the output is shared with the slot below.
    const SyncJobInput input = std::move(*std::exchange(m_input, nullptr));
    auto output = std::make_shared<SyncJobOutput>();
    m_thread = QThread::create([input, output, cancel = m_cancel] { *output = runSyncJob(input, cancel); });
    // The slot runs on this object's thread; m_thread is cleared before apply() sets m_output, so
    // isSyncing() goes from one to the other.
    connect(m_thread, &QThread::finished, this, [this, output] {
        delete std::exchange(m_thread, nullptr);
        apply(output);
    });
    // Low priority keeps the network job behind the windows' work.
    m_thread->start(QThread::LowPriority);
}

void CalendarSync::apply(std::shared_ptr<SyncJobOutput> output)
{
    // Holding the output keeps isSyncing() true while its events are read over several turns.
    m_output = std::move(output);
    m_parsed.clear();
    m_parsed.reserve(m_output->changed.size());
    parseSome();
}

void CalendarSync::parseSome()
{
    // The account changed while the sync ran: what it brought belongs to the old calendar.
    if (m_state.calendar != m_jobCalendar) {
        // Nothing from the job is stored; another sync is asked for only if an account is still
        // set, and it runs because finish() gets None.
        m_output.reset();
        m_parsed.clear();
        m_again = hasAccount();
        finish(DavFailure::None);
        return;
    }
    // The server's events are read a few at a time, the event loop running in between, so that
    // a calendar of thousands never freezes the windows.
    const QDateTime now = m_schedules->currentDateTime();
    // Each ParsedEvent sits at the same index as its server event in output->changed;
    // applyParsed() reads them side by side.
    const qsizetype end = std::min(m_parsed.size() + kEventsPerTurn, m_output->changed.size());
    while (m_parsed.size() < end) {
        const SyncServerEvent &server = m_output->changed.at(m_parsed.size());
        ParsedEvent parsed;
        parsed.read = ICalendarFile::read(server.ics, {}, now);
        // Without a UID in the text, the first schedule's UID up to its first '/' is taken, since
        // a rule spread over several schedules gives them "uid/n".
        parsed.uid = calendarEventUid(server.ics);
        if (parsed.uid.isEmpty() && !parsed.read.schedules.isEmpty())
            parsed.uid = parsed.read.schedules.first().uid.section(u'/', 0, 0);
        // An unreadable event is still appended, keeping the indices aligned; only a warning is
        // logged.
        if (!parsed.read.ok)
            qCWarning(lcSync) << "unreadable event at" << server.path << parsed.read.error;
        m_parsed.append(std::move(parsed));
    }
    if (m_parsed.size() < m_output->changed.size()) {
        QTimer::singleShot(0, this, &CalendarSync::parseSome);
        return;
    }
    applyParsed();
}

void CalendarSync::applyParsed()
{
    // Output and parsed events are taken out, so isSyncing() turns false once this ends.
    const SyncJobOutput output = *std::exchange(m_output, nullptr);
    const QList<ParsedEvent> parsed = std::exchange(m_parsed, {});
    // The list as it is now, by UID; the changes are made at the end, in one go each (one save).
    QHash<QString, QList<Schedule>> byUid;
    // The UIDs "uid/n" of the schedules a rule was spread over, by each "uid" they start with.
    QHash<QString, QStringList> spreadUids;
    // A UID is registered under every prefix before a slash, once: "a/b/2" goes under "a" and
    // "a/b".
    for (const Schedule &schedule : m_schedules->schedules()) {
        QList<Schedule> &same = byUid[schedule.uid];
        if (same.isEmpty()) {
            for (qsizetype slash = schedule.uid.indexOf(u'/'); slash > 0; slash = schedule.uid.indexOf(u'/', slash + 1))
                spreadUids[schedule.uid.left(slash)].append(schedule.uid);
        }
        same.append(schedule);
    }
    const auto localOf = [&byUid](const QStringList &uids) {
        QList<Schedule> found;
        for (const QString &uid : uids)
            found += byUid.value(uid);
        return found;
    };
    QHash<QString, qsizetype> byPath;
    // The first event of each UID; checked at use, as an event taking a new version may change it.
    QHash<QString, qsizetype> byEventUid;
    // Walking from the end lets the earliest event win for a path or UID shared by several.
    for (qsizetype i = m_state.events.size() - 1; i >= 0; --i) {
        byPath.insert(m_state.events.at(i).path, i);
        byEventUid.insert(m_state.events.at(i).uid, i);
    }
    // The cached index is checked because an event replaced earlier in this pass may carry a new
    // UID; then the state's own search is used.
    const auto indexOfUid = [this, &byEventUid](const QString &uid) {
        const qsizetype index = byEventUid.value(uid, -1);
        if (index >= 0 && m_state.events.at(index).uid == uid)
            return index;
        return m_state.indexOfUid(uid);
    };
    QList<int> removals;
    const auto remove = [&removals](const QList<Schedule> &schedules) {
        for (const Schedule &schedule : schedules)
            removals.append(schedule.id);
    };
    // Local versions kept beside the server's go up in a second round right after this one.
    bool followUp = false;
    // The listing named or removed what was written since the last token; what this sync writes
    // after its listing is newer than the token it brought.
    const bool tokenListing = output.pulled && !output.syncToken.isEmpty();
    // The new listing covers everything before it, so every flag is cleared; only events written
    // after it set the flag again below.
    if (output.pulled) {
        for (SyncedEvent &event : m_state.events)
            event.sinceToken = false;
    }

    QSet<QString> gone;
    // Removed on the server. Unchanged here, the schedules go; changed here, they stay, and as
    // their event is dropped at the end they are untracked and go up as new next time.
    for (const QString &path : output.removed) {
        const qsizetype index = byPath.value(path, -1);
        if (index < 0)
            continue;
        gone.insert(path);
        const SyncedEvent &event = m_state.events.at(index);
        const QList<Schedule> current = localOf(event.localUids);
        // Edited here since: it stays, and goes up again as a new event at once.
        if (scheduleFingerprint(current) == event.fingerprint)
            remove(current);
        else
            followUp = true;
    }

    QList<Schedule> additions;
    QList<Schedule> copies;
    // Per event of the server: its place in events and the range of additions it brought.
    struct Added
    {
        qsizetype event;
        qsizetype first;
        qsizetype count;
    };
    QList<Added> added;
    for (qsizetype n = 0; n < output.changed.size(); ++n) {
        const SyncServerEvent &server = output.changed.at(n);
        const ICalendarFile::ImportResult &read = parsed.at(n).read;
        const QString &uid = parsed.at(n).uid;
        // Matched by path first, then by UID, so an event moved to a new path still finds its
        // schedules.
        qsizetype index = byPath.value(server.path, -1);
        if (index < 0 && !uid.isEmpty())
            index = indexOfUid(uid);
        QList<Schedule> current;
        bool localChanged = false;
        if (index >= 0) {
            current = localOf(m_state.events.at(index).localUids);
            // A push the server refused counts as a local change even if the fingerprint matches.
            localChanged = server.refusedPush || scheduleFingerprint(current) != m_state.events.at(index).fingerprint;
        } else if (!uid.isEmpty()) {
            // An event new to the state whose UID matches local schedules, including those a rule
            // was spread over, counts as changed here when any are found.
            current = byUid.value(uid);
            for (const QString &spread : spreadUids.value(uid))
                current += byUid.value(spread);
            localChanged = !current.isEmpty();
        }
        const QByteArray serverFingerprint = scheduleFingerprint(read.schedules);
        SyncedEvent event;
        event.path = server.path;
        event.etag = server.etag;
        event.uid = uid;
        event.fingerprint = serverFingerprint;
        event.sinceToken = tokenListing && server.afterListing;
        // A due time only for an event of one one-day schedule, as start() expects for reminders.
        if (read.schedules.size() == 1 && !read.schedules.first().repeats())
            event.due = read.schedules.first().datetime;
        const bool same = !current.isEmpty() && scheduleFingerprint(current) == serverFingerprint;
        if (same) {
            // Both sides hold the same: nothing to change.
            for (const Schedule &schedule : std::as_const(current))
                event.localUids.append(schedule.uid);
        } else if (localChanged && !current.isEmpty()) {
            // The server's version wins; the local one is kept beside it as a new event.
            for (Schedule schedule : std::as_const(current)) {
                schedule.uid = freshUid();
                copies.append(schedule);
            }
            followUp = true;
        } else {
            // The server's version replaces the local one; with no local schedules nothing is
            // removed.
            remove(current);
        }
        if (index >= 0) {
            m_state.events[index] = event;
        } else {
            index = m_state.events.size();
            m_state.events.append(event);
            byPath.insert(event.path, index);
            // Only the first event of a UID is indexed, as when the map was built.
            if (!byEventUid.contains(event.uid))
                byEventUid.insert(event.uid, index);
        }
        // A path both removed and changed counts as changed.
        gone.remove(event.path);
        if (!same) {
            // The range lets the UIDs the list gives these additions be found after
            // addSchedules().
            added.append({index, additions.size(), read.schedules.size()});
            additions += read.schedules;
        }
    }

    // The local versions kept as copies leave and come back under new UIDs (ScheduleMgr keeps a
    // schedule's identity through a replacement), before the server's take theirs.
    QList<int> copied;
    for (const Schedule &copy : std::as_const(copies))
        copied.append(copy.id);
    // Copies are removed and added again so they take their fresh UIDs; their ids are then left
    // out of removals, having gone already.
    m_schedules->removeSchedules(copied);
    // They fit: as many left the list just now.
    m_schedules->addSchedules(copies);
    const QSet<int> copiedIds(copied.cbegin(), copied.cend());
    removals.removeIf([&copiedIds](int id) { return copiedIds.contains(id); });
    m_schedules->removeSchedules(removals);
    // The index arithmetic below takes the accepted schedules as the last taken entries of the
    // list, in the order given.
    const int taken = m_schedules->addSchedules(additions);
    // The identities the list gave them (a UID already taken there gets a new one).
    const QList<Schedule> &list = m_schedules->schedules();
    const qsizetype base = list.size() - taken;
    for (const Added &range : std::as_const(added)) {
        SyncedEvent &event = m_state.events[range.event];
        // E.g. taken 5 with ranges {0, 3} and {3, 4}: the first fits 3; the second fits clamp(2,
        // 0, 4) = 2, so its ETag is cleared and its fingerprint covers just those 2, so start()
        // sees no local change.
        const qsizetype fits = std::clamp<qsizetype>(taken - range.first, 0, range.count);
        for (qsizetype i = range.first; i < range.first + fits; ++i)
            event.localUids.append(list.at(base + i).uid);
        if (fits < range.count) {
            // The list is full: what did not fit is fetched again at a later full listing, never
            // taken for a deletion here.
            event.etag.clear();
            event.fingerprint = scheduleFingerprint(additions.mid(range.first, fits));
        }
    }
    // Done after the loops above so stored indices stay valid until now.
    m_state.events.removeIf([&gone](const SyncedEvent &event) { return gone.contains(event.path); });

    // Rebuilt because removeIf shifted the indices.
    byPath.clear();
    for (qsizetype i = 0; i < m_state.events.size(); ++i)
        byPath.insert(m_state.events.at(i).path, i);
    // Deleted events leave at the end, in one pass.
    QSet<QString> deleted;
    for (const SyncPushed &pushed : output.pushed) {
        const qsizetype index = byPath.value(pushed.path, -1);
        if (pushed.kind == SyncPush::Delete) {
            deleted.insert(pushed.path);
            continue;
        }
        // Deleted and made again at the same address: a new event there.
        const bool remade = deleted.remove(pushed.path);
        // A create or update keeps what else is known of the event unless its path was deleted
        // earlier in this output.
        SyncedEvent event = index >= 0 && !remade ? m_state.events.at(index) : SyncedEvent();
        event.path = pushed.path;
        event.etag = pushed.etag;
        event.uid = pushed.uid;
        event.localUids = {pushed.uid};
        // The fingerprint and due time of what was sent, recorded by start().
        event.fingerprint = m_prepared.fingerprints.value(pushed.uid);
        event.due = m_prepared.due.value(pushed.uid);
        event.sinceToken = tokenListing;
        if (index >= 0) {
            m_state.events[index] = event;
        } else {
            byPath.insert(event.path, m_state.events.size());
            m_state.events.append(event);
        }
    }
    m_state.events.removeIf([&deleted](const SyncedEvent &event) { return deleted.contains(event.path); });
    // The token is replaced only when the job pulled a listing.
    if (output.pulled)
        m_state.syncToken = output.syncToken;
    m_state.save(m_statePath);
    // Local copies kept beside server versions go up in another sync, but only after a success.
    if (followUp && output.failure == DavFailure::None)
        m_again = true;
    finish(output.failure);
}

// Cancelled is recorded but changes no count, timer or signal. None resets the count; the first
// failure in a row is logged and told, later ones stay quiet. E.g. after three failures the timer
// waits 60 minutes. A pending rerun is dropped on failure, leaving the timer to retry.
void CalendarSync::finish(DavFailure failure)
{
    m_lastFailure = failure;
    if (failure == DavFailure::Cancelled)
        return;
    if (failure == DavFailure::None) {
        m_failures = 0;
    } else if (++m_failures == 1) {
        qCWarning(lcSync) << "sync failed:" << int(failure);
        emit problem(QCoreApplication::translate("CalendarSync", "日历同步失败：%1。稍后会自动重试。")
                         .arg(calendarSyncFailureText(failure)));
    }
    if (m_periodic)
        m_timer.start(nextIntervalMinutes() * 60 * 1000);
    emit finished(failure);
    if (std::exchange(m_again, false) && failure == DavFailure::None)
        QTimer::singleShot(0, this, &CalendarSync::syncNow);
}
