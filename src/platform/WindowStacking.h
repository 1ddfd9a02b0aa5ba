// Whether the window system keeps a window above the full-screen window of the program it
// belongs to.
#pragma once

namespace WindowStacking {

// True where a window made transient for (owned by) another of the program's windows stays above
// it, a full-screen one included, and shows there without taking its keyboard: X11 window managers
// and Windows. False where the program cannot tell (Wayland: the compositor may keep a full-screen
// surface above everything).
bool keepsAboveOwner();

} // namespace WindowStacking
