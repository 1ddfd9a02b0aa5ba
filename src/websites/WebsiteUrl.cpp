#include "WebsiteUrl.h"

#include "UsageCounts.h"
#include "UsageReport.h"
#include "WebAddress.h"
#include "WebsiteEntry.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// True when the text starts with a scheme of its own. A single letter is a drive ("C:\x"), and a
// "host:port" reads like a scheme to QUrl but not to fromUserInput, which knows ports.
bool hasOwnScheme(const QString &text, const QUrl &guessed)
{
    static const QRegularExpression schemePrefix(u"^([A-Za-z][A-Za-z0-9+.-]+):"_s);
    const QRegularExpressionMatch match = schemePrefix.match(text);
    return match.hasMatch() && match.captured(1).compare(guessed.scheme(), Qt::CaseInsensitive) == 0;
}

} // namespace

QUrl websiteUrlToOpen(const QString &address, bool typedByUser)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return QUrl();
    const QUrl guessed = QUrl::fromUserInput(text);
    if (!guessed.isValid())
        return QUrl();

    if (typedByUser && hasOwnScheme(text, guessed)) {
        const QUrl typed(text, QUrl::TolerantMode);
        return typed.isValid() ? typed : QUrl();
    }
    return WebAddress::isOpenable(guessed, WebAddress::Schemes::WebAndFtp) ? guessed : QUrl();
}

void openWebsite(const WebsiteEntry &entry, bool typedByUser, const DesktopOpen::Failed &failed)
{
    if (entry.url.isEmpty())
        return;
    reportAction(websiteReportWord(entry, typedByUser));
    const QUrl url = websiteUrlToOpen(entry.url, typedByUser);
    if (url.isValid() && DesktopOpen::openUrl(url, failed))
        UsageCounts::recordOpened(websiteUsageKey(entry.url));
}

QString websiteReportWord(const WebsiteEntry &entry, bool typedByUser)
{
    // What the user named a site of their own ("我的网银", a colleague's name) never leaves the
    // machine: its report says only that a personal site was opened.
    return u"wb_"_s + (typedByUser ? u"personal"_s : entry.text);
}

QString websiteUsageKey(const QString &address)
{
    return u"site:"_s + address;
}
