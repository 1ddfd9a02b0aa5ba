#include "UsageReport.h"

#include "Endpoints.h"
#include "GlobalSettings.h"
#include "Network.h"

#include <QNetworkReply>
#include <QUrl>

void reportAction(const QString &action)
{
    // A build without a maker's site has nobody to tell.
    if (!Endpoints::hasMakerSite())
        return;
    // The user turned them off in the settings dialog.
    if (!GlobalSettings::instance()->value(GlobalSettings::SendUsageReports).toBool())
        return;
    // Fire and forget: the request helper releases the reply when it ends, gives it a short time
    // limit and keeps at most two on their way, so reports never hold the connections the pages
    // need. It sends them over https only.
    // Encoded here so that a website title holding "&" or "#" stays one query value; non-ASCII
    // text goes out as UTF-8 percent escapes either way.
    const QString word = QString::fromLatin1(QUrl::toPercentEncoding(action));
    networkGet(Endpoints::makerSiteUrl(QStringLiteral("stat.aspx?action=") + word), RequestKind::Report);
}
