// A picture of the whole desktop taken by the desktop itself (org.freedesktop.portal.Screenshot):
// in a Wayland session a program cannot read the screen on its own, and an X11 grab under
// XWayland shows native windows black.
#pragma once

#include <QImage>
#include <QObject>
#include <QWindow>

#include <functional>

namespace PortalScreenshot {

// Whether captures go through the desktop's portal in this session.
bool wanted();

// Whether the desktop asks the user once before the first picture, and only the program in front
// (GNOME).
bool asksOnlyTheProgramInFront();

// Asks the desktop for a picture without its choosing dialog. done receives the picture, or a null
// image when the desktop refused, failed or has no portal. It runs once, from the event loop, and
// not at all once context is gone. parent (may be 0) is the window the desktop's question, if it
// asks one, belongs to.
void request(WId parent, QObject *context, std::function<void(const QImage &)> done);

} // namespace PortalScreenshot
