/*
 * A QLabel that shows a short notice at a place chosen from an anchor and bounds, coloured by
 * success or failure, and hides itself after a single-shot timer runs out.
 */
#include "CaptureNotice.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace {
constexpr int kShownMs = 2500;
constexpr int kFailureShownMs = 6000;
constexpr int kGap = 4;
} // namespace

// A floating notice is a frameless tool-tip window; otherwise it is a plain child widget.
CaptureNotice::CaptureNotice(QWidget *parent, bool floating)
    : QLabel(parent, floating ? Qt::ToolTip | Qt::FramelessWindowHint : Qt::Widget)
    , m_floating(floating)
{
    setObjectName(u"notice_"_s);
    setAttribute(Qt::WA_StyledBackground);
    // Clicks pass through the notice to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMargin(6);
    hide();
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void CaptureNotice::showNear(const QString &text, const QRect &anchor, const QRect &bounds, bool failure)
{
    setStyleSheet(failure ? u"QLabel{background-color: rgb(255, 236, 236); color: rgb(190, 0, 0);"
                            u"border: 1px solid rgb(220, 80, 80);}"_s
                          : u"QLabel{background-color: rgb(222, 238, 255); color: rgb(20, 60, 110);"
                            u"border: 1px solid rgb(78, 153, 210);}"_s);
    setText(text);
    adjustSize();
    QRect box(QPoint(anchor.left(), anchor.bottom() + 1 + kGap), size());
    // If it does not fit below, it goes above. The clamps follow in order, and the top clamp comes
    // last, so when it fits neither way it stays in view from the top of the bounds.
    if (box.bottom() > bounds.bottom())
        box.moveBottom(anchor.top() - 1 - kGap);
    if (box.right() > bounds.right())
        box.moveRight(bounds.right());
    if (box.left() < bounds.left())
        box.moveLeft(bounds.left());
    if (box.top() < bounds.top())
        box.moveTop(bounds.top());
    // A floating notice is its own window, so its parent-relative place is mapped to global
    // coordinates.
    move(m_floating && parentWidget() ? parentWidget()->mapToGlobal(box.topLeft()) : box.topLeft());
    show();
    raise();
    // Restarting the timer lets a new notice get its full time even when an older one is still
    // showing.
    m_hide.start(failure ? kFailureShownMs : kShownMs);
}
