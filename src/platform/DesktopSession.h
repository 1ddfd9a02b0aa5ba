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

} // namespace DesktopSession
