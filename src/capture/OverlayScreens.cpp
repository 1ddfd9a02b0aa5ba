/*
 * Maps the grabbed screens onto one overlay coordinate space and back. The overlay is the union of
 * the screens' native pixels divided by the highest screen ratio, so a screen with a lower ratio
 * gets a scale below 1: with ratios 2 and 1, a 1920-pixel screen at ratio 1 spans 960 overlay
 * units. Each Screen holds its offset, scale, overlay rect and desktop geometry, and the screen
 * under the pointer is kept at index 0. Later lookups go by overlay point, by screen index or by
 * desktop geometry, and seat moves another screen into the first place.
 */
#include "OverlayScreens.h"

#include "SelectionGeometry.h"

#include <QtMath>

OverlayScreens::OverlayScreens(const DesktopGrab::Pictures &pictures, const QPoint &pointer)
{
    QRect native;
    for (const DesktopGrab::ScreenShot &shot : pictures) {
        m_ratio = qMax(m_ratio, shot.ratio());
        native |= shot.native();
    }
    // With no pictures, the ratio would otherwise stay whatever it started as; 1 keeps the
    // divisions below defined.
    if (pictures.isEmpty())
        m_ratio = 1;
    m_origin = native.topLeft();
    const QSize size = native.size();
    m_area = QRect(0, 0, qRound(size.width() / m_ratio), qRound(size.height() / m_ratio));
    const auto overlayRect = [&](const QRect &pixels) {
        const auto at = [&](QPoint p) {
            return QPoint(qRound((p.x() - m_origin.x()) / m_ratio), qRound((p.y() - m_origin.y()) / m_ratio));
        };
        // Both edges are converted as exclusive edges and rounded, then the bottom-right is made
        // inclusive again, so adjacent screens meet without a gap or overlap.
        return QRect(at(pixels.topLeft()), at(pixels.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
    };
    int home = 0;
    for (int i = 0; i < pictures.size(); ++i) {
        // When no screen holds the pointer, the first picture stays first.
        if (pictures.at(i).geometry.contains(pointer))
            home = i;
    }
    for (int i = 0; i < pictures.size(); ++i) {
        const DesktopGrab::ScreenShot &shot = pictures.at(i);
        Screen screen;
        screen.offset = QPointF(shot.native().topLeft() - m_origin) / m_ratio;
        screen.scale = shot.ratio() / m_ratio;
        screen.rect = overlayRect(shot.native());
        screen.geometry = shot.geometry;
        if (i == home)
            m_screens.prepend(screen);
        else
            m_screens.append(screen);
    }
    if (m_screens.isEmpty())
        m_screens.append(Screen{QPointF(), 1, m_area, m_area, true});
}

QPointF OverlayScreens::toOverlay(int index, const QPointF &local) const
{
    const Screen &s = m_screens.at(index);
    return s.offset + local * s.scale;
}

QPointF OverlayScreens::toLocal(int index, const QPointF &overlay) const
{
    const Screen &s = m_screens.at(index);
    return (overlay - s.offset) / s.scale;
}

QRect OverlayScreens::toLocal(int index, const QRect &overlay) const
{
    const Screen &s = m_screens.at(index);
    if (s.scale == 1 && s.offset.isNull())
        return overlay;
    const QPointF a = toLocal(index, QPointF(overlay.topLeft()));
    const QPointF b = toLocal(index, QPointF(overlay.bottomRight() + QPoint(1, 1)));
    return QRect(a.toPoint(), b.toPoint() - QPoint(1, 1));
}

QRect OverlayScreens::enclosing(const QRect &pixels) const
{
    const QRectF r = toOverlay(pixels);
    const QPoint topLeft(qRound(r.left()), qRound(r.top()));
    const QPoint end(qRound(r.right()), qRound(r.bottom()));
    // QRectF edges are exclusive, so the rounded end is stepped back by one to make an inclusive
    // QRect.
    return QRect(topLeft, end - QPoint(1, 1));
}

int OverlayScreens::indexAt(const QPoint &overlay) const
{
    for (int i = 0; i < m_screens.size(); ++i) {
        if (m_screens.at(i).present && m_screens.at(i).rect.contains(overlay))
            return i;
    }
    // A point on no present screen falls back to the first screen, the one the pointer started on.
    return 0;
}

QRect OverlayScreens::screenAt(const QPoint &overlay) const
{
    for (const Screen &s : m_screens) {
        if (s.present && s.rect.contains(overlay))
            return s.rect;
    }
    return m_area;
}

QList<QRect> OverlayScreens::rects() const
{
    QList<QRect> list;
    for (const Screen &s : m_screens) {
        if (s.present)
            list.append(s.rect);
    }
    return list;
}

QList<QRect> OverlayScreens::pixelRects() const
{
    QList<QRect> list;
    for (const QRect &rect : rects())
        list.append(toPixels(rect));
    return list;
}

qreal OverlayScreens::ratioOver(const QRect &rect) const
{
    qreal ratio = 0;
    for (const Screen &s : m_screens) {
        // s.scale * m_ratio is the screen's own ratio; absent screens count as well.
        if (s.rect.intersects(rect))
            ratio = qMax(ratio, s.scale * m_ratio);
    }
    return ratio > 0 ? ratio : m_ratio;
}

int OverlayScreens::handleSizeAt(const QPoint &overlay) const
{
    const int index = indexAt(overlay);
    // A handle of kHandleSize window pixels covers kHandleSize / scale overlay units: at scale 0.5
    // it is twice as many, never below 1.
    return qMax(1, qRound(SelectionGeometry::kHandleSize / m_screens.at(index).scale));
}

int OverlayScreens::handleMargin() const
{
    qreal scale = 1;
    // The smallest scale, capped at 1, gives the largest handle in overlay units, rounded up so no
    // handle sticks out past the margin.
    for (const Screen &s : m_screens)
        scale = qMin(scale, s.scale);
    return qCeil(SelectionGeometry::kHandleSize / scale);
}

bool OverlayScreens::roundsUpdates(qreal scale, qreal windowRatio)
{
    // Only scale 1 with a whole window ratio maps update rectangles exactly: ratio 2 gives false,
    // ratio 1.25 gives true.
    return !(scale == 1 && windowRatio == qFloor(windowRatio));
}

int OverlayScreens::indexOfGeometry(const QRect &geometry) const
{
    for (int i = 0; i < m_screens.size(); ++i) {
        if (m_screens.at(i).present && m_screens.at(i).geometry == geometry)
            return i;
    }
    return -1;
}

void OverlayScreens::seat(int index)
{
    // The current first screen is marked absent and then swapped to index, so the screen at index
    // becomes first; with index 0 the first screen is simply marked absent.
    m_screens[0].present = false;
    std::swap(m_screens[0], m_screens[index]);
}
