#include "DesktopSession.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cstring>

namespace DesktopSession {

bool isWayland()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

void chooseQtPlatform()
{
    if (!isWayland() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

void avoidBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // Where systemd and dbus-user-session put the user's bus; what libdbus would look at first.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo bus(runtime + QStringLiteral("/bus"));
        if (bus.exists() && !bus.isFile() && !bus.isDir() && !bus.isSymLink()) {
            // Escaped as D-Bus addresses are: all but a few plain characters as %XX.
            QByteArray address = "unix:path=";
            for (const char c : QFile::encodeName(bus.absoluteFilePath())) {
                if ((c != 0 && std::strchr("-_/.\\*", c)) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
                    || (c >= 'a' && c <= 'z'))
                    address += c;
                else
                    address += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            }
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
            return;
        }
    }
    // An address of no transport: every connection fails at once, nothing is started.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace DesktopSession
