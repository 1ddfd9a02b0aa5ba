// Systems without desktop portals: hot keys are the window system's (GlobalHotKey).
#include "PortalShortcuts.h"

bool PortalShortcuts::wanted()
{
    return false;
}

void PortalShortcuts::bind(const QList<Shortcut> &shortcuts, WId parent, bool change)
{
    Q_UNUSED(shortcuts);
    Q_UNUSED(parent);
    Q_UNUSED(change);
    Q_UNUSED(m_session);
    setState(State::Unavailable);
}
