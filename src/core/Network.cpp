#include "Network.h"

#include "Endpoints.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#if QT_CONFIG(ssl)
#include <QSslCertificate>
#include <QSslConfiguration>
#endif

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The process's one manager; every request is issued on the GUI thread. Made at the first request
// after start(): a start that asks nothing leaves Qt's network access machinery untouched.
QNetworkAccessManager *s_manager = nullptr;
bool s_started = false;

// Off by default; QT_LOGGING_RULES="qpa.network.debug=true" shows each request and how it ended.
Q_LOGGING_CATEGORY(lcNetwork, "qpa.network", QtWarningMsg)

// What the log may show of an address: never the query, which carries the report words.
QString forLog(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}

constexpr int kMaxRunningReports = 2;

constexpr int kMaxWaitingReports = 16;

int s_timeoutForTest = 0;
int s_runningReports = 0;
QList<QUrl> s_waitingReports;

void sendWaitingReport()
{
    if (!s_waitingReports.isEmpty() && s_runningReports < kMaxRunningReports)
        networkGet(s_waitingReports.takeFirst(), RequestKind::Report);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// What is fetched for later showing, caching or opening (the maker's lists, release file and
// pictures, the holiday table), and the reports, travel over https only: on plain http anyone on
// the way could change them or read them.
bool needsHttps(RequestKind kind)
{
    return kind != RequestKind::Weather && kind != RequestKind::Location && !Endpoints::plainHttpSiteAllowed();
}

bool isAllowedAddress(const QUrl &url, RequestKind kind)
{
    return isWebAddress(url) && (!needsHttps(kind) || url.scheme() == QLatin1String("https"));
}

// A redirect may stay on the host, or move it from http to https; nothing else (another host
// would show that host's list as the maker's, http would undo https).
bool isAllowedRedirect(const QUrl &from, const QUrl &to, RequestKind kind)
{
    if (!isAllowedAddress(to, kind) || to.host().compare(from.host(), Qt::CaseInsensitive) != 0)
        return false;
    return to.scheme() == from.scheme() || to.scheme() == QLatin1String("https");
}

#if QT_CONFIG(ssl)
std::optional<QSslConfiguration> trustedOnly(const QString &pemFile)
{
    if (pemFile.isEmpty())
        return std::nullopt;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(pemFile));
    return tls;
}

std::optional<QSslConfiguration> &trustedConfigurationSlot()
{
    static std::optional<QSslConfiguration> configuration = trustedOnly(Endpoints::trustedCertificateAuthorities());
    return configuration;
}

// A test build trusts its own certificate authority instead of the system's; null otherwise, so
// that a normal build touches no TLS set-up before its first https request.
const QSslConfiguration *trustedConfiguration()
{
    const std::optional<QSslConfiguration> &configuration = trustedConfigurationSlot();
    return configuration ? &*configuration : nullptr;
}
#endif

// What has arrived of a reply, kept beside it (its child) up to one byte past the limit.
class ReplyBody : public QObject
{
    Q_OBJECT

public:
    ReplyBody(qint64 maxBytes, QNetworkReply *reply)
        : QObject(reply)
        , m_maxBytes(maxBytes)
    {
    }

    // Takes what the reply has; false once more than the limit has arrived (the rest stays there).
    bool take(QNetworkReply *reply)
    {
        m_bytes += reply->read(m_maxBytes + 1 - m_bytes.size());
        return m_bytes.size() <= m_maxBytes;
    }

    QByteArray release() { return std::exchange(m_bytes, QByteArray()); }

private:
    QByteArray m_bytes;
    qint64 m_maxBytes = 0;
};

} // namespace

RequestLimits requestLimits(RequestKind kind)
{
    RequestLimits limits;
    switch (kind) {
    case RequestKind::List:
        limits = {2 * 1024 * 1024, 15000};
        break;
    case RequestKind::Weather:
    case RequestKind::Location:
    case RequestKind::Holidays:
        limits = {256 * 1024, 15000};
        break;
    case RequestKind::Version:
        limits = {64 * 1024, 15000};
        break;
    case RequestKind::Picture:
        limits = {1024 * 1024, 15000};
        break;
    case RequestKind::Report:
        limits = {4 * 1024, 5000};
        break;
    case RequestKind::Calendar:
        // Ten thousand events in one reply are about 5 MB.
        limits = {16 * 1024 * 1024, 30000};
        break;
    }
    if (s_timeoutForTest > 0)
        limits.timeoutMs = s_timeoutForTest;
    return limits;
}

QNetworkReply *networkGet(const QUrl &url, RequestKind kind)
{
    if (!isAllowedAddress(url, kind)) {
        qCDebug(lcNetwork) << "refused" << forLog(url);
        return nullptr;
    }
    if (kind == RequestKind::Report && s_runningReports >= kMaxRunningReports) {
        // Waits for one of the two to end; a flood of reports to a dead address is cut short.
        if (s_waitingReports.size() < kMaxWaitingReports)
            s_waitingReports.append(url);
        return nullptr;
    }
    const RequestLimits limits = requestLimits(kind);
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    if (kind == RequestKind::Report)
        request.setPriority(QNetworkRequest::LowPriority);
#if QT_CONFIG(ssl)
    if (url.scheme() == QLatin1String("https")) {
        if (const QSslConfiguration *tls = trustedConfiguration())
            request.setSslConfiguration(*tls);
    }
#endif

    QNetworkAccessManager *network = Network::manager();
    if (!network)
        return nullptr;
    QNetworkReply *reply = network->get(request);
    limitReply(reply, kind);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, url, kind](const QUrl &target) {
        if (isAllowedRedirect(url, target, kind)) {
            emit reply->redirectAllowed();
        } else {
            qCDebug(lcNetwork) << "refused the redirect to" << forLog(target);
            reply->abort();
        }
    });
    qCDebug(lcNetwork) << "get" << forLog(url);
    if (lcNetwork().isDebugEnabled()) {
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
            qCDebug(lcNetwork) << "ended" << forLog(reply->url()) << reply->error() << reply->errorString();
        });
    }
    if (kind == RequestKind::Report) {
        ++s_runningReports;
        // Counted off once, when it ends or (a manager deleted under it) when it goes.
        auto ended = std::make_shared<bool>(false);
        const auto end = [ended] {
            if (std::exchange(*ended, true))
                return;
            --s_runningReports;
            // The next report leaves from the event loop, never from inside a dying manager.
            if (!s_waitingReports.isEmpty() && QCoreApplication::instance())
                QMetaObject::invokeMethod(QCoreApplication::instance(), sendWaitingReport, Qt::QueuedConnection);
        };
        QObject::connect(reply, &QNetworkReply::finished, reply, end);
        QObject::connect(reply, &QObject::destroyed, end);
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
    return reply;
}

void limitReply(QNetworkReply *reply, RequestKind kind)
{
    const RequestLimits limits = requestLimits(kind);
    // The body is taken out of the reply as it arrives. Qt's HTTP thread hands on at most the read
    // buffer's size and waits for the reader to take it; Qt 6.4 can stop short of that size and wait
    // for good (seen on Windows), so a reader that left the data unread until the limit showed
    // would never see the limit.
    auto *body = new ReplyBody(limits.maxBytes, reply);
    // Qt stops reading from the socket once this much waits unread, so a flood never sits in
    // memory.
    reply->setReadBufferSize(limits.maxBytes + 1);
    const qint64 maxBytes = limits.maxBytes;
    // The announced size ends it at once, the data itself once it is more than the limit.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64, qint64 total) {
        if (total > maxBytes && reply->isRunning()) {
            qCDebug(lcNetwork) << "too large:" << total << "bytes from" << forLog(reply->url());
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, body, [reply, body] {
        if (!body->take(reply) && reply->isRunning())
            reply->abort();
    });
}

QByteArray replyBody(QNetworkReply *reply)
{
    if (!reply || reply->error() != QNetworkReply::NoError)
        return QByteArray();
    auto *body = reply->findChild<ReplyBody *>(QString(), Qt::FindDirectChildrenOnly);
    if (!body) // not issued by networkGet()
        return reply->read(64 * 1024 * 1024);
    if (!body->take(reply))
        return QByteArray();
    return body->release();
}

namespace Network {

void get(const NetworkRequest &request, QObject *context, Handler done)
{
    Q_ASSERT(request.kind != RequestKind::Report);
    // Cleared when the context goes, so that nothing is delivered to a dead object.
    auto pending = std::make_shared<Handler>(std::move(done));
    QNetworkReply *reply = networkGet(request.url, request.kind);
    if (!reply) {
        // Answered from the event loop all the same, as a reply would be.
        QObject *receiver = context ? context : QCoreApplication::instance();
        const QUrl url = request.url;
        QTimer::singleShot(0, receiver, [pending, url] {
            NetworkResult result;
            result.error = QStringLiteral("not issued");
            result.url = url;
            if (const Handler handler = std::exchange(*pending, Handler()))
                handler(result);
        });
        return;
    }
    if (context) {
        QObject::connect(context, &QObject::destroyed, reply, [pending, reply] {
            *pending = Handler();
            reply->abort();
        });
    }
    if (request.deadlineMs > 0)
        QTimer::singleShot(request.deadlineMs, reply, [reply] { reply->abort(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [pending, reply] {
        reply->deleteLater();
        const Handler handler = std::exchange(*pending, Handler());
        if (!handler)
            return;
        NetworkResult result;
        if (reply->error() != QNetworkReply::NoError) {
            result.error = reply->errorString();
        } else if (auto *body = reply->findChild<ReplyBody *>(QString(), Qt::FindDirectChildrenOnly);
                   body && body->take(reply)) {
            result.ok = true;
            result.body = body->release();
        } else {
            result.error = QStringLiteral("larger than its limit");
        }
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.url = reply->url();
        handler(result);
    });
}

void report(const QUrl &url)
{
    networkGet(url, RequestKind::Report);
}

QNetworkAccessManager *manager()
{
    if (!s_manager && s_started)
        s_manager = new QNetworkAccessManager;
    return s_manager;
}

void start()
{
    s_started = true;
}

void shutDown(int timeoutMs)
{
    // The quit path issues the "logout" report right before the loop ends; deleting the manager at
    // once would abort it whenever the machine is busy. Window and tray icon are gone by now, so a
    // short wait for requests still on their way is invisible to the user.
    const auto running = [] {
        const QList<QNetworkReply *> replies = s_manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
        return std::any_of(replies.cbegin(), replies.cend(),
                           [](const QNetworkReply *reply) { return reply->isRunning(); });
    };
    QElapsedTimer timer;
    timer.start();
    while (s_manager && running() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(5);
    }
    setManager(nullptr);
    s_started = false;
}

void setManager(QNetworkAccessManager *manager)
{
    delete std::exchange(s_manager, manager);
}

} // namespace Network

void setRequestTimeoutForTest(int timeoutMs)
{
    s_timeoutForTest = timeoutMs;
}

void setTrustedCertificateAuthoritiesForTest(const QString &pemFile)
{
#if QT_CONFIG(ssl)
    trustedConfigurationSlot() = trustedOnly(pemFile);
#else
    Q_UNUSED(pemFile);
#endif
}

#include "Network.moc"
