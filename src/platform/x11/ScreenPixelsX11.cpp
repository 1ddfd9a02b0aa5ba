#include "ScreenPixels.h"

#include "PlatformLog.h"

#include <QGuiApplication>
#include <QSysInfo>

#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

struct Free
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T> using Reply = std::unique_ptr<T, Free>;

// The root window's visual when its pixels are what QImage::Format_RGB32 reads: 32 bits a pixel
// in this machine's byte order, 8 bits of red, green and blue. Anything else goes through Qt.
const xcb_screen_t *rgb32Root(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (setup->image_byte_order != (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return nullptr;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    if (!screen || (screen->root_depth != 24 && screen->root_depth != 32))
        return nullptr;
    bool bpp32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        bpp32 |= f.data->depth == screen->root_depth && f.data->bits_per_pixel == 32;
    if (!bpp32)
        return nullptr;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual)
                return v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff
                    ? screen
                    : nullptr;
        }
    }
    return nullptr;
}

// The memory stays mapped while an image uses it; the display let go of it after the grab.
struct Mapping
{
    void *address;
    size_t bytes;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->address, mapping->bytes);
    delete mapping;
}

bool localSocket(xcb_connection_t *connection)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr *>(&address), &length) == 0
        && address.ss_family == AF_UNIX;
}

// The rectangle of the monitor at rect's top-left when rect is its size give or take Qt's rounding:
// the display knows it to the pixel. rect itself where RandR has no monitors (before 1.5).
QRect monitorAt(xcb_connection_t *connection, xcb_window_t root, const QRect &rect)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!extension || !extension->present)
        return rect;
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 5))
        return rect;
    Reply<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!monitors)
        return rect;
    for (auto m = xcb_randr_get_monitors_monitors_iterator(monitors.get()); m.rem; xcb_randr_monitor_info_next(&m)) {
        const QRect monitor(m.data->x, m.data->y, m.data->width, m.data->height);
        if (monitor.topLeft() == rect.topLeft() && qAbs(monitor.width() - rect.width()) <= 1
            && qAbs(monitor.height() - rect.height()) <= 1)
            return monitor;
    }
    return rect;
}

} // namespace

namespace ScreenPixels {

QImage grab(const QRect &wanted)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    const xcb_screen_t *screen = connection ? rgb32Root(connection) : nullptr;
    if (!screen)
        return QImage();
    // Outside the root the server answers with an error, not a picture.
    const QRect rect = monitorAt(connection, screen->root, wanted)
        & QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    if (rect.isEmpty())
        return QImage();
    // A request of an extension the display lacks would close the connection, Qt's with it.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return QImage();
    // Memory handed over as a file descriptor (MIT-SHM 1.2), which only a local socket can carry;
    // SysV segments could name another process's memory in another IPC namespace (a container).
    Reply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 2) || !localSocket(connection))
        return QImage();

    const size_t bytes = size_t(rect.width()) * size_t(rect.height()) * 4;
    const int fd = memfd_create("qpa-screen", MFD_CLOEXEC);
    if (fd < 0)
        return QImage();
    // xcb closes the descriptor it sends; this copy maps the memory once the server has filled it.
    const int sent = ftruncate(fd, off_t(bytes)) == 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (sent < 0) {
        close(fd);
        return QImage();
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    Reply<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_shm_attach_fd_checked(connection, segment, uint32_t(sent), 0)));
    if (error) {
        close(fd);
        return QImage();
    }
    Reply<xcb_shm_get_image_reply_t> image(xcb_shm_get_image_reply(
        connection,
        xcb_shm_get_image(connection, screen->root, int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()),
                          uint16_t(rect.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
        nullptr));
    xcb_shm_detach(connection, segment);
    xcb_flush(connection);
    // Mapped in one go after the server wrote the pages: a fault per page costs more than the pass.
    void *address = image ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0) : MAP_FAILED;
    close(fd);
    if (!image)
        qCInfo(lcPlatform, "The display refused the shared-memory picture of the screen");
    if (address == MAP_FAILED)
        return QImage();
    auto *mapping = new Mapping{address, bytes};
    // The server leaves the padding byte of a 24-bit pixel at 0, where QImage's RGB32 has 0xff:
    // composed or converted, such a picture would count as transparent.
    auto *pixel = static_cast<quint32 *>(address);
    for (auto *end = pixel + bytes / 4; pixel != end; ++pixel)
        *pixel |= 0xff000000u;
    return QImage(static_cast<uchar *>(address), rect.width(), rect.height(), rect.width() * 4, QImage::Format_RGB32,
                  unmap, mapping);
}

} // namespace ScreenPixels
