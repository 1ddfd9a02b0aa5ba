/*
 * Presents a WebsiteGrid to accessibility tools as a list whose children are per-entry button
 * interfaces. A factory, installed once, makes Qt build a WebsiteGridAccessible for objects of
 * class WebsiteGrid. The list creates a WebsiteCellAccessible per index only when asked in
 * child(), registers it with Qt, and deletes the registered ids when destroyed. Each cell holds
 * the grid through a QPointer plus an index, so it turns invalid when the grid is gone or its list
 * shrinks below the index.
 */
#include "WebsiteGridAccessible.h"

#if QT_CONFIG(accessibility)

#include "WebsiteGrid.h"

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *gridFactory(const QString &className, QObject *object)
{
    // Returning nullptr for any other class lets Qt try its other factories.
    if (className == "WebsiteGrid"_L1 && object && object->isWidgetType())
        return new WebsiteGridAccessible(static_cast<WebsiteGrid *>(object));
    return nullptr;
}

} // namespace

WebsiteGridAccessible::WebsiteGridAccessible(WebsiteGrid *grid)
    : QAccessibleWidget(grid, QAccessible::List)
{
}

WebsiteGridAccessible::~WebsiteGridAccessible()
{
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

void WebsiteGridAccessible::install()
{
    // The function-local static runs the lambda once, however often install() is called.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

WebsiteGrid *WebsiteGridAccessible::grid() const
{
    return static_cast<WebsiteGrid *>(widget());
}

int WebsiteGridAccessible::childCount() const
{
    return grid()->count();
}

QAccessibleInterface *WebsiteGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Qt owns the registered cells; they outlive a shorter list as invalid ones.
    if (const auto id = m_cells.constFind(index); id != m_cells.cend())
        return QAccessible::accessibleInterface(*id);
    // Each index is registered once and reused, so a screen reader gets the same interface for a
    // cell on every query.
    auto *cell = new WebsiteCellAccessible(grid(), index);
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int WebsiteGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *cell = dynamic_cast<const WebsiteCellAccessible *>(child);
    // The parent check rejects a cell from another grid that shares the index.
    return cell && cell->isValid() && cell->parent() == this ? cell->index() : -1;
}

QAccessibleInterface *WebsiteGridAccessible::childAt(int x, int y) const
{
    // indexAt gives -1 off every cell, which child() turns into nullptr.
    return child(grid()->indexAt(grid()->mapFromGlobal(QPoint(x, y))));
}

WebsiteCellAccessible::WebsiteCellAccessible(WebsiteGrid *grid, int index)
    : m_grid(grid)
    , m_index(index)
{
}

bool WebsiteCellAccessible::isValid() const
{
    return m_grid && m_index < m_grid->count();
}

QWindow *WebsiteCellAccessible::window() const
{
    return m_grid ? m_grid->window()->windowHandle() : nullptr;
}

QAccessibleInterface *WebsiteCellAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_grid.data());
}

QString WebsiteCellAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return m_grid->name(m_index);
    case QAccessible::Description:
        return m_grid->address(m_index);
    default:
        return {};
    }
}

QRect WebsiteCellAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect cell = m_grid->cellRect(m_index);
    // Only the top-left is mapped to the screen and the size is kept: cell (120,30,100,30) in a
    // grid at screen (400,200) becomes (520,230,100,30).
    return QRect(m_grid->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State WebsiteCellAccessible::state() const
{
    QAccessible::State state;
    state.invalid = !isValid();
    state.hotTracked = isValid() && m_grid->highlighted() == m_index;
    return state;
}

void *WebsiteCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

QStringList WebsiteCellAccessible::actionNames() const
{
    return {pressAction()};
}

void WebsiteCellAccessible::doAction(const QString &actionName)
{
    // Any other action name, or a cell past the list's end, does nothing.
    if (actionName == pressAction() && isValid())
        m_grid->open(m_index);
}

#endif
