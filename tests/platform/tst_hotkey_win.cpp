// The global hot key on the Windows platform while a native file dialog runs its own modal loop:
// the press still arrives. Needs real windows: the Wine end-to-end check runs it on its desktop;
// offscreen it skips.
#include "GlobalHotKey.h"
#include "TestMain.h"

#include <QDir>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTimer>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kId = 0x4242;

void press(WORD virtualKey)
{
    INPUT input[2] = {};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = virtualKey;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// A shown dialog of the common dialogs' window class on this thread.
HWND shownNativeDialog()
{
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (!IsWindowVisible(window) || wcscmp(name, L"#32770") != 0)
                return TRUE;
            *reinterpret_cast<HWND *>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

class TestHotKeyWin : public QObject
{
    Q_OBJECT

private slots:
    void keyWorksWhileNativeDialogIsOpen();
};

void TestHotKeyWin::keyWorksWhileNativeDialogIsOpen()
{
    if (QGuiApplication::platformName() != u"windows"_s)
        QSKIP("needs the Windows platform (windows_e2e runs it)");
    GlobalHotKey *hotKey = GlobalHotKey::instance();
    QVERIFY(hotKey->registerHotKey(0, kId, GlobalHotKey::NoModifier, VK_F4));
    QSignalSpy activated(hotKey, &GlobalHotKey::activated);
    bool dialogSeen = false;
    bool pressed = false;
    int ticks = 0;
    // Runs inside the dialog's own message loop (Qt's timers go on there): presses F4 once the
    // dialog shows and has the keyboard, and closes it when the press has arrived or after 20 s.
    // Under Wine the press goes to whichever window has the X focus, which the desktop of the end
    // to end check may have left with a window of its own for a while.
    QTimer poll;
    poll.setInterval(100);
    connect(&poll, &QTimer::timeout, this, [&] {
        const HWND dialog = shownNativeDialog();
        if (!dialog)
            return;
        dialogSeen = true;
        if (!pressed) {
            if (GetForegroundWindow() != dialog && ++ticks < 50) {
                SetForegroundWindow(dialog);
                return;
            }
            pressed = true;
            press(VK_F4);
        } else if (!activated.isEmpty() || ++ticks > 250) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    });
    poll.start();
    QFileDialog::getSaveFileName(nullptr, u"保存图片"_s, QDir::tempPath() + u"/截图.png"_s);
    poll.stop();
    hotKey->unregisterHotKey(0, kId);
    QVERIFY2(dialogSeen, "no native file dialog was shown");
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), kId);
    QCOMPARE(activated.at(0).at(1).toInt(), int(VK_F4));
}

QPA_TEST_MAIN(TestHotKeyWin)
#include "tst_hotkey_win.moc"
