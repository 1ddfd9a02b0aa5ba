#include "RemotePicture.h"

#include <QBuffer>
#include <QImageReader>

namespace RemotePicture {

QByteArray formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    return QByteArray();
}

QImage read(const QByteArray &bytes, const QSize &bound)
{
    // Every other image plug-in installed (SVG with its renderer, TIFF, ...) stays out of reach of
    // what a server sends.
    const QByteArray format = formatOf(bytes);
    if (format.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // The largest accepted picture in 32-bit pixels; a header that lies about its size stops here.
    reader.setAllocationLimit(kMaxSide * kMaxSide * 4 / (1024 * 1024));
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return QImage();
    if (bound.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
        reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace RemotePicture
