/*
 * Builds the schedule browser below the title bar that ScheduleDialogBase lays out: a row of
 * buttons (select all, delete, edit, import, export) above a one-column table fed by
 * ScheduleListModel. Each row carries its schedule's id under IdRole, so delete and edit pass ids
 * to ScheduleMgr rather than row positions, and the manager makes the change.
 * ScheduleMgr::listChanged reloads the model, so the table follows changes made elsewhere while it
 * is open. A language change reruns retranslateUi, which sets the button texts and has the model
 * redo its row texts.
 */
#include "ScheduleBrowserDialog.h"

#include "CalendarExchange.h"
#include "MyMessageBox.h"
#include "NewScheduleDialog.h"
#include "ScheduleListModel.h"
#include "ScheduleMgr.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

ScheduleBrowserDialog::ScheduleBrowserDialog(QWidget *parent, ScheduleMgr *scheduleMgr)
    : ScheduleDialogBase(parent)
    , scheduleMgr(scheduleMgr)
{
    auto *verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(u"verticalLayout_2"_s);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    verticalLayout_2->setSpacing(0);

    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(u"horizontalLayout_2"_s);
    horizontalLayout_2->setContentsMargins(9, 6, 9, 0);
    checkAll_ = new QCheckBox(this);
    checkAll_->setObjectName(u"checkAll_"_s);
    horizontalLayout_2->addWidget(checkAll_);
    delete_ = makeGreenButton(u"delete_"_s, QString());
    horizontalLayout_2->addWidget(delete_);
    edit_ = makeGreenButton(u"edit_"_s, QString());
    edit_->setEnabled(false);
    horizontalLayout_2->addWidget(edit_);
    horizontalLayout_2->addStretch();
    // Other calendars: a phone's, the work calendar's.
    import_ = makeGreenButton(u"import_"_s, QString());
    horizontalLayout_2->addWidget(import_);
    export_ = makeGreenButton(u"export_"_s, QString());
    horizontalLayout_2->addWidget(export_);
    verticalLayout_2->addLayout(horizontalLayout_2);
    verticalLayout_2->addSpacing(6);

    m_model = new ScheduleListModel(scheduleMgr, this);
    tableWidget_ = new QTableView(this);
    tableWidget_->setObjectName(u"tableWidget_"_s);
    tableWidget_->setModel(m_model);
    tableWidget_->setTextElideMode(Qt::ElideRight);
    tableWidget_->setWordWrap(false);
    tableWidget_->setShowGrid(true);
    tableWidget_->horizontalHeader()->setStretchLastSection(true);
    tableWidget_->horizontalHeader()->setVisible(false);
    tableWidget_->verticalHeader()->setVisible(false);
    // With the header hidden and the last section stretched, the one column is never narrower than
    // 400 pixels, the width the base class gives the dialog.
    tableWidget_->horizontalHeader()->setDefaultSectionSize(400);
    tableWidget_->horizontalHeader()->setMinimumSectionSize(400);
    tableWidget_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection is what lets one delete remove several rows; edit still demands exactly
    // one.
    tableWidget_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableWidget_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget_->setCornerButtonEnabled(true);
    verticalLayout_2->addWidget(tableWidget_, 1);

    // verticalLayout is the base class's layout, which already holds the title bar, so the
    // browser's content goes beneath it and takes the spare height.
    verticalLayout->addLayout(verticalLayout_2, 1);

    // clicked, not toggled: the setChecked(false) calls in onDelete and onItemSelectionChanged do
    // not run onCheckAll again.
    connect(checkAll_, &QCheckBox::clicked, this, &ScheduleBrowserDialog::onCheckAll);
    connect(delete_, &QToolButton::clicked, this, &ScheduleBrowserDialog::onDelete);
    connect(edit_, &QToolButton::clicked, this, &ScheduleBrowserDialog::onEdit);
    connect(import_, &QToolButton::clicked, this,
            [this] { CalendarExchange::importSchedules(this, this->scheduleMgr); });
    connect(export_, &QToolButton::clicked, this,
            [this] { CalendarExchange::exportSchedules(this, *this->scheduleMgr); });
    connect(tableWidget_, &QTableView::doubleClicked, this, &ScheduleBrowserDialog::onEdit);
    connect(close_, &QToolButton::clicked, this, &QDialog::close);
    // The table creates a new selection model in setModel, so this connection has to come after it
    // to see selection changes.
    connect(tableWidget_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ScheduleBrowserDialog::onItemSelectionChanged);
    // A reminder dismissed or a schedule added meanwhile must not leave stale rows on screen.
    connect(scheduleMgr, &ScheduleMgr::listChanged, this, &ScheduleBrowserDialog::refreshList);
    // Runs after m_model exists, since retranslateUi calls refreshTexts; the buttons were created
    // without text and get it here.
    retranslateUi();
}

void ScheduleBrowserDialog::retranslateUi()
{
    setTitle(tr("浏览日程"));
    checkAll_->setText(tr("全选"));
    delete_->setText(tr("删除"));
    edit_->setText(tr("修改"));
    import_->setText(tr("导入日程…"));
    export_->setText(tr("导出日程…"));
    // The rows name their repeats ("每天"); the selection stays.
    m_model->refreshTexts();
}

void ScheduleBrowserDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ScheduleDialogBase::changeEvent(event);
}

void ScheduleBrowserDialog::refreshList()
{
    m_model->reload();
}

void ScheduleBrowserDialog::onCheckAll()
{
    // Unchecking the box leaves the selection as it is; only checking it acts.
    if (checkAll_->isChecked())
        tableWidget_->selectAll();
}

void ScheduleBrowserDialog::onDelete()
{
    QList<int> ids;
    // selectedRows gives one index per fully selected row, and the id is read from it rather than
    // the row number.
    for (const QModelIndex &index : tableWidget_->selectionModel()->selectedRows())
        ids.append(index.data(ScheduleListModel::IdRole).toInt());
    if (ids.isEmpty())
        return;
    MyMessageBox box(this);
    box.addButton(tr("删除"), QMessageBox::AcceptRole);
    QAbstractButton *keep = box.addButton(tr("取消"), QMessageBox::RejectRole);
    const QString question = ids.size() == 1 ? tr("确定删除这条日程吗？")
                                             : tr("确定删除选中的%n条日程吗？", nullptr, int(ids.size()));
    box.showMessage(QMessageBox::Question, tr("删除日程"), question);
    // No button clicked, as when the box is shut some other way, counts as keeping the schedules.
    if (box.clickedButton() == keep || !box.clickedButton())
        return;
    scheduleMgr->removeSchedules(ids);
    tableWidget_->clearSelection();
    checkAll_->setChecked(false);
}

void ScheduleBrowserDialog::onEdit()
{
    // With several rows selected, or none, editing does nothing; the edit button is kept disabled
    // in those cases.
    const QModelIndexList rows = tableWidget_->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    const int id = rows.first().data(ScheduleListModel::IdRole).toInt();
    const auto &list = scheduleMgr->schedules();
    const auto it = std::find_if(list.cbegin(), list.cend(), [id](const Schedule &s) { return s.id == id; });
    // A schedule the manager no longer holds, removed after the list was drawn, is left alone.
    if (it == list.cend())
        return;
    NewScheduleDialog dialog(this, scheduleMgr->currentDateTime());
    dialog.setWindowModality(Qt::WindowModal);
    // The schedule is copied into the dialog before exec; the iterator is not touched afterwards,
    // because the list can change while the modal dialog runs, and only the id is passed on.
    dialog.setSchedule(*it);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto result = scheduleMgr->editSchedule(id, dialog.type(), dialog.date(), dialog.time(),
                                                  dialog.description());
    if (result == ScheduleMgr::EditResult::DateInPast) {
        // Fired at once and deleted, it would be lost unseen.
        MyMessageBox box(this);
        box.showMessage(QMessageBox::Warning, tr("修改日程"), tr("这个时间已经过去，日程没有修改。请选择以后的时间。"),
                        QMessageBox::Ok);
    }
}

void ScheduleBrowserDialog::onItemSelectionChanged()
{
    const int selectedRows = int(tableWidget_->selectionModel()->selectedRows().size());
    edit_->setEnabled(selectedRows == 1);
    // Selecting fewer rows than the model has (4 of 5, say) unchecks 全选; selecting every row by
    // hand does not check it again.
    if (selectedRows < m_model->rowCount())
        checkAll_->setChecked(false);
}
