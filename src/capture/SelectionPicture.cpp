/*
 * Derives the selected part of the desktop picture from references to the picture and the
 * annotation model, which must outlive it. composed renders the annotations over a copy and caches
 * it per rectangle; withAnnotations wraps that cached image at a given ratio, and plain copies the
 * pixels without annotations.
 */
#include "SelectionPicture.h"

#include "AnnotationModel.h"

SelectionPicture::SelectionPicture(const QImage &picture, const AnnotationModel &annotations)
    : m_picture(picture)
    , m_annotations(annotations)
{
}

const QImage &SelectionPicture::composed(const QRect &pixels) const
{
    // The cache is reused only for the same rectangle. An empty rectangle leaves it null.
    if (pixels != m_composedPixels)
        m_composed = QImage();
    if (m_composed.isNull() && !pixels.isEmpty()) {
        QImage part = m_picture.copy(pixels);
        part.setDevicePixelRatio(m_picture.devicePixelRatio());
        m_composed = AnnotationPainter::render(part, m_annotations.annotations());
        m_composedPixels = pixels;
    }
    return m_composed;
}

QPixmap SelectionPicture::withAnnotations(const QRect &pixels, qreal ratio) const
{
    if (pixels.isEmpty())
        return QPixmap();
    QPixmap part = QPixmap::fromImage(composed(pixels));
    part.setDevicePixelRatio(ratio);
    return part;
}

QImage SelectionPicture::plain(const QRect &pixels, qreal ratio) const
{
    if (pixels.isEmpty())
        return QImage();
    QImage part = m_picture.copy(pixels);
    part.setDevicePixelRatio(ratio);
    return part;
}
