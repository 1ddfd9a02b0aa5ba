#include "ScreenCaptureDialog.h"

#include "AnnotationTextEdit.h"
#include "CaptureNotice.h"
#include "CaptureScreenView.h"
#include "CaptureToolbar.h"
#include "DesktopGrab.h"
#include "ImageFile.h"
#include "Magnifier.h"
#include "PinWindow.h"
#include "ProgramFont.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

const QColor kVeil(0, 0, 0, 110);
const QColor kOutline(255, 0, 0);
const QString kHint = u"拖动选择区域，Esc 退出"_s;

QFont hintFont()
{
    QFont font = ProgramFont::sans();
    font.setPixelSize(15);
    return font;
}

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

ScreenCaptureDialog::ScreenCaptureDialog(QWidget *parent)
    : ScreenCaptureDialog(grabWithoutOwnPopups(), parent)
{
}

ScreenCaptureDialog::ScreenCaptureDialog(const DesktopGrab::Pictures &pictures, QWidget *parent)
    : QDialog(parent)
{
    for (const DesktopGrab::ScreenShot &shot : pictures)
        m_ratio = qMax(m_ratio, shot.ratio());
    if (pictures.isEmpty())
        m_ratio = 1;
    QPoint origin;
    // One buffer for both: the pixmap takes the picture's pixels over, and on the raster paint
    // engine the image read back from it shares them (two copies were 127 MiB on two 4K screens).
    m_screenshot = QPixmap::fromImage(DesktopGrab::composeNative(pictures, m_ratio, &origin));
    m_picture = m_screenshot.toImage();
    m_area = QRect(QPoint(0, 0), m_screenshot.deviceIndependentSize().toSize());
    const auto overlayRect = [&](const QRect &native) {
        const auto at = [&](QPoint p) {
            return QPoint(qRound((p.x() - origin.x()) / m_ratio), qRound((p.y() - origin.y()) / m_ratio));
        };
        return QRect(at(native.topLeft()), at(native.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
    };
    // This window goes on the screen of the pointer, where the hint is read first.
    int home = 0;
    for (int i = 0; i < pictures.size(); ++i) {
        if (pictures.at(i).geometry.contains(QCursor::pos()))
            home = i;
    }
    for (int i = 0; i < pictures.size(); ++i) {
        const DesktopGrab::ScreenShot &shot = pictures.at(i);
        View view;
        view.offset = QPointF(shot.native().topLeft() - origin) / m_ratio;
        view.scale = shot.ratio() / m_ratio;
        view.screen = overlayRect(shot.native());
        view.geometry = shot.geometry;
        m_screens.append(view.screen);
        if (i == home)
            m_views.prepend(view);
        else
            m_views.append(view);
    }
    if (m_views.isEmpty())
        m_views.append(View{nullptr, QPointF(), 1, m_area, m_area});
    m_views.first().widget = this;
    init();
    setGeometry(m_views.first().geometry);
    // Each window fills its own screen; full-screen also lifts it above the panels.
    setWindowState(Qt::WindowFullScreen);
    for (int i = 1; i < m_views.size(); ++i)
        m_views[i].widget = new CaptureScreenView(this, i, m_views.at(i).geometry);
    m_hint = hintRect(m_views.first().screen);
}

ScreenCaptureDialog::ScreenCaptureDialog(const QPixmap &screenshot, const QRect &area,
                                         const QList<QRect> &screens, QWidget *parent)
    : QDialog(parent), m_screenshot(screenshot), m_picture(screenshot.toImage())
{
    m_ratio = m_picture.devicePixelRatio();
    m_area = QRect(QPoint(0, 0), area.size());
    m_views.append(View{this, QPointF(), 1, m_area, area});
    init();
    setGeometry(area);
    for (const QRect &screen : screens)
        m_screens.append(screen.translated(-area.topLeft()));
    m_hint = hintRect(screenAt(QCursor::pos() - area.topLeft()));
}

ScreenCaptureDialog::~ScreenCaptureDialog()
{
    // The other screens' windows are children; they go with this one.
}

void ScreenCaptureDialog::init()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    m_selection = QRect();
    setupForm();
    toolbar_->hide();
    // The picture covers the whole window; nothing needs to be cleared under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The magnifier follows the cursor before any button is pressed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_annotations, &AnnotationModel::changed, this, &ScreenCaptureDialog::onAnnotationsChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenCaptureDialog::onScreenRemoved);
}

QList<CaptureScreenView *> ScreenCaptureDialog::screenViews() const
{
    QList<CaptureScreenView *> views;
    for (const View &view : m_views) {
        if (auto *w = qobject_cast<CaptureScreenView *>(view.widget.data()))
            views.append(w);
    }
    return views;
}

QPointF ScreenCaptureDialog::toOverlay(const View &view, const QPointF &local) const
{
    return view.offset + local * view.scale;
}

QPointF ScreenCaptureDialog::toLocal(const View &view, const QPointF &overlay) const
{
    return (overlay - view.offset) / view.scale;
}

QRect ScreenCaptureDialog::toLocal(const View &view, const QRect &overlay) const
{
    if (view.scale == 1 && view.offset.isNull())
        return overlay;
    const QPointF a = toLocal(view, QPointF(overlay.topLeft()));
    const QPointF b = toLocal(view, QPointF(overlay.bottomRight() + QPoint(1, 1)));
    return QRect(a.toPoint(), b.toPoint() - QPoint(1, 1));
}

const ScreenCaptureDialog::View &ScreenCaptureDialog::viewAt(const QPoint &point) const
{
    for (const View &view : m_views) {
        if (view.widget && view.screen.contains(point))
            return view;
    }
    return m_views.first();
}

int ScreenCaptureDialog::handleSizeAt(const QPoint &point) const
{
    // Handles are drawn kHandleSize window pixels wide on every screen; in overlay units that is
    // more on a screen of a lower ratio.
    return qMax(1, qRound(SelectionGeometry::kHandleSize / viewAt(point).scale));
}

int ScreenCaptureDialog::handleMargin() const
{
    // Half a handle and the pixel of slack around it, on the screen that shows them largest.
    qreal scale = 1;
    for (const View &view : m_views)
        scale = qMin(scale, view.scale);
    return qCeil(SelectionGeometry::kHandleSize / scale);
}

void ScreenCaptureDialog::updateArea(const QRect &area)
{
    for (const View &view : m_views) {
        if (!view.widget)
            continue;
        const QRect local = toLocal(view, area);
        // Rounding at a fractional scale or ratio may reach a pixel further.
        const qreal ratio = view.widget->devicePixelRatio();
        const bool exact = view.scale == 1 && ratio == qFloor(ratio);
        view.widget->update(exact ? local : local.adjusted(-2, -2, 2, 2));
    }
}

void ScreenCaptureDialog::updateAll()
{
    for (const View &view : m_views) {
        if (view.widget)
            view.widget->update();
    }
}

void ScreenCaptureDialog::setCursorShape(Qt::CursorShape shape)
{
    for (const View &view : m_views) {
        if (view.widget)
            view.widget->setCursor(shape);
    }
}

QRect ScreenCaptureDialog::selectionInDevicePixels() const
{
    return hasSelection() ? DesktopGrab::toPixels(m_selection, m_ratio) : QRect();
}

void ScreenCaptureDialog::viewMouseEvent(int view, QMouseEvent *event)
{
    if (view <= 0 || view >= m_views.size())
        return;
    // Given to this window as if it had happened here, in its own coordinates.
    const QPointF overlay = toOverlay(m_views.at(view), event->position());
    const QPointF local = toLocal(m_views.first(), overlay);
    QMouseEvent forwarded(event->type(), local, event->globalPosition(), event->button(), event->buttons(),
                          event->modifiers());
    QCoreApplication::sendEvent(this, &forwarded);
}

void ScreenCaptureDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    for (CaptureScreenView *view : screenViews())
        view->hide();
}

void ScreenCaptureDialog::setupForm()
{
    setObjectName(u"ScreenCaptureDialog"_s);
    setWindowTitle(u"screen_capture_widget"_s);
    resize(400, 300);
    setWindowModality(Qt::WindowModal);
    setCursorShape(Qt::CrossCursor);

    toolbar_ = new CaptureToolbar(this);
    connect(toolbar_, &CaptureToolbar::copyClicked, this, &ScreenCaptureDialog::onCopy);
    connect(toolbar_, &CaptureToolbar::saveClicked, this, &ScreenCaptureDialog::onSave);
    connect(toolbar_, &CaptureToolbar::shareClicked, this, &ScreenCaptureDialog::onShare);
    connect(toolbar_, &CaptureToolbar::closeClicked, this, &ScreenCaptureDialog::close);
    connect(toolbar_, &CaptureToolbar::pinClicked, this, &ScreenCaptureDialog::onPin);
    connect(toolbar_, &CaptureToolbar::undoClicked, this, &ScreenCaptureDialog::onUndo);
    connect(toolbar_, &CaptureToolbar::redoClicked, this, &ScreenCaptureDialog::onRedo);
    connect(toolbar_, &CaptureToolbar::toolChanged, this, [this] { finishText(); });
    connect(toolbar_, &CaptureToolbar::resized, this, [this] {
        if (m_captureState == Selected)
            placeToolbar();
    });
}

bool ScreenCaptureDialog::hasSelection() const
{
    return m_selection.isValid() && !m_selection.isNull();
}

const QImage &ScreenCaptureDialog::composed() const
{
    if (m_composed.isNull() && hasSelection()) {
        const qreal ratio = m_picture.devicePixelRatio();
        QImage part = m_picture.copy(DesktopGrab::toPixels(m_selection, ratio));
        part.setDevicePixelRatio(ratio);
        m_composed = AnnotationPainter::render(part, m_annotations.annotations());
    }
    return m_composed;
}

void ScreenCaptureDialog::invalidateComposed()
{
    m_composed = QImage();
}

QPixmap ScreenCaptureDialog::selectedPixmap() const
{
    if (!hasSelection())
        return QPixmap();
    QPixmap part = QPixmap::fromImage(composed());
    // The pixels stay the screens' own; the ratio is the highest of the screens it crosses, so a
    // picture from one screen shows at its size there (a pin) and a mixed one loses nothing.
    qreal ratio = 0;
    for (const View &view : m_views) {
        if (view.screen.intersects(m_selection))
            ratio = qMax(ratio, view.scale * m_ratio);
    }
    part.setDevicePixelRatio(ratio > 0 ? ratio : m_ratio);
    return part;
}

QColor ScreenCaptureDialog::colorUnderCursor() const
{
    return m_cursorKnown ? Magnifier::colorAt(m_picture, m_cursor) : QColor();
}

QRect ScreenCaptureDialog::selectionFromPoints(const QPoint &press, const QPoint &current, bool *ok)
{
    const int left = qMin(press.x(), current.x());
    const int top = qMin(press.y(), current.y());
    const int right = qMax(press.x(), current.x());
    const int bottom = qMax(press.y(), current.y());
    const QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (ok)
        *ok = rect.width() >= 1 && rect.height() >= 1;
    return rect;
}

QPoint ScreenCaptureDialog::toolbarPosition(const QRect &selection, const QSize &toolbar,
                                            const QRect &screen)
{
    // The handles stick out of the selection by half their size, and take presses a pixel beyond:
    // the toolbar keeps clear of them so none sits under its buttons.
    const int gap = SelectionGeometry::kHandleSize / 2 + 2;
    QRect bar(QPoint(selection.left(), 0), toolbar);
    if (screen.bottom() - selection.bottom() >= toolbar.height() + gap)
        bar.moveTop(selection.bottom() + 1 + gap);
    else if (selection.top() - screen.top() >= toolbar.height() + gap - 1)
        bar.moveBottom(selection.top() - gap);
    else {
        bar.moveBottom(selection.bottom() - gap + 1);
        // Inside a selection narrower than the toolbar the buttons would hide the picture.
        if (selection.width() < toolbar.width())
            bar.moveLeft(selection.right());
    }
    // A selection at the right edge must not push the buttons off the screen.
    if (bar.right() > screen.right())
        bar.moveRight(screen.right());
    if (bar.left() < screen.left())
        bar.moveLeft(screen.left());
    return bar.topLeft();
}

QString ScreenCaptureDialog::suggestedFileName(const QDateTime &time)
{
    return ImageFile::suggestedFileName(time);
}

QString ScreenCaptureDialog::suggestedFilePath(const QDateTime &time)
{
    return ImageFile::suggestedFilePath(time);
}

void ScreenCaptureDialog::onShare()
{
}

void ScreenCaptureDialog::onWeiboLogin()
{
    accept();
}

void ScreenCaptureDialog::onCopy()
{
    finishText();
    if (!hasSelection())
        return;
    QApplication::clipboard()->setPixmap(selectedPixmap(), QClipboard::Clipboard);
    showNotice(u"已复制到剪贴板"_s, false);
}

void ScreenCaptureDialog::onSave()
{
    save();
}

bool ScreenCaptureDialog::save()
{
    finishText();
    const ImageFile::SaveResult result = ImageFile::askAndWrite(this, hasSelection() ? selectedPixmap().toImage() : QImage());
    if (result.outcome != ImageFile::SaveResult::Cancelled)
        showNotice(result.message, result.outcome == ImageFile::SaveResult::Failed);
    return result.outcome != ImageFile::SaveResult::Failed;
}

void ScreenCaptureDialog::showNotice(const QString &text, bool failure)
{
    QWidget *window = toolbar_->parentWidget();
    if (!m_notice)
        m_notice = new CaptureNotice(window);
    const View &view = viewAt(screenAround(m_selection).center());
    const QRect anchor = toolbar_->isVisible() ? toolbar_->geometry() : toLocal(view, m_selection);
    m_notice->showNear(text, anchor, window == view.widget ? toLocal(view, screenAround(m_selection)) : window->rect(), failure);
}

QString ScreenCaptureDialog::noticeText() const
{
    return m_notice && m_notice->isVisible() ? m_notice->text() : QString();
}

bool ScreenCaptureDialog::saveSelection(const QString &path) const
{
    return hasSelection() && ImageFile::write(selectedPixmap().toImage(), path);
}

void ScreenCaptureDialog::onPin()
{
    finishText();
    if (!hasSelection())
        return;
    const View &view = viewAt(m_selection.topLeft());
    const QPoint topLeft = view.widget->mapToGlobal(toLocal(view, QPointF(m_selection.topLeft())).toPoint());
    auto *pin = new PinWindow(selectedPixmap(), topLeft);
    pin->show();
    pin->raise();
    // It takes the keyboard, so Escape closes it right away.
    pin->activateWindow();
    accept();
}

void ScreenCaptureDialog::onUndo()
{
    finishText();
    m_annotations.undo();
}

void ScreenCaptureDialog::onRedo()
{
    finishText();
    m_annotations.redo();
}

void ScreenCaptureDialog::onAnnotationsChanged()
{
    invalidateComposed();
    if (hasSelection())
        updateArea(m_selection);
    toolbar_->setHistory(m_annotations.canUndo(), m_annotations.canRedo());
}

bool ScreenCaptureDialog::updateSelection(const QPoint &current)
{
    bool ok = false;
    const QRect old = m_selection;
    m_selection = selectionFromPoints(m_pressPoint, current, &ok);
    // The outline is drawn one pixel past the rectangle's right and bottom edges.
    QRect dirty = m_selection.adjusted(0, 0, 1, 1);
    if (old.isValid())
        dirty |= old.adjusted(0, 0, 1, 1);
    if (ok || old.isValid())
        updateArea(dirty);
    return ok;
}

void ScreenCaptureDialog::setSelection(const QRect &selection)
{
    if (selection == m_selection)
        return;
    // Handles stick out of the rectangle by half their size.
    const int margin = handleMargin();
    updateArea(m_selection.adjusted(-margin, -margin, margin, margin));
    m_selection = selection;
    invalidateComposed();
    if (m_notice)
        m_notice->hide();
    updateArea(m_selection.adjusted(-margin, -margin, margin, margin));
    placeToolbar();
}

QRect ScreenCaptureDialog::screenAt(const QPoint &point) const
{
    for (const QRect &screen : m_screens) {
        if (screen.contains(point))
            return screen;
    }
    return m_area;
}

QRect ScreenCaptureDialog::screenAround(const QRect &selection) const
{
    return screenAt(selection.bottomLeft());
}

void ScreenCaptureDialog::onScreenRemoved(QScreen *screen)
{
    // The picture keeps showing what the screen showed; the toolbar and the magnifier just no
    // longer count on its room, and its window goes.
    const QRect gone = screen->geometry();
    int index = -1;
    for (int i = 1; i < m_views.size(); ++i) {
        if (m_views.at(i).widget && m_views.at(i).geometry == gone)
            index = i;
    }
    if (m_views.size() > 1 && index < 0 && m_views.first().geometry == gone) {
        // This window's own screen: it moves to the next screen still there.
        for (int i = 1; i < m_views.size() && index < 0; ++i) {
            if (m_views.at(i).widget)
                index = i;
        }
        if (index > 0) {
            m_screens.removeAll(m_views.first().screen);
            seatOnScreen(index);
            index = -1;
        }
    }
    if (index > 0) {
        QWidget *view = m_views.at(index).widget;
        m_screens.removeAll(m_views.at(index).screen);
        m_views[index].widget = nullptr;
        // What it holds comes back here before it goes.
        if (toolbar_->parentWidget() == view)
            toolbar_->setParent(this);
        if (m_notice && m_notice->parentWidget() == view)
            m_notice->setParent(this);
        view->hide();
        view->deleteLater();
    } else if (m_views.size() == 1) {
        m_screens.removeAll(gone.translated(-geometry().topLeft()));
    }
    if (m_captureState == Selected)
        placeToolbar();
    updateAll();
}

void ScreenCaptureDialog::seatOnScreen(int index)
{
    QWidget *view = m_views.at(index).widget;
    if (toolbar_->parentWidget() == view)
        toolbar_->setParent(this);
    if (m_notice && m_notice->parentWidget() == view)
        m_notice->setParent(this);
    m_views[0] = m_views.at(index);
    m_views[0].widget = this;
    m_views[index].widget = nullptr;
    view->hide();
    view->deleteLater();
    setGeometry(m_views.first().geometry);
    if (isVisible())
        showFullScreen();
}

void ScreenCaptureDialog::placeToolbar()
{
    const QSize pixels = DesktopGrab::toPixels(m_selection, m_ratio).size();
    toolbar_->setSizeText(u"%1×%2"_s.arg(pixels.width()).arg(pixels.height()));
    // On the screen of the pointer when the selection reaches it, else on that of the selection's
    // bottom-left corner; in that screen's window, at its size there.
    QRect screen = screenAround(m_selection);
    if (m_cursorKnown && screenAt(m_cursor).intersects(m_selection) && m_screens.contains(screenAt(m_cursor)))
        screen = screenAt(m_cursor);
    const View &view = viewAt(screen.center());
    if (toolbar_->parentWidget() != view.widget) {
        toolbar_->setParent(view.widget);
        if (m_notice)
            m_notice->setParent(view.widget);
    }
    toolbar_->layout()->activate();
    toolbar_->move(toolbarPosition(toLocal(view, m_selection), toolbar_->size(), toLocal(view, screen)));
    toolbar_->show();
    toolbar_->raise();
}

void ScreenCaptureDialog::clearSelection()
{
    if (m_textEdit) {
        // Thrown away with the selection it was typed on.
        AnnotationTextEdit *edit = m_textEdit;
        m_textEdit = nullptr;
        disconnect(edit, nullptr, this, nullptr);
        edit->hide();
        edit->deleteLater();
    }
    const int margin = handleMargin();
    updateArea(m_selection.adjusted(-margin, -margin, margin, margin));
    m_selection = QRect();
    m_drag = NoDrag;
    m_captureState = Idle;
    m_annotations.clear();
    invalidateComposed();
    toolbar_->hide();
    if (m_notice)
        m_notice->hide();
    setCursorShape(Qt::CrossCursor);
}

bool ScreenCaptureDialog::magnifierShown() const
{
    if (!m_cursorKnown)
        return false;
    if (m_captureState == Idle || m_captureState == Selecting)
        return true;
    // Resizing by a handle is selecting again; moving the whole selection is not.
    return m_drag == Adjusting && m_handle != SelectionGeometry::Inside;
}

QRect ScreenCaptureDialog::magnifierRect() const
{
    return m_cursorKnown ? Magnifier::geometry(m_cursor, screenAt(m_cursor)) : QRect();
}

QRect ScreenCaptureDialog::hintRect(const QRect &screen) const
{
    const QSize text = QFontMetrics(hintFont()).size(Qt::TextSingleLine, kHint);
    QRect box(QPoint(0, 0), text + QSize(32, 16));
    box.moveCenter(QPoint(screen.center().x(), screen.top() + 40 + box.height() / 2));
    return box;
}

void ScreenCaptureDialog::moveCursorMark(const QPoint &point)
{
    if (magnifierShown())
        updateArea(magnifierRect());
    m_cursor = point;
    m_cursorKnown = true;
    if (magnifierShown())
        updateArea(magnifierRect());
}

void ScreenCaptureDialog::updateCursor(const QPoint &point)
{
    using namespace SelectionGeometry;
    const Handle handle = hit(m_selection, point, handleSizeAt(point));
    if (handle == Inside && toolbar_->tool() != CaptureToolbar::kNoTool)
        setCursorShape(toolbar_->tool() == Annotation::Text ? Qt::IBeamCursor : Qt::CrossCursor);
    else
        setCursorShape(cursorFor(handle));
}

void ScreenCaptureDialog::startAnnotation(const QPoint &point)
{
    const QPointF p = point - m_selection.topLeft();
    Annotation a;
    a.kind = Annotation::Kind(toolbar_->tool());
    a.color = toolbar_->color();
    a.size = toolbar_->lineSize();
    a.points = {p};
    if (a.kind == Annotation::Marker) {
        a.number = m_annotations.nextMarkerNumber();
        m_annotations.add(a);
        return;
    }
    if (a.kind == Annotation::Text) {
        m_text = a;
        const View &view = viewAt(point);
        m_textEdit = new AnnotationTextEdit(toLocal(view, QPointF(point)).toPoint(), a.size, a.color, view.widget);
        connect(m_textEdit.data(), &AnnotationTextEdit::finished, this, &ScreenCaptureDialog::finishText);
        m_textEdit->show();
        m_textEdit->setFocus();
        return;
    }
    if (a.kind != Annotation::Pen && a.kind != Annotation::Highlighter)
        a.points.append(p);
    m_current = a;
    m_drag = Drawing;
}

void ScreenCaptureDialog::extendAnnotation(const QPoint &point)
{
    const QPointF p = point - m_selection.topLeft();
    if (m_current.kind == Annotation::Pen || m_current.kind == Annotation::Highlighter) {
        if (m_current.points.last() != p)
            m_current.points.append(p);
    } else {
        m_current.points.last() = p;
    }
    updateArea(m_selection);
}

void ScreenCaptureDialog::finishText()
{
    if (!m_textEdit)
        return;
    AnnotationTextEdit *edit = m_textEdit;
    m_textEdit = nullptr;
    disconnect(edit, nullptr, this, nullptr);
    m_text.text = edit->toPlainText();
    edit->hide();
    // Later: this may run inside the editor's own event handler.
    edit->deleteLater();
    m_annotations.add(m_text);
    setFocus();
}

void ScreenCaptureDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = toOverlay(m_views.first(), event->position()).toPoint();
    const QRect loupe = magnifierShown() ? magnifierRect() : QRect();
    if (event->button() != Qt::LeftButton)
        return;
    if (m_captureState == Idle) {
        m_captureState = Selecting;
        if (!m_pressedOnce) {
            m_pressedOnce = true;
            updateArea(m_hint);
        }
        m_selection = QRect();
        m_pressPoint = pos;
        toolbar_->hide();
    } else if (m_captureState == Selected && m_drag == NoDrag) {
        if (m_textEdit) {
            // The first click elsewhere ends the typing, nothing more.
            finishText();
            return;
        }
        using namespace SelectionGeometry;
        const Handle handle = hit(m_selection, pos, handleSizeAt(pos));
        if (handle == Inside && toolbar_->tool() != CaptureToolbar::kNoTool) {
            startAnnotation(pos);
        } else if (handle != None) {
            // Presses outside the selection are ignored: one selection at a time.
            m_drag = Adjusting;
            m_handle = handle;
            m_dragStart = m_selection;
            m_pressPoint = pos;
        }
    }
    moveCursorMark(pos);
    updateArea(loupe);
}

void ScreenCaptureDialog::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = toOverlay(m_views.first(), event->position()).toPoint();
    if (m_captureState == Selecting) {
        updateSelection(pos);
    } else if (m_captureState == Selected) {
        if (m_drag == Adjusting)
            setSelection(SelectionGeometry::dragged(m_dragStart, m_handle, pos - m_pressPoint, m_area));
        else if (m_drag == Drawing)
            extendAnnotation(pos);
        else
            updateCursor(pos);
    }
    moveCursorMark(pos);
}

void ScreenCaptureDialog::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = toOverlay(m_views.first(), event->position()).toPoint();
    const QRect loupe = magnifierShown() ? magnifierRect() : QRect();
    if (event->button() == Qt::LeftButton && m_captureState == Selecting) {
        if (updateSelection(pos)) {
            m_captureState = Selected;
            // The handles reach past the outline, which was all that was drawn while dragging.
            const int margin = handleMargin();
            updateArea(m_selection.adjusted(-margin, -margin, margin, margin));
            placeToolbar();
            setCursorShape(Qt::ArrowCursor);
        } else {
            m_selection = QRect();
            m_captureState = Idle;
        }
    } else if (event->button() == Qt::LeftButton && m_captureState == Selected) {
        if (m_drag == Drawing) {
            extendAnnotation(pos);
            m_drag = NoDrag;
            m_annotations.add(m_current);
            updateArea(m_selection);
        }
        m_drag = NoDrag;
        updateCursor(pos);
    } else if (event->button() == Qt::RightButton) {
        if (m_captureState == Idle)
            reject();
        else if (m_captureState == Selected)
            clearSelection();
    }
    updateArea(loupe);
    moveCursorMark(pos);
}

void ScreenCaptureDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    // With a drawing tool in hand the clicks draw; without one a double click finishes the capture.
    if (m_captureState != Selected || !hasSelection() || toolbar_->tool() != CaptureToolbar::kNoTool)
        return;
    onCopy();
    // A failed write keeps the overlay and its selection, so the picture is not lost.
    if (!save())
        return;
    clearSelection();
    accept();
}

void ScreenCaptureDialog::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->matches(QKeySequence::Undo)) {
        onUndo();
    } else if (event->matches(QKeySequence::Redo) || (ctrl && key == Qt::Key_Y)) {
        onRedo();
    } else if (m_captureState == Selected && m_drag == NoDrag && !ctrl
               && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        setSelection(SelectionGeometry::nudged(m_selection, key, event->modifiers() & Qt::ShiftModifier, m_area));
    } else if (key == Qt::Key_C && !ctrl && magnifierShown() && colorUnderCursor().isValid()) {
        QApplication::clipboard()->setText(Magnifier::hexText(colorUnderCursor()));
    } else {
        QDialog::keyPressEvent(event);
    }
}

void ScreenCaptureDialog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintView(painter, event->region(), 0);
}

void ScreenCaptureDialog::paintView(QPainter &painter, const QRegion &region, int index)
{
    const View &view = m_views.at(index);
    const bool plain = view.scale == 1 && view.offset.isNull();
    // Overlay coordinates to this window's: each screen's pixels land on its own device pixels.
    QTransform toWindow;
    toWindow.scale(1 / view.scale, 1 / view.scale);
    toWindow.translate(-view.offset.x(), -view.offset.y());
    painter.setClipRegion(region);
    painter.setTransform(toWindow);
    painter.drawPixmap(0, 0, m_screenshot);
    painter.resetTransform();

    const bool selected = hasSelection();
    const QRect selection = selected ? toLocal(view, m_selection) : QRect();
    painter.save();
    QRegion veil = region;
    if (selected)
        veil -= QRegion(selection);
    painter.setClipRegion(veil);
    painter.fillRect(region.boundingRect(), kVeil);
    painter.restore();

    if (selected) {
        if (m_captureState == Selected && (!m_annotations.annotations().isEmpty() || m_drag == Drawing)) {
            painter.save();
            painter.setClipRect(selection, Qt::IntersectClip);
            painter.setTransform(toWindow);
            painter.drawImage(QRectF(m_selection), composed());
            if (m_drag == Drawing) {
                painter.translate(m_selection.topLeft());
                AnnotationPainter::paint(painter, m_current, composed());
            }
            painter.restore();
        }
        painter.setPen(kOutline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selection);
        if (m_captureState == Selected) {
            // Drawn at the window's own size, so they are as large on every screen.
            const QList<QRect> handles = SelectionGeometry::handleRects(selection);
            for (const QRect &handle : handles) {
                // Red squares with a white rim: seen on dark and on red pictures alike.
                painter.fillRect(handle, Qt::white);
                painter.fillRect(handle.adjusted(1, 1, -1, -1), kOutline);
            }
        }
    }

    if (!plain)
        painter.setTransform(toWindow);
    if (!m_pressedOnce && index == 0) {
        const QRect box = m_hint;
        painter.setRenderHint(QPainter::Antialiasing);
        // A light rim keeps the box apart from a dark desktop.
        painter.setPen(QColor(255, 255, 255, 120));
        painter.setBrush(QColor(0, 0, 0, 170));
        painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setFont(hintFont());
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, kHint);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (magnifierShown())
        Magnifier::paint(painter, m_picture, m_cursor, screenAt(m_cursor));
}

void ScreenCaptureDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    for (CaptureScreenView *view : screenViews())
        view->show();
    // The overlay takes the keyboard so Escape closes it even when another window was active.
    raise();
    activateWindow();
}
