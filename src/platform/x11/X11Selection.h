// Whether an X11 manager selection of this display's screen ("_NET_SYSTEM_TRAY_S", "_NET_WM_CM_S",
// the screen number appended) has an owner: how a tray or a compositing manager announces itself.
#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>

namespace X11Selection {

inline bool isOwned(xcb_connection_t *connection, const QByteArray &prefix)
{
    int screen = 0;
    char *host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    const QByteArray name = prefix + QByteArray::number(screen);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    // Nobody has ever asked for the name: nobody owns the selection.
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace X11Selection
