// Where the overlay's pictures come from: the session's own way of reading the screens (X11
// shared memory or Qt's grab, Windows' grab) or, in a Wayland session, the desktop's portal.
#pragma once

#include "CaptureSelection.h"
#include "DesktopGrab.h"

#include <QWindow>

#include <functional>

class QObject;

namespace ScreenSource {

using Done = std::function<void(const DesktopGrab::Pictures &)>;

// Whether the pictures come from the desktop, later and perhaps after asking the user.
bool throughDesktop();
// Takes a picture of every screen; done gets them once (empty when the desktop refused), at once
// where the program reads the screens itself, else from the event loop and not after context is
// gone. window (may be 0) is what a question of the desktop belongs to.
void take(WId window, QObject *context, const Done &done);

// The windows on the desktop now, as the overlay offers them under the pointer (device pixels).
QList<CaptureSelection::Target> windows();

} // namespace ScreenSource
