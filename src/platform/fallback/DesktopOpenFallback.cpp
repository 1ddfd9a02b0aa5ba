// Systems whose desktop service fails only when nothing takes the target (Windows: the shell).
#include "DesktopOpen.h"

namespace DesktopOpen {

bool openerMissing(const QUrl &)
{
    return true;
}

} // namespace DesktopOpen
