#include "DesktopGrab.h"

#include "ScreenPixels.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace DesktopGrab {

QRect virtualGeometry()
{
    QRect area;
    for (QScreen *screen : QGuiApplication::screens())
        area |= screen->geometry();
    return area;
}

QList<QRect> screenGeometries()
{
    QList<QRect> rects;
    for (QScreen *screen : QGuiApplication::screens())
        rects.append(screen->geometry());
    return rects;
}

QList<QRect> nativeRects(const QList<QRect> &screens, const QList<qreal> &ratios)
{
    QList<QRect> rects;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect &screen = screens.at(i);
        const qreal ratio = ratios.value(i, 1);
        // Qt rounds the native size divided by the ratio; the most that can give back is half a
        // ratio over the product. The screen's neighbour to the right or below cuts it to the pixel
        // (the end of the desktop is the display's to cut).
        int right = screen.x() + int(std::floor(screen.width() * ratio + ratio / 2));
        int bottom = screen.y() + int(std::floor(screen.height() * ratio + ratio / 2));
        // Where the screen surely reaches, for telling which screens are beside it.
        const int sureRight = screen.x() + int(std::ceil(screen.width() * ratio - ratio / 2));
        const int sureBottom = screen.y() + int(std::ceil(screen.height() * ratio - ratio / 2));
        for (const QRect &other : screens) {
            const bool beside = other.y() < sureBottom && screen.y() < other.y() + other.height();
            const bool below = other.x() < sureRight && screen.x() < other.x() + other.width();
            if (beside && other.x() > screen.x() && other.x() < right)
                right = other.x();
            if (below && other.y() > screen.y() && other.y() < bottom)
                bottom = other.y();
        }
        rects.append(QRect(screen.topLeft(), QPoint(right - 1, bottom - 1)));
    }
    return rects;
}

namespace {

// The display server's own pixels of every screen, or nothing when it has no faster way than Qt's
// grab for one of them.
Pictures grabNative(const QList<QScreen *> &screens)
{
    QList<QRect> logical;
    QList<qreal> ratios;
    for (QScreen *screen : screens) {
        logical.append(screen->geometry());
        ratios.append(screen->devicePixelRatio());
    }
    const QList<QRect> rects = nativeRects(logical, ratios);
    Pictures shots;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        QImage image = ScreenPixels::grab(rects.at(i));
        if (image.isNull())
            return {};
        QPixmap pixmap = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        // The screen's own ratio: the sizes' quotient is off where Qt rounded the logical size.
        pixmap.setDevicePixelRatio(ratios.at(i));
        shots.append({logical.at(i), pixmap});
    }
    return shots;
}

} // namespace

Pictures grabScreens()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Screens of one desktop only: a second X screen has a root of its own.
    if (!screens.isEmpty() && screens.first()->virtualSiblings().size() == screens.size()) {
        Pictures shots = grabNative(screens);
        if (!shots.isEmpty())
            return shots;
    }
    Pictures shots;
    for (QScreen *screen : screens) {
        QPixmap pixmap = screen->grabWindow(0);
        if (pixmap.isNull())
            continue;
        // Platforms disagree on whether the grab carries the ratio; derive it from the sizes.
        const QRect geometry = screen->geometry();
        if (geometry.width() > 0)
            pixmap.setDevicePixelRatio(qreal(pixmap.width()) / geometry.width());
        shots.append({geometry, pixmap});
    }
    return shots;
}

Pictures cutScreens(const QImage &desktop, const QList<QRect> &screens)
{
    QRect area;
    for (const QRect &screen : screens)
        area |= screen;
    if (desktop.isNull() || area.isEmpty())
        return {};
    const qreal scale = qreal(desktop.width()) / area.width();
    // A picture of something else (another layout, one screen only) would put every pixel in the
    // wrong place; a rounding pixel either way is the desktop's own.
    if (std::abs(desktop.height() - area.height() * scale) > scale + 1)
        return {};
    Pictures shots;
    for (const QRect &screen : screens) {
        const QRect pixels = toPixels(screen.translated(-area.topLeft()), scale) & desktop.rect();
        QPixmap pixmap = QPixmap::fromImage(desktop.copy(pixels));
        pixmap.setDevicePixelRatio(scale);
        // The screens lie side by side in the picture's pixels as they do in logical ones.
        shots.append({screen, pixmap, pixels.topLeft()});
    }
    return shots;
}

QPixmap grabAll()
{
    return compose(grabScreens(), virtualGeometry());
}

QImage composeNative(const Pictures &shots, qreal ratio, QPoint *origin)
{
    QRect area;
    for (const ScreenShot &shot : shots)
        area |= shot.native();
    if (origin)
        *origin = area.topLeft();
    if (area.isEmpty())
        return QImage();
    // One screen: its picture as it is.
    if (shots.size() == 1) {
        QImage image = shots.first().pixmap.toImage();
        image.setDevicePixelRatio(ratio);
        return image;
    }
    QImage result(area.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const ScreenShot &shot : shots) {
        QImage image = shot.pixmap.toImage();
        image.setDevicePixelRatio(1);
        painter.drawImage(shot.native().topLeft() - area.topLeft(), image);
    }
    painter.end();
    result.setDevicePixelRatio(ratio);
    return result;
}

QPixmap compose(const QList<ScreenShot> &shots, const QRect &area)
{
    if (area.isEmpty())
        return QPixmap();
    // One screen filling the area is returned untouched, pixel for pixel.
    if (shots.size() == 1 && shots.first().geometry == area)
        return shots.first().pixmap;

    qreal ratio = 1;
    for (const ScreenShot &shot : shots)
        ratio = qMax(ratio, shot.pixmap.devicePixelRatio());
    const QRect pixels = toPixels(QRect(QPoint(0, 0), area.size()), ratio);
    QPixmap result(pixels.size());
    result.fill(Qt::black);
    result.setDevicePixelRatio(ratio);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ScreenShot &shot : shots)
        painter.drawPixmap(QRectF(shot.geometry.translated(-area.topLeft())), shot.pixmap, QRectF(shot.pixmap.rect()));
    return result;
}

QRect toPixels(const QRect &rect, qreal devicePixelRatio)
{
    const auto px = [devicePixelRatio](int v) { return int(std::lround(v * devicePixelRatio)); };
    const int left = px(rect.x());
    const int top = px(rect.y());
    return QRect(left, top, px(rect.x() + rect.width()) - left, px(rect.y() + rect.height()) - top);
}

} // namespace DesktopGrab
