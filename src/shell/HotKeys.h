// The owner of the program's two global hot keys, show/hide and capture: made once, by the main
// window, and handed to who changes them (the settings dialog and its key fields). It stores the
// keys, registers them through whatever the session has: the system's hot-key service for the
// main window's native window (an X11 grab, RegisterHotKey) under the keys' ids, or in a Wayland
// session the desktop's own shortcuts (its portal, or keys the user binds to the program's
// commands). It says what it got and turns presses into one signal per action. The key rules
// (table, names, matching) are ShowHideHotKey's.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DesktopShortcuts;
class QWidget;

class HotKeys : public QObject
{
    Q_OBJECT

public:
    // The program's hot keys. The capture key is off (not stored) until the user sets one.
    enum Action { ShowHide, Capture };

    // window owns the keys with the system's service; null registers them for no window (tests).
    // With a window, a Wayland session's desktop shortcuts are bound at the first event-loop turn.
    explicit HotKeys(QWidget *window, QObject *parent = nullptr);

    // Whether the keys are the desktop's business in this session (Wayland): the settings dialog
    // then shows the desktop's note instead of the key fields.
    static bool desktopBinds();
    // The hot-key id of action, as the system sees it.
    static int idOf(Action action);

    // The key stored for action (0 when none is set).
    int key(Action action) const;
    // Takes the stored keys; the capture key only once the user set one. A key outside the table
    // or refused by the system leaves its action without a key.
    void registerStored();
    // Releases both keys (quitting).
    void releaseAll();
    // Makes qtKey action's key in place of the current one: the current key is released first; on
    // success the new one is stored, on disk at once (however the settings dialog is closed, it is
    // the key after the next start). 0 turns the capture key off. False for a key outside the
    // table (nothing changes) or one the system refused (no key is left).
    bool set(Action action, int qtKey);
    // True while action's key is held.
    bool isRegistered(Action action) const;

    // In a Wayland session: asks the desktop again for both keys, offering its dialog to change
    // them; parent is the window asking.
    void changeOnDesktop(QWidget *parent);
    // What the desktop bound, or how to bind the keys by hand, in the interface language.
    QString desktopNote() const;
    // Whether changeOnDesktop can change the keys (the desktop bound them).
    bool desktopChangeable() const;

signals:
    void toggleRequested();
    void captureRequested();
    // What the desktop bound changed (desktopNote, desktopChangeable).
    void desktopChanged();

private:
    // Registers qtKey as action's key with the system; false when outside the table, refused, or
    // held by the other action.
    bool take(Action action, int qtKey);
    void release(Action action);
    void onPress(int id, int virtualKey, int modifiers);
    quintptr windowId() const;
    void bindOnDesktop(quintptr parent, bool change);

    QPointer<QWidget> m_window;
    DesktopShortcuts *m_desktop = nullptr;
};
