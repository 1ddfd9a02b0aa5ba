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

using Windows = QList<CaptureSelection::Target>;

// How long the window list may take to read; what was found by then is offered.
constexpr int kWindowListMs = 1500;
// Reads the windows on the desktop, as the overlay offers them under the pointer (device pixels),
// on a thread of its own, at most kWindowListMs and a few thousand windows; done gets them on the
// GUI thread unless context is gone by then. The windows skipped (the overlay's own) are left out.
void readWindows(const QList<WId> &skipped, QObject *context, const std::function<void(const Windows &)> &done);
// Tests: reads the list instead of the system, on the reading thread; null gives the system back.
void setWindowReaderForTest(const std::function<Windows()> &reader);

} // namespace ScreenSource
