// Desktop-wide shortcuts bound by the desktop for the program (org.freedesktop.portal.GlobalShortcuts):
// the way to hot keys in a Wayland session, where no program may take a key for the whole desktop.
// KDE Plasma 5.27+, GNOME 48+ and Hyprland offer it; GNOME 46, sway and deepin Treeland do not.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QWindow>

class PortalShortcuts : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Idle, // nothing asked yet
        Asking, // the desktop is asked
        Bound, // the desktop took the shortcuts (triggers may still be empty: not bound to a key)
        Unavailable, // no portal, no such interface, or the desktop refused
    };

    struct Shortcut
    {
        QString id;
        QString description;
        // In the freedesktop shortcuts format ("F4", "CTRL+SHIFT+a"); empty for none.
        QString preferredTrigger;
    };

    static PortalShortcuts *instance();

    // Whether hot keys go through the portal in this session (Wayland).
    static bool wanted();

    // Opens the session (once) and asks the desktop to bind the shortcuts it does not hold yet
    // (desktops ask the user about each new one); with change, all of them, which lets the desktop
    // offer its own dialog to change them. parent (may be 0) is the window asking.
    void bind(const QList<Shortcut> &shortcuts, WId parent = 0, bool change = false);

    State state() const { return m_state; }
    // What the desktop says the shortcut's key is, in its words; empty when it has none.
    QString trigger(const QString &id) const { return m_triggers.value(id); }

    // Used by the bodies.
    void setState(State state);
    void setTriggers(const QHash<QString, QString> &triggers);

signals:
    void activated(const QString &id);
    // State or triggers changed.
    void changed();

private:
    PortalShortcuts() = default;

    State m_state = State::Idle;
    QHash<QString, QString> m_triggers;
    QObject *m_session = nullptr;
};
