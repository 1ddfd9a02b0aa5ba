// The pixels of the screen straight from the display server, where it has a faster way than Qt's
// grab: on X11 through shared memory, so that two 4K screens (66 MB) are not sent down the socket.
#pragma once

#include <QImage>
#include <QRect>

namespace ScreenPixels {

// The desktop's pixels in native (device) coordinates, as one opaque image of the part of rect
// the desktop has. A null image where this system has no such way or the display refuses it: the
// caller uses Qt's grab.
QImage grab(const QRect &nativeRect);

} // namespace ScreenPixels
