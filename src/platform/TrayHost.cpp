/*
 * Tracks whether a tray is present, emitting appeared only when absent turns present.
 */
#include "TrayHost.h"

TrayHost *TrayHost::instance()
{
    static TrayHost *host = new TrayHost;
    return host;
}

TrayHost::TrayHost()
{
    m_present = present();
    watch();
}

void TrayHost::recheck()
{
    const bool now = present();
    const bool appearedNow = now && !m_present;
    m_present = now;
    if (appearedNow)
        emit appeared();
}
