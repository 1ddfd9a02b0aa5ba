// The platform layer's one logging category, "qpa.platform": a hot key the X server refused, a
// screen grab that fell back, a failed desktop notification. Off below warnings by default.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
