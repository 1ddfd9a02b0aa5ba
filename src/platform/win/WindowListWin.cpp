// Windows body of the window list: the top-level windows in z-order with the frame the desktop
// window manager draws (DWMWA_EXTENDED_FRAME_BOUNDS: without the invisible resize border that
// GetWindowRect includes since Windows 10), then their child windows.
#include "WindowList.h"

#include <windows.h>

#include <dwmapi.h>

#include <string_view>

namespace {

// Parts nested deeper than this, or more of them, are not offered (see the X11 body).
constexpr int kMaxDepth = 6;
constexpr int kMaxWindows = 4000;

QRect toRect(const RECT &r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

bool offered(HWND window)
{
    if (!IsWindowVisible(window) || IsIconic(window))
        return false;
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (exStyle & WS_EX_TOOLWINDOW)
        return false;
    // Windows of other virtual desktops and suspended store apps are "cloaked": there but unseen.
    DWORD cloaked = 0;
    if (SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked)
        return false;
    // The desktop and the taskbar.
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    const std::wstring_view cls(name);
    return cls != L"Progman" && cls != L"WorkerW" && cls != L"Shell_TrayWnd" && cls != L"Shell_SecondaryTrayWnd";
}

void addChildren(QList<WindowList::Window> &list, HWND window, int parent, const QRect &clip, int depth)
{
    if (depth > kMaxDepth)
        return;
    // Direct children, top of the z-order first.
    for (HWND child = GetWindow(window, GW_CHILD); child && list.size() < kMaxWindows;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT r;
        if (!GetWindowRect(child, &r))
            continue;
        const QRect rect = toRect(r) & clip;
        if (rect.isEmpty())
            continue;
        list.append({rect, parent});
        addChildren(list, child, int(list.size()) - 1, rect, depth + 1);
    }
}

BOOL CALLBACK addTopLevel(HWND window, LPARAM data)
{
    auto &list = *reinterpret_cast<QList<WindowList::Window> *>(data);
    if (list.size() >= kMaxWindows)
        return FALSE;
    if (!offered(window))
        return TRUE;
    RECT r;
    if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r)) && !GetWindowRect(window, &r))
        return TRUE;
    const QRect frame = toRect(r);
    if (frame.isEmpty())
        return TRUE;
    list.append({frame, -1});
    addChildren(list, window, int(list.size()) - 1, frame, 1);
    return TRUE;
}

} // namespace

namespace WindowList {

QList<Window> read(const QDeadlineTimer &, const QList<WId> &)
{
    // EnumWindows goes through the top-level windows in z-order, the front one first. The
    // coordinates are physical pixels: Qt makes the program aware of each monitor's DPI. Nothing
    // here waits for another program, so the count alone bounds it; the overlay's windows are tool
    // windows, left out like every other.
    QList<Window> list;
    EnumWindows(addTopLevel, reinterpret_cast<LPARAM>(&list));
    return list;
}

} // namespace WindowList
