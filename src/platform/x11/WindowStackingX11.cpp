#include "WindowStacking.h"

#include <QGuiApplication>

namespace WindowStacking {

bool keepsAboveOwner()
{
    // ICCCM's WM_TRANSIENT_FOR, which Qt sets from the transient parent: window managers stack a
    // transient window above the window it is for, in that window's layer (a full-screen one's too).
    // The same build may run on Wayland, where this does not hold.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection();
}

} // namespace WindowStacking
