// The rules of the program's global hot keys (show/hide the main window, start a capture): which
// keys may be one, how each is registered, named and recognised. Keys are Qt key codes (as stored
// in the settings) throughout; the virtual-key code the system speaks comes from the settings'
// key-name table. One rule for all: F1 to F12 alone, any other key of the table with Ctrl+Shift.
// Storing, registering and telling the keys apart is HotKeys' (src/shell).
#pragma once

#include <QString>

class ShowHideHotKey
{
public:
    ShowHideHotKey() = delete;

    // True for a key of the key-name table.
    static bool isUsable(int qtKey);
    // The virtual-key code the system registers qtKey by; 0 for a key outside the table.
    static int virtualKey(int qtKey);
    // Modifiers the key is registered with: none for F1 to F12, Ctrl+Shift for the rest.
    static int modifiersFor(int qtKey);
    // "F4" for a function key, "Shift + Ctrl + A" otherwise; empty for a key outside the table.
    static QString displayText(int qtKey);

    // The key as a desktop's shortcut settings name it (the freedesktop shortcuts format, X key
    // names): "F4", "CTRL+SHIFT+a", "CTRL+SHIFT+bracketleft"; empty for a key outside the table.
    static QString desktopTrigger(int qtKey);

    // True when a press the hot-key service delivered (virtual key, modifiers) is qtKey: its
    // virtual key, alone for F1 to F12 or with exactly Ctrl+Shift.
    static bool matches(int qtKey, int virtualKey, int modifiers);
};
