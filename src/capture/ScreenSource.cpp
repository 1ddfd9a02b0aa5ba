#include "ScreenSource.h"

#include "PortalScreenshot.h"
#include "WindowList.h"

#include <QApplication>
#include <QScreen>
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

QList<CaptureSelection::Target> windows()
{
    QList<CaptureSelection::Target> targets;
    for (const WindowList::Window &window : WindowList::read())
        targets.append({window.frame, window.parent});
    return targets;
}

} // namespace ScreenSource
