// What calendar sync remembers between runs, in calendarsync.dat (its own data file, written
// through DataFile::save): the account (never its password), the calendar, the server's sync
// token and, for every event known on both sides, its path and ETag with the local schedules it
// became and how they looked then. The difference between that record and the schedule list is
// the queue of local changes still to send: both files survive a restart or a crash.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

struct SyncedEvent
{
    QString path;
    QByteArray etag;
    QString uid; // the event's UID
    QStringList localUids; // the schedules it became (several where a rule was spread over days)
    QByteArray fingerprint; // of those schedules as last synced (scheduleFingerprint)
    // For an event that is one one-day schedule: when it fell due. From then on the schedule
    // belongs to its reminder: a snooze moves it and dismissing removes it only here.
    QDateTime due;
    // Written after the sync token was issued (the changes go up after the listing): the next
    // listing from that token must name it, else it was removed since. A server may leave out
    // what was both made and removed after a token (RFC 6578 allows it).
    bool sinceToken = false;
};

struct SyncState
{
    // The account.
    QUrl server;
    QString user;
    QUrl calendar;
    QString calendarName;
    QByteArray acceptedCertificate; // SHA-256, see DavAccount

    QString syncToken;
    QList<SyncedEvent> events;

    bool hasAccount() const { return server.isValid() && !user.isEmpty() && calendar.isValid(); }
    // The index of the event at path or with that UID, -1 when none.
    qsizetype indexOfPath(const QString &path) const;
    qsizetype indexOfUid(const QString &uid) const;

    // "calendarsync.dat" in the data folder.
    static QString defaultPath();
    // Reads path; a missing or broken file gives an empty state (false when broken).
    static bool load(const QString &path, SyncState *state);
    // Writes it through DataFile::save; false (old file intact) on failure.
    bool save(const QString &path) const;
};
