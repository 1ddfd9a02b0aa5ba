// Stand-ins on a private session bus for what Debian's wlroots portal lacks: the consent dialog
// (org.freedesktop.impl.portal.Access, which the portal wants before it offers screenshots) and
// global shortcuts (org.freedesktop.impl.portal.GlobalShortcuts). With --watcher it is a
// StatusNotifierWatcher with a host instead, for a tray that appears after the program.
//
// Control (on the same object, interface cn.quorvik.FakePortal): Trigger(s id) sends Activated for
// the bound shortcut id. Every call it answers prints one line to stdout ("ready" once the name is
// owned).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

using namespace Qt::StringLiterals;

// One shortcut as the global-shortcuts calls carry it: an id plus a dictionary of properties. The
// operators below marshal it as a D-Bus structure, and main registers it and its list with QtDBus
// before any message can arrive, so qdbus_cast and QVariant::fromValue can convert them.
struct Shortcut
{
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(Shortcut)

QDBusArgument &operator<<(QDBusArgument &argument, const Shortcut &shortcut)
{
    // Writes the id and then the properties inside one structure, giving the signature (sa{sv});
    // the reading operator must take the fields in this same order.
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Reads the fields in the order the writing operator puts them; a different order would misread
// every shortcut in BindShortcuts.
const QDBusArgument &operator>>(const QDBusArgument &argument, Shortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {

// Flushes after each line because stdout sent to a pipe is fully buffered, and a process reading
// the lines would otherwise see them late or not at all.
void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// One virtual object answers every method on its path, dispatching on the member name alone,
// except for the Properties interface. CreateSession stores the session handle that Trigger puts
// into Activated, BindShortcuts adds to the list ListShortcuts returns, and
// RegisterStatusNotifierItem fills the list the watcher properties report.
class Backend : public QDBusVirtualObject
{
public:
    // The flag picks the role: it decides the introspection text, the property set and whether the
    // two watcher methods are answered.
    explicit Backend(bool watcher)
        : m_watcher(watcher)
    {
    }

    // Qt's tray reads the watcher's property through an interface built from this.
    QString introspect(const QString &) const override
    {
        // In portal mode the object describes no interface.
        if (!m_watcher)
            return QString();
        return uR"(<interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface>)"_s;
    }

    // Returns true once a reply has been sent; false leaves the message unhandled. A Trigger with
    // no argument falls through every test below and ends as false.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        const QVariantList args = message.arguments();
        QDBusConnection bus(connection);
        // Properties calls are sorted out first, by interface, so that Get and GetAll go to
        // properties() and are never compared with the portal method names.
        if (message.interface() == "org.freedesktop.DBus.Properties"_L1)
            return properties(message, bus);
        if (member == "Trigger"_L1 && !args.isEmpty()) {
            const QString id = args.at(0).toString();
            say(u"trigger "_s + id);
            // Sends Activated from the portal path with the session handle from the most recent
            // CreateSession, the id, a millisecond timestamp and an empty options map; the quint64
            // cast gives the timestamp the unsigned 64-bit type.
            QDBusMessage signal = QDBusMessage::createSignal(
                u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.impl.portal.GlobalShortcuts"_s, u"Activated"_s);
            signal << QVariant::fromValue(QDBusObjectPath(m_session)) << id
                   << quint64(QDateTime::currentMSecsSinceEpoch()) << QVariantMap();
            bus.send(signal);
            return reply(bus, message, {});
        }
        // Grants any access request at once: response 0 is the portal convention for success, sent
        // as an unsigned integer with an empty results map. The second argument is echoed.
        if (member == "AccessDialog"_L1) {
            say(u"access "_s + args.value(1).toString());
            return reply(bus, message, {0u, QVariant::fromValue(QVariantMap())});
        }
        // The second argument is the session handle, which a later CreateSession overwrites; the
        // third is printed.
        if (member == "CreateSession"_L1) {
            m_session = qdbus_cast<QDBusObjectPath>(args.value(1)).path();
            say(u"session "_s + args.value(2).toString());
            return reply(bus, message, {0u, QVariant::fromValue(QVariantMap())});
        }
        // Each asked shortcut is bound to its preferred_trigger, and trigger_description is set to
        // that text or to a fixed placeholder when it is empty. Asking for id "show" with "CTRL+S"
        // prints "bind show=CTRL+S". Bound entries are appended without checking for earlier ones,
        // so binding one id twice lists it twice.
        if (member == "BindShortcuts"_L1) {
            QList<Shortcut> asked = qdbus_cast<QList<Shortcut>>(args.value(2));
            QStringList names;
            for (Shortcut &shortcut : asked) {
                // The desktop binds what the program prefers and says so in its own words.
                const QString preferred = shortcut.properties.value(u"preferred_trigger"_s).toString();
                shortcut.properties.insert(u"trigger_description"_s, preferred.isEmpty() ? u"未设置"_s : preferred);
                names.append(shortcut.id + u'=' + preferred);
                m_bound.append(shortcut);
            }
            say(u"bind "_s + names.join(u' '));
            QVariantMap results;
            // The reply returns the asked list with the descriptions added, so the caller sees
            // what was bound.
            results.insert(u"shortcuts"_s, QVariant::fromValue(asked));
            return reply(bus, message, {0u, QVariant::fromValue(results)});
        }
        if (member == "ListShortcuts"_L1) {
            say(u"list %1"_s.arg(m_bound.size()));
            QVariantMap results;
            results.insert(u"shortcuts"_s, QVariant::fromValue(m_bound));
            return reply(bus, message, {0u, QVariant::fromValue(results)});
        }
        // A service given as an object path rather than a unique bus name is prefixed with the
        // sender's name: ":1.42" registering "/StatusNotifierItem" is stored as
        // ":1.42/StatusNotifierItem". The Registered signal lets a tray that is already watching
        // pick the item up.
        if (member == "RegisterStatusNotifierItem"_L1 && m_watcher) {
            QString item = args.value(0).toString();
            if (!item.startsWith(u':'))
                item = message.service() + item;
            m_items.append(item);
            say(u"item "_s + item);
            bus.send(QDBusMessage::createSignal(u"/StatusNotifierWatcher"_s, u"org.kde.StatusNotifierWatcher"_s,
                                                u"StatusNotifierItemRegistered"_s)
                     << item);
            return reply(bus, message, {});
        }
        // A host registration is acknowledged but not stored; the property always reports a host
        // in watcher mode anyway.
        if (member == "RegisterStatusNotifierHost"_L1 && m_watcher)
            return reply(bus, message, {});
        if (member == "Close"_L1)
            return reply(bus, message, {});
        return false;
    }

private:
    // Builds the whole property set of the current mode on every call. GetAll returns all of it;
    // Get wraps the one value in a QDBusVariant to match its variant return type; an unknown name
    // and any other method, such as Set, return false. The interface argument of Get is not
    // checked.
    bool properties(const QDBusMessage &message, QDBusConnection &bus)
    {
        QVariantMap all;
        if (m_watcher) {
            all.insert(u"IsStatusNotifierHostRegistered"_s, true);
            all.insert(u"RegisteredStatusNotifierItems"_s, m_items);
            all.insert(u"ProtocolVersion"_s, 0);
        } else {
            all.insert(u"version"_s, 1u);
        }
        if (message.member() == "GetAll"_L1)
            return reply(bus, message, {QVariant::fromValue(all)});
        if (message.member() == "Get"_L1) {
            const QString name = message.arguments().value(1).toString();
            if (!all.contains(name))
                return false;
            return reply(bus, message, {QVariant::fromValue(QDBusVariant(all.value(name)))});
        }
        return false;
    }

    // Always returns true, so the handlers can end with a return of this call.
    static bool reply(QDBusConnection &bus, const QDBusMessage &message, const QVariantList &values)
    {
        QDBusMessage answer = message.createReply(values);
        bus.send(answer);
        return true;
    }

    bool m_watcher;
    // Empty until CreateSession arrives.
    QString m_session;
    QList<Shortcut> m_bound;
    // Item names in order of registration, as reported by RegisteredStatusNotifierItems.
    QStringList m_items;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The types are registered before the object goes on the bus, so the first call that carries
    // them can already be converted.
    qRegisterMetaType<QDBusObjectPath>();
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    const bool watcher = app.arguments().contains(u"--watcher"_s);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Backend backend(watcher);
    const QString path = watcher ? u"/StatusNotifierWatcher"_s : u"/org/freedesktop/portal/desktop"_s;
    const QString name = watcher ? u"org.kde.StatusNotifierWatcher"_s
                                 : u"org.freedesktop.impl.portal.desktop.quorvikfake"_s;
    // The object is registered before the name is claimed, so a client that waits for the name
    // finds the object answering; "ready" is printed only when both steps succeed, otherwise the
    // process exits with 1.
    if (!bus.registerVirtualObject(path, &backend) || !bus.registerService(name)) {
        say(u"cannot own "_s + name);
        return 1;
    }
    say(u"ready"_s);
    return app.exec();
}
