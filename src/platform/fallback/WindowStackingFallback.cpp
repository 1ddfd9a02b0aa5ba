#include "WindowStacking.h"

namespace WindowStacking {

bool keepsAboveOwner()
{
    // Wayland and the rest: a compositor may keep a full-screen surface above every other.
    return false;
}

} // namespace WindowStacking
