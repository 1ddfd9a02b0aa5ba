// The selected part of the desktop's picture, as it is copied, saved and pinned: the screens' own
// pixels with the annotations drawn over them, or without them for text recognition.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>

class AnnotationModel;

class SelectionPicture
{
public:
    SelectionPicture(const QImage &picture, const AnnotationModel &annotations);

    // pixels: the selection in the picture's pixels. The result carries ratio.
    QPixmap withAnnotations(const QRect &pixels, qreal ratio) const;
    QImage plain(const QRect &pixels, qreal ratio) const;
    // With the finished annotations at the picture's ratio, kept until the selection or the
    // annotations change (the overlay paints it while drawing).
    const QImage &composed(const QRect &pixels) const;
    // The annotations changed.
    void invalidate() { m_composed = QImage(); }

private:
    const QImage &m_picture;
    const AnnotationModel &m_annotations;
    mutable QImage m_composed;
    mutable QRect m_composedPixels;
};
