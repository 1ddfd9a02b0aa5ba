/*
 * Presents the manager's schedules as list rows by reading its list on every call rather than
 * copying it, so rows are only as current as the last reset or dataChanged. reload resets the
 * whole model after the list changes; refreshTexts repaints the display texts and keeps the
 * selection.
 */
#include "ScheduleListModel.h"

#include "ScheduleMgr.h"

using namespace Qt::StringLiterals;

namespace {
// What a row shows of a description at most; the view elides the rest to its width.
constexpr qsizetype kRowDescription = 200;
} // namespace

ScheduleListModel::ScheduleListModel(ScheduleMgr *scheduleMgr, QObject *parent)
    : QAbstractListModel(parent)
    , m_mgr(scheduleMgr)
{
}

int ScheduleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_mgr->schedules().size());
}

QVariant ScheduleListModel::data(const QModelIndex &index, int role) const
{
    // The row is bounds-checked against the live list, which may have shrunk before reload resets
    // the view.
    if (!index.isValid() || index.row() >= m_mgr->schedules().size())
        return {};
    const Schedule &schedule = m_mgr->schedules().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Only the first 200 characters are simplified, so line breaks become single spaces in one
        // row.
        return QString(schedule.timeText() + u" : "_s + schedule.description.left(kRowDescription).simplified());
    case Qt::ToolTipRole:
        // Descriptions of 24 characters or fewer get no tool tip.
        return schedule.description.size() > 24 ? QVariant(schedule.description.left(kRowDescription)) : QVariant();
    case IdRole:
        return schedule.id;
    default:
        return {};
    }
}

void ScheduleListModel::reload()
{
    beginResetModel();
    endResetModel();
}

void ScheduleListModel::refreshTexts()
{
    // An empty list emits nothing, since index(0) would then be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
}
