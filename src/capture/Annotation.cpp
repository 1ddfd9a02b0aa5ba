/*
 * Paints annotations onto a capture picture with QPainter. Annotation::isEmpty decides which marks
 * are too small to draw. The AnnotationPainter functions map a mark's size index through bySize to
 * a width, block, diameter or font, and paint hands each kind to its own helper. render copies the
 * picture to a 32-bit format and paints the annotations in list order, each with a fresh painter.
 * The copy itself is passed as the picture, so a mosaic averages pixels that earlier marks have
 * already drawn.
 */
#include "Annotation.h"

#include "ProgramFont.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace {

// The value for a thin, medium or thick mark; sizes out of range count as the nearest one.
qreal bySize(int size, const std::array<qreal, Annotation::kSizeCount> &values)
{
    // The index is clamped: size -1 reads values[0], and a size past the end reads the last entry.
    return values[std::size_t(qBound(0, size, Annotation::kSizeCount - 1))];
}

QRectF corners(const Annotation &a)
{
    // Only the first and last points count. normalized keeps the width and height positive when
    // the drag went up or left. points must not be empty, which paint ensures through isEmpty.
    return QRectF(a.points.first(), a.points.last()).normalized();
}

// A stroke; a click without a move leaves a round dot of the stroke's width.
void paintStroke(QPainter &painter, const QList<QPointF> &points, const QColor &color, qreal width)
{
    QPainterPath path(points.first());
    for (const QPointF &p : points)
        path.lineTo(p);
    // The bounding box is null only when every point is the same one. A straight horizontal or
    // vertical stroke still has one non-zero side, so it is drawn as a line.
    if (path.boundingRect().isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(points.first(), width / 2, width / 2);
        return;
    }
    // One path in one stroke: where it crosses itself a translucent ink is not laid twice.
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

// Each block of the area takes the mean colour of its pixels.
void paintMosaic(QPainter &painter, const Annotation &a, const QImage &picture)
{
    const qreal ratio = picture.devicePixelRatio();
    // The area is cut to the picture in logical units, then turned into device pixels. For
    // example, at ratio 2 a logical area of (10,10 30x20) becomes pixels (20,20 60x40);
    // toAlignedRect rounds out to whole pixels.
    const QRectF logical = corners(a) & QRectF(QPointF(0, 0), picture.deviceIndependentSize());
    const QRect pixels = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect() & picture.rect();
    if (pixels.isEmpty())
        return;
    // The block is in device pixels, with a floor of 2. For example, size 1 gives 10 logical
    // units, which is 20 pixels at ratio 2.
    const int block = qMax(2, int(std::lround(AnnotationPainter::mosaicBlock(a.size) * ratio)));
    QImage tile = picture.copy(pixels).convertToFormat(QImage::Format_RGB32);
    for (int top = 0; top < tile.height(); top += block) {
        for (int left = 0; left < tile.width(); left += block) {
            // Cells at the right and bottom edges are cut to the tile, so n counts only real
            // pixels. For example, a 25-pixel-wide tile with a block of 10 ends with a 5-pixel
            // column.
            const QRect cell = QRect(left, top, block, block) & tile.rect();
            qint64 r = 0, g = 0, b = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(tile.constScanLine(y));
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    r += qRed(line[x]);
                    g += qGreen(line[x]);
                    b += qBlue(line[x]);
                }
            }
            const qint64 n = qint64(cell.width()) * cell.height();
            // Integer division truncates each channel's mean.
            const QRgb mean = qRgb(int(r / n), int(g / n), int(b / n));
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(tile.scanLine(y));
                std::fill(line + cell.left(), line + cell.right() + 1, mean);
            }
        }
    }
    // With the ratio set, drawImage puts the tile back at its logical place and logical size,
    // covering the same pixels it was copied from.
    tile.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(pixels.topLeft()) / ratio, tile);
}

void paintArrow(QPainter &painter, const Annotation &a)
{
    const QLineF line(a.points.first(), a.points.last());
    const qreal width = AnnotationPainter::lineWidth(a.size);
    // The head is 8 + 3w long but never longer than the arrow. For example, width 4 gives 20, and
    // a 12-unit arrow gets a 12-unit head.
    const qreal head = qMin(line.length(), 8 + 3 * width);
    const QLineF back = QLineF(line.p2(), line.p1());
    QLineF side = back;
    // A line from the tip back toward the start, turned 25 degrees each way, gives the two barb
    // corners of the head.
    side.setLength(head);
    side.setAngle(back.angle() + 25);
    const QPointF left = side.p2();
    side.setAngle(back.angle() - 25);
    const QPointF right = side.p2();
    // The shaft stops inside the head, so its square end never shows beside the point.
    QLineF shaft = line;
    shaft.setLength(qMax(0.0, line.length() - head * 0.8));
    painter.setPen(QPen(a.color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // A very short arrow leaves a zero-length shaft, which is not drawn at all.
    if (shaft.length() > 0)
        painter.drawLine(shaft);
    painter.setPen(Qt::NoPen);
    painter.setBrush(a.color);
    painter.drawPolygon(QPolygonF{line.p2(), left, right});
}

void paintMarker(QPainter &painter, const Annotation &a)
{
    const qreal diameter = AnnotationPainter::markerDiameter(a.size);
    const QRectF disc(a.points.first() - QPointF(diameter, diameter) / 2, QSizeF(diameter, diameter));
    painter.setPen(Qt::NoPen);
    painter.setBrush(a.color);
    painter.drawEllipse(disc);
    // textFont only supplies the family; the pixel size is replaced with 0.6 of the diameter, so
    // 26 gives 16 px.
    QFont font = AnnotationPainter::textFont(0);
    font.setBold(true);
    font.setPixelSize(qRound(diameter * 0.6));
    painter.setFont(font);
    // Dark digits on light colours, white on the others.
    painter.setPen(qGray(a.color.rgb()) > 170 ? Qt::black : Qt::white);
    painter.drawText(disc, Qt::AlignCenter, QString::number(a.number));
}

} // namespace

bool Annotation::isEmpty() const
{
    // Every kind reads points.first() when painted, so a mark with no points always counts as
    // empty.
    if (points.isEmpty())
        return true;
    switch (kind) {
    case Rectangle:
    case Ellipse:
    case Mosaic: {
        const QRectF r = corners(*this);
        // A shape less than one logical unit wide or high counts as empty.
        return r.width() < 1 || r.height() < 1;
    }
    case Arrow:
        return QLineF(points.first(), points.last()).length() < 1;
    case Text:
        return text.trimmed().isEmpty();
    case Pen:
    case Highlighter:
    case Marker:
        // Pen, highlighter and marker draw from a single point: a dot or a numbered disc.
        return false;
    }
    // Reached only for a kind value outside the enum.
    return true;
}

namespace AnnotationPainter {

qreal lineWidth(int size)
{
    return bySize(size, {2, 4, 8});
}

qreal highlighterWidth(int size)
{
    return bySize(size, {10, 16, 24});
}

qreal mosaicBlock(int size)
{
    return bySize(size, {6, 10, 16});
}

qreal markerDiameter(int size)
{
    return bySize(size, {20, 26, 34});
}

QFont textFont(int size)
{
    QFont font = ProgramFont::sans();
    font.setPixelSize(int(bySize(size, {16, 22, 30})));
    return font;
}

void paint(QPainter &painter, const Annotation &a, const QImage &picture)
{
    if (a.isEmpty())
        return;
    // save and restore hand the caller's painter back with its pen, brush, font and hints
    // unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setBrush(Qt::NoBrush);
    switch (a.kind) {
    case Annotation::Rectangle:
        painter.setPen(QPen(a.color, lineWidth(a.size), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(corners(a));
        break;
    case Annotation::Ellipse:
        painter.setPen(QPen(a.color, lineWidth(a.size)));
        painter.drawEllipse(corners(a));
        break;
    case Annotation::Arrow:
        paintArrow(painter, a);
        break;
    case Annotation::Pen:
        paintStroke(painter, a.points, a.color, lineWidth(a.size));
        break;
    case Annotation::Highlighter: {
        QColor ink = a.color;
        // Alpha 110 of 255 lets the picture show through the ink.
        ink.setAlpha(110);
        paintStroke(painter, a.points, ink, highlighterWidth(a.size));
        break;
    }
    case Annotation::Text:
        painter.setPen(a.color);
        painter.setFont(textFont(a.size));
        // A huge box with TextDontClip draws the text from its first point to the right and down
        // with no wrapping or cut-off.
        painter.drawText(QRectF(a.points.first(), QSizeF(1e5, 1e5)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         a.text);
        break;
    case Annotation::Mosaic:
        paintMosaic(painter, a, picture);
        break;
    case Annotation::Marker:
        paintMarker(painter, a);
        break;
    }
    painter.restore();
}

QImage render(const QImage &picture, const QList<Annotation> &annotations)
{
    // Painted in place on screen pictures (no alpha); only a picture with alpha keeps it.
    QImage result = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                      : QImage::Format_RGB32);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    // A failed conversion gives a null image, which is returned unpainted.
    if (result.isNull())
        return result;
    for (const Annotation &a : annotations) {
        // Painted one at a time, so a mosaic covers the marks made before it.
        QPainter painter(&result);
        // The clip is the image's logical size, so marks dragged past the edge paint nothing
        // outside it.
        painter.setClipRect(QRectF(QPointF(0, 0), result.deviceIndependentSize()));
        paint(painter, a, result);
    }
    return result;
}

} // namespace AnnotationPainter
