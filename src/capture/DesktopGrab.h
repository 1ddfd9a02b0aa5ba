// A picture of the whole virtual desktop, at the full pixel resolution of its screens.
#pragma once

#include <QList>
#include <QPixmap>
#include <QRect>

#include <climits>

namespace DesktopGrab {

// One screen's picture and where the screen lies on the desktop (logical coordinates). The
// picture has the screen's own pixels and carries the screen's device pixel ratio.
struct ScreenShot
{
    QRect geometry;
    QPixmap pixmap;

    // Where the picture's top-left lies in device pixels when that is not geometry's top-left: a
    // desktop portal's picture of screens Qt sees at ratio 1 (XWayland) but the desktop at more.
    QPoint pixelOrigin = kLogicalOrigin;

    static constexpr QPoint kLogicalOrigin{INT_MIN, INT_MIN};

    qreal ratio() const { return pixmap.devicePixelRatio(); }
    // Where the screen's pixels lie on the desktop in device pixels. Qt 6 keeps a screen's native
    // top-left as its logical one and scales only the size, so this is the one space in which
    // screens of different ratios lie side by side without gaps or overlaps.
    QRect native() const
    {
        return QRect(pixelOrigin == kLogicalOrigin ? geometry.topLeft() : pixelOrigin, pixmap.size());
    }
};

// What the overlay is given: a picture per screen. This is the seam for other ways of taking the
// pictures (a desktop portal): the overlay does not care where they come from.
using Pictures = QList<ScreenShot>;

// Cuts a picture of the whole desktop (as a desktop portal returns it) into the screens of
// screens (logical rectangles). The picture spans their union; its scale to it, the same both
// ways, is the pictures' ratio. Empty when the picture does not cover them in their proportions.
Pictures cutScreens(const QImage &desktop, const QList<QRect> &screens);
// The logical rectangle covered by all screens together.
QRect virtualGeometry();
// The logical rectangle of every screen.
QList<QRect> screenGeometries();
// The native (device pixel) rectangles of screens given by their logical rectangles and ratios:
// Qt keeps a screen's native top-left and divides its size by the ratio, rounded. Where that
// leaves a pixel in doubt, a neighbour's edge decides; at the desktop's end the rectangle may
// reach a pixel past it.
QList<QRect> nativeRects(const QList<QRect> &screens, const QList<qreal> &ratios);
// Grabs every screen at its own resolution.
Pictures grabScreens();
// Grabs every screen and joins the pictures; the result covers virtualGeometry().
QPixmap grabAll();
// Joins screen pictures at their device pixels, each screen's pixels unchanged, into one covering
// the union of their native rectangles (*origin receives its top-left there). Parts no screen
// shows are transparent: they are not part of the desktop. The result carries ratio.
QImage composeNative(const Pictures &shots, qreal ratio, QPoint *origin = nullptr);
// Joins screen pictures into one covering area. Its device pixel ratio is the highest of the
// screens', so no screen loses resolution; uncovered parts of area stay black.
QPixmap compose(const QList<ScreenShot> &shots, const QRect &area);
// The pixel rectangle of pixmap that shows the logical rectangle rect (edges rounded, so
// neighbouring rectangles share no pixel and leave none out).
QRect toPixels(const QRect &rect, qreal devicePixelRatio);

} // namespace DesktopGrab
