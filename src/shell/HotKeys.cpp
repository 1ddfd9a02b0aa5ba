#include "HotKeys.h"

#include "DataFolders.h"
#include "DesktopShortcuts.h"
#include "GlobalHotKey.h"
#include "GlobalSettings.h"

#include <QWidget>

HotKeys::HotKeys(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    if (!window)
        return;
    connect(GlobalHotKey::instance(), &GlobalHotKey::activated, this, &HotKeys::onPress);
    if (desktopBinds()) {
        auto *desktop = new DesktopShortcuts(this);
        connect(desktop, &DesktopShortcuts::toggleRequested, this, &HotKeys::toggleRequested);
        connect(desktop, &DesktopShortcuts::captureRequested, this, &HotKeys::captureRequested);
    }
}

bool HotKeys::desktopBinds()
{
    return DesktopShortcuts::wanted();
}

quintptr HotKeys::windowId() const
{
    return m_window ? m_window->winId() : 0;
}

void HotKeys::registerStored()
{
    ShowHideHotKey::registerKey(windowId(), ShowHideHotKey::storedKey(ShowHideHotKey::ShowHide));
    // Off until the user sets one (docs/capture.md says why).
    if (const int captureKey = ShowHideHotKey::storedKey(ShowHideHotKey::Capture))
        ShowHideHotKey::registerKey(windowId(), captureKey, ShowHideHotKey::Capture);
}

void HotKeys::releaseAll()
{
    ShowHideHotKey::unregisterKey(windowId());
    ShowHideHotKey::unregisterKey(windowId(), ShowHideHotKey::Capture);
}

bool HotKeys::change(ShowHideHotKey::Purpose purpose, int qtKey)
{
    ShowHideHotKey::unregisterKey(windowId(), purpose);
    if (!ShowHideHotKey::registerKey(windowId(), qtKey, purpose))
        return false;
    ShowHideHotKey::storeKey(qtKey, purpose);
    GlobalSettings::instance()->save(DataFolders::settingsFilePath());
    return true;
}

void HotKeys::clearCapture()
{
    ShowHideHotKey::unregisterKey(windowId(), ShowHideHotKey::Capture);
    ShowHideHotKey::storeKey(0, ShowHideHotKey::Capture);
}

bool HotKeys::isRegistered(ShowHideHotKey::Purpose purpose) const
{
    return ShowHideHotKey::isRegistered(windowId(), purpose);
}

void HotKeys::onPress(int id, int virtualKey, int modifiers)
{
    if (ShowHideHotKey::matches(ShowHideHotKey::storedKey(ShowHideHotKey::ShowHide), id, virtualKey, modifiers))
        emit toggleRequested();
    else if (ShowHideHotKey::matches(ShowHideHotKey::storedKey(ShowHideHotKey::Capture), id, virtualKey, modifiers,
                                     ShowHideHotKey::Capture))
        emit captureRequested();
}
