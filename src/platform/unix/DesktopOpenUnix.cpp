// Freedesktop body: xdg-open, watched until it ends, else (web pages) Qt's choice of the BROWSER
// or DEFAULT_BROWSER variable or a browser it knows by name; inside a Flatpak or Snap sandbox
// Qt's portal.
#include "DesktopOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace DesktopOpen {

namespace {

// How long an opener's failure is still reported. xdg-open ends at once on most desktops; where
// it runs the handler itself (a browser on a bare X session) it ends with the handler, and that is
// no failure of opening.
constexpr int kWatchMs = 15000;

int s_qtServicesForTest = 0;

bool sandboxed()
{
    return qEnvironmentVariableIsSet("FLATPAK_ID") || qEnvironmentVariableIsSet("SNAP");
}

QString xdgOpen()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

QString failureReason(int exitCode, const QUrl &url)
{
    // xdg-open: 2 the file does not exist, 3 no program found, 4 the program failed.
    if (exitCode == 2 && url.isLocalFile())
        return QCoreApplication::translate("DesktopOpen", "无法打开：文件不存在");
    return noHandlerReason(url);
}

// Starts opener with argument and tells failed, from the event loop, when it ends with a failure
// within kWatchMs. The wait never blocks, and an opener still running then is left running, also
// after this program quits.
bool startWatched(const QString &opener, const QString &argument, const QUrl &url, const Failed &failed)
{
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto *watching = new QTimer(process);
    watching->setSingleShot(true);
    QObject::connect(process, &QProcess::finished, process,
                     [process, watching, url, failed](int exitCode, QProcess::ExitStatus status) {
                         if (watching->isActive() && failed && (status != QProcess::NormalExit || exitCode != 0))
                             failed(failureReason(status == QProcess::NormalExit ? exitCode : 4, url));
                         process->deleteLater();
                     });
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    watching->start(kWatchMs);
    return true;
}

} // namespace

bool startOpener(const QUrl &url, const Failed &failed)
{
    const QString opener = xdgOpen();
    if (s_qtServicesForTest > 0 || sandboxed() || opener.isEmpty())
        return QDesktopServices::openUrl(url);
    return startWatched(opener, url.isLocalFile() ? url.toLocalFile() : QString::fromUtf8(url.toEncoded()), url,
                        failed);
}

void useQtServicesForTest(bool on)
{
    s_qtServicesForTest += on ? 1 : -1;
}

bool openerMissing(const QUrl &url)
{
    if (sandboxed())
        return false;
    if (!xdgOpen().isEmpty())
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
    const QString opener = xdgOpen();
    const bool started = !opener.isEmpty() && startWatched(opener, address, QUrl(address), failed);
    if (!started && failed)
        failed(noHandlerReason(QUrl(address)));
    return started;
}

} // namespace DesktopOpen
