/*
 * Keeps the show/hide and capture keys in GlobalSettings and registers or releases them through
 * GlobalHotKey under ids derived from g_hotKeyAtom. Activations come back through onPress, which
 * turns them into toggleRequested or captureRequested. In a session where DesktopShortcuts::wanted
 * holds, a DesktopShortcuts object is made and its signals are forwarded. With a window, both keys
 * are bound there at the first event-loop turn. set releases the old key before taking the new
 * one, so a refusal leaves that action with no key.
 */
#include "HotKeys.h"

#include "DesktopShortcuts.h"
#include "GlobalHotKey.h"
#include "GlobalSettings.h"
#include "HotKeyAtom.h"
#include "ShowHideHotKey.h"

#include <QTimer>
#include <QWidget>

HotKeys::HotKeys(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    // Made even without a window, so desktopNote and desktopChangeable still answer. Press
    // forwarding and the bind need a window.
    if (desktopBinds()) {
        m_desktop = new DesktopShortcuts(this);
        connect(m_desktop, &DesktopShortcuts::changed, this, &HotKeys::desktopChanged);
    }
    // Without a window, no presses from the system or the desktop are connected.
    if (!window)
        return;
    connect(GlobalHotKey::instance(), &GlobalHotKey::activated, this, &HotKeys::onPress);
    if (m_desktop) {
        connect(m_desktop, &DesktopShortcuts::toggleRequested, this, &HotKeys::toggleRequested);
        connect(m_desktop, &DesktopShortcuts::captureRequested, this, &HotKeys::captureRequested);
        // Queued with parent 0 and change false: the first request offers the stored triggers
        // without the desktop's change dialog.
        QTimer::singleShot(0, this, [this] { bindOnDesktop(0, false); });
    }
}

bool HotKeys::desktopBinds()
{
    return DesktopShortcuts::wanted();
}

// If g_hotKeyAtom is N, ShowHide uses N and Capture uses N + 1.
int HotKeys::idOf(Action action)
{
    // Ids only need to differ within this process.
    return action == Capture ? g_hotKeyAtom + 1 : g_hotKeyAtom;
}

int HotKeys::key(Action action) const
{
    GlobalSettings *settings = GlobalSettings::instance();
    // For Capture, toInt of an unset value gives 0, which means off.
    return action == Capture ? settings->value(GlobalSettings::CaptureHotKey).toInt() : settings->hotKey();
}

quintptr HotKeys::windowId() const
{
    // With no window, or once the QPointer has cleared, registrations use window id 0.
    return m_window ? m_window->winId() : 0;
}

bool HotKeys::take(Action action, int qtKey)
{
    if (!ShowHideHotKey::isUsable(qtKey))
        return false;
    // One key cannot do two things: X11 would deliver it to one of them, Windows refuses it.
    const Action other = action == Capture ? ShowHide : Capture;
    // The other action blocks this key only while it is registered; a stored key that was refused
    // does not block it.
    if (key(other) == qtKey && isRegistered(other))
        return false;
    return GlobalHotKey::instance()->registerHotKey(windowId(), idOf(action), ShowHideHotKey::modifiersFor(qtKey),
                                                    ShowHideHotKey::virtualKey(qtKey));
}

void HotKeys::release(Action action)
{
    GlobalHotKey::instance()->unregisterHotKey(windowId(), idOf(action));
}

void HotKeys::registerStored()
{
    // The result is ignored: a refused key leaves its action unregistered, which isRegistered
    // reports.
    take(ShowHide, key(ShowHide));
    // Off until the user sets one (docs/capture.md says why).
    if (const int captureKey = key(Capture))
        take(Capture, captureKey);
}

void HotKeys::releaseAll()
{
    release(ShowHide);
    release(Capture);
}

bool HotKeys::set(Action action, int qtKey)
{
    GlobalSettings *settings = GlobalSettings::instance();
    // Turning capture off always succeeds. The setting is cleared, so key(Capture) reads 0 again.
    // For ShowHide, 0 goes through the usability check like any other key.
    if (action == Capture && qtKey == 0) {
        release(Capture);
        settings->setValue(GlobalSettings::CaptureHotKey, QVariant());
        return true;
    }
    if (!ShowHideHotKey::isUsable(qtKey))
        return false;
    // Released first, so a failed take leaves the action with no key while its stored setting
    // stays unchanged.
    release(action);
    if (!take(action, qtKey))
        return false;
    // Both rows are saved at once (GlobalSettings).
    settings->setValue(action == Capture ? GlobalSettings::CaptureHotKey : GlobalSettings::HotKey, qtKey);
    return true;
}

bool HotKeys::isRegistered(Action action) const
{
    return GlobalHotKey::instance()->isRegistered(windowId(), idOf(action));
}

void HotKeys::onPress(int id, int virtualKey, int modifiers)
{
    // The id picks the action, and matches checks the pressed key and modifiers against the stored
    // key. A press that does not match emits nothing.
    if (id == idOf(ShowHide) && ShowHideHotKey::matches(key(ShowHide), virtualKey, modifiers))
        emit toggleRequested();
    else if (id == idOf(Capture) && ShowHideHotKey::matches(key(Capture), virtualKey, modifiers))
        emit captureRequested();
}

void HotKeys::bindOnDesktop(quintptr parent, bool change)
{
    // Does nothing outside desktop-bound sessions. Both triggers are built from the stored keys.
    if (m_desktop)
        m_desktop->bind(ShowHideHotKey::desktopTrigger(key(ShowHide)), ShowHideHotKey::desktopTrigger(key(Capture)),
                        parent, change);
}

void HotKeys::changeOnDesktop(QWidget *parent)
{
    // Uses the top-level window of parent, or 0 when there is none.
    bindOnDesktop(parent ? parent->window()->winId() : 0, true);
}

QString HotKeys::desktopNote() const
{
    // Empty when the desktop does not bind the keys.
    return m_desktop ? m_desktop->noteText() : QString();
}

bool HotKeys::desktopChangeable() const
{
    // False whenever there is no desktop binding.
    return m_desktop && m_desktop->changeable();
}
