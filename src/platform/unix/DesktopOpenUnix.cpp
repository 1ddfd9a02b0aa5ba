// Freedesktop body: Qt opens through xdg-open, else (web pages) the BROWSER or DEFAULT_BROWSER
// variable or a browser it knows by name; inside a Flatpak or Snap sandbox through the portal.
#include "DesktopOpen.h"

#include <QProcess>
#include <QStandardPaths>

namespace DesktopOpen {

bool openerMissing(const QUrl &url)
{
    if (qEnvironmentVariableIsSet("FLATPAK_ID") || qEnvironmentVariableIsSet("SNAP"))
        return false;
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return true;
    for (const char *variable : {"DEFAULT_BROWSER", "BROWSER"}) {
        const QString program = qEnvironmentVariable(variable);
        if (!program.isEmpty() && !QStandardPaths::findExecutable(program).isEmpty())
            return false;
    }
    for (const char *browser : {"google-chrome", "firefox", "mozilla", "opera"}) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(browser)).isEmpty())
            return false;
    }
    return true;
}

bool openAddressAsWritten(const QString &address, const Failed &failed)
{
    // Qt's services would hand xdg-open the address as a URL, its host part lower-cased.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const bool started = !opener.isEmpty() && QProcess::startDetached(opener, {address});
    if (!started && failed)
        failed(noHandlerReason(QUrl(address)));
    return started;
}

} // namespace DesktopOpen
