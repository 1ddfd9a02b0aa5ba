/*
 * Binds the program's global shortcuts through the desktop's GlobalShortcuts portal. bind()
 * registers the D-Bus types once, creates a ShortcutsSession, asks the portal for a session
 * handle, then lists what the desktop already holds and binds only when something is missing. The
 * session object filters the portal's Activated and ShortcutsChanged signals by that handle and
 * forwards them to the owning PortalShortcuts. Each answer ends in state Bound or Unavailable, so
 * bind() can run again.
 */
#include "PortalShortcuts.h"

#include "DesktopSession.h"
#include "PortalRequest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Used both for the signal subscriptions and for every portal call below.
const QString kInterface = u"org.freedesktop.portal.GlobalShortcuts"_s;

// One entry of the portal's a(sa{sv}) lists.
struct PortalShortcut
{
    QString id;
    // Keys read or written here: description, preferred_trigger and trigger_description.
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

// Field order must match the (sa{sv}) entry: id first, then properties, the same in both
// operators.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Maps each id to its trigger text; a missing description gives an empty string, and a repeated id
// keeps the last entry. Example: [("shot", {trigger_description: "Ctrl+Alt+A"})] gives {"shot":
// "Ctrl+Alt+A"}.
QHash<QString, QString> triggersOf(const QVariant &list)
{
    QHash<QString, QString> triggers;
    for (const PortalShortcut &shortcut : qdbus_cast<QList<PortalShortcut>>(list))
        triggers.insert(shortcut.id, shortcut.properties.value(u"trigger_description"_s).toString());
    return triggers;
}

// The session on the portal and its signals. Slots taking the whole message: Qt 6.4 matches a
// slot taking QDBusObjectPath only when the type was registered first.
class ShortcutsSession : public QObject
{
    Q_OBJECT

public:
    // Parented to owner, so it is deleted with it; the subscriptions match any session on the
    // portal object, hence the ours() check in each slot.
    ShortcutsSession(PortalShortcuts *owner)
        : QObject(owner)
        , m_owner(owner)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.connect(PortalRequest::kService, PortalRequest::kPath, kInterface, u"Activated"_s, this,
                    SLOT(onActivated(QDBusMessage)));
        bus.connect(PortalRequest::kService, PortalRequest::kPath, kInterface, u"ShortcutsChanged"_s, this,
                    SLOT(onShortcutsChanged(QDBusMessage)));
    }

    // Empty until CreateSession answers; while empty, ours() rejects every signal.
    QString handle;

public slots:
    void onActivated(const QDBusMessage &message)
    {
        const QVariantList args = message.arguments();
        // Activated carries the session handle first and the shortcut id second.
        if (args.size() >= 2 && ours(args.at(0)))
            emit m_owner->activated(args.at(1).toString());
    }

    void onShortcutsChanged(const QDBusMessage &message)
    {
        const QVariantList args = message.arguments();
        // The desktop changed the keys itself; the new triggers replace the stored ones.
        if (args.size() >= 2 && ours(args.at(0)))
            m_owner->setTriggers(triggersOf(args.at(1)));
    }

private:
    bool ours(const QVariant &session) const
    {
        return !handle.isEmpty() && qdbus_cast<QDBusObjectPath>(session).path() == handle;
    }

    PortalShortcuts *m_owner;
};

// preferred_trigger is sent only when set, leaving the choice to the desktop otherwise. On success
// the triggers are stored before the state changes to Bound.
void bindNow(PortalShortcuts *owner, ShortcutsSession *session, const QList<PortalShortcuts::Shortcut> &shortcuts,
             WId parent)
{
    QList<PortalShortcut> list;
    for (const PortalShortcuts::Shortcut &shortcut : shortcuts) {
        QVariantMap properties{{u"description"_s, shortcut.description}};
        if (!shortcut.preferredTrigger.isEmpty())
            properties.insert(u"preferred_trigger"_s, shortcut.preferredTrigger);
        list.append({shortcut.id, properties});
    }
    PortalRequest::call(kInterface, u"BindShortcuts"_s,
                        {QVariant::fromValue(QDBusObjectPath(session->handle)), QVariant::fromValue(list),
                         PortalRequest::parentWindow(parent)},
                        {}, owner, [owner](uint response, const QVariantMap &results) {
                            // Any refusal, cancel or timeout leaves shortcuts unbound.
                            if (response != 0) {
                                owner->setState(PortalShortcuts::State::Unavailable);
                                return;
                            }
                            owner->setTriggers(triggersOf(results.value(u"shortcuts"_s)));
                            owner->setState(PortalShortcuts::State::Bound);
                        });
}

// Binds only what the desktop does not hold already, unless the user asks to change the keys.
void listThenBind(PortalShortcuts *owner, ShortcutsSession *session, const QList<PortalShortcuts::Shortcut> &shortcuts,
                  WId parent, bool change)
{
    if (change) {
        bindNow(owner, session, shortcuts, parent);
        return;
    }
    // The shortcuts are captured by value because the answer arrives after this call returns.
    PortalRequest::call(kInterface, u"ListShortcuts"_s, {QVariant::fromValue(QDBusObjectPath(session->handle))}, {},
                        owner, [=](uint response, const QVariantMap &results) {
                            const QHash<QString, QString> held = triggersOf(results.value(u"shortcuts"_s));
                            const bool all = std::all_of(shortcuts.cbegin(), shortcuts.cend(),
                                                         [&](const auto &s) { return held.contains(s.id); });
                            // One missing id rebinds the whole list: with a and b wanted and only
                            // a held, BindShortcuts gets both.
                            if (response != 0 || !all) {
                                bindNow(owner, session, shortcuts, parent);
                                return;
                            }
                            owner->setTriggers(held);
                            owner->setState(PortalShortcuts::State::Bound);
                        });
}

} // namespace

bool PortalShortcuts::wanted()
{
    return DesktopSession::isWayland();
}

void PortalShortcuts::bind(const QList<Shortcut> &shortcuts, WId parent, bool change)
{
    // Runs once per process, before any call marshals PortalShortcut or its list.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
    // One question at a time: a second session would leave the first one's keys bound.
    if (m_state == State::Asking)
        return;
    // Set before any portal call, so a bind() arriving meanwhile returns at the check above.
    setState(State::Asking);
    auto *session = static_cast<ShortcutsSession *>(m_session);
    if (session && !session->handle.isEmpty()) {
        listThenBind(this, session, shortcuts, parent, change);
        return;
    }
    // Kept in m_session across calls; a failed CreateSession leaves its handle empty, so the next
    // bind() asks for a session again.
    if (!session)
        m_session = session = new ShortcutsSession(this);
    // The session lives as long as the program's connection to the bus.
    PortalRequest::call(kInterface, u"CreateSession"_s, {}, {{u"session_handle_token"_s, u"quorvik_keys"_s}}, session,
                        [this, session, shortcuts, parent, change](uint response, const QVariantMap &results) {
                            // The handle may arrive as an object path or as a string; both are
                            // accepted.
                            const QVariant handle = results.value(u"session_handle"_s);
                            session->handle = handle.canConvert<QDBusObjectPath>()
                                ? handle.value<QDBusObjectPath>().path()
                                : handle.toString();
                            if (response != 0 || session->handle.isEmpty()) {
                                setState(State::Unavailable);
                                return;
                            }
                            listThenBind(this, session, shortcuts, parent, change);
                        });
}

#include "PortalShortcutsDBus.moc"
