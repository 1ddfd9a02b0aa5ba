/*
 * Keeps one process-wide hot-key registry: every call goes to a window-system backend made on
 * first use, and a set of ids records which registrations were last accepted.
 */
#include "GlobalHotKey.h"

GlobalHotKey *GlobalHotKey::instance()
{
    static GlobalHotKey hotKey;
    return &hotKey;
}

HotKeyBackend *GlobalHotKey::backend()
{
    if (!m_backend)
        m_backend = createNativeHotKeyBackend(this);
    return m_backend.get();
}

bool GlobalHotKey::registerHotKey(WId window, int id, int modifiers, int virtualKey)
{
    const bool registered = backend()->registerKey(window, id, modifiers, virtualKey);
    if (registered)
        m_registered.insert(id);
    else
        m_registered.remove(id);
    return registered;
}

void GlobalHotKey::unregisterHotKey(WId window, int id)
{
    backend()->unregisterKey(window, id);
    m_registered.remove(id);
}

void GlobalHotKey::setBackend(std::unique_ptr<HotKeyBackend> backend)
{
    m_backend = std::move(backend);
    // Ids held through the old backend are forgotten without unregisterKey calls.
    m_registered.clear();
}
