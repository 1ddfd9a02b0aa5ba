// The program's embedded pictures (":/icon/<name>", PNG without a file name suffix) read as PNG.
// Without a suffix Qt asks the MIME database and every image format plug-in what the file is; at
// start-up that alone mapped the MIME cache, the regular expression engine and four plug-ins with
// their libraries, which the program then kept all day.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace EmbeddedPicture {

// The picture at path; null when there is none.
QPixmap pixmap(const QString &path);
// The picture's size, read from its header.
QSize size(const QString &path);
// An icon of the picture at path and of "<path>@2x" where that exists.
QIcon icon(const QString &path);

} // namespace EmbeddedPicture
