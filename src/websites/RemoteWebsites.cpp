#include "RemoteWebsites.h"

#include "Endpoints.h"
#include "GlobalSettings.h"
#include "Network.h"
#include "WebsiteStore.h"
#include "WebsiteWidget.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {
QString savedListPath()
{
    return GlobalSettings::instance()->dataFilePath(u"websites.xml"_s);
}
} // namespace

RemoteWebsites::RemoteWebsites(QObject *parent)
    : QObject(parent)
{
}

void RemoteWebsites::request()
{
    Network::get({Endpoints::makerSiteUrl(u"websites.xml"_s), RequestKind::List}, this,
                 [this](const NetworkResult &result) { read(result.body); });
}

void RemoteWebsites::read(const QByteArray &body)
{
    if (m_stopped)
        return;
    if (m_page) {
        m_page->loadRemoteWebsites(body);
        return;
    }
    QVector<WebsiteCategory> categories;
    if (WebsiteStore::parseRemote(body, &categories) && !categories.isEmpty()
        && WebsiteStore::saveRemote(savedListPath(), body))
        m_parked = body;
}

void RemoteWebsites::attach(WebsiteWidget *page)
{
    m_page = page;
    if (!m_parked.isEmpty())
        page->loadRemoteWebsites(std::exchange(m_parked, QByteArray()));
    else
        page->loadSavedWebsites(savedListPath());
}
