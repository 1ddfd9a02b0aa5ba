// Windows body of the global hot key: RegisterHotKey on a message-only window of this body's own.
// Not on a Qt window: Qt gives a widget a new HWND when its window flags change or it is
// re-created, and the system drops a window's hot keys with the window. Not on the thread either:
// a thread message has no window to be dispatched to, and the modal loops of native dialogs (the
// file dialogs, message boxes) drop it, so the key would die while such a dialog is open. A
// window's WM_HOTKEY reaches its procedure through whichever loop dispatches it.
#include "GlobalHotKey.h"

#include <windows.h>

namespace {

constexpr wchar_t kWindowClass[] = L"QuorvikPcAssistHotKeys";

class WinHotKeyBackend : public HotKeyBackend
{
public:
    explicit WinHotKeyBackend(GlobalHotKey *owner)
    {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        // A second backend (tests switch bodies) finds the class registered: that is fine.
        RegisterClassExW(&windowClass);
        m_window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        if (m_window)
            SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        else
            qWarning("GlobalHotKey: no message window (error %lu); hot keys are refused", GetLastError());
    }

    ~WinHotKeyBackend() override
    {
        // Its hot keys go with it.
        if (m_window)
            DestroyWindow(m_window);
    }

    bool registerKey(WId, int id, int modifiers, int virtualKey) override
    {
        if (!m_window)
            return false;
        // A window keeps every registration of an id: the old one goes first.
        UnregisterHotKey(m_window, id);
        return RegisterHotKey(m_window, id, UINT(modifiers) | MOD_NOREPEAT, UINT(virtualKey)) != 0;
    }

    void unregisterKey(WId, int id) override
    {
        if (m_window)
            UnregisterHotKey(m_window, id);
    }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_HOTKEY)
            return DefWindowProcW(window, message, wParam, lParam);
        if (auto *owner = reinterpret_cast<GlobalHotKey *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            owner->deliver(int(wParam), HIWORD(lParam), LOWORD(lParam) & ~MOD_NOREPEAT);
        return 0;
    }

    HWND m_window = nullptr;
};

} // namespace

std::unique_ptr<HotKeyBackend> createNativeHotKeyBackend(GlobalHotKey *owner)
{
    return std::make_unique<WinHotKeyBackend>(owner);
}
