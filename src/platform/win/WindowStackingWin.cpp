#include "WindowStacking.h"

namespace WindowStacking {

bool keepsAboveOwner()
{
    // Qt makes the transient parent the owner window, and Windows keeps an owned window above its
    // owner, a topmost one included.
    return true;
}

} // namespace WindowStacking
