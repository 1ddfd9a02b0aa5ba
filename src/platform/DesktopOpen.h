// Opening web addresses and files with the desktop's own handler, and saying why when nothing can.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace DesktopOpen {

// Receives the reason, for the user ("无法打开：…"), when nothing opened the target.
using Failed = std::function<void(const QString &reason)>;

// Opens a web address, another URL or a local file with the desktop's default handler. False
// (and failed told why) when nothing took it. Where the opener is a program that fails a moment
// after it started (xdg-open finding no program for a type), failed is told later, from the event
// loop, when it ends with a failure within a few seconds; it must stay safe to call.
bool openUrl(const QUrl &url, const Failed &failed = {});

// Opens an address as written, every character kept: a URL would lower-case what stands where a
// host name goes (appstream://org.gimp.GIMP names a program by its case-sensitive id). False (and
// failed told why) when nothing took it.
bool openAddressAsWritten(const QString &address, const Failed &failed = {});

// The platform's part of openUrl: hands url (valid, absolute, an existing file if local) to the
// desktop's opener. False when none took it.
bool startOpener(const QUrl &url, const Failed &failed);

// While on (counted), openUrl goes through Qt's desktop services only, where tests record it.
void useQtServicesForTest(bool on);

// The reason given when nothing on this system opens url.
QString noHandlerReason(const QUrl &url);

// Asked after Qt's desktop services failed: true when that was for want of any program to open
// url. Freedesktop: neither xdg-open nor (for web pages) a browser Qt falls back on is on the PATH
// (otherwise the platform plugin opens nothing, as offscreen does). Elsewhere always true.
bool openerMissing(const QUrl &url);

} // namespace DesktopOpen
