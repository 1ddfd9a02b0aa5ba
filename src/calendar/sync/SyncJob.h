// One sync's work on the server, run on the sync's own thread: the server's changes down
// (sync-collection where offered, else a listing of ETags), then the local changes up, each
// guarded by its ETag. It knows no schedules: the calendar texts are made and read on the GUI
// thread, where the schedules live.
#pragma once

#include "CalDavClient.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>

struct SyncPush
{
    enum Kind { Create, Update, Delete };
    Kind kind = Create;
    QString uid;
    QString path; // the event's path on the server
    QByteArray etag; // Update, Delete: the version it changes
    QByteArray ics; // Create, Update
};

struct SyncJobInput
{
    DavAccount account;
    QUrl calendar;
    QString syncToken;
    // The events known, path -> ETag.
    QHash<QString, QByteArray> known;
    // Those written after the token was issued: a listing from it that leaves one out may mean
    // it was removed, so it is fetched.
    QSet<QString> sinceToken;
    QList<SyncPush> pushes;
    // Tests: lists ETags even where the server offers sync-collection.
    bool listEtagsOnly = false;
    // Requests in flight at once (benchmarks compare one at a time).
    int window = CalDavClient::kWindow;
};

struct SyncServerEvent
{
    QString path;
    QByteArray etag;
    QByteArray ics;
    // Came back after the server refused our change of it (412): both sides changed it.
    bool refusedPush = false;
    // Fetched after the listing (after a refused change), so newer than its token.
    bool afterListing = false;
};

struct SyncPushed
{
    SyncPush::Kind kind = SyncPush::Create;
    QString uid;
    QString path;
    QByteArray etag; // may be empty: the server did not say
};

struct SyncJobOutput
{
    DavFailure failure = DavFailure::None;
    int status = 0; // the status that failed it, for logs
    // The server's side was read in full: removed and the new token may be used.
    bool pulled = false;
    QString syncToken;
    QList<SyncServerEvent> changed;
    QStringList removed;
    QList<SyncPushed> pushed;
};

// Runs the sync; cancel ends it early (failure Cancelled, what was done kept in the output).
SyncJobOutput runSyncJob(const SyncJobInput &input, std::shared_ptr<std::atomic_bool> cancel = nullptr);

// The path a new event of uid gets in calendar: a name made of its UID's hash, so the same event
// made on two computers meets at one address (and the second PUT is refused, not doubled).
QString eventPath(const QUrl &calendar, const QString &uid);
