/*
 * Keeps the whole text in m_fullText and shows an elided copy through QLabel::setText. elide()
 * rebuilds that copy after every change that can alter the room: new text, a new mode, a resize, a
 * font or style change and each showing. The size hints ask for the whole text's width but need
 * only an ellipsis, so layouts may squeeze the label.
 */
#include "ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

using namespace Qt::StringLiterals;

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // Plain text is measured and shown literally, and without wrapping, eliding is the only way
    // the text fits.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    // Asks the layout to read sizeHint again, since that depends on the new full text.
    updateGeometry();
    elide();
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    // The whole text's room: the layout gives it when it can.
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    // For example, text 200 pixels wide with contents margins of 2 and 2 and margin() of 1 gives a
    // hinted width of 206.
    return QSize(metrics.horizontalAdvance(m_fullText) + margins.left() + margins.right() + 2 * margin(),
                 QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for "…" only: the layout never widens for this label's text.
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(u"…"_s) + margins.left() + margins.right() + 2 * margin(),
                 QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    // Until it is shown its width is no layout's answer yet.
    if (!isVisible()) {
        m_elided = false;
        QLabel::setText(m_fullText);
        return;
    }
    const int width = contentsRect().width() - 2 * margin();
    // qMax stops the width going negative when the margins are wider than the contents rectangle.
    const QString shown = fontMetrics().elidedText(m_fullText, m_mode, qMax(width, 0));
    m_elided = shown != m_fullText;
    QLabel::setText(shown);
    // The tool tip is cleared when the text fits, so a tip from an earlier, cut text does not
    // linger.
    setToolTip(m_elided ? m_fullText : QString());
}
