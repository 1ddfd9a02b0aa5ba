/*
 * Holds a capture selection's state: Idle while hovering, Selecting while dragging, and Selected
 * after. It keeps two rectangles, m_rect in overlay logical units and m_pixels in device pixels
 * from the desktop's origin, linked by m_ratio. Targets are windows and their parts, linked by
 * parent indices. m_chain is the path under the pointer from innermost to outermost, and m_level
 * is how far the wheel has widened along it. A click that finishes before setTargets is remembered
 * and replayed when the targets arrive.
 */
#include "CaptureSelection.h"

#include "DesktopGrab.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <cmath>
#include <utility>

// overlayOf divides by ratio, so ratio must not be zero.
void CaptureSelection::setSpace(qreal ratio, const QRect &area, const QList<QRect> &screens)
{
    m_ratio = ratio;
    m_area = area;
    m_screens = screens;
}

bool CaptureSelection::setTargets(const QList<Target> &targets, const QPoint &origin)
{
    m_targets = targets;
    for (Target &target : m_targets)
        target.pixels.translate(-origin);
    m_chain.clear();
    m_level = 0;
    m_targetsGiven = true;
    // exchange clears the pending click. It is replayed only if one was pending and no new
    // selection has started since.
    if (!std::exchange(m_clickPending, false) || m_state != Idle)
        return false;
    begin(m_pendingClick);
    return finish(m_pendingClick);
}

QRect CaptureSelection::hovered() const
{
    return m_state == Idle ? target() : QRect();
}

QRect CaptureSelection::target() const
{
    if (m_chain.isEmpty())
        return QRect();
    // Only what the screens show: a window partly off the desktop is taken as far as it is seen.
    const QRect target = m_targets.at(m_chain.at(m_level)).pixels;
    QRect seen;
    for (const QRect &screen : m_screens)
        seen |= target & screen;
    return seen;
}

QRect CaptureSelection::hoveredRect() const
{
    const QRect pixels = hovered();
    return pixels.isEmpty() ? QRect() : overlayOf(pixels);
}

QRect CaptureSelection::overlayOf(const QRect &pixels) const
{
    // Each edge is rounded on its own. For example, at ratio 1.5 pixels 3..8 become 2..5 in
    // overlay units.
    const auto unit = [this](int v) { return int(std::lround(v / m_ratio)); };
    return QRect(QPoint(unit(pixels.left()), unit(pixels.top())),
                 QPoint(unit(pixels.right() + 1) - 1, unit(pixels.bottom() + 1) - 1));
}

bool CaptureSelection::hover(const QPointF &overlay)
{
    // Flooring maps every overlay point inside a device pixel to that pixel.
    const QPoint p(int(std::floor(overlay.x() * m_ratio)), int(std::floor(overlay.y() * m_ratio)));
    QList<int> chain;
    // The front-most window under the pointer, then its innermost part there.
    for (int i = 0; i < m_targets.size(); ++i) {
        if (m_targets.at(i).parent < 0 && m_targets.at(i).pixels.contains(p)) {
            chain.prepend(i);
            // Children are searched only after their parent's index. prepend puts deeper matches
            // first, so the chain runs from innermost to outermost.
            for (int j = i + 1; j < m_targets.size(); ++j) {
                if (chain.contains(m_targets.at(j).parent) && m_targets.at(j).pixels.contains(p))
                    chain.prepend(j);
            }
            // A child listed after a sibling it lies in is the deeper one: keep only the path.
            QList<int> path{chain.first()};
            for (int k = 1; k < chain.size(); ++k) {
                // The path climbs only through real parents. For example, a chain [c2, c1, w]
                // where both c are children of w keeps [c2, w].
                if (m_targets.at(path.last()).parent == chain.at(k))
                    path.append(chain.at(k));
            }
            chain = path;
            break;
        }
    }
    // An unchanged chain needs no repaint.
    if (chain == m_chain)
        return false;
    const QRect before = hovered();
    // Staying inside the same window keeps how far out the wheel went.
    const int outer = m_chain.isEmpty() ? -1 : m_chain.at(m_level);
    m_chain = chain;
    // When the old level's target is not in the new chain, indexOf gives -1 and the level falls
    // back to 0, the innermost.
    m_level = qMax(0, int(m_chain.indexOf(outer)));
    return hovered() != before;
}

bool CaptureSelection::widen(int steps)
{
    if (m_state != Idle || m_chain.isEmpty())
        return false;
    // Positive steps widen outward. The level is clamped to the chain, so scrolling past either
    // end returns false.
    const int level = qBound(0, m_level + steps, int(m_chain.size()) - 1);
    if (level == m_level)
        return false;
    m_level = level;
    return true;
}

void CaptureSelection::begin(const QPointF &overlay)
{
    hover(overlay);
    m_state = Selecting;
    m_rect = QRect();
    m_pixels = QRect();
    m_press = overlay;
    m_moved = false;
    // A new press drops any click still waiting for targets.
    m_clickPending = false;
}

bool CaptureSelection::extend(const QPointF &overlay)
{
    bool ok = false;
    // m_rect comes from whole overlay points, while m_pixels is rounded separately from the exact
    // points at the ratio.
    m_rect = fromPoints(m_press.toPoint(), overlay.toPoint(), &ok);
    m_pixels = pixelsFromPoints(m_press, overlay, m_ratio);
    // Movement is measured in device pixels against the platform's drag distance.
    const QPointF moved = (overlay - m_press) * m_ratio;
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    if (qAbs(moved.x()) >= distance || qAbs(moved.y()) >= distance)
        m_moved = true;
    return ok && !m_pixels.isEmpty();
}

bool CaptureSelection::finish(const QPointF &overlay)
{
    // A click takes what was outlined before the press.
    const QRect clicked = m_moved ? QRect() : target();
    if (!clicked.isEmpty()) {
        m_pixels = clicked;
        m_rect = overlayOf(m_pixels);
        m_state = Selected;
        return true;
    }
    if (extend(overlay)) {
        m_state = Selected;
        return true;
    }
    m_rect = QRect();
    m_pixels = QRect();
    m_state = Idle;
    // A click with nothing under it before the targets are known is kept, so setTargets can replay
    // it.
    m_clickPending = !m_moved && !m_targetsGiven;
    m_pendingClick = m_press;
    return false;
}

bool CaptureSelection::grab(const QPoint &overlay, int handleSize)
{
    const SelectionGeometry::Handle handle = SelectionGeometry::hit(m_rect, overlay, handleSize);
    if (handle == SelectionGeometry::None)
        return false;
    m_adjusting = true;
    m_handle = handle;
    m_dragStart = m_rect;
    m_dragFrom = overlay;
    return true;
}

QRect CaptureSelection::dragTo(const QPoint &overlay) const
{
    // The new rect comes from the rect at grab time plus the total pointer offset, so repeated
    // moves do not build up rounding. It is const, so the stored rect stays until set is called.
    return SelectionGeometry::dragged(m_dragStart, m_handle, overlay - m_dragFrom, m_area);
}

void CaptureSelection::set(const QRect &overlay)
{
    m_rect = overlay;
    m_pixels = DesktopGrab::toPixels(overlay, m_ratio);
    m_state = Selected;
}

QRect CaptureSelection::outlineArea(const QRect &before) const
{
    // Each rect grows by one pixel right and down to cover the outline drawn on its far edge, and
    // the old and new rects are united.
    QRect dirty = m_rect.isValid() ? m_rect.adjusted(0, 0, 1, 1) : QRect();
    if (before.isValid())
        dirty |= before.adjusted(0, 0, 1, 1);
    return dirty;
}

void CaptureSelection::clear()
{
    m_rect = QRect();
    m_pixels = QRect();
    m_state = Idle;
    m_adjusting = false;
}

QRect CaptureSelection::fromPoints(const QPoint &press, const QPoint &current, bool *ok)
{
    const int left = qMin(press.x(), current.x());
    const int top = qMin(press.y(), current.y());
    const int right = qMax(press.x(), current.x());
    const int bottom = qMax(press.y(), current.y());
    // The end is exclusive. For example, press (10,10) and current (20,15) give a 10x5 rect. The
    // same point twice gives width 0, and *ok is false.
    const QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (ok)
        *ok = rect.width() >= 1 && rect.height() >= 1;
    return rect;
}

QRect CaptureSelection::pixelsFromPoints(const QPointF &press, const QPointF &current, qreal ratio)
{
    // Each edge is rounded from the exact point. For example, at ratio 1.25 an x of 10.3 gives
    // 12.875, which rounds to 13.
    const auto px = [ratio](qreal v) { return int(std::lround(v * ratio)); };
    const int left = px(qMin(press.x(), current.x()));
    const int top = px(qMin(press.y(), current.y()));
    const int right = px(qMax(press.x(), current.x()));
    const int bottom = px(qMax(press.y(), current.y()));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
