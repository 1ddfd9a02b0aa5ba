// The owner of the program's two global hot keys, show/hide and capture. It registers them
// through whatever the session has: the system's hot-key service for the main window's native
// window (an X11 grab, RegisterHotKey), or in a Wayland session the desktop's own shortcuts (its
// portal, or keys the user binds to the program's commands). It says what it got and turns
// presses into one signal per action. The main window and the settings dialog talk only to it;
// the key rules (table, names, matching, storage) are ShowHideHotKey's.
#pragma once

#include "ShowHideHotKey.h"

#include <QObject>
#include <QPointer>

class QWidget;

class HotKeys : public QObject
{
    Q_OBJECT

public:
    // window owns the keys with the system's service; null registers them for no window (tests).
    // With a window, a Wayland session's desktop shortcuts are bound at the first event-loop turn.
    explicit HotKeys(QWidget *window, QObject *parent = nullptr);

    // Whether the keys are the desktop's business in this session (Wayland): the settings dialog
    // then shows the desktop's note instead of the key fields.
    static bool desktopBinds();

    // Takes the stored keys; the capture key only once the user set one. A key outside the table
    // or refused by the system leaves its action without a key.
    void registerStored();
    // Releases both keys (quitting).
    void releaseAll();
    // Makes qtKey purpose's key in place of the current one. The current key is released first;
    // on success the new one is stored and saved at once (however the settings dialog is closed,
    // it is the key after the next start). False when the system refused it: no key is left.
    bool change(ShowHideHotKey::Purpose purpose, int qtKey);
    // Turns the capture key off.
    void clearCapture();
    // True while purpose's key is held.
    bool isRegistered(ShowHideHotKey::Purpose purpose) const;

signals:
    void toggleRequested();
    void captureRequested();

private:
    void onPress(int id, int virtualKey, int modifiers);
    quintptr windowId() const;

    QPointer<QWidget> m_window;
};
