// Lists every schedule and deletes the selected ones.
#pragma once

#include "ScheduleDialogBase.h"

class QCheckBox;
class QTableView;
class ScheduleListModel;
class ScheduleMgr;

class ScheduleBrowserDialog : public ScheduleDialogBase
{
    Q_OBJECT

public:
    ScheduleBrowserDialog(QWidget *parent, ScheduleMgr *scheduleMgr);

    // Shows the manager's list again: one row per schedule, in list order.
    void refreshList();

public slots:
    void onCheckAll();
    // Asks once, then removes the whole selection as one change (one save).
    void onDelete();
    void onItemSelectionChanged();
    // 修改 (or a double click): the selected schedule in the schedule dialog, replaced when confirmed.
    void onEdit();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    ScheduleMgr *scheduleMgr = nullptr;
    ScheduleListModel *m_model = nullptr;

    QCheckBox *checkAll_ = nullptr;
    QToolButton *delete_ = nullptr;
    QToolButton *edit_ = nullptr;
    QToolButton *import_ = nullptr;
    QToolButton *export_ = nullptr;
    QTableView *tableWidget_ = nullptr;
};
