/*
 * Tells whether Qt runs on an X11 connection and whether a system tray owns this screen's
 * _NET_SYSTEM_TRAY_S selection; present() is false whenever usable() is.
 */
#include "X11Tray.h"

#include "X11Selection.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace X11Tray {

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool usable()
{
    return connection() != nullptr;
}

bool present()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    return X11Selection::isOwned(c, "_NET_SYSTEM_TRAY_S");
}

} // namespace X11Tray
