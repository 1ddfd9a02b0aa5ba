// How one window of the capture overlay is painted: the picture under its veil, the selection or
// the outlined window with its size, the drawing in progress, the hint and the magnifier.
#pragma once

#include "Annotation.h"

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QString>

class OverlayScreens;
class QPainter;
class QRegion;

struct OverlayFrame
{
    // The window's place in the overlay: a window point p is offset + p * scale there.
    QPointF offset;
    qreal scale = 1;
    const QPixmap *screenshot = nullptr;
    const QImage *picture = nullptr;

    // In overlay coordinates; null when none.
    QRect selection;
    bool selected = false; // the handles show
    // The finished annotations over the selection, and the one being drawn.
    const QImage *composed = nullptr;
    const Annotation *drawing = nullptr;
    // The window under the pointer while nothing is selected, and its size in pixels.
    QRect hovered;
    QSize hoveredPixels;
    QRect hoverScreen;
    // Where the hint line shows; null when it does not. With windows it also says a click takes one.
    QRect hint;
    bool hintForWindows = false;
    bool magnifier = false;
    QPoint cursor;
    QRect cursorScreen;
};

namespace OverlayPainter {

void paint(QPainter &painter, const QRegion &region, const OverlayFrame &frame);
// Where the hint line goes: at the top of screen (the one the cursor was on at the start).
QRect hintRect(const QRect &screen, bool windows);
// What the outline of a window and its size label cover (overlay coordinates); null for none.
QRect hoverArea(const QRect &hovered, const QSize &pixels, const OverlayScreens &screens);

} // namespace OverlayPainter
