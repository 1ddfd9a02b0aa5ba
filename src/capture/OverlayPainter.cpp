#include "OverlayPainter.h"

#include "Magnifier.h"
#include "OverlayScreens.h"
#include "ProgramFont.h"
#include "SelectionGeometry.h"

#include <QCoreApplication>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

const QColor kVeil(0, 0, 0, 110);
const QColor kOutline(255, 0, 0);
// An outlined window is a proposal, not yet a selection: the colour of the toolbar's rim.
const QColor kHover(78, 153, 210);

QRect toLocal(const OverlayFrame &f, const QRect &overlay)
{
    if (f.scale == 1 && f.offset.isNull())
        return overlay;
    const QPointF a = (QPointF(overlay.topLeft()) - f.offset) / f.scale;
    const QPointF b = (QPointF(overlay.bottomRight() + QPoint(1, 1)) - f.offset) / f.scale;
    return QRect(a.toPoint(), b.toPoint() - QPoint(1, 1));
}

QFont labelFont()
{
    QFont font = ProgramFont::sans();
    font.setPixelSize(12);
    return font;
}

QString sizeText(const QSize &pixels)
{
    return u"%1×%2"_s.arg(pixels.width()).arg(pixels.height());
}

// Where a click takes the window under the pointer, the hint says how.
QString hintText(bool windows)
{
    return windows
        ? QCoreApplication::translate("ScreenCaptureDialog", "拖动选择区域，单击选择窗口，滚轮切换外层窗口，Esc 退出")
        : QCoreApplication::translate("ScreenCaptureDialog", "拖动选择区域，Esc 退出");
}

QFont hintFont()
{
    QFont font = ProgramFont::sans();
    font.setPixelSize(15);
    return font;
}

// Where the size label of an outlined window goes (overlay coordinates).
QRect hoverLabelRect(const QRect &hovered, const QSize &pixels, const QRect &screen)
{
    const QSize text = QFontMetrics(labelFont()).size(Qt::TextSingleLine, sizeText(pixels));
    QRect box(QPoint(0, 0), text + QSize(10, 6));
    // Above the outline's top-left, else just inside it.
    box.moveBottomLeft(hovered.topLeft() - QPoint(0, 3));
    if (box.top() < screen.top())
        box.moveTopLeft(hovered.topLeft() + QPoint(3, 3));
    if (box.right() > screen.right())
        box.moveRight(screen.right());
    if (box.left() < screen.left())
        box.moveLeft(screen.left());
    return box;
}

} // namespace

namespace OverlayPainter {

QRect hintRect(const QRect &screen, bool windows)
{
    const QSize text = QFontMetrics(hintFont()).size(Qt::TextSingleLine, hintText(windows));
    QRect box(QPoint(0, 0), text + QSize(32, 16));
    box.moveCenter(QPoint(screen.center().x(), screen.top() + 40 + box.height() / 2));
    return box;
}

QRect hoverArea(const QRect &hovered, const QSize &pixels, const OverlayScreens &screens)
{
    if (hovered.isNull())
        return QRect();
    return (hovered | hoverLabelRect(hovered, pixels, screens.screenAt(hovered.center()))).adjusted(-1, -1, 1, 1);
}

void paint(QPainter &painter, const QRegion &region, const OverlayFrame &f)
{
    const bool plain = f.scale == 1 && f.offset.isNull();
    // Overlay coordinates to this window's: each screen's pixels land on its own device pixels.
    QTransform toWindow;
    toWindow.scale(1 / f.scale, 1 / f.scale);
    toWindow.translate(-f.offset.x(), -f.offset.y());
    painter.setClipRegion(region);
    painter.setTransform(toWindow);
    painter.drawPixmap(0, 0, *f.screenshot);
    painter.resetTransform();

    const bool selected = !f.selection.isNull();
    const QRect selection = selected ? toLocal(f, f.selection) : QRect();
    const QRect hovered = f.hovered.isNull() ? QRect() : toLocal(f, f.hovered);
    painter.save();
    QRegion veil = region;
    if (selected)
        veil -= QRegion(selection);
    else if (!hovered.isNull())
        veil -= QRegion(hovered);
    painter.setClipRegion(veil);
    painter.fillRect(region.boundingRect(), kVeil);
    painter.restore();

    if (selected) {
        if (f.composed && !f.composed->isNull()) {
            painter.save();
            painter.setClipRect(selection, Qt::IntersectClip);
            painter.setTransform(toWindow);
            painter.drawImage(QRectF(f.selection), *f.composed);
            if (f.drawing) {
                painter.translate(f.selection.topLeft());
                AnnotationPainter::paint(painter, *f.drawing, *f.composed);
            }
            painter.restore();
        }
        painter.setPen(kOutline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selection);
        if (f.selected) {
            // Drawn at the window's own size, so they are as large on every screen.
            for (const QRect &handle : SelectionGeometry::handleRects(selection)) {
                // Red squares with a white rim: seen on dark and on red pictures alike.
                painter.fillRect(handle, Qt::white);
                painter.fillRect(handle.adjusted(1, 1, -1, -1), kOutline);
            }
        }
    } else if (!hovered.isNull()) {
        painter.setPen(QPen(kHover, 2));
        painter.setBrush(Qt::NoBrush);
        // Inside the frame, so the outline itself is not part of what the click would take.
        painter.drawRect(QRectF(hovered).adjusted(1, 1, -1, -1));
        const QRect label = toLocal(f, hoverLabelRect(f.hovered, f.hoveredPixels, f.hoverScreen));
        painter.fillRect(label, QColor(0, 0, 0, 190));
        painter.setPen(Qt::white);
        painter.setFont(labelFont());
        painter.drawText(label, Qt::AlignCenter, sizeText(f.hoveredPixels));
    }

    if (!plain)
        painter.setTransform(toWindow);
    if (!f.hint.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing);
        // A light rim keeps the box apart from a dark desktop.
        painter.setPen(QColor(255, 255, 255, 120));
        painter.setBrush(QColor(0, 0, 0, 170));
        painter.drawRoundedRect(QRectF(f.hint).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setFont(hintFont());
        painter.setPen(Qt::white);
        painter.drawText(f.hint, Qt::AlignCenter, hintText(f.hintForWindows));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (f.magnifier)
        Magnifier::paint(painter, *f.picture, f.cursor, f.cursorScreen);
}

} // namespace OverlayPainter
