// The freedesktop notification service (org.freedesktop.Notifications) on the session bus.
#include "DesktopNotification.h"

#include "PlatformLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace DesktopNotification {

bool send(const QString &title, const QString &body, bool withSound, std::function<void()> failed)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (failed)
            failed();
        return true;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s,
                                                       u"/org/freedesktop/Notifications"_s,
                                                       u"org.freedesktop.Notifications"_s, u"Notify"_s);
    QVariantMap hints;
    // The desktop's own sound for an incoming message, from its sound theme.
    if (withSound)
        hints.insert(u"sound-name"_s, u"message-new-instant"_s);
    else
        hints.insert(u"suppress-sound"_s, true);
    hints.insert(u"category"_s, u"reminder"_s);
    // Markup is optional for a server: the texts go as plain text with the markup characters escaped.
    call << QCoreApplication::translate("DesktopNotification", "Quorvik电脑助手") << 0u << QString() << title
         << body.toHtmlEscaped() << QStringList() << hints << qint32(-1);
    // Asynchronous: a slow or absent service never holds up the reminder window.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, failed] {
        watcher->deleteLater();
        if (watcher->isError())
            qCDebug(lcPlatform) << "the notification service failed:" << watcher->error().message();
        if (watcher->isError() && failed)
            failed();
    });
    return true;
}

} // namespace DesktopNotification
