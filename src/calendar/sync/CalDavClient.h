// The requests of calendar sync (CalDAV, RFC 4791, with RFC 6764 discovery and RFC 6578 sync),
// waited for on the calling thread: it runs on the sync's own thread, never on the GUI's. Every
// reply is bounded like every other request (RequestKind::Calendar).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Why a request or a sync failed, in the terms the user is told.
enum class DavFailure {
    None,
    Address, // not an https address (or loopback), or no calendar server there
    Connection, // the host was not found or refused the connection
    Timeout, // no answer in time
    Certificate, // a certificate the system does not trust and the user did not accept
    Authentication, // user name or password refused
    NoCalendar, // the server holds no calendar for events
    Server, // the server answered with an error or something unreadable
    Cancelled, // the program is quitting
};

struct DavAccount
{
    QUrl server; // what the user typed
    QString user;
    QString password;
    // The SHA-256 of a certificate the user accepted although nothing vouches for it.
    QByteArray acceptedCertificate;
};

struct DavReply
{
    DavFailure failure = DavFailure::None;
    int status = 0; // the HTTP status, 0 when none arrived
    QByteArray body;
    QByteArray etag;
    QUrl location; // a redirect's target, resolved
    QString detail; // for logs
    // The certificate refused (DavFailure::Certificate), for the user to accept.
    QByteArray certificate;
};

struct DavCalendar
{
    QUrl url;
    QString name;
};

struct DavDiscovery
{
    DavFailure failure = DavFailure::None;
    QByteArray certificate;
    QUrl home; // where a new calendar may be made
    QList<DavCalendar> calendars; // those that hold events
};

class CalDavClient
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request
    {
        QByteArray verb;
        QUrl url;
        QByteArray body;
        Headers headers;
    };
    // Called as each request of sendAll ends, in whatever order they end; false starts no more.
    using Done = std::function<bool(qsizetype index, const DavReply &reply)>;

    // Requests in flight at once in sendAll: what the network manager runs in parallel per host.
    static constexpr int kWindow = 6;

    // cancel, when given, ends the request under way and every later one (Cancelled).
    explicit CalDavClient(const DavAccount &account, std::shared_ptr<std::atomic_bool> cancel = nullptr);
    ~CalDavClient();

    // https anywhere, http only to this machine (a test server, a local proxy).
    static bool allowedAddress(const QUrl &url);

    // One request. Redirects are returned, not followed. A reply of any status is no failure.
    DavReply send(const QByteArray &verb, const QUrl &url, const QByteArray &body = {}, const Headers &headers = {});
    // Independent requests, up to window of them in flight at once; done is told of each. After
    // done said stop, those in flight still end and are told; the others never start.
    void sendAll(const QList<Request> &requests, int window, const Done &done);

    // The calendars of the account: the address itself when it is a calendar, else its principal
    // (from the address, then /.well-known/caldav), its calendar-home-set and the collections
    // there that hold events.
    DavDiscovery discover();
    // Makes a calendar for events named name under home; its address, or empty with *failure set.
    QUrl makeCalendar(const QUrl &home, const QString &name, DavFailure *failure);

private:
    struct Pending;
    // Starts one; nullptr (with *refused set) when its address is not allowed.
    QNetworkReply *start(const Request &request, Pending *pending, DavReply *refused);
    DavReply result(QNetworkReply *reply, const Request &request, const Pending &pending);

    DavReply propfind(const QUrl &url, int depth, const QByteArray &props);
    // PROPFIND depth 0 that follows up to five redirects on the same host.
    DavReply propfindFollowing(QUrl *url, const QByteArray &props);

    DavAccount m_account;
    std::shared_ptr<std::atomic_bool> m_cancel;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

// The failure a reply's status means (401/403: Authentication; others >= 400: Server).
DavFailure failureOfStatus(int status);
