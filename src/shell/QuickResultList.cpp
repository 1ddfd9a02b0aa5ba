/*
 * Keeps the rows and the highlighted index, and draws them all itself in one widget. setRows
 * stores the rows, checks the highlight and fits the height. moveCurrent and the pointer move the
 * highlight, and a left release over a row emits rowActivated with its index. Painting and rowAt
 * share one geometry: row i spans kRowHeight pixels, starting at kBorder + i·kRowHeight. When it
 * is not highlighted, the last row gets a faint tint of its own.
 */
#include "QuickResultList.h"

#include "ProgramFont.h"
#include "VisibleText.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The frame's width, counted once at the top and once at the bottom in the height and in every
// row's offset.
constexpr int kBorder = 1;
constexpr int kIconSize = 20;
constexpr int kPadding = 8;

} // namespace

QuickResultList::QuickResultList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quickResultList"));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // paintEvent fills the whole rectangle white before anything else, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    // Stays hidden until its owner has set rows and shows it.
    hide();
}

void QuickResultList::setRows(const QVector<QuickResultRow> &rows, int current)
{
    m_rows = rows;
    // An index at or past the end falls back to none: current 3 with 3 rows gives -1.
    m_current = current < rowCount() ? current : -1;
    // The height fits the rows exactly: 8 rows give 8·34 + 2 = 274 pixels.
    setFixedHeight(rowCount() * kRowHeight + 2 * kBorder);
    update();
}

void QuickResultList::moveCurrent(int step)
{
    // With no rows there is nothing to move to, and the highlight stays -1.
    if (m_rows.isEmpty())
        return;
    // The range is -1 to the last row. Up from row 0 gives -1 (none), and down from the last row
    // stays there: 7 + 1 with 8 rows clamps to 7.
    m_current = std::clamp(m_current + step, -1, rowCount() - 1);
    update();
}

int QuickResultList::rowAt(const QPoint &pos) const
{
    // Integer division truncates toward zero, so y = 0 gives (0 − 1) / 34 = 0. The y >= kBorder
    // test below is what rejects the top border. y = 40 gives 39 / 34 = row 1.
    const int row = (pos.y() - kBorder) / kRowHeight;
    return pos.y() >= kBorder && row < rowCount() ? row : -1;
}

void QuickResultList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(120, 174, 229));
    // Shrunk by one pixel so the 1-pixel frame lies inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFont nameFont = ProgramFont::sans(10);
    const QFont kindFont = ProgramFont::sans(9);
    const int kindWidth = 110;
    for (int i = 0; i < rowCount(); ++i) {
        const QuickResultRow &row = m_rows.at(i);
        const QRect area(kBorder, kBorder + i * kRowHeight, width() - 2 * kBorder, kRowHeight);
        // The highlight wins over the last row's tint.
        if (i == m_current)
            painter.fillRect(area, QColor(209, 226, 242));
        else if (i == rowCount() - 1)
            painter.fillRect(area, QColor(246, 249, 253));
        if (!row.icon.isNull()) {
            const QRect iconRect(area.left() + kPadding, area.top() + (kRowHeight - kIconSize) / 2, kIconSize,
                                 kIconSize);
            painter.drawPixmap(iconRect, row.icon);
        }
        // The text starts after padding, icon and padding again: 1 + 16 + 20 = 37 pixels from the
        // left.
        const int textLeft = area.left() + kPadding * 2 + kIconSize;
        QRect kindRect(area.right() - kPadding - kindWidth, area.top(), kindWidth, kRowHeight);
        QRect textRect(textLeft, area.top(), kindRect.left() - kPadding - textLeft, kRowHeight);
        // With no kind, the name takes the kind column's width too, up to the right padding.
        if (row.kind.isEmpty())
            textRect.setRight(area.right() - kPadding);
        painter.setFont(nameFont);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(
            textRect, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(VisibleText::controlsShown(row.text), Qt::ElideRight, textRect.width()));
        if (!row.kind.isEmpty()) {
            painter.setFont(kindFont);
            painter.setPen(QColor(130, 130, 130));
            painter.drawText(kindRect, Qt::AlignVCenter | Qt::AlignRight,
                             painter.fontMetrics().elidedText(row.kind, Qt::ElideLeft, kindRect.width()));
        }
    }
}

void QuickResultList::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    // Only a row under the pointer moves the highlight; over the border the last one stays. It
    // repaints only on a change.
    if (row >= 0 && row != m_current) {
        m_current = row;
        update();
    }
}

void QuickResultList::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    // Only a left release over a row activates it; the index counts the final web-search row too.
    if (event->button() == Qt::LeftButton && row >= 0)
        emit rowActivated(row);
}
