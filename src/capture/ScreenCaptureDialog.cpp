/*
 * Shows the composed desktop picture across one window per screen and lets the user select,
 * annotate and then copy, save, pin or read the text of part of it. The constructor builds the
 * overlay space from the screen pictures, one shared screenshot buffer, and the OverlayWindows
 * that paint each screen through paintView. Mouse events arrive here in overlay coordinates; the
 * other screens' windows forward theirs. They move m_selection through Idle, Selecting and
 * Selected, feed AnnotationInput while a tool is in hand, and repaint only the old and new areas
 * that changed. Toolbar buttons and keys all go through the same slots, and each slot first ends
 * any text being typed.
 */
#include "ScreenCaptureDialog.h"

#include "AnnotationInput.h"
#include "CaptureNotice.h"
#include "CaptureToolbar.h"
#include "GlobalSettings.h"
#include "Magnifier.h"
#include "OverlayPainter.h"
#include "OverlayWindows.h"
#include "TextRecognitionWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <utility>

using namespace Qt::StringLiterals;

// m_screens takes the pointer's position, so the screen under the cursor is index 0, the one this
// dialog itself covers. m_output is built over m_picture, which is only filled in the body below.
ScreenCaptureDialog::ScreenCaptureDialog(const DesktopGrab::Pictures &pictures, QWidget *parent)
    : QDialog(parent)
    , m_screens(pictures, QCursor::pos())
    , m_output(m_picture, m_annotations)
{
    // One buffer for both: the pixmap takes the picture's pixels over, and on the raster paint
    // engine the image read back from it shares them (two copies were 127 MiB on two 4K screens).
    m_screenshot = QPixmap::fromImage(DesktopGrab::composeNative(pictures, m_screens.ratio()));
    m_picture = m_screenshot.toImage();
    // The selection works in the overlay's space: its ratio, its whole area, and each screen's
    // rectangle in the picture's pixels.
    m_selection.setSpace(m_screens.ratio(), m_screens.area(), m_screens.pixelRects());

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Adds stay-on-top to the flags just set, keeping Tool and frameless.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    m_input = new AnnotationInput(&m_annotations, this);
    // Focus comes back to the dialog when a text ends, so Escape and the shortcuts reach
    // keyPressEvent again.
    connect(m_input, &AnnotationInput::textFinished, this, [this] { setFocus(); });
    // Must follow the creation of m_input: setupForm connects the toolbar's tool change to
    // m_input.
    setupForm();
    // The toolbar stays hidden until a selection exists; placeToolbar shows it.
    toolbar_->hide();
    // The picture covers the whole window; nothing needs to be cleared under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The magnifier follows the cursor before any button is pressed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_annotations, &AnnotationModel::changed, this, &ScreenCaptureDialog::onAnnotationsChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenCaptureDialog::onScreenRemoved);

    // This dialog is the window of screen 0; every other screen gets a view that paints through
    // paintView with its own index.
    m_windows = std::make_unique<OverlayWindows>(
        &m_screens, this,
        [this](QPainter &painter, const QRegion &region, int view) { paintView(painter, region, view); });
    OverlayWindows::cover(this, m_screens.at(0).geometry);
    // False: no window list has arrived yet, so the hint does not yet mention clicking a window.
    // setWindows recomputes it.
    m_hint = OverlayPainter::hintRect(m_screens.at(0).rect, false);
}

// The other screens' windows are children; they go with this one.
ScreenCaptureDialog::~ScreenCaptureDialog() = default;

void ScreenCaptureDialog::setWindows(const QList<CaptureSelection::Target> &windows)
{
    m_windows->update(m_hint);
    m_windowsRead = true;
    // A click made before the list came takes the window it was on.
    if (m_selection.setTargets(windows, m_screens.pixelOrigin()))
        showSelected();
    // The hint names the click on a window now.
    m_hint = OverlayPainter::hintRect(m_screens.at(0).rect, !windows.isEmpty());
    m_windows->update(m_hint);
    // The pointer may rest on a window already, or have pressed there for a click.
    if (m_cursorKnown && m_selection.state() != CaptureSelection::Selected)
        changeHover([&] { return m_selection.hover(m_cursor); });
}

QList<WId> ScreenCaptureDialog::windowIds() const
{
    return m_windows->ids();
}

QList<CaptureScreenView *> ScreenCaptureDialog::screenViews() const
{
    return m_windows->views();
}

// The other screens' views are hidden together with the overlay, and the actions are told it
// closed.
void ScreenCaptureDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    m_windows->hide();
    m_actions.overlayClosed();
}

void ScreenCaptureDialog::setupForm()
{
    setObjectName(u"ScreenCaptureDialog"_s);
    setWindowTitle(u"screen_capture_widget"_s);
    resize(400, 300);
    setWindowModality(Qt::WindowModal);
    setCursor(Qt::CrossCursor);

    toolbar_ = new CaptureToolbar(this);
    connect(toolbar_, &CaptureToolbar::copyClicked, this, &ScreenCaptureDialog::onCopy);
    connect(toolbar_, &CaptureToolbar::saveClicked, this, &ScreenCaptureDialog::onSave);
    connect(toolbar_, &CaptureToolbar::shareClicked, this, &ScreenCaptureDialog::onShare);
    connect(toolbar_, &CaptureToolbar::closeClicked, this, &ScreenCaptureDialog::close);
    connect(toolbar_, &CaptureToolbar::pinClicked, this, &ScreenCaptureDialog::onPin);
    // The toolbar's text button goes through textRecognitionRequested, the same signal Ctrl+T
    // emits, so both reach onRecognizeText by one path.
    connect(toolbar_, &CaptureToolbar::textClicked, this, &ScreenCaptureDialog::textRecognitionRequested);
    connect(toolbar_, &CaptureToolbar::textPointedAt, this, [this] { m_actions.textPointedAt(); });
    connect(this, &ScreenCaptureDialog::textRecognitionRequested, this, &ScreenCaptureDialog::onRecognizeText);
    connect(toolbar_, &CaptureToolbar::undoClicked, this, &ScreenCaptureDialog::onUndo);
    connect(toolbar_, &CaptureToolbar::redoClicked, this, &ScreenCaptureDialog::onRedo);
    // Picking another tool ends a text being typed.
    connect(toolbar_, &CaptureToolbar::toolChanged, m_input, &AnnotationInput::finishText);
    // A resized toolbar is placed again only while a selection is shown; otherwise it is hidden.
    connect(toolbar_, &CaptureToolbar::resized, this, [this] {
        if (m_selection.state() == CaptureSelection::Selected)
            placeToolbar();
    });
}

QPixmap ScreenCaptureDialog::selectedPixmap() const
{
    // The selection's pixels with the annotations drawn in, at the highest ratio among the screens
    // the selection touches.
    return m_output.withAnnotations(m_selection.pixels(), m_screens.ratioOver(m_selection.rect()));
}

QColor ScreenCaptureDialog::colorUnderCursor() const
{
    // An invalid colour until the pointer has been seen; keyPressEvent checks isValid before
    // copying it.
    return m_cursorKnown ? Magnifier::colorAt(m_picture, m_cursor) : QColor();
}

void ScreenCaptureDialog::onShare() {}

void ScreenCaptureDialog::onWeiboLogin()
{
    accept();
}

void ScreenCaptureDialog::onCopy()
{
    // Ends the text being typed first, so it is part of the picture that is copied.
    m_input->finishText();
    if (hasSelection())
        showNotice(m_actions.copy(selectedPixmap()));
}

bool ScreenCaptureDialog::onSave()
{
    m_input->finishText();
    // With no selection an empty image is passed on.
    const CaptureActions::Notice notice = m_actions.save(this, hasSelection() ? selectedPixmap().toImage() : QImage());
    // The file dialog (and its question whether to replace a file) had the keyboard: Escape must
    // reach the overlay again.
    activateWindow();
    setFocus();
    showNotice(notice);
    // True also for a cancelled save, whose notice is not a failure; finish relies on this and
    // stops only on a failed write.
    return !notice.failure;
}

void ScreenCaptureDialog::showNotice(const CaptureActions::Notice &notice)
{
    // Empty text, such as a cancelled save or no refusal, shows nothing.
    if (notice.text.isEmpty())
        return;
    // Created once, in the window that holds the toolbar at that time.
    if (!m_notice)
        m_notice = new CaptureNotice(toolbar_->parentWidget());
    m_windows->showNote(m_notice, notice.text, notice.failure, toolbar_, m_selection.rect());
}

QString ScreenCaptureDialog::noticeText() const
{
    return m_notice && m_notice->isVisible() ? m_notice->text() : QString();
}

void ScreenCaptureDialog::onPin()
{
    m_input->finishText();
    if (!hasSelection())
        return;
    // The pin opens at the selection's top-left on the desktop, as toGlobal maps it through the
    // screen of that corner. m_opened keeps the pin, and the overlay then closes.
    m_opened = m_actions.pin(selectedPixmap(), m_windows->toGlobal(m_selection.rect()).topLeft());
    accept();
}

TextRecognitionWindow *ScreenCaptureDialog::onRecognizeText()
{
    m_input->finishText();
    if (!hasSelection())
        return nullptr;
    // The window opens where the selection was, on the screen the selection starts on.
    CaptureActions::Notice refused;
    TextRecognitionWindow *window = m_actions.readText(selectedPixels(), m_windows->toGlobal(m_selection.rect()),
                                                       &refused);
    // refused is filled only when reading is refused; otherwise its empty text shows nothing.
    showNotice(refused);
    if (window) {
        m_opened = window;
        accept();
    }
    return window;
}

void ScreenCaptureDialog::onUndo()
{
    m_input->finishText();
    m_annotations.undo();
}

void ScreenCaptureDialog::onRedo()
{
    m_input->finishText();
    m_annotations.redo();
}

void ScreenCaptureDialog::onAnnotationsChanged()
{
    // Drops the cached composed picture, so the next paint composes the annotations again.
    m_output.invalidate();
    if (hasSelection())
        m_windows->update(m_selection.rect());
    // Keeps the undo and redo buttons in step with the model's history.
    toolbar_->setHistory(m_annotations.canUndo(), m_annotations.canRedo());
}

void ScreenCaptureDialog::setSelection(const QRect &selection)
{
    // The same rectangle changes nothing, so nothing is repainted.
    if (selection == m_selection.rect())
        return;
    // The old rectangle is repainted with its handles before it changes, and the new one after;
    // otherwise handles would be left behind at the old place.
    m_windows->updateWithHandles(m_selection.rect());
    m_selection.set(selection);
    // The notice spoke of the previous selection.
    if (m_notice)
        m_notice->hide();
    m_windows->updateWithHandles(selection);
    placeToolbar();
}

void ScreenCaptureDialog::onScreenRemoved(QScreen *screen)
{
    // The removed screen's window hands its children back to this one, and this window may take
    // over another screen. The toolbar is placed again and every window repainted, because offsets
    // may have moved.
    m_windows->remove(screen);
    if (m_selection.state() == CaptureSelection::Selected)
        placeToolbar();
    m_windows->updateAll();
}

void ScreenCaptureDialog::placeToolbar()
{
    m_actions.selectionMade();
    // The size shown is in the composed picture's pixels, not in overlay units.
    const QSize pixels = m_selection.pixels().size();
    toolbar_->setSizeText(u"%1×%2"_s.arg(pixels.width()).arg(pixels.height()));
    // The pointer is passed only once it is known, so the toolbar can follow the screen the
    // pointer is on.
    m_windows->placeToolbar(toolbar_, m_notice, m_selection.rect(), m_cursorKnown ? &m_cursor : nullptr);
}

void ScreenCaptureDialog::showSelected()
{
    // The handles reach past the outline, which was all that was drawn while dragging.
    m_windows->updateWithHandles(m_selection.rect());
    placeToolbar();
    // With a selection made, the cursor turns from the cross into the arrow.
    m_windows->setCursorShape(Qt::ArrowCursor);
}

void ScreenCaptureDialog::clearSelection()
{
    // A text being typed is thrown away with the selection it was typed on.
    m_input->dropText();
    // The old rectangle and its handles are repainted before the selection is cleared; afterwards
    // its rectangle is gone.
    m_windows->updateWithHandles(m_selection.rect());
    m_selection.clear();
    m_annotations.clear();
    toolbar_->hide();
    if (m_notice)
        m_notice->hide();
    m_windows->setCursorShape(Qt::CrossCursor);
    // The hover highlight shows again once no selection is left.
    m_windows->update(hoverArea());
}

bool ScreenCaptureDialog::magnifierShown() const
{
    // Nothing is drawn before the first pointer position arrives.
    if (!m_cursorKnown)
        return false;
    // While idle or dragging out a selection, the magnifier always shows.
    if (m_selection.state() != CaptureSelection::Selected)
        return true;
    // Resizing by a handle is selecting again; moving the whole selection is not.
    return m_selection.adjusting() && m_selection.handle() != SelectionGeometry::Inside;
}

QRect ScreenCaptureDialog::magnifierRect() const
{
    // Its 1-pixel frame is 2 device pixels wide at 200 %, half of it outside: left behind otherwise.
    return m_cursorKnown ? Magnifier::geometry(m_cursor, m_screens.screenAt(m_cursor)).adjusted(-1, -1, 1, 1) : QRect();
}

QRect ScreenCaptureDialog::hoverArea() const
{
    return OverlayPainter::hoverArea(m_selection.hoveredRect(), m_selection.hovered().size(), m_screens);
}

template<typename Change> void ScreenCaptureDialog::changeHover(Change change)
{
    // Both the old and the new hover areas are repainted, and only when change reports that
    // something changed.
    const QRect before = hoverArea();
    if (change()) {
        m_windows->update(before);
        m_windows->update(hoverArea());
    }
}

void ScreenCaptureDialog::moveCursorMark(const QPoint &point)
{
    // magnifierShown is asked both before and after the move, because the first move turns
    // m_cursorKnown on and so shows the magnifier.
    if (magnifierShown())
        m_windows->update(magnifierRect());
    m_cursor = point;
    m_cursorKnown = true;
    if (magnifierShown())
        m_windows->update(magnifierRect());
}

void ScreenCaptureDialog::updateCursor(const QPoint &point)
{
    using namespace SelectionGeometry;
    // The handle size comes from the screen under the point, since handles are larger in overlay
    // units on a screen of lower ratio.
    const Handle handle = hit(m_selection.rect(), point, m_screens.handleSizeAt(point));
    if (handle == Inside && toolbar_->tool() != CaptureToolbar::kNoTool)
        m_windows->setCursorShape(toolbar_->tool() == Annotation::Text ? Qt::IBeamCursor : Qt::CrossCursor);
    else
        m_windows->setCursorShape(cursorFor(handle));
}

void ScreenCaptureDialog::mousePressEvent(QMouseEvent *event)
{
    const QPointF exact = overlayPos(event);
    const QPoint pos = exact.toPoint();
    const QRect loupe = magnifierShown() ? magnifierRect() : QRect();
    // Other buttons return here, before the cursor mark moves; a right click acts on release.
    if (event->button() != Qt::LeftButton)
        return;
    if (m_selection.state() == CaptureSelection::Idle) {
        if (!m_pressedOnce) {
            m_pressedOnce = true;
            // The first press hides the hint, so its area is repainted once.
            m_windows->update(m_hint);
        }
        changeHover([&] {
            // Starting a selection always counts as a change, so the hover highlight is repainted
            // away.
            m_selection.begin(exact);
            return true;
        });
        toolbar_->hide();
    } else if (m_selection.state() == CaptureSelection::Selected && !m_selection.adjusting() && !m_input->drawing()) {
        if (m_input->typing()) {
            // The first click elsewhere ends the typing, nothing more.
            m_input->finishText();
            return;
        }
        const QRect selection = m_selection.rect();
        const int handleSize = m_screens.handleSizeAt(pos);
        if (SelectionGeometry::hit(selection, pos, handleSize) == SelectionGeometry::Inside
            && toolbar_->tool() != CaptureToolbar::kNoTool) {
            const int view = m_screens.indexAt(pos);
            // The annotation starts at the point relative to the selection, and its text field
            // goes into the window of the screen pressed on, at that window's local point.
            m_input->start(toolbar_->annotationAt(pos - selection.topLeft()), m_windows->at(view),
                           m_screens.toLocal(view, QPointF(pos)).toPoint());
        } else {
            // Presses outside the selection are ignored: one selection at a time.
            m_selection.grab(pos, handleSize);
        }
    }
    moveCursorMark(pos);
    m_windows->update(loupe);
}

void ScreenCaptureDialog::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF exact = overlayPos(event);
    const QPoint pos = exact.toPoint();
    if (m_selection.state() == CaptureSelection::Selecting) {
        const QRect before = m_selection.rect();
        m_selection.extend(exact);
        // Only the strip between the previous outline and the new one is repainted.
        m_windows->update(m_selection.outlineArea(before));
    } else if (m_selection.state() == CaptureSelection::Selected) {
        if (m_selection.adjusting()) {
            setSelection(m_selection.dragTo(pos));
        } else if (m_input->drawing()) {
            // Annotations are kept relative to the selection's top-left.
            m_input->extend(QPointF(pos - m_selection.rect().topLeft()));
            m_windows->update(m_selection.rect());
        } else {
            updateCursor(pos);
        }
    } else {
        // Neither selecting nor selected: the pointer picks which outlined part to highlight.
        changeHover([&] { return m_selection.hover(exact); });
    }
    moveCursorMark(pos);
}

void ScreenCaptureDialog::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF exact = overlayPos(event);
    const QPoint pos = exact.toPoint();
    // Taken before release changes the state, for the same reason as in mousePressEvent.
    const QRect loupe = magnifierShown() ? magnifierRect() : QRect();
    if (event->button() == Qt::LeftButton && m_selection.state() == CaptureSelection::Selecting) {
        const QRect before = m_selection.rect();
        if (m_selection.finish(exact)) {
            showSelected();
        } else {
            // When finish declines, the outline drawn so far and the hover area are repainted.
            m_windows->update(m_selection.outlineArea(before));
            m_windows->update(hoverArea());
        }
    } else if (event->button() == Qt::LeftButton && m_selection.state() == CaptureSelection::Selected) {
        if (m_input->drawing()) {
            m_input->finish(QPointF(pos - m_selection.rect().topLeft()));
            m_windows->update(m_selection.rect());
        }
        // Ends any handle or move drag; the cursor is then set again for where the pointer rests.
        m_selection.release();
        updateCursor(pos);
    } else if (event->button() == Qt::RightButton) {
        // A right click closes the overlay when idle and drops the selection when one is made;
        // while selecting it does nothing.
        if (m_selection.state() == CaptureSelection::Idle)
            reject();
        else if (m_selection.state() == CaptureSelection::Selected)
            clearSelection();
    }
    m_windows->update(loupe);
    moveCursorMark(pos);
}

void ScreenCaptureDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_selection.state() != CaptureSelection::Selected) {
        // Qt delivers a press close in time and place to the one before as a double click instead,
        // also when the one before went elsewhere (the last click of the previous capture): it is
        // this overlay's press.
        mousePressEvent(event);
        return;
    }
    // With a drawing tool in hand the clicks draw; without one a double click finishes the capture.
    if (hasSelection() && toolbar_->tool() == CaptureToolbar::kNoTool)
        finish(GlobalSettings::instance()->value(GlobalSettings::CaptureDoubleClickSaves).toBool());
}

void ScreenCaptureDialog::finish(bool saving)
{
    // Copying always comes first, so even a failed save leaves the picture on the clipboard.
    onCopy();
    // A failed write keeps the overlay and its selection, so the picture is not lost.
    if (saving && !onSave())
        return;
    // The selection and its annotations are cleared before the dialog is accepted.
    clearSelection();
    accept();
}

void ScreenCaptureDialog::wheelEvent(QWheelEvent *event)
{
    // Up goes out to the window around the outlined part, down back in.
    const int delta = event->angleDelta().y();
    // Only the sign counts, so one notch is one step; a purely horizontal wheel gives 0.
    changeHover([&] { return m_selection.widen(delta > 0 ? 1 : delta < 0 ? -1 : 0); });
}

void ScreenCaptureDialog::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Undo and redo are checked first, so they work in any state.
    if (event->matches(QKeySequence::Undo)) {
        onUndo();
    } else if (event->matches(QKeySequence::Redo) || (ctrl && key == Qt::Key_Y)) {
        onRedo();
    } else if (m_selection.state() == CaptureSelection::Selected && !m_selection.adjusting() && !m_input->drawing()
               && !ctrl && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Arrows move the selection only while it is made and not being dragged or drawn on, and
        // without Ctrl.
        setSelection(SelectionGeometry::nudged(m_selection.rect(), key, event->modifiers() & Qt::ShiftModifier,
                                               m_screens.area()));
    } else if (hasSelection()
               && (event->matches(QKeySequence::Copy) || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Copy, Return and Enter finish the capture without saving.
        finish(false);
    } else if (hasSelection() && event->matches(QKeySequence::Save)) {
        onSave();
    } else if (hasSelection() && ctrl && key == Qt::Key_T) {
        emit textRecognitionRequested();
    } else if (hasSelection() && ctrl && key == Qt::Key_P) {
        onPin();
    } else if (m_selection.state() == CaptureSelection::Selected && !ctrl && key >= Qt::Key_1
               && key < Qt::Key_1 + Annotation::kKindCount) {
        // Keys 1, 2, … pick the tool of that index; pressing the key of the tool in hand puts it
        // down. For example, key 3 selects tool 2, and pressing 3 again gives kNoTool.
        toolbar_->setTool(toolbar_->tool() == key - Qt::Key_1 ? CaptureToolbar::kNoTool : key - Qt::Key_1);
    } else if (key == Qt::Key_C && !ctrl && magnifierShown() && colorUnderCursor().isValid()) {
        QApplication::clipboard()->setText(Magnifier::hexText(colorUnderCursor()));
    } else {
        // Everything else goes to QDialog, whose Escape rejects the overlay.
        QDialog::keyPressEvent(event);
    }
}

void ScreenCaptureDialog::paintEvent(QPaintEvent *event)
{
    {
        // The painter is scoped so it ends before firstPainted is emitted.
        QPainter painter(this);
        paintView(painter, event->region(), 0);
    }
    // std::exchange makes firstPainted fire only on the first paint.
    if (!std::exchange(m_painted, true))
        emit firstPainted();
}

void ScreenCaptureDialog::paintView(QPainter &painter, const QRegion &region, int index)
{
    OverlayFrame frame;
    // Each window gets its screen's offset and scale, mapping its own pixels into the overlay.
    frame.offset = m_screens.at(index).offset;
    frame.scale = m_screens.at(index).scale;
    frame.screenshot = &m_screenshot;
    frame.picture = &m_picture;
    frame.selection = selection();
    frame.selected = m_selection.state() == CaptureSelection::Selected;
    // The composed picture is made only when there is something drawn over the selection; a plain
    // selection is drawn straight from the screenshot.
    if (frame.selected && (!m_annotations.annotations().isEmpty() || m_input->drawing()))
        frame.composed = &m_output.composed(m_selection.pixels());
    if (m_input->drawing())
        frame.drawing = &m_input->current();
    // The hint shows only in this dialog's own window, and only until the first press.
    if (!m_pressedOnce && index == 0) {
        frame.hint = m_hint;
        frame.hintForWindows = m_selection.hasTargets();
    }
    frame.hovered = m_selection.hoveredRect();
    frame.hoveredPixels = m_selection.hovered().size();
    frame.hoverScreen = m_screens.screenAt(frame.hovered.center());
    frame.magnifier = magnifierShown();
    frame.cursor = m_cursor;
    frame.cursorScreen = m_screens.screenAt(m_cursor);
    OverlayPainter::paint(painter, region, frame);
}

void ScreenCaptureDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The other screens' windows come up together with this one.
    m_windows->show();
    // The overlay takes the keyboard so Escape closes it even when another window was active.
    raise();
    activateWindow();
}
