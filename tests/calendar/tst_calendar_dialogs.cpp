// Tests of the schedule dialogs: the reminder window, the new-schedule dialog and the browser.
#include "CalendarTestCase.h"
#include "CalendarWidget.h"
#include "MyMessageBox.h"
#include "NewScheduleDialog.h"
#include "ScheduleBrowserDialog.h"
#include "ScheduleMgr.h"
#include "ScheduleNotifyDialog.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

// Qt Test fixture for the three schedule dialogs. Each private slot runs as one test, and a slot
// ending in _data fills the rows that its partner fetches with QFETCH or checks with QTEST.
class TestCalendarDialogs : public CalendarTestCase
{
    Q_OBJECT

private slots:
    // Dialogs.
    void reminderTexts_data();
    void reminderTexts();
    void newScheduleDialog();
    void newScheduleStartTime_data();
    void newScheduleStartTime();
    void newScheduleTypeTime_data();
    void newScheduleTypeTime();
    void newScheduleTypes_data();
    void newScheduleTypes();
    void browserTexts();
    void browserLongDescription_data();
    void browserLongDescription();
    void browserCheckAllThenOneRow();
    void browserDeleteRowsOneAndThree();
    void browserStaleRow();
    void browserDeletesThousandInOneSave();
    void browserEdits();
    void dialogDragAreas_data();
    void dialogDragAreas();

    // Calendar grid and page.
    void newScheduleDialogOverItsWindow();

    // Official days off, make-up working days, clock changes.
    void newScheduleDialogDate();
};

// Types 1, 2 and 3 give three different date wordings. Type 9 stands for a type outside those
// three and is expected to read exactly like type 1.
void TestCalendarDialogs::reminderTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("reminder");
    QTest::addColumn<QString>("browser");
    QTest::newRow("one day") << 1 << u"2014-05-01 09:30:00"_s << u"2014-05-01 09:30:00 : 开会"_s;
    QTest::newRow("every day") << 2 << u"每天的09:30:00"_s << u"每天09:30:00 : 开会"_s;
    QTest::newRow("every workday") << 3 << u"每工作日的09:30:00"_s << u"每工作日09:30:00 : 开会"_s;
    QTest::newRow("unknown type like one day") << 9 << u"2014-05-01 09:30:00"_s << u"2014-05-01 09:30:00 : 开会"_s;
}

// The same schedule is checked twice: first in the reminder window, then as the only row of the
// browser, so both dialogs must agree on how each type is worded.
void TestCalendarDialogs::reminderTexts()
{
    QFETCH(int, type);
    const Schedule schedule = makeSchedule(type, at(2014, 5, 1, 9, 30), u"开会"_s);
    ScheduleNotifyDialog dialog;
    dialog.setSchedule(schedule);
    // QTEST reads the expected text from the current row's "reminder" column.
    QTEST(dialog.findChild<QLabel *>(u"datetime_"_s)->text(), "reminder");
    QCOMPARE(dialog.findChild<QLabel *>(u"description_"_s)->text(), u"开会"_s);
    // Plain text format makes the description appear literally, so markup in it is never rendered.
    QCOMPARE(dialog.findChild<QLabel *>(u"description_"_s)->textFormat(), Qt::PlainText);
    QCOMPARE(dialog.findChild<QLabel *>(u"titleLabel_"_s)->text(), u"日程提醒"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"label"_s)->text(), u"您有一条日程记录被激活："_s);
    QCOMPARE(dialog.size(), QSize(400, 300));

    // A separate manager holds the schedule, because the browser reads its rows from the manager
    // it is given.
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(schedule);
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    QCOMPARE(table->model()->rowCount(), 1);
    QTEST(rowTexts(table).first(), "browser");
    // The first cell stores the schedule id under Qt::UserRole, which ties a visible row back to
    // its schedule.
    QCOMPARE(table->model()->index(0, 0).data(Qt::UserRole).toInt(), schedule.id);
}

void TestCalendarDialogs::newScheduleDialog()
{
    // The proposed time's rule is newScheduleStartTime's; here the dialog shows it.
    const QTime now(23, 10);
    // The clock reads 23:10 here, so by the start-time rule the time edit must propose 23:59, not
    // midnight of the next day.
    NewScheduleDialog dialog(nullptr, QDateTime(QDate(2026, 9, 25), now));
    dialog.show();
    auto *confirm = dialog.findChild<QToolButton *>(u"confirm_"_s);
    auto *edit = dialog.findChild<QLineEdit *>(u"lineEdit_"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"titleLabel_"_s)->text(), u"添加日程"_s);
    QVERIFY(!confirm->isEnabled());
    QCOMPARE(dialog.findChild<QTimeEdit *>(u"timeEdit_"_s)->time(), QTime(23, 59));
    QCOMPARE(dialog.date(), QDate(2026, 9, 25));
    QVERIFY(dialog.findChild<QRadioButton *>(u"onlyToday_"_s)->isChecked());

    // The dialog must be exposed before grab(), so the saved image shows the painted disabled
    // button.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage disabledLook = confirm->grab().toImage();
    // Text made only of spaces still counts as empty, so the confirm button stays disabled.
    typeText(edit, u"  "_s);
    QVERIFY(!confirm->isEnabled());
    edit->clear();
    typeText(edit, u"会"_s);
    QVERIFY(confirm->isEnabled());
    // The green button is greyed while it cannot be pressed: its face, not only its text, differs.
    const QPoint face(4, confirm->height() / 2);
    QVERIFY(confirm->grab().toImage().pixelColor(face) != disabledLook.pixelColor(face));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!confirm->isEnabled());

    // 40 characters are typed but only 32 are kept: the line edit caps the description at 32.
    typeText(edit, QString(40, u'字'));
    QCOMPARE(edit->text().size(), 32);
    // Once the text is full, another key press changes nothing.
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(edit->text(), QString(32, u'字'));
    // An emoji of which only half fits is dropped, not stored as half a character.
    edit->clear();
    // 31 characters plus an emoji make 33 UTF-16 units, one more than the cap. The whole emoji is
    // dropped, so no lone surrogate is left and the text ends at 31 characters.
    edit->insert(QString(31, u'字') + u"😀"_s);
    QCOMPARE(edit->text(), QString(31, u'字'));
    edit->clear();
    // The text is refilled to exactly the cap, which shows a full-length description is accepted
    // unchanged.
    typeText(edit, QString(32, u'字'));

    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.description(), QString(32, u'字'));

    // A second dialog built with no arguments shows that the close button rejects instead of
    // accepting.
    NewScheduleDialog other;
    other.show();
    QSignalSpy rejected(&other, &QDialog::rejected);
    QTest::mouseClick(other.findChild<QToolButton *>(u"close_"_s), Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
}

// Rule checked here: propose the next full hour strictly after now, with seconds taken into
// account. 10:00 gives 11:00, and 22:59:59 gives 23:00. Once now is 23:00 or later, the next hour
// would fall on the next day, so the answer is 23:59 instead.
void TestCalendarDialogs::newScheduleStartTime_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("proposed");
    QTest::newRow("morning") << QTime(9, 20) << QTime(10, 0);
    QTest::newRow("early morning") << QTime(7, 20) << QTime(8, 0);
    QTest::newRow("half past ten at night") << QTime(22, 30) << QTime(23, 0);
    QTest::newRow("on the hour") << QTime(10, 0) << QTime(11, 0);
    QTest::newRow("midnight") << QTime(0, 0) << QTime(1, 0);
    QTest::newRow("just before eleven at night") << QTime(22, 59, 59) << QTime(23, 0);
    // The next full hour would be tomorrow: the last minute of the chosen day instead.
    QTest::newRow("eleven at night") << QTime(23, 0) << QTime(23, 59);
    QTest::newRow("last minute") << QTime(23, 59, 30) << QTime(23, 59);
}

void TestCalendarDialogs::newScheduleStartTime()
{
    QFETCH(QTime, now);
    QFETCH(QTime, proposed);
    // startTime is static, so the rule is tested on bare times without building a widget.
    QCOMPARE(NewScheduleDialog::startTime(now), proposed);
}

// Every row starts from 10:00. Digits typed with the cursor in or beside the hour replace the
// whole time (0930 gives 09:30). Digits typed in the minute part change only the minutes (45 gives
// 10:45, a single 7 gives 10:07). With everything selected, 1815 gives 18:15.
void TestCalendarDialogs::newScheduleTypeTime_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QTime>("time");
    QTest::newRow("cursor before the hour") << 0 << false << u"0930"_s << QTime(9, 30);
    QTest::newRow("cursor inside the hour") << 1 << false << u"0930"_s << QTime(9, 30);
    QTest::newRow("cursor after the hour") << 2 << false << u"0930"_s << QTime(9, 30);
    QTest::newRow("cursor before the minutes") << 3 << false << u"45"_s << QTime(10, 45);
    QTest::newRow("cursor at the end") << 5 << false << u"45"_s << QTime(10, 45);
    QTest::newRow("one digit at the end") << 5 << false << u"7"_s << QTime(10, 7);
    QTest::newRow("everything selected") << 0 << true << u"1815"_s << QTime(18, 15);
}

void TestCalendarDialogs::newScheduleTypeTime()
{
    QFETCH(int, cursor);
    QFETCH(bool, selectAll);
    QFETCH(QString, keys);
    NewScheduleDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *timeEdit = dialog.findChild<QTimeEdit *>(u"timeEdit_"_s);
    timeEdit->setTime(QTime(10, 0));
    timeEdit->setFocus();
    // The time edit's inner line edit is the only place where the cursor and the selection can be
    // set.
    auto *line = timeEdit->findChild<QLineEdit *>();
    // Focusing may leave text selected. The selection is cleared so that only the row's cursor
    // position decides where the digits land.
    line->deselect();
    line->setCursorPosition(cursor);
    if (selectAll)
        line->selectAll();
    // Keys go to the time edit itself, as they would from a user, so its own section handling
    // interprets them.
    QTest::keyClicks(timeEdit, keys);
    QTEST(dialog.time(), "time");
}

// Each radio button's object name maps to one schedule type number, 1 to 3.
void TestCalendarDialogs::newScheduleTypes_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("type");
    QTest::newRow("仅当天") << u"onlyToday_"_s << 1;
    QTest::newRow("每天") << u"everyday_"_s << 2;
    QTest::newRow("每工作日") << u"workday_"_s << 3;
}

void TestCalendarDialogs::newScheduleTypes()
{
    QFETCH(QString, radio);
    NewScheduleDialog dialog;
    // The dialog is never shown: type() and time() are read straight from the widget states.
    dialog.findChild<QRadioButton *>(radio)->setChecked(true);
    dialog.findChild<QTimeEdit *>(u"timeEdit_"_s)->setTime(QTime(9, 30));
    QTEST(dialog.type(), "type");
    QCOMPARE(dialog.time(), QTime(9, 30));
}

// Rows follow the order in which schedules were added. The markup in the third description is
// shown as literal text.
void TestCalendarDialogs::browserTexts()
{
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 9, 30), u"开会"_s));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 8, 0), u"吃药"_s));
    mgr.addSchedule(makeSchedule(Workday, at(2014, 5, 1, 9, 30), u"<b>站会</b>"_s));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    QCOMPARE(
        rowTexts(table),
        (QStringList{u"2014-05-01 09:30:00 : 开会"_s, u"每天08:00:00 : 吃药"_s, u"每工作日09:30:00 : <b>站会</b>"_s}));
    QCOMPARE(browser.findChild<QLabel *>(u"titleLabel_"_s)->text(), u"浏览日程"_s);
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(table->columnWidth(0), 400);

    // The three dialogs share one green look for their action buttons.
    auto *remove = browser.findChild<QToolButton *>(u"delete_"_s);
    QVERIFY(remove->styleSheet().contains(u"rgb(5, 196, 0)"_s));
    NewScheduleDialog create;
    ScheduleNotifyDialog reminder;
    // Both pointers are cast to QDialog so the braced list has one element type to deduce.
    for (QDialog *dialog : {static_cast<QDialog *>(&create), static_cast<QDialog *>(&reminder)}) {
        auto *confirm = dialog->findChild<QToolButton *>(u"confirm_"_s);
        QCOMPARE(confirm->styleSheet(), remove->styleSheet());
        QCOMPARE(confirm->text(), u"确定"_s);
        QCOMPARE(confirm->minimumWidth(), 60);
        QCOMPARE(confirm->font().pointSize(), 10);
        QVERIFY(confirm->autoRaise());
    }
}

// shortened marks rows whose text cannot be shown in full and therefore needs a tooltip. 32
// characters still counts, because the row elides on screen at the view's width.
void TestCalendarDialogs::browserLongDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("short") << u"吃药"_s << false;
    QTest::newRow("32 chinese characters") << QString(32, u'药') << true;
    QTest::newRow("long with emoji") << u"😀记得给妈妈打电话然后去超市买菜再去银行办理业务还要去邮局寄信取快递"_s
                                     << true;
    QTest::newRow("planted 100,000 characters") << QString(100000, u'长') << true;
}

// The browser must be shown and exposed, because whether a row is cut depends on the real width of
// the view.
void TestCalendarDialogs::browserLongDescription()
{
    QFETCH(QString, description);
    QFETCH(bool, shortened);
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 8, 0), description));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    const QModelIndex row = table->model()->index(0, 0);
    const QString whole = u"每天08:00:00 : "_s + description;
    // Shown whole up to what a row can hold; the view elides it to its width.
    QCOMPARE(row.data().toString(), whole.left(u"每天08:00:00 : "_s.size() + 200));
    // The tooltip is present exactly when the row is shortened, which gives the user a way to read
    // the full text.
    QCOMPARE(!row.data(Qt::ToolTipRole).toString().isEmpty(), shortened);
    QCOMPARE(table->textElideMode(), Qt::ElideRight);
}

void TestCalendarDialogs::browserCheckAllThenOneRow()
{
    ScheduleMgr mgr;
    quiet(mgr);
    const QStringList names{u"一"_s, u"二"_s, u"三"_s};
    for (const QString &name : names)
        mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 8, 0), name));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    auto *checkAll = browser.findChild<QCheckBox *>(u"checkAll_"_s);

    // Ticking 全选 selects all three rows.
    QTest::mouseClick(checkAll, Qt::LeftButton);
    QVERIFY(checkAll->isChecked());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 3);

    // Clicking one row replaces the selection and unticks 全选.
    const QRect second = table->visualRect(table->model()->index(1, 0));
    // A plain click, with no modifier, goes to the centre of the second row.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QVERIFY(!checkAll->isChecked());

    // Asked first; 取消 keeps it.
    MyMessageBox::setAutoAnswer(true, u"取消"_s);
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"删除日程|确定删除这条日程吗？"_s});
    QCOMPARE(mgr.schedules().size(), 3);
    MyMessageBox::setAutoAnswer(true, u"删除"_s);
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    // Answering 删除 removes only the selected second schedule, so 一 and 三 remain in their order.
    QCOMPARE(mgr.schedules().size(), 2);
    QCOMPARE(mgr.schedules().at(0).description, u"一"_s);
    QCOMPARE(mgr.schedules().at(1).description, u"三"_s);
    QCOMPARE(table->model()->rowCount(), 2);

    // Unticking leaves the selection as it is.
    QTest::mouseClick(checkAll, Qt::LeftButton);
    QTest::mouseClick(checkAll, Qt::LeftButton);
    QVERIFY(!checkAll->isChecked());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 2);
}

// A plain click followed by a Ctrl+click selects the first and third rows without the second.
void TestCalendarDialogs::browserDeleteRowsOneAndThree()
{
    ScheduleMgr mgr;
    quiet(mgr);
    for (const QString &name : {u"一"_s, u"二"_s, u"三"_s})
        mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 8, 0), name));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualRect(table->model()->index(2, 0)).center());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 2);

    QSignalSpy spy(&mgr, &ScheduleMgr::scheduleChanged);
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    // scheduleChanged fires once for each removed schedule, so two deletions give two signals.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(mgr.schedules().size(), 1);
    QCOMPARE(mgr.schedules().first().description, u"二"_s);
    QCOMPARE(rowTexts(table), QStringList{u"2014-05-01 08:00:00 : 二"_s});
    // After the delete, 全选 is left unticked.
    QVERIFY(!browser.findChild<QCheckBox *>(u"checkAll_"_s)->isChecked());

    // With nothing selected the list is only rebuilt.
    table->clearSelection();
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    QCOMPARE(mgr.schedules().size(), 1);
}

// useClock puts the manager on the fixture's clock m_now, so check() can fire a reminder at a
// chosen moment.
void TestCalendarDialogs::browserStaleRow()
{
    ScheduleMgr mgr;
    useClock(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 9, 8, 0), u"一"_s));
    mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 20, 8, 0), u"二"_s));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    // The first reminder fires while the browser is open: its row goes away at once.
    m_now = at(2014, 5, 9, 8, 0);
    check(mgr);
    QCOMPARE(rowTexts(table), QStringList{u"2014-05-20 08:00:00 : 二"_s});
    // Selecting everything now covers only the remaining row, and deleting it empties the manager.
    table->selectAll();
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    QVERIFY(mgr.schedules().isEmpty());
}

// 1000 one-off schedules, one second apart, are followed by one daily schedule. Since rows follow
// insertion order, rows 0 to 999 are exactly the one-off schedules.
void TestCalendarDialogs::browserDeletesThousandInOneSave()
{
    ScheduleMgr mgr;
    quiet(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    for (int i = 0; i < 1000; ++i)
        mgr.addSchedule(makeSchedule(OnlyToday, at(2014, 5, 1, 8, 0).addSecs(i), QString::number(i)));
    mgr.addSchedule(makeSchedule(EveryDay, at(2014, 5, 1, 9, 0), u"留下"_s));
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    table->selectionModel()->select(QItemSelection(table->model()->index(0, 0), table->model()->index(999, 0)),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // listChanged is counted to prove that the whole batch is announced once, not 1000 times.
    QSignalSpy saves(&mgr, &ScheduleMgr::listChanged);
    QTest::mouseClick(browser.findChild<QToolButton *>(u"delete_"_s), Qt::LeftButton);
    // For many rows, the confirmation text states the number selected.
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"删除日程|确定删除选中的1000条日程吗？"_s});
    QCOMPARE(saves.count(), 1);
    QCOMPARE(rowTexts(table), QStringList{u"每天09:00:00 : 留下"_s});
    // flushSave forces the pending write, so the file can be read right away.
    mgr.flushSave();
    QFile file(schedulesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the daily schedule should remain in the file. The trailing space keeps the count from
    // matching a longer tag name such as <schedules.
    QCOMPARE(file.readAll().count("<schedule "), 1);
}

// Edit is disabled until a row is selected.
void TestCalendarDialogs::browserEdits()
{
    ScheduleMgr mgr;
    quiet(mgr);
    mgr.addSchedule(makeSchedule(OnlyToday, at(2026, 9, 25, 8, 0), u"赏月"_s));
    mgr.addSchedule(makeSchedule(EveryDay, at(2026, 9, 1, 9, 0), u"吃药"_s));
    const int id = mgr.schedules().first().id;
    ScheduleBrowserDialog browser(nullptr, &mgr);
    browser.refreshList();
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    auto *table = browser.findChild<QTableView *>(u"tableWidget_"_s);
    auto *edit = browser.findChild<QToolButton *>(u"edit_"_s);
    QVERIFY(!edit->isEnabled());
    table->selectRow(0);
    QVERIFY(edit->isEnabled());
    // The dialog opens filled in; it becomes 农历每年 at 20:00 with a new text.
    QString shownDate;
    // Clicking edit opens a modal dialog and blocks until it closes. A zero-delay timer runs this
    // lambda inside that dialog's event loop. A failing QVERIFY here returns only from the lambda.
    QTimer::singleShot(0, this, [&shownDate] {
        auto *dialog = qobject_cast<NewScheduleDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shownDate = dialog->findChild<QLabel *>(u"date_"_s)->text();
        QCOMPARE(dialog->description(), u"赏月"_s);
        QCOMPARE(dialog->time(), QTime(8, 0));
        dialog->findChild<QRadioButton *>(u"lunarYearly_"_s)->setChecked(true);
        dialog->findChild<QTimeEdit *>(u"timeEdit_"_s)->setTime(QTime(20, 0));
        dialog->findChild<QLineEdit *>(u"lineEdit_"_s)->setText(u"中秋赏月"_s);
        QTest::mouseClick(dialog->findChild<QToolButton *>(u"confirm_"_s), Qt::LeftButton);
    });
    // When the click returns, the dialog has already been confirmed. The date seen inside it was
    // stored in shownDate so it can be compared now.
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(shownDate, u"日期：2026年9月25日（农历八月十五）"_s);
    // The count stays at 2 and the id is unchanged: the schedule is edited in place. It keeps its
    // date, takes the new time 20:00, and its row shows the lunar date.
    QCOMPARE(mgr.schedules().size(), 2);
    const Schedule &changed = mgr.schedules().first();
    QCOMPARE(changed.id, id);
    QCOMPARE(changed.type, int(LunarYearly));
    QCOMPARE(changed.datetime, at(2026, 9, 25, 20, 0));
    QCOMPARE(rowTexts(table).first(), u"农历每年八月十五20:00:00 : 中秋赏月"_s);
}

// which picks the dialog to build: 0 new schedule, 1 browser, 2 reminder.
void TestCalendarDialogs::dialogDragAreas_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("new schedule") << 0;
    QTest::newRow("browser") << 1;
    QTest::newRow("reminder") << 2;
}

void TestCalendarDialogs::dialogDragAreas()
{
    QFETCH(int, which);
    ScheduleMgr mgr;
    quiet(mgr);
    // The dialog is held through the shared base class, so one body can call hitTest on any of the
    // three.
    std::unique_ptr<ScheduleDialogBase> dialog;
    if (which == 0)
        dialog.reset(new NewScheduleDialog);
    else if (which == 1)
        dialog.reset(new ScheduleBrowserDialog(nullptr, &mgr));
    else
        dialog.reset(new ScheduleNotifyDialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *title = dialog->findChild<QWidget *>(u"title_"_s);
    auto *label = dialog->findChild<QLabel *>(u"titleLabel_"_s);
    auto *close = dialog->findChild<QToolButton *>(u"close_"_s);
    // The browser has no confirm button, so its delete button takes that role.
    auto *confirm = dialog->findChild<QToolButton *>(which == 1 ? u"delete_"_s : u"confirm_"_s);
    auto global = [](QWidget *w, QPoint p) { return w->mapToGlobal(p); };

    // The title label and the title bar's top edge start a drag. The close button and the action
    // button do not.
    QCOMPARE(dialog->hitTest(global(label, label->rect().center())), int(FramelessDialog::HitCaption));
    QCOMPARE(dialog->hitTest(global(title, QPoint(title->width() / 2, 1))), int(FramelessDialog::HitCaption));
    QCOMPARE(dialog->hitTest(global(close, close->rect().center())), int(FramelessDialog::HitNowhere));
    QCOMPARE(dialog->hitTest(global(confirm, confirm->rect().center())), int(FramelessDialog::HitNowhere));
    // Uncovered background: the margin under the body, or beside the browser's delete button.
    const QPoint background = which == 1 ? global(confirm, QPoint(confirm->width() + 40, confirm->height() / 2))
                                         : global(dialog.get(), QPoint(2, dialog->height() - 2));
    QCOMPARE(dialog->hitTest(background), int(FramelessDialog::HitCaption));
    // A point 5 px past the right edge is outside the dialog and does not count as a drag area.
    QCOMPARE(dialog->hitTest(global(dialog.get(), QPoint(dialog->width() + 5, 5))), int(FramelessDialog::HitNowhere));
}

// The page starts 130 px below the window's top. A dialog centred on the page would sit 65 px
// lower than one centred on the window, far outside the 2 px allowance. The check therefore proves
// the dialog centres on the top-level window, not on its parent.
void TestCalendarDialogs::newScheduleDialogOverItsWindow()
{
    QWidget window;
    window.setGeometry(200, 100, 900, 600);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 130, 900, 470);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    NewScheduleDialog dialog(page);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Taller than the other two: the date line and the newer repeats.
    QCOMPARE(dialog.size(), QSize(400, 390));
    const QPoint offset = dialog.frameGeometry().center() - window.frameGeometry().center();
    // On failure, the message prints the offset as x,y.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(u"%1,%2"_s.arg(offset.x()).arg(offset.y())));
}

// Every repeat label is derived from the chosen date: 2026-09-25 is a Friday, the 25th, in
// September, and lunar 八月十五.
void TestCalendarDialogs::newScheduleDialogDate()
{
    NewScheduleDialog dialog;
    dialog.setDate(QDate(2026, 9, 25));
    QCOMPARE(dialog.findChild<QLabel *>(u"date_"_s)->text(), u"日期：2026年9月25日（农历八月十五）"_s);
    const QStringList texts{u"每周五"_s, u"每月25日"_s, u"每年9月25日"_s, u"农历每年八月十五"_s};
    const QStringList names{u"weekly_"_s, u"monthly_"_s, u"yearly_"_s, u"lunarYearly_"_s};
    for (int i = 0; i < 4; ++i) {
        auto *radio = dialog.findChild<QRadioButton *>(names.at(i));
        QCOMPARE(radio->text(), texts.at(i));
        radio->setChecked(true);
        // The four repeat types are numbered in a row from Weekly, in the order weekly, monthly,
        // yearly, lunarYearly.
        QCOMPARE(dialog.type(), int(Weekly) + i);
    }
    // Beyond the lunar tables there is no lunar date to offer.
    dialog.setDate(QDate(2051, 3, 1));
    QVERIFY(!dialog.findChild<QRadioButton *>(u"lunarYearly_"_s)->isEnabled());
}

QPA_TEST_MAIN(TestCalendarDialogs)
#include "tst_calendar_dialogs.moc"
