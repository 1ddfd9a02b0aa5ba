// The process's one network access manager and the one way every remote GET is made: bounded in
// time and size, http/https only, same-host redirects, the answer handed over once.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

// What a request fetches; each kind has its own size and time limits.
enum class RequestKind {
    List, // websites.xml, promotions.xml: 2 MiB
    Weather, // one weather reply: 256 KiB
    Location, // the IP location: 256 KiB
    Version, // newrelease.html: 64 KiB
    Picture, // a recommendation's icon or preview: 1 MiB
    Report, // a usage report: 4 KiB, 5 s, at most two at a time (up to 16 more wait their turn)
    Holidays, // cn_holidays.tsv, the official holiday table: 256 KiB
    Calendar, // one reply of a calendar server (CalDAV): 16 MiB, 30 s
};

struct RequestLimits
{
    qint64 maxBytes = 0;
    int timeoutMs = 0; // without any data for this long the transfer is aborted
};

RequestLimits requestLimits(RequestKind kind);

struct NetworkRequest
{
    NetworkRequest(const QUrl &url, RequestKind kind, int deadlineMs = 0)
        : url(url)
        , kind(kind)
        , deadlineMs(deadlineMs)
    {
    }

    QUrl url;
    RequestKind kind;
    // Given up after this long in all (0: only the kind's limit on silence applies).
    int deadlineMs = 0;
};

// How a request ended. A failure of any kind (refused address, no manager, network error, time
// or size limit, refused redirect) leaves ok false and the body empty.
struct NetworkResult
{
    bool ok = false;
    QByteArray body;
    // Qt's description of the failure, for logs; empty when ok.
    QString error;
    // The HTTP status, 0 when none arrived.
    int status = 0;
    // The address that answered, after the redirects that were followed.
    QUrl url;
};

namespace Network {

using Handler = std::function<void(const NetworkResult &)>;

// Issues request and calls done exactly once with how it ended, from the event loop (also when it
// could not be issued), unless context was destroyed first: the request is then aborted and done
// is never called. A Report may not be given here (see report()).
void get(const NetworkRequest &request, QObject *context, Handler done);

// Sends a usage report, fire and forget: at most two are on their way, sixteen more wait their
// turn and later ones are dropped, so reports never take the connections the pages need.
void report(const QUrl &url);

// The process's manager, made at the first call after start() (null before start() and after
// shutDown()).
QNetworkAccessManager *manager();
// Lets requests be made from now on.
void start();
// Waits at most timeoutMs for the requests still on their way (the "logout" report), then
// deletes the manager.
void shutDown(int timeoutMs);
// Tests: makes manager the process's one (owned from now on); the previous one is deleted.
void setManager(QNetworkAccessManager *manager);

} // namespace Network

// The layer below Network::get, kept apart for the tests of hostile replies. Issues a plain GET
// of url with the kind's limits: the transfer ends after timeoutMs without data; a body larger
// than maxBytes (announced or arriving) aborts the reply as soon as it shows; a redirect is
// followed only to the same host with the same scheme or from http to https (five at most).
// Returns null when there is no manager or url is not an absolute http/https address; every kind
// but Weather and Location must be https (its redirects too), as it is shown, cached or opened
// later or, for a report, tells what the user did. A report is released when it ends, and while
// two are on their way it waits for one of them to end (sixteen wait at most, later ones are
// dropped) and null is returned. The caller owns any other reply; it always finishes.
QNetworkReply *networkGet(const QUrl &url, RequestKind kind);

// Puts the kind's limits on a reply made elsewhere (another verb, another thread's manager): the
// transfer ends after the kind's time without data, a body larger than its size (announced or
// arriving) aborts the reply; replyBody() then gives what arrived. Call right after issuing it.
void limitReply(QNetworkReply *reply, RequestKind kind);

// The body of a finished reply of networkGet() or limitReply(), or empty when it failed, was
// aborted, or exceeds its limit.
QByteArray replyBody(QNetworkReply *reply);

// Tests: replaces the time limit of every kind (0 restores the real ones).
void setRequestTimeoutForTest(int timeoutMs);
// Tests: https trusts only the authorities of this PEM file (empty: the system's).
void setTrustedCertificateAuthoritiesForTest(const QString &pemFile);
