// Systems without a notification service the program reaches itself (Windows: the tray balloon,
// which the shell shows, is the notification centre's entry).
#include "DesktopNotification.h"

namespace DesktopNotification {

bool send(const QString &title, const QString &body, bool withSound, std::function<void()> failed)
{
    Q_UNUSED(title);
    Q_UNUSED(body);
    Q_UNUSED(withSound);
    Q_UNUSED(failed);
    return false;
}

} // namespace DesktopNotification
