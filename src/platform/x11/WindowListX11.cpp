#include "WindowList.h"

#include "DesktopSession.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct Free
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

// Parts nested deeper than this, or more of them, are not offered: a browser or an old toolkit
// may have thousands, and the list is read while the user waits for the overlay.
constexpr int kMaxDepth = 6;
constexpr int kMaxWindows = 4000;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

QList<uint32_t> property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type, uint32_t length = 4096)
{
    QList<uint32_t> values;
    if (name == XCB_ATOM_NONE)
        return values;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, length), nullptr));
    if (!reply || reply->format != 32)
        return values;
    const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

struct Reader
{
    xcb_connection_t *c;
    xcb_window_t root;
    QList<WindowList::Window> list;

    // The window's rectangle on the root, or null when it is not shown.
    QRect onRoot(xcb_window_t w) const
    {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            return QRect();
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        Reply<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
        if (!geometry || !at)
            return QRect();
        return QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
    }

    // The visible parts inside w (which has index parent), front to back, innermost after theirs.
    void addChildren(xcb_window_t w, int parent, const QRect &clip, int depth)
    {
        if (depth > kMaxDepth)
            return;
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree)
            return;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        // The tree lists children bottom to top.
        for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0 && list.size() < kMaxWindows; --i) {
            const QRect rect = onRoot(children[i]) & clip;
            if (rect.isEmpty())
                continue;
            list.append({rect, parent});
            addChildren(children[i], int(list.size()) - 1, rect, depth + 1);
        }
    }
};

} // namespace

namespace WindowList {

QList<Window> read()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || DesktopSession::isWayland())
        return {};
    xcb_connection_t *c = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return {};
    Reader reader{c, screen->root, {}};
    const QList<uint32_t> stacking = property(c, screen->root, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE");
    const QList<uint32_t> skippedTypes = {atom(c, "_NET_WM_WINDOW_TYPE_DOCK"), atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP")};
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t hidden = atom(c, "_NET_WM_STATE_HIDDEN");
    const xcb_atom_t frameExtents = atom(c, "_NET_FRAME_EXTENTS");
    const xcb_atom_t gtkExtents = atom(c, "_GTK_FRAME_EXTENTS");
    // The list runs bottom to top.
    for (qsizetype i = stacking.size() - 1; i >= 0 && reader.list.size() < kMaxWindows; --i) {
        const xcb_window_t client = stacking.at(i);
        bool skip = false;
        for (uint32_t t : property(c, client, type, XCB_ATOM_ATOM))
            skip |= skippedTypes.contains(t);
        if (skip || property(c, client, state, XCB_ATOM_ATOM).contains(hidden))
            continue;
        const QRect client_rect = reader.onRoot(client);
        if (client_rect.isEmpty())
            continue;
        QRect frame = client_rect;
        // The window manager's title bar and borders, around the client.
        const QList<uint32_t> wm = property(c, client, frameExtents, XCB_ATOM_CARDINAL, 4);
        if (wm.size() == 4)
            frame.adjust(-int(wm.at(0)), -int(wm.at(2)), int(wm.at(1)), int(wm.at(3)));
        // A window that draws its own frame keeps its shadow inside the client: left out.
        const QList<uint32_t> gtk = property(c, client, gtkExtents, XCB_ATOM_CARDINAL, 4);
        if (gtk.size() == 4)
            frame.adjust(int(gtk.at(0)), int(gtk.at(2)), -int(gtk.at(1)), -int(gtk.at(3)));
        if (frame.isEmpty())
            continue;
        reader.list.append({frame, -1});
        reader.addChildren(client, int(reader.list.size()) - 1, frame & client_rect, 1);
    }
    return reader.list;
}

} // namespace WindowList
