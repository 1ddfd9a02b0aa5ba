// The X11 system tray (the _NET_SYSTEM_TRAY selection), asked without Qt's tray code.
#pragma once

namespace X11Tray {

// Whether this process runs on X11 (where the tray may appear later and is worth looking for).
bool usable();
// Whether a tray manager owns the selection of the default screen now.
bool present();

} // namespace X11Tray
