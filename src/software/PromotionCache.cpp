/*
 * Saves and restores the last recommendation list and its pictures as a small XML file in which
 * every byte block is Base64 text, with MaxBytes counting the decoded bytes in both directions.
 * load reads the file under a size cap and parses a shallow tree. It decodes the list first, then
 * each picture while the shared total allows. save writes the list and then the pictures that
 * still fit, and hands the document to an atomic write.
 */
#include "PromotionCache.h"

#include "DataFile.h"
#include "RegularFile.h"
#include "XmlTree.h"
#include "XmlWriter.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Base64 makes the file a third larger than what it holds; room for the markup besides.
constexpr qint64 MaxFileBytes = PromotionCache::MaxBytes / 3 * 4 + 64 * 1024;

} // namespace

namespace PromotionCache {

SavedPromotions load(const QString &path)
{
    SavedPromotions saved;
    bool ok = false;
    const QByteArray bytes = RegularFile::read(path, MaxFileBytes, &ok);
    // The reader is given the cap, and the result is checked against it again before parsing.
    if (!ok || bytes.size() > MaxFileBytes)
        return saved;
    XmlNode root;
    // A list and a few pictures; anything nested or longer is not ours.
    if (readXmlTree(bytes, XmlLimits{MaxFileBytes, 4, 64}, &root) != XmlReadStatus::Ok || root.name != u"promotions"_s)
        return saved;
    // This is the running total of decoded list and picture bytes. For example, a 4 MiB list
    // leaves 1 MiB, so a later 2 MiB picture is refused while a 500 KiB one after it is still
    // kept.
    qint64 total = 0;
    const auto decode = [&total](const XmlNode *element, QByteArray *out) {
        if (!element)
            return false;
        const auto result = QByteArray::fromBase64Encoding(element->text.trimmed().toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
        if (!result || total + result.decoded.size() > MaxBytes)
            return false;
        total += result.decoded.size();
        *out = result.decoded;
        return true;
    };
    QByteArray list;
    // The list is decoded before any picture, so it always gets its share of the budget first. A
    // missing, broken or empty list returns an empty result with no pictures.
    if (!decode(root.child(u"list"), &list) || list.isEmpty())
        return saved;
    for (const XmlNode &e : root.children) {
        QByteArray bytes;
        // A picture without a url, or one that fails to decode or no longer fits, is skipped
        // without ending the loop.
        if (e.name == u"picture"_s && !e.attribute(u"url").isEmpty() && decode(&e, &bytes))
            saved.pictures.insert(e.attribute(u"url"), bytes);
    }
    saved.list = list;
    return saved;
}

bool save(const QString &path, const SavedPromotions &saved)
{
    // An empty list could never be loaded back, and an oversized one would be refused by load.
    if (saved.list.isEmpty() || saved.list.size() > MaxBytes)
        return false;
    XmlWriter xml;
    xml.startElement(u"promotions"_s);
    xml.textElement(u"list"_s, QString::fromLatin1(saved.list.toBase64()));
    qint64 total = saved.list.size();
    // QHash order is unspecified, so which pictures are dropped once the budget runs short follows
    // that order.
    for (auto it = saved.pictures.cbegin(); it != saved.pictures.cend(); ++it) {
        if (total + it.value().size() > MaxBytes)
            continue;
        total += it.value().size();
        xml.startElement(u"picture"_s);
        xml.attribute(u"url"_s, it.key());
        xml.text(QString::fromLatin1(it.value().toBase64()));
        xml.endElement();
    }
    return DataFile::writeAtomically(path, xml.finish());
}

} // namespace PromotionCache
