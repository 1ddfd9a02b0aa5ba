/*
 * Builds an XmlNode tree from bytes in one streaming pass, keeping the open elements on a stack of
 * pointers and checking each XmlLimits bound as elements start. The lookup helpers scan an
 * element's attributes or children linearly in document order and return the first match.
 */
#include "XmlTree.h"

#include <QXmlStreamReader>

QString XmlNode::attribute(QStringView attributeName) const
{
    // A missing attribute and one with an empty value both give an empty string; use hasAttribute
    // to tell them apart.
    for (const auto &attribute : attributes) {
        if (attribute.first == attributeName)
            return attribute.second;
    }
    return QString();
}

bool XmlNode::hasAttribute(QStringView attributeName) const
{
    for (const auto &attribute : attributes) {
        if (attribute.first == attributeName)
            return true;
    }
    return false;
}

const XmlNode *XmlNode::child(QStringView childName) const
{
    for (const XmlNode &node : children) {
        if (node.name == childName)
            return &node;
    }
    return nullptr;
}

XmlReadStatus readXmlTree(const QByteArray &bytes, const XmlLimits &limits, XmlNode *root, XmlNames names)
{
    if (bytes.size() > limits.maxBytes)
        return XmlReadStatus::TooLarge;
    QXmlStreamReader reader(bytes);
    const bool namespaced = names == XmlNames::Namespaced;
    // As the data files were always read: names as written, prefixes without declarations.
    reader.setNamespaceProcessing(namespaced);
    XmlNode document;
    // The open elements, outermost first. Only the innermost one's child list grows, so the
    // pointers to its ancestors stay valid.
    QList<XmlNode *> open;
    open.reserve(limits.maxDepth + 1);
    qsizetype elements = 0;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // A server has no use for either; refused before anything is expanded.
            if (namespaced)
                return XmlReadStatus::Malformed;
            break;
        case QXmlStreamReader::StartElement: {
            // Checked before the element is counted, so with maxDepth 3 a fourth nested start
            // element fails the whole read.
            if (open.size() >= limits.maxDepth)
                return XmlReadStatus::TooDeep;
            // An element past maxChildren under its parent is skipped with all its content. It is
            // neither kept nor counted toward maxElements, and the skip consumes its end tag, so
            // open stays balanced.
            if (limits.maxChildren > 0 && !open.isEmpty() && open.last()->children.size() >= limits.maxChildren) {
                reader.skipCurrentElement();
                break;
            }
            if (++elements > limits.maxElements)
                return XmlReadStatus::TooLarge;
            XmlNode node;
            // Namespaced example: <d:href xmlns:d="DAV:"> is named "{DAV:}href"; attributes there
            // keep only their local name, without prefix or namespace.
            node.name = namespaced ? u'{' + reader.namespaceUri().toString() + u'}' + reader.name().toString()
                                   : reader.qualifiedName().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            node.attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute &attribute : attributes) {
                node.attributes.append({namespaced ? attribute.name().toString() : attribute.qualifiedName().toString(),
                                        attribute.value().toString()});
            }
            if (open.isEmpty()) {
                document = std::move(node);
                open.append(&document);
                haveRoot = true;
            } else {
                QList<XmlNode> &siblings = open.last()->children;
                siblings.append(std::move(node));
                open.append(&siblings.last());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Character data before or after the root is dropped; text split by child elements is
            // joined into one string, whitespace included.
            if (!open.isEmpty())
                open.last()->text += reader.text();
            break;
        default:
            break;
        }
    }
    // A parse error ends the loop early; on every failure return *root is left as it was.
    if (reader.hasError() || !haveRoot)
        return XmlReadStatus::Malformed;
    *root = std::move(document);
    return XmlReadStatus::Ok;
}
