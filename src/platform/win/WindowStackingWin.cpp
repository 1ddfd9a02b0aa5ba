#include "WindowStacking.h"

#include <QGuiApplication>

namespace WindowStacking {

bool keepsAboveOwner()
{
    // Qt makes the transient parent the owner window, and Windows keeps an owned window above its
    // owner, a topmost one included; on the system's own windows only (not on Qt's offscreen
    // platform).
    return QGuiApplication::platformName() == QLatin1String("windows");
}

} // namespace WindowStacking
