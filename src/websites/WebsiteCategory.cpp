/*
 * Keeps category titles and the personal placeholder in their untranslated form in the data and
 * translates them only for display; QT_TRANSLATE_NOOP marks the source texts without translating
 * them here. Also reads a category element into a WebsiteCategory, keeping only valid entries.
 */
#include "WebsiteCategory.h"

#include "XmlTree.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// The titles of builtin_websites.xml; a remote list may use them too.
const char *const BuiltinTitles[] = {
    QT_TRANSLATE_NOOP("WebsiteCategory", "个人"),     QT_TRANSLATE_NOOP("WebsiteCategory", "新闻资讯"),
    QT_TRANSLATE_NOOP("WebsiteCategory", "视频影音"), QT_TRANSLATE_NOOP("WebsiteCategory", "音乐电台"),
    QT_TRANSLATE_NOOP("WebsiteCategory", "网上购物"), QT_TRANSLATE_NOOP("WebsiteCategory", "社交社区"),
    QT_TRANSLATE_NOOP("WebsiteCategory", "电子邮箱"), QT_TRANSLATE_NOOP("WebsiteCategory", "财经理财"),
    QT_TRANSLATE_NOOP("WebsiteCategory", "旅游出行"), QT_TRANSLATE_NOOP("WebsiteCategory", "读书阅读"),
    QT_TRANSLATE_NOOP("WebsiteCategory", "实用工具"),
};
const char *const PlaceholderText = QT_TRANSLATE_NOOP("WebsiteCategory", "右键添加");

} // namespace

QString personalCategoryTitle()
{
    // The personal title must stay first in BuiltinTitles.
    return QString::fromUtf8(BuiltinTitles[0]);
}

QString personalPlaceholderText()
{
    return QString::fromUtf8(PlaceholderText);
}

QString categoryDisplayTitle(const QString &title)
{
    for (const char *builtin : BuiltinTitles) {
        // Compared against the untranslated source, so only a title stored in that exact form is
        // translated; any other is shown as it is.
        if (title == QString::fromUtf8(builtin))
            return QCoreApplication::translate("WebsiteCategory", builtin);
    }
    return title;
}

// The placeholder is recognised by its stored text together with its stored colour, so both must
// match.
QString entryDisplayText(const WebsiteEntry &entry)
{
    // Only the untouched placeholder: the user may have typed the same words for a site.
    if (entry.text == personalPlaceholderText() && entry.color == 0xFFFF0000)
        return QCoreApplication::translate("WebsiteCategory", PlaceholderText);
    return entry.text;
}

bool readWebsiteCategory(const XmlNode &element, WebsiteCategory *category)
{
    const QString title = element.attribute(u"text");
    if (title.isEmpty())
        return false;
    // Built in a local copy and assigned only at the end, so a failed read never leaves a
    // half-filled category behind.
    WebsiteCategory read;
    read.text = title;
    read.color = parseWebsiteColor(element.attribute(u"color"));
    for (const XmlNode &child : element.children) {
        const WebsiteEntry entry = websiteEntryFromElement(child);
        // An entry missing its text or its url is skipped, and the others keep their order.
        if (entry.isValid())
            read.entries.append(entry);
    }
    *category = read;
    return true;
}
