#include "CaptureSession.h"

#include "DesktopGrab.h"
#include "MemoryTrim.h"
#include "MyMessageBox.h"
#include "PortalScreenshot.h"
#include "ScreenCaptureDialog.h"
#include "ScreenSource.h"
#include "StartupTrace.h"

#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

QString CaptureSession::refusedText()
{
    return tr("无法截取屏幕：桌面拒绝了截图请求");
}

CaptureSession::CaptureSession(QObject *parent)
    : QObject(parent)
{
}

CaptureSession::~CaptureSession()
{
    delete m_overlay;
}

ScreenCaptureDialog *CaptureSession::overlay() const
{
    return m_overlay.data();
}

void CaptureSession::start(QWidget *from)
{
    StartupTrace::mark("capture requested");
    if (m_overlay) {
        m_overlay->show();
        m_overlay->raise();
        m_overlay->activateWindow();
        return;
    }
    if (m_pending)
        return;
    if (from && from->isVisible() && !from->isMinimized()) {
        m_hidden = from;
        // GNOME asks once whether the program may take pictures of the screen, and asks only the
        // program in front: the first request goes while the window is still up, its picture unused.
        static bool asked = false;
        if (ScreenSource::throughDesktop() && PortalScreenshot::asksOnlyTheProgramInFront() && !asked) {
            asked = true;
            take(true);
            return;
        }
        hideAndOpen();
        return;
    }
    open();
}

void CaptureSession::hideAndOpen()
{
    if (QWidget *from = m_hidden.data()) {
        from->hide();
        // The window system repaints what was under it only after the unmap has gone round the
        // other programs; a grab right away would still find the pressed button there.
        m_pending = true;
        QTimer::singleShot(kSettleMs, this, &CaptureSession::open);
        return;
    }
    open();
}

void CaptureSession::open()
{
    m_pending = false;
    take(false);
}

void CaptureSession::take(bool askFirst)
{
    m_pending = true;
    delete m_request;
    m_request = new QObject(this);
    const WId window = ScreenSource::throughDesktop() && m_hidden ? m_hidden->winId() : 0;
    ScreenSource::take(window, m_request, [this, askFirst](const DesktopGrab::Pictures &pictures) {
        m_pending = false;
        m_request->deleteLater();
        if (!pictures.isEmpty() && askFirst) {
            hideAndOpen();
            return;
        }
        if (!pictures.isEmpty()) {
            openOverlay(new ScreenCaptureDialog(pictures));
            return;
        }
        // Nothing to cut: a black overlay would look like a capture; the user is told instead.
        if (m_hidden) {
            m_hidden->show();
            m_hidden.clear();
        }
        emit finished();
        MyMessageBox box(nullptr);
        box.showMessage(QMessageBox::Warning, tr("系统消息"), refusedText());
    });
}

void CaptureSession::openOverlay(ScreenCaptureDialog *overlay)
{
    StartupTrace::mark("capture screens grabbed");
    StartupTrace::markAfterFirstPaint(overlay, "capture overlay painted");
    overlay->setModal(false);
    connect(overlay, &QDialog::finished, this, &CaptureSession::onOverlayFinished);
    // The windows a click may take are read once the overlay shows: with thousands of windows
    // the list takes long, and the overlay answers meanwhile. Queued: the painted frame is shown
    // first.
    connect(
        overlay, &ScreenCaptureDialog::firstPainted, overlay,
        [overlay] {
            ScreenSource::readWindows(overlay->windowIds(), overlay, [overlay](const ScreenSource::Windows &windows) {
                StartupTrace::mark("capture windows listed");
                overlay->setWindows(windows);
            });
        },
        Qt::QueuedConnection);
    m_overlay = overlay;
    overlay->show();
    emit opened();
}

void CaptureSession::onOverlayFinished()
{
    const QPointer<QWidget> opened = m_overlay ? m_overlay->openedWindow() : nullptr;
    if (m_overlay && sender() == m_overlay.data()) {
        // The screens' pictures go with it (tens of megabytes on large screens); once it is gone
        // the heap they leave is handed back.
        connect(m_overlay.data(), &QObject::destroyed, this,
                [this] { QTimer::singleShot(0, this, [] { MemoryTrim::giveBack(); }); });
        m_overlay->deleteLater();
    }
    m_overlay.clear();
    if (m_hidden) {
        m_hidden->show();
        m_hidden.clear();
        // Shown again, the window would cover what the overlay just opened: Windows activates and
        // raises a window that is shown.
        if (opened) {
            opened->raise();
            opened->activateWindow();
        }
    }
    emit finished();
}

void CaptureSession::cancel()
{
    m_pending = false;
    delete m_request;
    m_hidden.clear();
    delete m_overlay;
}
