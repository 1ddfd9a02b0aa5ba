/*
 * Screen capture is absent here: every grab returns a null QImage.
 */
#include "ScreenPixels.h"

namespace ScreenPixels {

QImage grab(const QRect &)
{
    return QImage();
}

} // namespace ScreenPixels
