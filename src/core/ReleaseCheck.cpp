#include "ReleaseCheck.h"

#include "Endpoints.h"
#include "Network.h"
#include "WebAddress.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
// An asked check gives up after this long, so that the answer comes within ten seconds.
int g_askedTimeoutMs = 8000;
// A download address is shown to the user before it is opened; a real one is far shorter.
constexpr qsizetype kMaxAddressLength = 2048;
} // namespace

ReleaseCheck::ReleaseCheck(QObject *parent)
    : QObject(parent)
{
}

bool ReleaseCheck::check(bool asked)
{
    if (asked && m_askedRunning)
        return false;
    if (!Endpoints::hasMakerSite()) {
        // Nobody to ask: the user hears that, not that the network failed.
        if (asked)
            emit unconfigured();
        return false;
    }
    // Decided when asked for: the start-up check's answer stays quiet even when an asked check
    // answered first and ended the silence.
    const bool quiet = !asked && m_silent;
    if (asked)
        setAskedRunning(true);
    // The answer must come while the user still waits for it; a silent check may take longer.
    Network::get({Endpoints::makerSiteUrl(u"newrelease.html"_s), RequestKind::Version, asked ? g_askedTimeoutMs : 0},
                 this, [this, asked, quiet](const NetworkResult &result) { read(result, asked, quiet); });
    return true;
}

void ReleaseCheck::read(const NetworkResult &result, bool asked, bool quiet)
{
    if (asked)
        setAskedRunning(false);
    // At most 64 KiB (a release file is one short line); a larger one reads as empty.
    const QByteArray &body = result.body;
    const QStringList fields = QString::fromUtf8(body).split(u' ');
    if (body.isEmpty() || fields.size() < 2) {
        // Only the user who asked hears that there was no answer; the start-up check stays silent.
        if (asked)
            emit unreachable();
        return;
    }
    m_silent = false;
    if (isNewerVersion(QCoreApplication::applicationVersion(), fields.at(0))) {
        // The address comes from the network and goes to the system shell: only an https address
        // on the maker's own host is offered. Anything else may be whoever answered in its place.
        const QString address = fields.at(1).trimmed();
        const QUrl url(address, QUrl::StrictMode);
        if (address.size() <= kMaxAddressLength && WebAddress::isOpenable(url) && Endpoints::isOnMakerSite(url))
            emit newerRelease(url);
        else if (asked)
            emit untrustedOffer();
    } else if (!quiet) {
        emit upToDate();
    }
}

bool ReleaseCheck::isNewerVersion(const QString &current, const QString &offered)
{
    const QStringList currentParts = current.split(u'.');
    const QStringList offeredParts = offered.split(u'.');
    const qsizetype common = qMin(currentParts.size(), offeredParts.size());
    for (qsizetype i = 0; i < common; ++i) {
        const qint64 difference = qint64(offeredParts.at(i).toInt()) - qint64(currentParts.at(i).toInt());
        if (difference > 0)
            return true;
        if (difference < 0)
            return false;
    }
    return offeredParts.size() > currentParts.size();
}

void ReleaseCheck::setAskedTimeout(int milliseconds)
{
    g_askedTimeoutMs = milliseconds;
}

void ReleaseCheck::setAskedRunning(bool running)
{
    if (m_askedRunning == running)
        return;
    m_askedRunning = running;
    emit askedRunningChanged(running);
}
