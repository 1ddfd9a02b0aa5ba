// Freedesktop trays: a StatusNotifierItem host (KDE, the AppIndicator extension of GNOME, waybar,
// swaybar...) announced by the StatusNotifierWatcher on the session bus, or an X11 system tray.
#include "TrayHost.h"

#include "X11Tray.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString kWatcherService = u"org.kde.StatusNotifierWatcher"_s;
const QString kWatcherPath = u"/StatusNotifierWatcher"_s;

bool notifierHostPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kWatcherService))
        return false;
    const QDBusMessage get
        = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s)
        << kWatcherService << u"IsStatusNotifierHostRegistered"_s;
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, 2000);
    return reply.isValid() && reply.value().variant().toBool();
}

} // namespace

bool TrayHost::present() const
{
    return notifierHostPresent() || X11Tray::present();
}

void TrayHost::watch()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto *watcher = new QDBusServiceWatcher(kWatcherService, bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayHost::recheck);
        // A watcher may come up before its host (the panel) registers with it.
        bus.connect(QString(), kWatcherPath, kWatcherService, u"StatusNotifierHostRegistered"_s, this, SLOT(recheck()));
    }
    // The X11 tray announces itself only to those who listen on the root window; a look every few
    // seconds while there is none costs one round trip.
    if (X11Tray::usable() && !m_present) {
        m_poll = new QTimer(this);
        m_poll->setInterval(3000);
        connect(m_poll, &QTimer::timeout, this, [this] {
            recheck();
            if (m_present)
                m_poll->stop();
        });
        m_poll->start();
    }
}
