// The program's global hot keys (show/hide the main window, start a capture): which stored key
// each is, how it is registered and which presses are it. Keys are Qt key codes (as stored in the
// settings) throughout; the virtual-key code the system speaks comes from the settings' key-name
// table. Both follow one rule: F1 to F12 alone, any other key of the table with Ctrl+Shift.
#pragma once

#include <QString>
#include <QtGlobal>

class ShowHideHotKey
{
public:
    ShowHideHotKey() = delete;

    // Which of the program's hot keys. The capture key is off (not stored) until the user sets one.
    enum Purpose { ShowHide, Capture };

    // True for a key of the key-name table.
    static bool isUsable(int qtKey);
    // Modifiers the key is registered with: none for F1 to F12, Ctrl+Shift for the rest.
    static int modifiersFor(int qtKey);
    // "F4" for a function key, "Shift + Ctrl + A" otherwise; empty for a key outside the table.
    static QString displayText(int qtKey);

    // The key as a desktop's shortcut settings name it (the freedesktop shortcuts format, X key
    // names): "F4", "CTRL+SHIFT+a", "CTRL+SHIFT+bracketleft"; empty for a key outside the table.
    static QString desktopTrigger(int qtKey);

    // The key stored in the settings for purpose (0 when none is set).
    static int storedKey(Purpose purpose = ShowHide);
    // Stores qtKey for purpose (0 turns the capture key off).
    static void storeKey(int qtKey, Purpose purpose = ShowHide);

    // window is the native window (WId) that owns the key: the main window.
    // Takes qtKey as the purpose's hot key; false when it is outside the table, refused by the
    // system, or held by the program's other hot key.
    static bool registerKey(quintptr window, int qtKey, Purpose purpose = ShowHide);
    // Releases it; harmless when none is held.
    static void unregisterKey(quintptr window, Purpose purpose = ShowHide);
    // True while window holds an accepted hot key for purpose.
    static bool isRegistered(quintptr window, Purpose purpose = ShowHide);

    // True when a press the hot-key service delivered (id, virtual key, modifiers) is purpose's
    // hot key qtKey: its virtual key, alone for F1 to F12 or with exactly Ctrl+Shift.
    static bool matches(int qtKey, int id, int virtualKey, int modifiers, Purpose purpose = ShowHide);

    // The hot-key id of purpose, as the system sees it.
    static int idOf(Purpose purpose);
};
