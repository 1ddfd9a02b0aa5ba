/*
 * Reports whether a compositing manager runs on the X11 display and marks a window to stay off the
 * taskbar and pager, both through the xcb connection Qt's native interface hands out. Without such
 * a connection composited() answers true and skipTaskbar() does nothing. skipTaskbar() interns its
 * three atoms with one round trip each, then replaces _NET_WM_STATE on the window.
 */
#include "WindowEffects.h"
#include "X11Selection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Asks with only_if_exists 0, so the server creates a name it has not seen; XCB_ATOM_NONE comes
// back only when the reply fails.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

namespace WindowEffects {

bool composited()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t *connection = x11->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    return X11Selection::isOwned(connection, "_NET_WM_CM_S");
}

void skipTaskbar(QWindow *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t atoms[] = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // One failed atom leaves the property unwritten rather than listing NONE in it.
    if (state == XCB_ATOM_NONE || atoms[0] == XCB_ATOM_NONE || atoms[1] == XCB_ATOM_NONE)
        return;
    // Set on the unmapped window; Qt keeps atoms it finds there when it adds its own at mapping.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM, 32, 2,
                        atoms);
    // Nothing waits on a reply here, so the flush is what sends the request.
    xcb_flush(connection);
}

} // namespace WindowEffects
