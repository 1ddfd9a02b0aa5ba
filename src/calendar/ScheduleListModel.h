// The schedule list as rows of text for the browser: no widget per row, so thousands stay cheap.
#pragma once

#include <QAbstractListModel>

class ScheduleMgr;

class ScheduleListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The schedule's id, for Qt::UserRole.
    static constexpr int IdRole = Qt::UserRole;

    ScheduleListModel(ScheduleMgr *scheduleMgr, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    // "2014-05-01 09:30:00 : 开会"; the whole text as tool tip when the view must elide it.
    QVariant data(const QModelIndex &index, int role) const override;
    // Follows the manager's list (after each whole change).
    void reload();
    // The same rows in another interface language: their texts change, the selection stays.
    void refreshTexts();

private:
    ScheduleMgr *m_mgr;
};
