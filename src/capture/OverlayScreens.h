// Where each screen lies in the capture overlay, and how a window on it maps to the overlay.
//
// The overlay works in one space: the desktop's device pixels divided by the highest ratio of the
// screens. Each screen has a window at its own ratio; a point p of that window is
// offset + p * scale in the overlay, which holds past the window's edge too (a drag continues
// onto the next screen in the window that took the press).
#pragma once

#include "DesktopGrab.h"

#include <QList>
#include <QPointF>
#include <QRect>

class OverlayScreens
{
public:
    struct Screen
    {
        QPointF offset;
        qreal scale = 1;
        QRect rect; // in overlay coordinates
        QRect geometry; // in logical desktop coordinates
        bool present = true;
    };

    OverlayScreens() = default;
    // The screens of pictures; the one holding pointer (logical desktop coordinates) comes first:
    // the overlay's own window goes there, where the hint is read first.
    OverlayScreens(const DesktopGrab::Pictures &pictures, const QPoint &pointer);

    // Device pixels per overlay unit: the highest ratio of the screens.
    qreal ratio() const { return m_ratio; }
    // Everything the overlay covers, in its coordinates.
    QRect area() const { return m_area; }
    int count() const { return int(m_screens.size()); }
    const Screen &at(int index) const { return m_screens.at(index); }

    QPointF toOverlay(int index, const QPointF &local) const;
    QPointF toLocal(int index, const QPointF &overlay) const;
    QRect toLocal(int index, const QRect &overlay) const;
    // Overlay coordinates and the desktop's device pixels (the composed picture's pixels).
    QRectF toOverlay(const QRect &pixels) const
    {
        return QRectF(QPointF(pixels.topLeft()) / m_ratio, QSizeF(pixels.size()) / m_ratio);
    }
    QRect toPixels(const QRect &overlay) const { return DesktopGrab::toPixels(overlay, m_ratio); }
    // The overlay rectangle that draws pixels: whole units around them.
    QRect enclosing(const QRect &pixels) const;
    // The same pixels in the composed picture for a rectangle of the logical desktop's device
    // pixels (a window's frame as the window system reports it).
    QPoint pixelOrigin() const { return m_origin; }

    // The screen a point lies on (the first one if none), and its rectangle.
    int indexAt(const QPoint &overlay) const;
    QRect screenAt(const QPoint &overlay) const;
    // The screen of a selection: that of its bottom-left corner.
    QRect screenAround(const QRect &selection) const { return screenAt(selection.bottomLeft()); }
    // The screens that are still there.
    QList<QRect> rects() const;
    // The screens that are still there, in the picture's pixels.
    QList<QRect> pixelRects() const;
    // The highest ratio of the screens rect touches, or the overlay's.
    qreal ratioOver(const QRect &rect) const;

    // Handles are drawn kHandleSize window pixels wide on every screen; in overlay units that is
    // more on a screen of a lower ratio.
    int handleSizeAt(const QPoint &overlay) const;
    // Half a handle and the pixel of slack around it, on the screen that shows them largest.
    int handleMargin() const;
    // Whether a window at this scale and device pixel ratio may paint a pixel more than asked.
    static bool roundsUpdates(qreal scale, qreal windowRatio);

    // The screen with this logical geometry, or -1.
    int indexOfGeometry(const QRect &geometry) const;
    // The screen went away: its place takes no more toolbars or magnifiers.
    void remove(int index) { m_screens[index].present = false; }
    // The first screen went away and index takes over its window.
    void seat(int index);

private:
    QList<Screen> m_screens;
    qreal m_ratio = 1;
    QRect m_area;
    QPoint m_origin;
};
