// The check for a newer release: asks the maker's site for its release file and tells what the
// answer means through its signals (the shell's ReleaseNotices shows them).
#pragma once

#include <QObject>
#include <QUrl>

struct NetworkResult;

class ReleaseCheck : public QObject
{
    Q_OBJECT

public:
    explicit ReleaseCheck(QObject *parent = nullptr);

    // Requests the release file and tells what the answer means through the signals; asked when
    // the user asked for the check (it then always answers and gives up after the asked timeout).
    // False when no request left: an asked check is running already, or the build names no
    // maker's site (an asked check then emits unconfigured()).
    bool check(bool asked);

    // True while a check the user asked for waits for its answer.
    bool askedRunning() const { return m_askedRunning; }

    // True when offered names a later release than current (dotted decimal, missing parts older).
    static bool isNewerVersion(const QString &current, const QString &offered);
    // How long an asked check waits for the server (8 s); tests shorten it.
    static void setAskedTimeout(int milliseconds);

signals:
    void askedRunningChanged(bool running);
    // A later release is offered at download, an https address on the maker's host.
    void newerRelease(const QUrl &download);
    // An asked check was offered a later release somewhere else (another host, plain http, no web
    // address): refused. The start-up check stays silent about it.
    void untrustedOffer();
    // An asked check in a build without a maker's site: there is no update service to ask.
    void unconfigured();
    // The running release is the latest (never said by the start-up check).
    void upToDate();
    // An asked check got no usable answer.
    void unreachable();

private:
    // asked: the check the user asked for; quiet: "up to date" is not said.
    void read(const NetworkResult &result, bool asked, bool quiet);
    void setAskedRunning(bool running);

    // The start-up check says nothing when the program is up to date.
    bool m_silent = true;
    bool m_askedRunning = false;
};
