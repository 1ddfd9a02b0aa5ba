// The windows on the desktop as the capture overlay offers them under the pointer: each one's
// visible frame (title bar and borders, no shadow, no invisible resize border) and the parts
// inside it the system knows of (child windows, controls).
#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QRect>
#include <qwindowdefs.h>

namespace WindowList {

struct Window
{
    // In the desktop's device pixels (each screen's native rectangle).
    QRect frame;
    // The index of the window this one lies in, or -1 for a top-level window.
    int parent = -1;
};

// Front to back, each window followed by its parts; never docks, panels or the desktop, nor
// minimized or hidden windows. Empty where the system keeps the list to itself (Wayland). What was
// found by the deadline, at most a few thousand; without the windows skipped (the overlay's own).
// May run on any thread.
QList<Window> read(const QDeadlineTimer &deadline, const QList<WId> &skipped);

} // namespace WindowList
