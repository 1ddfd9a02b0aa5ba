/*
 * Fetches the maker's website list, parses it once in read(), and either hands it to the attached
 * page or, before a page exists, saves a non-empty list and parks it with its bytes. attach() then
 * shows the parked list, or else has the page load the saved file, and stop() makes later replies
 * do nothing.
 */
#include "RemoteWebsites.h"

#include "DataFolders.h"
#include "Endpoints.h"
#include "Network.h"
#include "WebsiteStore.h"
#include "WebsiteWidget.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {
QString savedListPath()
{
    return DataFolders::dataFilePath(u"websites.xml"_s);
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
    // After stop() a late reply is dropped before parsing.
    if (m_stopped)
        return;
    // Read once, here: the page shows what was read, and the file keeps the same bytes.
    QVector<WebsiteCategory> categories;
    if (!WebsiteStore::parseRemote(body, &categories))
        return;
    if (m_page) {
        m_page->showRemoteWebsites(categories, body);
        return;
    }
    // An empty list, or one that could not be saved, is not parked, so attach() falls back to the
    // saved file.
    if (!categories.isEmpty() && WebsiteStore::saveRemote(savedListPath(), body))
        m_parked = {std::move(categories), body};
}

void RemoteWebsites::attach(WebsiteWidget *page)
{
    m_page = page;
    if (!m_parked.categories.isEmpty()) {
        // Taking the parked list empties it, so a later attach() loads the saved file instead.
        const Parked parked = std::exchange(m_parked, {});
        page->showRemoteWebsites(parked.categories, parked.body);
    } else {
        page->loadSavedWebsites(savedListPath());
    }
}
