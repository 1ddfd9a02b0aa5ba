#include "UsageReport.h"

#include "Endpoints.h"
#include "GlobalSettings.h"
#include "Network.h"

#include <QUrl>

void reportAction(const QString &action)
{
    // A build without a maker's site has nobody to tell.
    if (!Endpoints::hasMakerSite())
        return;
    // The user turned them off in the settings dialog.
    if (!GlobalSettings::instance()->value(GlobalSettings::SendUsageReports).toBool())
        return;
    // Fire and forget, with a short time limit and at most two on their way, so reports never
    // hold the connections the pages need; over https only.
    // Encoded here so that a website title holding "&" or "#" stays one query value; non-ASCII
    // text goes out as UTF-8 percent escapes either way.
    const QString word = QString::fromLatin1(QUrl::toPercentEncoding(action));
    Network::report(Endpoints::makerSiteUrl(QStringLiteral("stat.aspx?action=") + word));
}
