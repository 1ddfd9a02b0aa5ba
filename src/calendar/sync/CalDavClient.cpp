/*
 * A blocking CalDAV client: each call runs its requests in a local event loop and returns only
 * once every reply has been taken up. sendAll keeps up to a window of requests running, start
 * builds each one (address check, Basic credentials, no cache, timeouts, certificate check), and
 * result turns each finished reply into a DavReply with one failure kind. discover uses send and
 * propfind to walk from the account's address to the principal, its calendar home and the
 * calendars under it, and makeCalendar creates a new calendar under that home. A shared cancel
 * flag is read before each request starts, every 100 ms while requests run, and again in result.
 */
#include "CalDavClient.h"

#include "DavXml.h"
#include "Network.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUuid>
#include <QXmlStreamWriter>
#if QT_CONFIG(ssl)
#include <QSslCertificate>
#include <QSslError>
#endif

#include <functional>
#include <map>

namespace {

// Its level is warnings by default, so the debug line in result appears only when this category is
// enabled.
Q_LOGGING_CATEGORY(lcCalDav, "qpa.caldav", QtWarningMsg)

QByteArray propfindBody(const QByteArray &props)
{
    // The props must use the d and c prefixes that this wrapper declares.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
        + props + "</d:prop></d:propfind>";
}

// These are the properties that holdsEvents and the calendar listing in discover read.
const QByteArray kCollectionProps = "<d:resourcetype/><d:displayname/><c:supported-calendar-component-set/>";

// A collection holds events when it is a calendar that names VEVENT among its components, or
// names none (all of them, RFC 4791).
bool holdsEvents(const XmlNode &prop)
{
    const XmlNode *type = DavXml::child(prop, DavXml::kDav, "resourcetype");
    if (!type || !DavXml::child(*type, DavXml::kCalDav, "calendar"))
        return false;
    const XmlNode *set = DavXml::child(prop, DavXml::kCalDav, "supported-calendar-component-set");
    if (!set || set->children.isEmpty())
        return true;
    for (const XmlNode &comp : set->children) {
        // The name is compared without regard to case, so a lowercase vevent also counts.
        if (comp.attribute(u"name").compare(u"VEVENT", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QUrl withPath(const QUrl &base, const QString &path)
{
    // Scheme, host, port and user info come from base; the path replaces base's path; query and
    // fragment are dropped.
    QUrl url = base;
    url.setPath(path, QUrl::DecodedMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace

// A 401 or 403 is Authentication; any other status of 400 or above, or 0 (no HTTP answer), is
// Server. For example, 207 gives None, 404 gives Server, and a 3xx also gives None.
DavFailure failureOfStatus(int status)
{
    if (status == 401 || status == 403)
        return DavFailure::Authentication;
    return status >= 400 || status == 0 ? DavFailure::Server : DavFailure::None;
}

// With manual redirects a 3xx comes back with its Location, and propfindFollowing decides whether
// the credentials follow it.
CalDavClient::CalDavClient(const DavAccount &account, std::shared_ptr<std::atomic_bool> cancel)
    : m_account(account)
    , m_cancel(std::move(cancel))
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
    // Credentials go with every request (below), never through the manager's cache or a prompt.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

CalDavClient::~CalDavClient() = default;

// https may reach any host; http may reach only localhost or a loopback literal; any other scheme,
// or a URL without a host, is refused. A host name other than localhost makes a null QHostAddress,
// which is not loopback.
bool CalDavClient::allowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress address(url.host());
    return url.host().compare(u"localhost", Qt::CaseInsensitive) == 0 || address.isLoopback();
}

struct CalDavClient::Pending
{
    // Owned by sendAll's loop, which deletes it after reading it in result.
    QNetworkReply *reply = nullptr;
    // The certificate refused (the sslErrors handler sets it), for the user to accept.
    QByteArray certificate;
};

// Sends one request with a window of 1. A refused address or an earlier cancel comes back as that
// failure, with no status.
DavReply CalDavClient::send(const QByteArray &verb, const QUrl &url, const QByteArray &body, const Headers &headers)
{
    DavReply result;
    sendAll({{verb, url, body, headers}}, 1, [&result](qsizetype, const DavReply &reply) {
        result = reply;
        return true;
    });
    return result;
}

// done is called once for each request index, in the order the replies finish, not in list order.
// When it returns false, no new request starts, but the ones already running still finish and are
// reported. A window below 1 counts as 1.
void CalDavClient::sendAll(const QList<Request> &requests, int window, const Done &done)
{
    // Keyed by the request's index: a node map, so the sslErrors handler may hold its entry.
    std::map<qsizetype, Pending> running;
    qsizetype next = 0;
    bool stopped = false;
    QEventLoop loop;
    const auto tell = [&](qsizetype index, const DavReply &reply) {
        if (!done(index, reply))
            stopped = true;
    };
    std::function<void()> fill = [&] {
        while (!stopped && next < requests.size() && qsizetype(running.size()) < std::max(window, 1)) {
            const qsizetype index = next++;
            DavReply refused;
            // A cancel before a request starts reports Cancelled without sending it; the loop goes
            // on, so each remaining index still gets its report.
            if (m_cancel && *m_cancel) {
                refused.failure = DavFailure::Cancelled;
                tell(index, refused);
                continue;
            }
            // The entry exists before the reply does, so the sslErrors handler can hold its
            // address; map nodes do not move when other entries are added or erased.
            Pending &pending = running[index];
            QNetworkReply *reply = start(requests.at(index), &pending, &refused);
            if (!reply) {
                running.erase(index);
                tell(index, refused);
                continue;
            }
            pending.reply = reply;
            // Queued: the reply is deleted in the handler, never inside its own signal.
            const auto ended = [&, index] {
                const auto found = running.find(index);
                if (found == running.end())
                    return;
                // A copy, because erasing the entry destroys the Pending that the handler wrote
                // into.
                const Pending done = found->second;
                running.erase(found);
                const DavReply answer = result(done.reply, requests.at(index), done);
                delete done.reply;
                tell(index, answer);
                // Refills the window first, so the loop quits only when nothing is left running
                // after the refill.
                fill();
                if (running.empty())
                    loop.quit();
            };
            QObject::connect(reply, &QNetworkReply::finished, &loop, ended, Qt::QueuedConnection);
            // One that ended at once (and may have said so already) is taken up all the same.
            if (reply->isFinished())
                QMetaObject::invokeMethod(&loop, ended, Qt::QueuedConnection);
        }
    };
    fill();
    // When every request was refused or cancelled, nothing would ever quit the loop, so it is not
    // entered.
    if (running.empty())
        return;
    // While replies run, the flag is polled every 100 ms and each running reply is aborted; their
    // finished signals then pass through result, which reports Cancelled.
    QTimer cancelCheck;
    if (m_cancel) {
        QObject::connect(&cancelCheck, &QTimer::timeout, &loop, [this, &running] {
            if (!*m_cancel)
                return;
            for (const auto &entry : running)
                entry.second.reply->abort();
        });
        cancelCheck.start(100);
    }
    // The loop handles timers and network events but not user input while the caller waits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QNetworkReply *CalDavClient::start(const Request &request, Pending *pending, DavReply *refused)
{
    if (!allowedAddress(request.url)) {
        refused->failure = DavFailure::Address;
        refused->detail = QStringLiteral("refused address");
        return nullptr;
    }
    // timeoutMs sets the transfer timeout for silence and, multiplied by four, the overall
    // deadline below.
    const RequestLimits limits = requestLimits(RequestKind::Calendar);
    QNetworkRequest network(request.url);
    network.setTransferTimeout(limits.timeoutMs);
    network.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    network.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Basic credentials go with every request: user and password joined by a colon, in UTF-8, then
    // base64.
    network.setRawHeader("Authorization", "Basic " + (m_account.user + u':' + m_account.password).toUtf8().toBase64());
    if (!request.body.isEmpty()) {
        // A PUT body is iCalendar data; other bodies (PROPFIND, MKCALENDAR) are XML.
        const bool calendarData = request.verb == "PUT";
        network.setHeader(QNetworkRequest::ContentTypeHeader,
                          calendarData ? QByteArray("text/calendar; charset=utf-8")
                                       : QByteArray("application/xml; charset=utf-8"));
    }
    // Headers given by the caller, such as Depth, are added last.
    for (const auto &header : request.headers)
        network.setRawHeader(header.first, header.second);

    QNetworkReply *reply = m_manager->sendCustomRequest(network, request.verb, request.body);
    limitReply(reply, RequestKind::Calendar);
#if QT_CONFIG(ssl)
    // It compares the SHA-256 digest of the server's certificate. If there is no match, the digest
    // is stored in pending, and result then reports Certificate with that digest.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [this, reply, pending](const QList<QSslError> &) {
        const QByteArray digest = reply->sslConfiguration().peerCertificate().digest(QCryptographicHash::Sha256);
        // Only the very certificate the user accepted; anything else ends the request.
        if (!m_account.acceptedCertificate.isEmpty() && digest == m_account.acceptedCertificate)
            reply->ignoreSslErrors();
        else
            pending->certificate = digest;
    });
#else
    Q_UNUSED(pending)
#endif
    // Silence ends it by the transfer timeout; a trickle is ended by this deadline.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(4 * limits.timeoutMs);
    return reply;
}

DavReply CalDavClient::result(QNetworkReply *reply, const Request &request, const Pending &pending)
{
    DavReply result;
    result.certificate = pending.certificate;
    // This is 0 when no HTTP answer arrived at all.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.etag = reply->rawHeader("ETag");
    if (const QByteArray location = reply->rawHeader("Location"); !location.isEmpty())
        result.location = request.url.resolved(QUrl::fromEncoded(location));
    const QNetworkReply::NetworkError error = reply->error();
    // The order decides the kind: cancel before a refused certificate, before a missing status,
    // before an error status.
    if (m_cancel && *m_cancel) {
        result.failure = DavFailure::Cancelled;
    } else if (!result.certificate.isEmpty()) {
        result.failure = DavFailure::Certificate;
    } else if (result.status == 0) {
        switch (error) {
        // An abort by the deadline comes here as Timeout; an abort by cancel was already caught
        // above.
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            result.failure = DavFailure::Timeout;
            break;
        case QNetworkReply::SslHandshakeFailedError:
            result.failure = DavFailure::Certificate;
            break;
        default:
            result.failure = DavFailure::Connection;
            break;
        }
        result.detail = reply->errorString();
    } else if (error == QNetworkReply::NoError) {
        result.body = replyBody(reply);
    } else if (error == QNetworkReply::OperationCanceledError) {
        // A status arrived but the body was cut: too large or too slow.
        result.failure = DavFailure::Server;
        result.detail = QStringLiteral("reply cut short");
    }
    qCDebug(lcCalDav) << request.verb << request.url.toDisplayString(QUrl::RemoveUserInfo) << result.status
                      << reply->errorString();
    return result;
}

DavReply CalDavClient::propfind(const QUrl &url, int depth, const QByteArray &props)
{
    // depth goes in the Depth header: 0 for the resource itself, 1 to include its children.
    return send("PROPFIND", url, propfindBody(props), {{"Depth", QByteArray::number(depth)}});
}

// Follows at most five redirects and leaves url at the last address followed, so the caller
// resolves hrefs against it. A redirect it will not follow comes back as the 3xx reply itself.
DavReply CalDavClient::propfindFollowing(QUrl *url, const QByteArray &props)
{
    for (int redirects = 0;; ++redirects) {
        DavReply reply = propfind(*url, 0, props);
        if (reply.failure != DavFailure::None || reply.status < 300 || reply.status >= 400 || redirects == 5)
            return reply;
        const QUrl target = reply.location;
        // The credentials go along: only to the same host, and never from https down to http.
        const bool sameHost = target.host().compare(url->host(), Qt::CaseInsensitive) == 0;
        const bool downgrade = url->scheme() == QLatin1String("https") && target.scheme() != url->scheme();
        if (!target.isValid() || !sameHost || downgrade || !allowedAddress(target))
            return reply;
        *url = target;
    }
}

// First the account's address, then /.well-known/caldav on that host. If the address is itself a
// calendar, only that calendar is returned; otherwise it goes through the principal and its
// calendar-home-set to the calendars one level below the home.
DavDiscovery CalDavClient::discover()
{
    DavDiscovery found;
    const QByteArray principalProps = "<d:current-user-principal/>" + kCollectionProps;
    QUrl start = m_account.server;
    QUrl principal;
    QList<DavXml::Response> responses;
    // This needs a 207 multistatus with at least one response, and reads only the first response.
    // It sets principal, which is captured by reference.
    const auto readPrincipal = [&](const DavReply &reply, const QUrl &base) -> bool {
        XmlNode root;
        responses.clear();
        if (reply.status != 207 || DavXml::read(reply.body, &root) != XmlReadStatus::Ok
            || !DavXml::multistatus(root, base, &responses) || responses.isEmpty())
            return false;
        // The address is a calendar itself.
        if (holdsEvents(responses.first().prop)) {
            const XmlNode *displayName = DavXml::child(responses.first().prop, DavXml::kDav, "displayname");
            found.calendars.append(
                {withPath(base, responses.first().path), displayName ? displayName->text.trimmed() : QString()});
            return true;
        }
        if (const XmlNode *node = DavXml::child(responses.first().prop, DavXml::kDav, "current-user-principal")) {
            const QString path = DavXml::hrefPath(*node, base);
            if (!path.isEmpty())
                principal = withPath(base, path);
        }
        return principal.isValid();
    };
    // A transport failure wins over the failure derived from the status; a refused certificate's
    // digest goes along so the user can be asked.
    const auto failed = [&](const DavReply &reply) {
        found.failure = reply.failure != DavFailure::None ? reply.failure : failureOfStatus(reply.status);
        found.certificate = reply.certificate;
        return found;
    };

    DavReply reply = propfindFollowing(&start, principalProps);
    // 401 and 403 end the search at once; any other non-207 status falls through to the well-known
    // address.
    if (reply.failure != DavFailure::None || reply.status == 401 || reply.status == 403)
        return failed(reply);
    if (!readPrincipal(reply, start)) {
        // The well-known path replaces the path on the host that start ended at after redirects.
        QUrl wellKnown = withPath(start, QStringLiteral("/.well-known/caldav"));
        reply = propfindFollowing(&wellKnown, principalProps);
        if (reply.failure != DavFailure::None || reply.status == 401 || reply.status == 403)
            return failed(reply);
        if (!readPrincipal(reply, wellKnown)) {
            found.failure = DavFailure::Address;
            return found;
        }
    }
    // calendars is filled at this point only when an address was itself a calendar.
    if (!found.calendars.isEmpty())
        return found;

    reply = propfind(principal, 0, "<c:calendar-home-set/>");
    XmlNode root;
    responses.clear();
    if (reply.failure != DavFailure::None || reply.status != 207)
        return failed(reply);
    if (DavXml::read(reply.body, &root) != XmlReadStatus::Ok || !DavXml::multistatus(root, principal, &responses)
        || responses.isEmpty()) {
        found.failure = DavFailure::Server;
        return found;
    }
    const XmlNode *homeSet = DavXml::child(responses.first().prop, DavXml::kCalDav, "calendar-home-set");
    QUrl home = homeSet ? DavXml::hrefUrl(*homeSet, principal, true) : QUrl();
    if (!home.isValid()) {
        found.failure = DavFailure::NoCalendar;
        return found;
    }
    // A trailing slash keeps the calendar paths below resolving under the home, not beside it.
    if (!home.path().endsWith(u'/'))
        home.setPath(home.path() + u'/');
    found.home = home;

    // Depth 1 lists the home and its children; holdsEvents and the status check skip the home
    // itself and anything else that is not an event calendar.
    reply = propfind(found.home, 1, kCollectionProps);
    responses.clear();
    if (reply.failure != DavFailure::None || reply.status != 207)
        return failed(reply);
    if (DavXml::read(reply.body, &root) != XmlReadStatus::Ok || !DavXml::multistatus(root, found.home, &responses)) {
        found.failure = DavFailure::Server;
        return found;
    }
    for (const DavXml::Response &response : std::as_const(responses)) {
        // Each response's own status counts: only 2xx entries are taken.
        if (response.status / 100 != 2 || !holdsEvents(response.prop))
            continue;
        const XmlNode *displayName = DavXml::child(response.prop, DavXml::kDav, "displayname");
        QString path = response.path;
        if (!path.endsWith(u'/'))
            path += u'/';
        found.calendars.append({withPath(found.home, path), displayName ? displayName->text.trimmed() : QString()});
    }
    return found;
}

QUrl CalDavClient::makeCalendar(const QUrl &home, const QString &name, DavFailure *failure)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.writeStartDocument();
    writer.writeNamespace(QString::fromLatin1(DavXml::kDav), QStringLiteral("d"));
    writer.writeNamespace(QString::fromLatin1(DavXml::kCalDav), QStringLiteral("c"));
    writer.writeStartElement(QString::fromLatin1(DavXml::kCalDav), QStringLiteral("mkcalendar"));
    writer.writeStartElement(QString::fromLatin1(DavXml::kDav), QStringLiteral("set"));
    writer.writeStartElement(QString::fromLatin1(DavXml::kDav), QStringLiteral("prop"));
    writer.writeTextElement(QString::fromLatin1(DavXml::kDav), QStringLiteral("displayname"), name);
    writer.writeStartElement(QString::fromLatin1(DavXml::kCalDav), QStringLiteral("supported-calendar-component-set"));
    writer.writeEmptyElement(QString::fromLatin1(DavXml::kCalDav), QStringLiteral("comp"));
    writer.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
    // Ending the document closes every element still open, down to mkcalendar.
    writer.writeEndDocument();

    QString path = home.path(QUrl::FullyDecoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    // The last segment is the prefix plus the first 12 of the UUID's 32 hex digits, followed by a
    // slash.
    path += QStringLiteral("quorvik-") + QUuid::createUuid().toString(QUuid::Id128).left(12) + u'/';
    const QUrl url = withPath(home, path);
    const DavReply reply = send("MKCALENDAR", url, body);
    *failure = reply.failure != DavFailure::None ? reply.failure
        : reply.status == 201                    ? DavFailure::None
                                                 : failureOfStatus(reply.status ? reply.status : 500);
    return *failure == DavFailure::None ? url : QUrl();
}
