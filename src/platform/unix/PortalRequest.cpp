/*
 * Sends one call to the desktop portal and waits for its answer, which arrives later as a Response
 * signal on a per-request object path. call() creates a self-deleting PortalRequest, subscribes to
 * the path predicted from a handle token before sending the method, and subscribes again if the
 * portal returns another path. finish() runs once, from the signal, a bus error, a missing bus or
 * the timeout, and then deletes the request. Every failure raised here is reported as response
 * code 2 with empty results.
 */
#include "PortalRequest.h"

#include "DesktopSession.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

const QString PortalRequest::kService = u"org.freedesktop.portal.Desktop"_s;
const QString PortalRequest::kPath = u"/org/freedesktop/portal/desktop"_s;

namespace {
const QString kRequestInterface = u"org.freedesktop.portal.Request"_s;
} // namespace

// Only X11 windows are named, as "x11:" and the id in hex (id 0x3a00007 gives x11:3a00007);
// elsewhere the empty string means no parent.
QString PortalRequest::parentWindow(WId window)
{
    if (window && QGuiApplication::platformName() == "xcb"_L1)
        return u"x11:"_s + QString::number(quint64(window), 16);
    return QString();
}

PortalRequest::PortalRequest(QObject *context, Done done)
    : m_bus(QDBusConnection::sessionBus())
    , m_context(context)
    , m_done(std::move(done))
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(2, {}); });
}

void PortalRequest::call(const QString &interface, const QString &method, const QVariantList &arguments,
                         QVariantMap options, QObject *context, Done done, int timeoutMs)
{
    auto *request = new PortalRequest(context, std::move(done));
    request->m_timeout.start(timeoutMs);
    if (!request->m_bus.isConnected()) {
        // Without a bus the failure is reported from the event loop, so done never runs before
        // call returns.
        QTimer::singleShot(0, request, [request] { request->finish(2, {}); });
        return;
    }
    // A program outside a sandbox is known to the portal by the app id it registers (portal 1.19+,
    // before any other call; older ones answer with an error nobody waits for). KDE keeps the
    // shortcuts under it, and the desktops name the program by it in their questions.
    static const bool registered = [&bus = request->m_bus] {
        QDBusMessage registry = QDBusMessage::createMethodCall(
            kService, kPath, u"org.freedesktop.host.portal.Registry"_s, u"Register"_s);
        registry << DesktopSession::kDesktopFileName << QVariantMap();
        return bus.send(registry);
    }();
    Q_UNUSED(registered);
    // The answer may come before the call returns the request's path: listen on the path the
    // portal will use before calling.
    static uint counter = 0;
    const QString token = u"quorvik%1"_s.arg(++counter);
    // The expected path uses the unique bus name without its ':' and with dots as underscores:
    // ":1.42" and token quorvik3 give .../request/1_42/quorvik3.
    QString sender = request->m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    request->watch(kPath + u"/request/"_s + sender + u'/' + token);
    options.insert(u"handle_token"_s, token);

    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    QVariantList all = arguments;
    all.append(QVariant(options));
    message.setArguments(all);
    // The watcher is a child of the request, so it goes with the request if finish runs first.
    auto *watcher = new QDBusPendingCallWatcher(request->m_bus.asyncCall(message, 25000), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError())
            request->finish(2, {});
        else if (reply.value().path() != request->m_path)
            request->watch(reply.value().path());
    });
}

void PortalRequest::watch(const QString &path)
{
    // Leaves the previous path first, so a single request never listens on two paths.
    if (!m_path.isEmpty())
        m_bus.disconnect(kService, m_path, kRequestInterface, u"Response"_s, this, SLOT(onResponse(QDBusMessage)));
    m_path = path;
    m_bus.connect(kService, m_path, kRequestInterface, u"Response"_s, this, SLOT(onResponse(QDBusMessage)));
}

void PortalRequest::onResponse(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    // A response lacking the code or the results map is treated as a failure.
    if (args.size() < 2) {
        finish(2, {});
        return;
    }
    finish(args.at(0).toUInt(), qdbus_cast<QVariantMap>(args.at(1)));
}

void PortalRequest::finish(uint response, const QVariantMap &results)
{
    // Later signals, replies or timeouts still reach here and are ignored.
    if (m_finished)
        return;
    m_finished = true;
    m_timeout.stop();
    m_bus.disconnect(kService, m_path, kRequestInterface, u"Response"_s, this, SLOT(onResponse(QDBusMessage)));
    // done runs only with a non-null context and a callback; the request is deleted either way.
    if (m_context && m_done)
        m_done(response, results);
    deleteLater();
}
