// What kind of desktop session the program runs in, and the Qt platform chosen for it.
#pragma once

#include <QString>

namespace DesktopSession {

// The name of the program's desktop entry: portals and the desktop find the program by it.
inline const QString kDesktopFileName = QStringLiteral("quorvik-pc-assist");

// Whether the user's session is a Wayland one, whatever Qt platform this process uses.
bool isWayland();

// Before the application object. In a Wayland session the windows run on XWayland (where a
// window may place, keep on top and move itself), unless the user chose a Qt platform or there
// is no X server to run on.
void chooseQtPlatform();

// Before the application object. Without a session bus named in the environment, libdbus and GLib
// start one of their own ("autolaunch") the first time anything asks for it (Qt's tray icon and
// accessibility, the portals, GTK's settings), and it outlives the program. The user's bus in the
// runtime folder is named when there is one, else no bus at all: the program works without it.
// Programs started from here inherit the choice.
void avoidBusAutolaunch();

} // namespace DesktopSession
