#include "EmbeddedPicture.h"

#include <QFile>
#include <QImageReader>

namespace EmbeddedPicture {

namespace {

// Told the format and not to guess, the reader takes Qt's own PNG reader: asked to guess, it
// would first load every image plug-in to ask whether it reads "png" too.
void readAsPng(QImageReader &reader)
{
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
}

} // namespace

QPixmap pixmap(const QString &path)
{
    QImageReader reader(path);
    readAsPng(reader);
    return QPixmap::fromImage(reader.read());
}

QSize size(const QString &path)
{
    QImageReader reader(path);
    readAsPng(reader);
    return reader.size();
}

QIcon icon(const QString &path)
{
    QIcon icon;
    const QPixmap picture = pixmap(path);
    if (!picture.isNull())
        icon.addPixmap(picture);
    const QString doubled = path + QStringLiteral("@2x");
    if (QFile::exists(doubled)) {
        QPixmap large = pixmap(doubled);
        large.setDevicePixelRatio(2.0);
        if (!large.isNull())
            icon.addPixmap(large);
    }
    return icon;
}

} // namespace EmbeddedPicture
