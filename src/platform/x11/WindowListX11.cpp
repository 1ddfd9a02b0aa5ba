#include "WindowList.h"

#include "DesktopSession.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

struct Free
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T> using Reply = std::unique_ptr<T, Free>;

struct Disconnect
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};

// Parts nested deeper than this, or more of them, are not offered: a browser or an old toolkit
// may have thousands.
constexpr int kMaxDepth = 6;
constexpr int kMaxWindows = 4000;
// Requests sent before their replies are read: a round trip to the server is paid once for a
// batch rather than once for every question about every window (3,500 windows asked one by one
// took half a minute). Between batches the deadline is looked at.
constexpr int kBatch = 256;

// A property's 32-bit values; empty when it is not there.
QList<uint32_t> values(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    QList<uint32_t> values;
    if (!cookie.sequence)
        return values;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 32)
        return values;
    const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

xcb_get_property_cookie_t askProperty(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type,
                                      uint32_t length = 4096)
{
    // A property the server has no name for is on no window: not asked (each would be an error).
    if (name == XCB_ATOM_NONE)
        return {0};
    return xcb_get_property(c, 0, w, name, type, 0, length);
}

// Where a window lies on the root, asked in one go.
struct Place
{
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t at;

    Place(xcb_connection_t *c, xcb_window_t w, xcb_window_t root)
        : attributes(xcb_get_window_attributes(c, w))
        , geometry(xcb_get_geometry(c, w))
        , at(xcb_translate_coordinates(c, w, root, 0, 0))
    {
    }

    // The window's rectangle on the root, or null when it is not shown. Every reply is read.
    QRect read(xcb_connection_t *c) const
    {
        Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributes, nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometry, nullptr));
        Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(c, at, nullptr));
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT || !g || !t)
            return QRect();
        return QRect(t->dst_x, t->dst_y, g->width, g->height);
    }
};

// A window found, with the parts found inside it (front to back).
struct Node
{
    xcb_window_t id;
    QRect frame;
    // What its parts are cut to: its frame, for a top-level window only the client's part of it.
    QRect clip;
    QList<int> parts;
};

enum Atom { Type, State, Hidden, FrameExtents, GtkExtents, Dock, Desktop, Stacking, kAtoms };
const char *const kAtomNames[kAtoms] = {"_NET_WM_WINDOW_TYPE",         "_NET_WM_STATE",
                                        "_NET_WM_STATE_HIDDEN",        "_NET_FRAME_EXTENTS",
                                        "_GTK_FRAME_EXTENTS",          "_NET_WM_WINDOW_TYPE_DOCK",
                                        "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_CLIENT_LIST_STACKING"};

struct Reader
{
    xcb_connection_t *c;
    xcb_window_t root;
    QDeadlineTimer deadline;
    xcb_atom_t atoms[kAtoms] = {};
    QList<Node> nodes;
    QList<int> topLevels;

    bool full() const { return nodes.size() >= kMaxWindows || deadline.hasExpired(); }

    bool internAtoms()
    {
        xcb_intern_atom_cookie_t cookies[kAtoms];
        for (int i = 0; i < kAtoms; ++i)
            cookies[i] = xcb_intern_atom(c, 1, uint16_t(std::strlen(kAtomNames[i])), kAtomNames[i]);
        for (int i = 0; i < kAtoms; ++i) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return atoms[Stacking] != XCB_ATOM_NONE;
    }

    // The clients without docks, desktops and hidden windows, front to back.
    void readTopLevels(const QList<uint32_t> &stacking)
    {
        struct Asked
        {
            xcb_window_t id;
            xcb_get_property_cookie_t type, state, wm, gtk;
            Place place;
        };
        // The list runs bottom to top.
        for (qsizetype end = stacking.size(); end > 0 && !full(); end -= kBatch) {
            QList<Asked> asked;
            for (qsizetype i = end - 1; i >= 0 && i >= end - kBatch; --i) {
                const xcb_window_t w = stacking.at(i);
                asked.append({w, askProperty(c, w, atoms[Type], XCB_ATOM_ATOM),
                              askProperty(c, w, atoms[State], XCB_ATOM_ATOM),
                              askProperty(c, w, atoms[FrameExtents], XCB_ATOM_CARDINAL, 4),
                              askProperty(c, w, atoms[GtkExtents], XCB_ATOM_CARDINAL, 4), Place(c, w, root)});
            }
            for (const Asked &a : asked) {
                bool skip = false;
                for (uint32_t t : values(c, a.type))
                    skip |= t == atoms[Dock] || t == atoms[Desktop];
                skip |= values(c, a.state).contains(atoms[Hidden]);
                const QRect client = a.place.read(c);
                const QList<uint32_t> wm = values(c, a.wm);
                const QList<uint32_t> gtk = values(c, a.gtk);
                if (skip || client.isEmpty() || nodes.size() >= kMaxWindows)
                    continue;
                QRect frame = client;
                // The window manager's title bar and borders, around the client.
                if (wm.size() == 4)
                    frame.adjust(-int(wm.at(0)), -int(wm.at(2)), int(wm.at(1)), int(wm.at(3)));
                // A window that draws its own frame keeps its shadow inside the client: left out.
                if (gtk.size() == 4)
                    frame.adjust(int(gtk.at(0)), int(gtk.at(2)), -int(gtk.at(1)), -int(gtk.at(3)));
                if (frame.isEmpty())
                    continue;
                topLevels.append(int(nodes.size()));
                nodes.append({a.id, frame, frame & client, {}});
            }
        }
    }

    // The visible parts inside the windows of one level, front to back; returns those found.
    QList<int> readParts(const QList<int> &level)
    {
        QList<int> found;
        for (qsizetype start = 0; start < level.size() && !full(); start += kBatch) {
            const QList<int> batch = level.mid(start, kBatch);
            QList<xcb_query_tree_cookie_t> trees;
            for (int n : batch)
                trees.append(xcb_query_tree(c, nodes.at(n).id));
            struct Asked
            {
                int parent;
                Place place;
                xcb_window_t id;
            };
            QList<Asked> asked;
            for (qsizetype i = 0; i < batch.size(); ++i) {
                Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, trees.at(i), nullptr));
                if (!tree)
                    continue;
                const xcb_window_t *children = xcb_query_tree_children(tree.get());
                // The tree lists children bottom to top.
                for (int k = xcb_query_tree_children_length(tree.get()) - 1; k >= 0; --k)
                    asked.append({batch.at(i), Place(c, children[k], root), children[k]});
            }
            for (const Asked &a : asked) {
                const QRect rect = a.place.read(c) & nodes.at(a.parent).clip;
                if (rect.isEmpty() || nodes.size() >= kMaxWindows)
                    continue;
                nodes[a.parent].parts.append(int(nodes.size()));
                found.append(int(nodes.size()));
                nodes.append({a.id, rect, rect, {}});
            }
        }
        return found;
    }

    // Each window followed by its parts, front to back.
    void flatten(int node, int parent, QList<WindowList::Window> &list) const
    {
        list.append({nodes.at(node).frame, parent});
        const int index = int(list.size()) - 1;
        for (int part : nodes.at(node).parts)
            flatten(part, index, list);
    }
};

} // namespace

namespace WindowList {

QList<Window> read(const QDeadlineTimer &deadline, const QList<WId> &skipped)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || DesktopSession::isWayland())
        return {};
    // A connection of its own: this runs off the GUI thread, and may still be asking when the
    // program's own connection has gone at its end.
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t *c = connection.get();
    if (xcb_connection_has_error(c))
        return {};
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return {};
    Reader reader{c, screens.data->root, deadline, {}, {}, {}};
    if (!reader.internAtoms())
        return {};
    QList<uint32_t> stacking = values(c, askProperty(c, reader.root, reader.atoms[Stacking], XCB_ATOM_WINDOW, 1 << 20));
    stacking.removeIf([&](uint32_t w) { return skipped.contains(WId(w)); });
    reader.readTopLevels(stacking);
    QList<int> level = reader.topLevels;
    for (int depth = 1; depth <= kMaxDepth && !level.isEmpty() && !reader.full(); ++depth)
        level = reader.readParts(level);

    QList<Window> list;
    for (int top : reader.topLevels)
        reader.flatten(top, -1, list);
    return list;
}

} // namespace WindowList
