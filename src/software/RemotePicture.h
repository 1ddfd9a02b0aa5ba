// Pictures that come from the network (a recommendation's icon and preview), decoded by a
// known, small set of formats only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace RemotePicture {

// Largest width and height accepted (a 16000 x 16000 picture would take a gigabyte decoded).
constexpr int kMaxSide = 4096;

// "png", "jpeg" or "gif" by the bytes' own signature, whatever an address or a server says;
// empty for anything else.
QByteArray formatOf(const QByteArray &bytes);

// bytes decoded as PNG, JPEG or GIF (the first frame) of at most kMaxSide x kMaxSide pixels;
// a null image for every other format (SVG, BMP, icons...), a larger or a broken picture. A
// picture larger than a valid bound is decoded scaled to fit it (aspect kept).
QImage read(const QByteArray &bytes, const QSize &bound = QSize());

} // namespace RemotePicture
