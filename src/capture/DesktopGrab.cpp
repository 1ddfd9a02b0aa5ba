#include "DesktopGrab.h"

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

Pictures grabScreens()
{
    Pictures shots;
    for (QScreen *screen : QGuiApplication::screens()) {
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
        painter.drawPixmap(QRectF(shot.geometry.translated(-area.topLeft())), shot.pixmap,
                           QRectF(shot.pixmap.rect()));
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
