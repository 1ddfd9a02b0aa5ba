/*
 * Defines lcPlatform; messages below warnings are dropped unless logging rules enable them.
 */
#include "PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlatform, "qpa.platform", QtWarningMsg)
