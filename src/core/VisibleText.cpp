#include "VisibleText.h"

namespace VisibleText {

QString controlsShown(const QString &text)
{
    QString shown;
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Format characters (Cf) and controls (Cc) of the basic plane; the tags of the planes
        // above (also Cf) come as a surrogate pair.
        char32_t code = c.unicode();
        qsizetype length = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            length = 2;
        }
        const QChar::Category category = QChar::category(code);
        if (category != QChar::Other_Format && category != QChar::Other_Control) {
            i += length - 1;
            continue;
        }
        if (shown.isEmpty())
            shown.reserve(text.size() + 16);
        shown += QStringView(text).mid(done, i - done);
        shown += QStringLiteral("<U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, u'0') + u'>';
        i += length - 1;
        done = i + 1;
    }
    if (done == 0)
        return text;
    shown += QStringView(text).mid(done);
    return shown;
}

} // namespace VisibleText
