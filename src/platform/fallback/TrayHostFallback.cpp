// Systems whose tray is always there, or that Qt alone can ask (Windows).
#include "TrayHost.h"

bool TrayHost::present() const
{
    return true;
}

void TrayHost::watch() {}
