// A message in the desktop's notification centre (the reminders use it beside their own window).
#pragma once

#include <QString>

#include <functional>

namespace DesktopNotification {

// Hands title and body to the desktop's notification service, with the desktop's message sound
// unless silent. False when this system has no such service (Windows: the caller shows the tray
// balloon, which is the notification centre's entry there); failed is called later when the
// service turns out not to be there or not to answer.
bool send(const QString &title, const QString &body, bool withSound, std::function<void()> failed = {});

} // namespace DesktopNotification
