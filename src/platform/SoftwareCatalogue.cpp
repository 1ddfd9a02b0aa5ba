#include "SoftwareCatalogue.h"

#include "SoftwareCatalogueText.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

QString SoftwareCatalogue::installAddress(const QString &id)
{
    // What the software centre's handler receives: only the characters an AppStream id may hold,
    // so nothing else can ride along in the address.
    static const QRegularExpression idPattern(u"^[A-Za-z0-9][A-Za-z0-9._-]{0,254}$"_s);
    if (!idPattern.match(id).hasMatch())
        return {};
    return u"appstream://"_s + id;
}

namespace CatalogueText {

QString cut(const QString &text, qsizetype most)
{
    const QString simple = text.simplified();
    return simple.size() <= most ? simple : simple.left(most - 1) + u'…';
}

QString plainDescription(const QString &markup, qsizetype most)
{
    // AppStream descriptions are a few <p>, <ul>/<ol> and <li> elements with <em> and <code>
    // inside: their text, a paragraph a line, list items with a bullet.
    QXmlStreamReader xml(u"<d>"_s + markup.left(most * 8) + u"</d>"_s);
    QString text;
    QString paragraph;
    auto endParagraph = [&] {
        const QString line = paragraph.simplified();
        if (!line.isEmpty())
            text += (text.isEmpty() ? QString() : u"\n"_s) + line;
        paragraph.clear();
    };
    while (!xml.atEnd() && text.size() < most) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"p" || xml.name() == u"li") {
                endParagraph();
                if (xml.name() == u"li")
                    paragraph = u"• "_s;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == u"p" || xml.name() == u"li")
                endParagraph();
            break;
        case QXmlStreamReader::Characters:
            paragraph += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError() && text.isEmpty()) {
        // Not the markup a catalogue writes: its text without anything that looks like a tag.
        static const QRegularExpression tag(u"<[^>]*>"_s);
        return cut(QString(markup.left(most * 8)).replace(tag, u" "_s), most);
    }
    endParagraph();
    return text.size() <= most ? text : text.left(most - 1) + u'…';
}

bool isInstalled(const QString &id, const QStringList &desktopIds)
{
    // A program the desktop can start: its menu entry is there. Older catalogues name programs by
    // their desktop file.
    QStringList entries = desktopIds;
    if (id.endsWith(u".desktop"_s))
        entries.append(id);
    for (const QString &entry : std::as_const(entries)) {
        if (!entry.contains(u'/') && !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry).isEmpty())
            return true;
    }
    return false;
}

} // namespace CatalogueText
