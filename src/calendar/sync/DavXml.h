// Reading of the XML a calendar server sends (WebDAV multistatus, RFC 4918): namespace-aware,
// bounded like every other reader, and refusing document type declarations, so no entity is ever
// expanded.
#pragma once

#include "XmlTree.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace DavXml {

inline constexpr char kDav[] = "DAV:";
inline constexpr char kCalDav[] = "urn:ietf:params:xml:ns:caldav";

// "{namespace}local", the name every element of the tree carries.
QString name(const char *ns, const char *local);

// Reads bytes into *root. A DTD (and so any entity declaration) makes it Malformed.
XmlReadStatus read(const QByteArray &bytes, XmlNode *root);

struct Response
{
    QString path; // the href resolved against the request and decoded; empty when on another host
    int status = 0; // the response's own status, else the status of the first propstat with props
    XmlNode prop; // the properties of the propstats that answered 200, together
};

// The responses of a multistatus read from a reply to base; *syncToken gets the collection's new
// sync token where one is sent. False when root is not a multistatus.
bool multistatus(const XmlNode &root, const QUrl &base, QList<Response> *responses, QString *syncToken = nullptr);

// "HTTP/1.1 404 Not Found" -> 404; 0 when unreadable.
int statusCode(const QString &statusLine);

// The first child of node with that namespace and local name, or null.
const XmlNode *child(const XmlNode &node, const char *ns, const char *local);
// The text of the first DAV:href inside node's child, resolved against base and decoded; empty
// when missing or on another host.
QString hrefPath(const XmlNode &node, const QUrl &base);

// The address of the first DAV:href inside node, resolved against base; invalid when missing or
// on another host than base, unless sibling allows an https host of the same domain
// (caldav.icloud.com hands out p01-caldav.icloud.com).
QUrl hrefUrl(const XmlNode &node, const QUrl &base, bool sibling);

} // namespace DavXml
