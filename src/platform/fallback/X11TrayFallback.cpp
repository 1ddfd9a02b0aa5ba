// No X11 client library: no X11 tray to find.
#include "X11Tray.h"

namespace X11Tray {

bool usable()
{
    return false;
}

bool present()
{
    return false;
}

} // namespace X11Tray
