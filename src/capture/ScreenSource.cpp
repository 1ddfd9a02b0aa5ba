#include "ScreenSource.h"

#include "PortalScreenshot.h"
#include "WindowList.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace {

// Tool tips and menus of this program must not end up in the picture. A tip is hidden by the press
// that starts the capture, yet the windows under it show it until the program has handled what the
// window system reported since (the expose of the uncovered part). A round trip to the display
// brings those reports in; handling them repaints the windows before the grab. Input and sockets
// wait, so no second capture request can start in the middle of this one.
DesktopGrab::Pictures grabWithoutOwnPopups()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && (w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup))
            w->hide();
    }
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0, 0, 0, 1, 1);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    return DesktopGrab::grabScreens();
}

std::function<ScreenSource::Windows()> &windowReader()
{
    static std::function<ScreenSource::Windows()> reader;
    return reader;
}

} // namespace

namespace ScreenSource {

bool throughDesktop()
{
    return PortalScreenshot::wanted();
}

void take(WId window, QObject *context, const Done &done)
{
    if (!throughDesktop()) {
        done(grabWithoutOwnPopups());
        return;
    }
    PortalScreenshot::request(window, context, [done](const QImage &desktop) {
        done(DesktopGrab::cutScreens(desktop, DesktopGrab::screenGeometries()));
    });
}

void setWindowReaderForTest(const std::function<Windows()> &reader)
{
    windowReader() = reader;
}

void readWindows(const QList<WId> &skipped, QObject *context, const std::function<void(const Windows &)> &done)
{
    std::function<Windows()> read = windowReader();
    if (!read) {
        read = [skipped] {
            Windows targets;
            for (const WindowList::Window &window : WindowList::read(QDeadlineTimer(kWindowListMs), skipped))
                targets.append({window.frame, window.parent});
            return targets;
        };
    }
    // With thousands of windows the list takes long (each is asked about on the display); the
    // overlay is up and answering meanwhile. The thread ends by itself; nothing waits for it.
    QPointer<QObject> guard(context);
    QThread *thread = QThread::create([read, guard, done] {
        const Windows windows = read();
        QMetaObject::invokeMethod(
            qApp,
            [guard, windows, done] {
                if (guard)
                    done(windows);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace ScreenSource
