// A message in the desktop's notification centre (the reminders use it beside their own window).
#pragma once

#include <QString>

#include <functional>

namespace DesktopNotification {

// Hands title and body to the desktop's notification service, with the desktop's message sound
// unless silent. False when this system has no such service here (Windows: the caller shows the
// tray balloon instead); failed is called later when the service turns out not to answer.
bool send(const QString &title, const QString &body, bool withSound, std::function<void()> failed = {});

} // namespace DesktopNotification
