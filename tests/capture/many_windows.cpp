// Opens N small top-level X windows (a desktop with thousands of them, for the overlay's window
// list) and keeps them until killed. A window manager takes minutes to frame thousands, so none
// should run: this lists the windows in the root's _NET_CLIENT_LIST_STACKING itself, as one would.
// Prints "ready" once all are mapped and listed. Usage: capture_many_windows N
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

int main(int argc, char *argv[])
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 3500;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK;
    int mapped = 0;
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        windows.push_back(w);
        // Tiled over the screen, so that many are seen, each a different grey.
        const int16_t x = int16_t((i * 37) % (screen->width_in_pixels - 80));
        const int16_t y = int16_t((i * 53) % (screen->height_in_pixels - 60));
        const uint32_t values[] = {uint32_t((i * 2654435761u) & 0xffffff), XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, x, y, 80, 60, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, mask, values);
        char name[32];
        std::snprintf(name, sizeof name, "many-%d", i);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(std::strlen(name)), name);
        xcb_map_window(c, w);
    }
    xcb_flush(c);
    while (mapped < count) {
        xcb_generic_event_t *event = xcb_wait_for_event(c);
        if (!event)
            return 1;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            ++mapped;
        std::free(event);
    }
    const char name[] = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t *stacking = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!stacking)
        return 1;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, stacking->atom, XCB_ATOM_WINDOW, 32,
                        uint32_t(windows.size()), windows.data());
    std::free(stacking);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);
    pause();
    return 0;
}
