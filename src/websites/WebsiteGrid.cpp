/*
 * Draws a category's websites itself as a grid of ColumnCount columns and handles hover, press,
 * keyboard focus, tooltips and accessibility events. setEntries replaces the list and clears the
 * cached elided texts and the hover and press state. cellRect is the one source of geometry for
 * painting, hit testing, tooltips and partial repaints. clicked is emitted for a left press and
 * release on the same cell, or for Space or Enter on the current cell.
 */
#include "WebsiteGrid.h"

#include "VisibleText.h"
#include "WebsiteGridAccessible.h"

#include <QAccessible>
#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextDocument>
#include <QToolTip>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A column is about a hundred pixels wide (a few under on a narrow page); a name keeps this much
// clear of each side.
constexpr int NominalColumnWidth = 100;
constexpr int TextMargin = 5;
// 100 - 2 * 5 - 4 = 86 pixels, fixed whatever the real column width is.
constexpr int ElideWidth = NominalColumnWidth - 2 * TextMargin - 4;

const QColor HighlightFill(250, 158, 0);
const QColor HighlightBorder(9, 159, 229);

} // namespace

WebsiteGrid::WebsiteGrid(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    // The block's own menu serves the whole grid.
    setContextMenuPolicy(Qt::NoContextMenu);
#if QT_CONFIG(accessibility)
    WebsiteGridAccessible::install();
#endif
}

void WebsiteGrid::setEntries(const QVector<WebsiteEntry> &entries)
{
    m_entries = entries;
    // Null strings mark texts not yet elided; shownText fills them on demand.
    m_shown = QVector<QString>(m_entries.size());
    m_hovered = -1;
    m_pressed = -1;
    // Keeps the keyboard cell in range: with m_current 9 and four new entries it becomes 3, and an
    // empty list gives 0, which open() and the arrow keys then reject.
    m_current = qBound(0, m_current, qMax(0, count() - 1));
    updateGeometry();
    update();
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
#endif
}

int WebsiteGrid::rowCount() const
{
    // Rounds up: 9 entries in 8 columns give 2 rows, and no entries give 0.
    return (count() + ColumnCount - 1) / ColumnCount;
}

QRect WebsiteGrid::cellRect(int index) const
{
    // As a stretched table header shares it: the first columns take a pixel more each.
    const int column = index % ColumnCount;
    // The spare pixels go to the first columns: a width of 803 gives base 100 and extra 3, so
    // columns 0 to 2 are 101 wide, and column 3 starts at 3 * 100 + 3 = 303.
    const int base = width() / ColumnCount;
    const int extra = width() % ColumnCount;
    return QRect(column * base + qMin(column, extra), index / ColumnCount * RowHeight, base + (column < extra ? 1 : 0),
                 RowHeight);
}

int WebsiteGrid::indexAt(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return -1;
    // The column is found by testing each cell, because column widths can differ by a pixel; a
    // spot in the empty part of the last row gives -1.
    const int row = pos.y() / RowHeight;
    for (int column = 0; column < ColumnCount; ++column) {
        const int index = row * ColumnCount + column;
        if (cellRect(index).contains(pos))
            return index < count() ? index : -1;
    }
    return -1;
}

QString WebsiteGrid::shownText(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // Elided on first use and kept until the entries or the font change.
    QString &shown = m_shown[index];
    if (shown.isNull())
        shown = fontMetrics().elidedText(VisibleText::controlsShown(m_entries.at(index).text), Qt::ElideRight,
                                         ElideWidth);
    return shown;
}

QString WebsiteGrid::name(int index) const
{
    return index >= 0 && index < count() ? m_entries.at(index).text : QString();
}

QString WebsiteGrid::address(int index) const
{
    return index >= 0 && index < count() ? m_entries.at(index).url : QString();
}

QString WebsiteGrid::toolTipText(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const WebsiteEntry &entry = m_entries.at(index);
    // convertFromPlainText escapes the text, so markup in a name is shown literally, and no-wrap
    // keeps the name and the address on their own lines.
    return Qt::convertFromPlainText(entry.text + u'\n' + entry.url, Qt::WhiteSpaceNoWrap);
}

void WebsiteGrid::dropStaleHover()
{
    // Uses the cursor's current global position because no mouse event comes with this call.
    const QPoint pos = mapFromGlobal(QCursor::pos());
    if (m_hovered >= 0 && !cellRect(m_hovered).contains(pos))
        setHovered(-1);
}

void WebsiteGrid::open(int index)
{
    if (index >= 0 && index < count())
        emit clicked(index);
}

QSize WebsiteGrid::sizeHint() const
{
    return QSize(ColumnCount * NominalColumnWidth, qMax(1, rowCount()) * RowHeight);
}

bool WebsiteGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int index = indexAt(help->pos());
        if (index >= 0) {
            // Passing the cell makes the tooltip close when the pointer leaves that cell.
            QToolTip::showText(help->globalPos(), toolTipText(index), this, cellRect(index));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    if (event->type() == QEvent::FontChange)
        m_shown = QVector<QString>(m_entries.size());
    return QWidget::event(event);
}

void WebsiteGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    for (int index = 0; index < count(); ++index) {
        const QRect cell = cellRect(index);
        // Only cells inside the dirty rectangle are drawn; updateCell asks for one cell at a time.
        if (!cell.intersects(dirty))
            continue;
        const bool lit = index == m_hovered;
        if (lit) {
            painter.fillRect(cell, HighlightFill);
            painter.setPen(HighlightBorder);
            // Shrunk by a pixel so the right and bottom border lines stay inside the cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        // Drawn as plain text: an "&" in a name is shown, never taken for a shortcut.
        painter.setPen(lit ? QColor(Qt::white) : paintColor(m_entries.at(index).color));
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, shownText(index));
        // The focus frame marks the keyboard cell only while the grid has focus.
        if (hasFocus() && index == m_current) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = cell.adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
}

void WebsiteGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    // A held press lights only its own cell, and only while the pointer is on it.
    if (m_pressed >= 0)
        setHovered(index == m_pressed ? index : -1);
    else
        setHovered(index);
}

void WebsiteGrid::mousePressEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    // Ignored so the press goes on to the parent widget.
    if (event->button() != Qt::LeftButton || index < 0) {
        event->ignore();
        return;
    }
    m_pressed = index;
    setHovered(index);
}

void WebsiteGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressed < 0) {
        event->ignore();
        return;
    }
    // The press is cleared before anything is emitted, so the state is already settled if the
    // click changes the list.
    const int pressed = std::exchange(m_pressed, -1);
    // A release away from the pressed cell cancels the click.
    if (indexAt(event->position().toPoint()) == pressed)
        emit clicked(pressed); // last: the click may open a dialog or change the list
}

void WebsiteGrid::enterEvent(QEnterEvent *event)
{
    // The pointer may already rest on a cell when the window appears under it.
    setHovered(indexAt(event->position().toPoint()));
    QWidget::enterEvent(event);
}

void WebsiteGrid::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void WebsiteGrid::keyPressEvent(QKeyEvent *event)
{
    // Indices run row by row, so Left from index 8 goes to 7, the end of the row above, and Up
    // from index 3 gives -5, which is rejected below.
    int next = m_current;
    switch (event->key()) {
    case Qt::Key_Left:
        --next;
        break;
    case Qt::Key_Right:
        ++next;
        break;
    case Qt::Key_Up:
        next -= ColumnCount;
        break;
    case Qt::Key_Down:
        next += ColumnCount;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        open(m_current);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // A move past either end of the list leaves the current cell as it is.
    if (next >= 0 && next < count()) {
        updateCell(m_current);
        m_current = next;
        updateCell(m_current);
#if QT_CONFIG(accessibility)
        if (QAccessible::isActive()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(m_current);
            QAccessible::updateAccessibility(&focus);
        }
#endif
    }
}

void WebsiteGrid::setHovered(int index)
{
    // Nothing is repainted when the hovered cell has not changed; otherwise only the old and new
    // cells are.
    if (index == m_hovered)
        return;
    updateCell(m_hovered);
    m_hovered = index;
    updateCell(m_hovered);
}

void WebsiteGrid::updateCell(int index)
{
    // -1 means no cell, so nothing is repainted.
    if (index >= 0)
        update(cellRect(index));
}
