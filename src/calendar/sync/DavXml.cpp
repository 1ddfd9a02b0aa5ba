/*
 * Reads a calendar server's WebDAV XML into a namespaced tree within fixed limits, then turns a
 * multistatus into Response records. Each href is resolved against the request's URL and kept only
 * when it has the same scheme, host and port; hrefUrl can also accept an https host that shares
 * the base's last two domain labels. Status lines become numeric codes, and only propstats with a
 * 2xx code add properties.
 */
#include "DavXml.h"

namespace DavXml {

namespace {

// A multistatus of twenty thousand events with their data is far below each.
constexpr XmlLimits kLimits{16 * 1024 * 1024, 32, 400000, 0};

// An empty result marks an href that points off the base's scheme, host or port; callers skip such
// responses.
QString resolvedPath(const QString &href, const QUrl &base)
{
    const QUrl url = base.resolved(QUrl(href.trimmed()));
    if (!url.isValid() || url.host().compare(base.host(), Qt::CaseInsensitive) != 0 || url.port() != base.port()
        || url.scheme() != base.scheme())
        return QString();
    return url.path(QUrl::FullyDecoded);
}

} // namespace

QString name(const char *ns, const char *local)
{
    return u'{' + QLatin1String(ns) + u'}' + QLatin1String(local);
}

XmlReadStatus read(const QByteArray &bytes, XmlNode *root)
{
    return readXmlTree(bytes, kLimits, root, XmlNames::Namespaced);
}

const XmlNode *child(const XmlNode &node, const char *ns, const char *local)
{
    return node.child(name(ns, local));
}

QString hrefPath(const XmlNode &node, const QUrl &base)
{
    const XmlNode *href = child(node, kDav, "href");
    return href ? resolvedPath(href->text, base) : QString();
}

QUrl hrefUrl(const XmlNode &node, const QUrl &base, bool sibling)
{
    const XmlNode *href = child(node, kDav, "href");
    if (!href)
        return QUrl();
    // Query and fragment are dropped, so the address names only the resource.
    QUrl url = base.resolved(QUrl(href->text.trimmed()));
    url.setQuery(QString());
    url.setFragment(QString());
    if (!url.isValid())
        return QUrl();
    // A same-origin href is accepted as it is; only an off-host one needs the sibling rule below.
    if (!resolvedPath(href->text, base).isEmpty())
        return url;
    // domain keeps the last two dot-separated labels, lower-cased: "p01-caldav.icloud.com" and
    // "caldav.icloud.com" both give "icloud.com". Requiring one dot stops a bare host name from
    // matching.
    const auto domain = [](const QString &host) { return host.section(u'.', -2).toLower(); };
    const bool sameDomain = url.host().count(u'.') >= 1 && domain(url.host()) == domain(base.host());
    if (sibling && sameDomain && url.scheme() == QLatin1String("https") && base.scheme() == url.scheme())
        return url;
    return QUrl();
}

int statusCode(const QString &statusLine)
{
    // simplified collapses runs of whitespace, so "HTTP/1.1  404 Not Found" still has "404" at
    // index 1; a non-numeric code or one outside 100..599 gives 0.
    const QStringList parts = statusLine.simplified().split(u' ');
    if (parts.size() < 2)
        return 0;
    bool ok = false;
    const int code = parts.at(1).toInt(&ok);
    return ok && code >= 100 && code < 600 ? code : 0;
}

bool multistatus(const XmlNode &root, const QUrl &base, QList<Response> *responses, QString *syncToken)
{
    if (root.name != name(kDav, "multistatus"))
        return false;
    const QString responseName = name(kDav, "response");
    const QString propstatName = name(kDav, "propstat");
    for (const XmlNode &node : root.children) {
        // The sync token is taken wherever it sits among the responses.
        if (node.name == name(kDav, "sync-token")) {
            if (syncToken)
                *syncToken = node.text.trimmed();
            continue;
        }
        if (node.name != responseName)
            continue;
        Response response;
        response.path = hrefPath(node, base);
        if (response.path.isEmpty())
            continue;
        if (const XmlNode *status = child(node, kDav, "status"))
            response.status = statusCode(status->text);
        for (const XmlNode &propstat : node.children) {
            if (propstat.name != propstatName)
                continue;
            const XmlNode *status = child(propstat, kDav, "status");
            const int code = status ? statusCode(status->text) : 0;
            // Without a response-level status, the first propstat's code stands, such as a lone
            // 404; a later 2xx propstat replaces it with its own code.
            if (response.status == 0)
                response.status = code;
            const XmlNode *prop = child(propstat, kDav, "prop");
            if (code / 100 != 2 || !prop)
                continue;
            response.status = code;
            response.prop.children.append(prop->children);
        }
        responses->append(std::move(response));
    }
    return true;
}

} // namespace DavXml
