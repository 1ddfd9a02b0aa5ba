/*
 * Holds the portal shortcuts' state and triggers for the bodies to set; changed is emitted only
 * when a setter's value differs from the stored one.
 */
#include "PortalShortcuts.h"

PortalShortcuts *PortalShortcuts::instance()
{
    static PortalShortcuts *shortcuts = new PortalShortcuts;
    return shortcuts;
}

void PortalShortcuts::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit changed();
}

void PortalShortcuts::setTriggers(const QHash<QString, QString> &triggers)
{
    if (m_triggers == triggers)
        return;
    m_triggers = triggers;
    emit changed();
}
