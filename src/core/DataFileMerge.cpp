/*
 * Three-way merges data-file XML trees and turns a tree back into bytes. An element with children
 * is a container, merged recursively with its namesakes from base, ours and theirs; a leaf is an
 * entry, counted by its whole content. merge walks our children, then theirs, through one place
 * routine that keeps each entry until the count the three sides call for is reached. *tookTheirs
 * is only ever set to true, never cleared, so the caller starts it false and reads it after the
 * call.
 */
#include "DataFileMerge.h"

#include "XmlWriter.h"

#include <QHash>
#include <QSet>

namespace {

// A leaf: an element with no child elements, whatever attributes or text it carries.
bool isEntry(const XmlNode &node)
{
    return node.children.isEmpty();
}

// The whole of an entry, as the key it is counted by.
QString entryKey(const XmlNode &node)
{
    // Example: <a x="1">t</a> keys as a, U+0001, x, U+0002, 1, U+0003, t; the separators keep
    // attribute x="12" apart from x1="2", and attribute order is part of the key.
    QString key = node.name;
    for (const auto &[name, value] : node.attributes)
        key += QChar(1) + name + QChar(2) + value;
    return key + QChar(3) + node.text;
}

QHash<QString, int> entryCounts(const XmlNode &node)
{
    QHash<QString, int> counts;
    for (const XmlNode &child : node.children) {
        if (isEntry(child))
            ++counts[entryKey(child)];
    }
    return counts;
}

// Names of the children that hold elements in any of the three.
QSet<QString> containerNames(const XmlNode &a, const XmlNode &b, const XmlNode &c)
{
    QSet<QString> names;
    for (const XmlNode *node : {&a, &b, &c}) {
        for (const XmlNode &child : node->children) {
            if (!isEntry(child))
                names.insert(child.name);
        }
    }
    return names;
}

// The entry named name in node, or null.
const XmlNode *entryNamed(const XmlNode &node, const QString &name)
{
    for (const XmlNode &child : node.children) {
        if (isEntry(child) && child.name == name)
            return &child;
    }
    return nullptr;
}

bool sameEntry(const XmlNode *a, const XmlNode *b)
{
    return a == b || (a && b && entryKey(*a) == entryKey(*b));
}

void writeNode(XmlWriter &xml, const XmlNode &node)
{
    xml.startElement(node.name);
    for (const auto &[name, value] : node.attributes)
        xml.attribute(name, value);
    if (node.children.isEmpty()) {
        if (!node.text.isEmpty())
            xml.text(node.text);
    } else {
        for (const XmlNode &child : node.children)
            writeNode(xml, child);
    }
    xml.endElement();
}

} // namespace

namespace DataFileMerge {

XmlNode merge(const XmlNode &base, const XmlNode &ours, const XmlNode &theirs, bool *tookTheirs, bool oneValuePerName)
{
    XmlNode result;
    result.name = ours.name;
    result.attributes = ours.attributes;
    // A name that holds elements on any side is treated as a container wherever it appears, even
    // where one side has it as a leaf.
    const QSet<QString> containers = containerNames(base, ours, theirs);
    const QHash<QString, int> baseCounts = entryCounts(base);
    const QHash<QString, int> ourCounts = entryCounts(ours);
    const QHash<QString, int> theirCounts = entryCounts(theirs);
    // Example: base 1, ours 1, theirs 0 gives 0 (they removed it); base 0, ours 1, theirs 0 gives
    // 1 (we added it); base 0, ours 1, theirs 1 gives 1, so an entry added on both sides is kept
    // once.
    const auto wanted = [&](const QString &key) {
        const int b = baseCounts.value(key), o = ourCounts.value(key), t = theirCounts.value(key);
        if (o == b)
            return t;
        if (t == b)
            return o;
        return qMax(o, t);
    };
    // Stands in for a container one side lacks, so the recursive merge sees that side as empty
    // rather than null.
    static const XmlNode empty;
    const auto childOf = [](const XmlNode &node, const QString &name) {
        const XmlNode *child = node.child(name);
        return child ? child : &empty;
    };
    // Per key, how many copies are already in the result; in one-value-per-name mode only the
    // presence of a name matters.
    QHash<QString, int> placed;
    QSet<QString> mergedContainers;
    const auto place = [&](const XmlNode &child, bool fromTheirs) {
        if (containers.contains(child.name)) {
            // Only the first occurrence merges; that one recursive call already covers all three
            // sides.
            if (mergedContainers.contains(child.name))
                return;
            mergedContainers.insert(child.name);
            // One they added; one we removed stays removed.
            if (fromTheirs && base.child(child.name))
                return;
            if (fromTheirs)
                *tookTheirs = true;
            result.children.append(merge(*childOf(base, child.name), *childOf(ours, child.name),
                                         *childOf(theirs, child.name), tookTheirs, oneValuePerName));
            return;
        }
        if (oneValuePerName) {
            if (placed.contains(child.name))
                return;
            placed.insert(child.name, 1);
            const XmlNode *b = entryNamed(base, child.name);
            const XmlNode *o = entryNamed(ours, child.name);
            const XmlNode *t = entryNamed(theirs, child.name);
            // Ours unchanged from base yields theirs, else ours: base 1, ours 1, theirs 2 keeps 2;
            // ours 3 keeps 3; a null kept means the setting was removed and nothing is appended.
            const XmlNode *kept = sameEntry(o, b) ? t : o;
            if (kept)
                result.children.append(*kept);
            if (!sameEntry(kept, o))
                *tookTheirs = true;
            return;
        }
        const QString key = entryKey(child);
        int &count = placed[key];
        if (count < wanted(key)) {
            ++count;
            result.children.append(child);
        }
    };
    // Ours go first so our order holds; theirs then add only what the counts still lack.
    for (const XmlNode &child : ours.children)
        place(child, false);
    for (const XmlNode &child : theirs.children)
        place(child, true);
    if (oneValuePerName)
        return result;
    // Any count that differs from ours, in either direction, means the result is not ours.
    for (auto it = ourCounts.cbegin(); it != ourCounts.cend(); ++it) {
        if (placed.value(it.key()) != it.value())
            *tookTheirs = true;
    }
    for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
        if (ourCounts.value(it.key()) != it.value())
            *tookTheirs = true;
    }
    return result;
}

// Leaves write their text; a container writes only its children, so text beside child elements is
// not written.
QByteArray write(const XmlNode &root)
{
    XmlWriter xml;
    writeNode(xml, root);
    return xml.finish();
}

} // namespace DataFileMerge
