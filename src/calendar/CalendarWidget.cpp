/*
 * Builds the calendar page: a header with month arrows, a year button that swaps with a spin box,
 * and a month button with a twelve-entry menu. Under the header are weekday labels over a
 * ChineseCalendarWidget grid, with a DayPanel beside it that follows the selected day. Header page
 * turns go through showPage, which keeps the page inside the grid's date range and sets
 * m_turningPage. That flag lets onCurrentPageChanged tell a header turn from a click on another
 * month's day, through pageJustChanged. A left or right click on a day from today on pops up a
 * schedule menu, built on first use, that adds a schedule or opens the browser. The manager's
 * listChanged signal repaints the cells.
 */
#include "CalendarWidget.h"

#include "ButtonStyle.h"
#include "ChineseCalendarWidget.h"
#include "DayPanel.h"
#include "MyMessageBox.h"
#include "NewScheduleDialog.h"
#include "ProgramFont.h"
#include "ScheduleBrowserDialog.h"
#include "ScheduleMgr.h"
#include "ScreenPosition.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The three header buttons take this through the header widget's style sheet, and the year and
// month buttons add kHeaderTextStyle for their text colour.
const QString kHeaderButtonStyle = ButtonStyle::highlighted(u"QToolButton"_s, u"165, 225, 253"_s, u"165, 225, 253"_s);

const QString kHeaderTextStyle = u"color: rgb(7, 101, 145);"_s;

// Gives the year editor the header's blue with white arrow buttons, so it fits the header while it
// stands in for the year button.
const QString kYearEditStyle
    = u"QSpinBox{background-color: rgb(7, 101, 145);color: rgb(255, 255, 255);border: 1px solid #076591;}"
      u"QSpinBox::up-button{subcontrol-origin: border;subcontrol-position: top right;width: 16px;"
      u"background-color: rgb(255, 255, 255);border: 1px solid #076591;}"
      u"QSpinBox::down-button{subcontrol-origin: border;subcontrol-position: bottom right;width: 16px;"
      u"background-color: rgb(255, 255, 255);border: 1px solid #076591;}"
      u"QSpinBox::up-arrow{image: url(:/icon/icon_up_arrow);width: 12px;height: 10px;}"
      u"QSpinBox::down-arrow{image: url(:/icon/icon_down_arrow);width: 12px;height: 10px;}"_s;

// The grid's first and last dates. showPage clamps page turns to their months, and the year
// editor's range repeats their years.
const QDate kFirstDate(1949, 10, 1);
const QDate kLastDate(2049, 12, 31);

// Monday first, as the grid.
const char *const kWeekdays[7] = {
    QT_TRANSLATE_NOOP("CalendarWidget", "周一"), QT_TRANSLATE_NOOP("CalendarWidget", "周二"),
    QT_TRANSLATE_NOOP("CalendarWidget", "周三"), QT_TRANSLATE_NOOP("CalendarWidget", "周四"),
    QT_TRANSLATE_NOOP("CalendarWidget", "周五"), QT_TRANSLATE_NOOP("CalendarWidget", "周六"),
    QT_TRANSLATE_NOOP("CalendarWidget", "周日"),
};

// Index 0 is January. createMonthMenu names its actions 1 to 12 in the same order, so action i
// gets kMonths[i].
const char *const kMonths[12] = {
    QT_TRANSLATE_NOOP("CalendarWidget", "一月"),   QT_TRANSLATE_NOOP("CalendarWidget", "二月"),
    QT_TRANSLATE_NOOP("CalendarWidget", "三月"),   QT_TRANSLATE_NOOP("CalendarWidget", "四月"),
    QT_TRANSLATE_NOOP("CalendarWidget", "五月"),   QT_TRANSLATE_NOOP("CalendarWidget", "六月"),
    QT_TRANSLATE_NOOP("CalendarWidget", "七月"),   QT_TRANSLATE_NOOP("CalendarWidget", "八月"),
    QT_TRANSLATE_NOOP("CalendarWidget", "九月"),   QT_TRANSLATE_NOOP("CalendarWidget", "十月"),
    QT_TRANSLATE_NOOP("CalendarWidget", "十一月"), QT_TRANSLATE_NOOP("CalendarWidget", "十二月"),
};

} // namespace

// buildForm must come first, since every later call uses the widgets it creates. retranslateUi
// comes last, because it fills the labels and the month menu created before it.
CalendarWidget::CalendarWidget(QWidget *parent, ScheduleMgr *scheduleMgr)
    : QWidget(parent)
    , scheduleMgr(scheduleMgr)
{
    buildForm();
    calendarWidget->setScheduleMgr(scheduleMgr);
    // Today is the manager's clock's (a test hands it one), not the wall clock the grid would take.
    calendarWidget->setSelectedDate(calendarWidget->currentDate());
    connect(calendarWidget, &QCalendarWidget::currentPageChanged, this, &CalendarWidget::onCurrentPageChanged);
    connect(scheduleMgr, &ScheduleMgr::scheduleChanged, this, &CalendarWidget::onScheduleChanged);
    // One repaint per change of the list, however many schedules it touched (the manager saves).
    connect(scheduleMgr, &ScheduleMgr::listChanged, this, &CalendarWidget::repaintMarks);
    // The header starts on the year button, not on the spin box.
    stackedWidget->setCurrentWidget(page);
    createMonthMenu();
    retranslateUi();
}

// Resets every visible text for the current language. The month loop stops at the menu's action
// count, and the header is rebuilt because its month and year formats come from translations.
void CalendarWidget::retranslateUi()
{
    actionAddSchedule_->setText(tr("新建日程"));
    actionBrowseSchedule_->setText(tr("浏览日程"));
    for (int i = 0; i < 7; ++i)
        m_weekdayLabels.at(i)->setText(tr(kWeekdays[i]));
    const QList<QAction *> months = monthMenu->actions();
    for (int i = 0; i < 12 && i < months.size(); ++i)
        months.at(i)->setText(tr(kMonths[i]));
    updateHeader(calendarWidget->yearShown(), calendarWidget->monthShown());
}

// Runs on a language change; the event still goes on to QWidget.
void CalendarWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Redraws both views that show day details, the grid cells and the day panel beside them.
void CalendarWidget::refreshHolidays()
{
    calendarWidget->refreshCells();
    dayPanel->refresh();
}

CalendarWidget::~CalendarWidget()
{
    // The browser is a window of its own (no parent), so the page owns it explicitly.
    delete browserDialog;
}

// The page keeps a fixed height of 470. connectForm runs at the end, so the constructor's later
// setSelectedDate already reaches the day panel through selectionChanged.
void CalendarWidget::buildForm()
{
    setObjectName(u"CalendarWidget"_s);
    resize(743, 470);
    setFixedHeight(470);

    // The month on the left, the selected day told as an almanac does on the right.
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(u"verticalLayout"_s);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the month column all the width left over from the day panel's fixed 180.
    pageLayout->addLayout(verticalLayout, 1);

    buildHeader();
    verticalLayout->addWidget(headerWidget);
    buildGrid();
    verticalLayout->addWidget(calendarWidget);
    dayPanel = new DayPanel(this);
    dayPanel->setFixedWidth(180);
    dayPanel->setDate(calendarWidget->selectedDate());
    pageLayout->addWidget(dayPanel);

    // The actions get their texts in retranslateUi and join the schedule menu only when
    // popupScheduleMenu first builds it.
    actionAddSchedule_ = new QAction(this);
    actionAddSchedule_->setObjectName(u"actionAddSchedule_"_s);
    actionBrowseSchedule_ = new QAction(this);
    actionBrowseSchedule_->setObjectName(u"actionBrowseSchedule_"_s);

    connectForm();
}

// The header's layout is created before the rows are built, because both row builders add to it
// through header->layout().
void CalendarWidget::buildHeader()
{
    headerWidget = new QWidget(this);
    headerWidget->setObjectName(u"headerWidget"_s);
    QPalette palette = headerWidget->palette();
    palette.setColor(QPalette::Window, QColor(250, 158, 0));
    palette.setColor(QPalette::Base, Qt::white);
    headerWidget->setPalette(palette);
    headerWidget->setAutoFillBackground(true);
    headerWidget->setStyleSheet(kHeaderButtonStyle);

    auto *verticalLayout_2 = new QVBoxLayout(headerWidget);
    verticalLayout_2->setObjectName(u"verticalLayout_2"_s);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    buildMonthRow(headerWidget);
    buildWeekdayRow(headerWidget);
}

void CalendarWidget::buildMonthRow(QWidget *header)
{
    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(u"horizontalLayout_2"_s);
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 10, 0, 0);
    horizontalLayout_2->addStretch();

    btnPrevMonth = new QToolButton(header);
    btnPrevMonth->setObjectName(u"btnPrevMonth"_s);
    // Flat: the header's transparent button colour would otherwise feed the style's bevel gradient
    // and paint the header buttons as dark or pale boxes.
    btnPrevMonth->setAutoRaise(true);
    btnPrevMonth->setIcon(QIcon(u":/icon/icon_left_arrow"_s));
    btnPrevMonth->setIconSize(QSize(18, 21));
    horizontalLayout_2->addWidget(btnPrevMonth);

    const QFont headerFont = ProgramFont::song(18);
    // Holds two pages: page, with the year button, and page_2, with the year editor. onBtnYear and
    // onEditingFinished switch between them.
    stackedWidget = new QStackedWidget(header);
    stackedWidget->setObjectName(u"stackedWidget"_s);
    stackedWidget->setFixedHeight(38);

    page = new QWidget;
    page->setObjectName(u"page"_s);
    auto *horizontalLayout_3 = new QHBoxLayout(page);
    horizontalLayout_3->setObjectName(u"horizontalLayout_3"_s);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    btnYear = new QToolButton(page);
    btnYear->setObjectName(u"btnYear"_s);
    btnYear->setAutoRaise(true);
    btnYear->setFont(headerFont);
    btnYear->setStyleSheet(kHeaderTextStyle);
    horizontalLayout_3->addWidget(btnYear);
    stackedWidget->addWidget(page);

    page_2 = new QWidget;
    page_2->setObjectName(u"page_2"_s);
    auto *horizontalLayout_4 = new QHBoxLayout(page_2);
    horizontalLayout_4->setObjectName(u"horizontalLayout_4"_s);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    editYear = new QSpinBox(page_2);
    editYear->setObjectName(u"editYear"_s);
    editYear->setFont(headerFont);
    // The range matches kFirstDate and kLastDate. The initial value is replaced by updateHeader,
    // whose setValue feeds back through onEditValueChanged into showPage with the page already
    // shown.
    editYear->setRange(1949, 2049);
    editYear->setValue(2014);
    editYear->setStyleSheet(kYearEditStyle);
    horizontalLayout_4->addWidget(editYear);
    stackedWidget->addWidget(page_2);
    horizontalLayout_2->addWidget(stackedWidget);

    btnMonth = new QToolButton(header);
    btnMonth->setObjectName(u"btnMonth"_s);
    btnMonth->setAutoRaise(true);
    btnMonth->setFont(headerFont);
    btnMonth->setStyleSheet(kHeaderTextStyle);
    horizontalLayout_2->addWidget(btnMonth);

    btnNextMonth = new QToolButton(header);
    btnNextMonth->setObjectName(u"btnNextMonth"_s);
    btnNextMonth->setAutoRaise(true);
    btnNextMonth->setIcon(QIcon(u":/icon/icon_right_arrow"_s));
    btnNextMonth->setIconSize(QSize(18, 21));
    horizontalLayout_2->addWidget(btnNextMonth);
    horizontalLayout_2->addStretch();

    // Relies on buildHeader having given the header a QVBoxLayout.
    static_cast<QVBoxLayout *>(header->layout())->addLayout(horizontalLayout_2);
}

void CalendarWidget::buildWeekdayRow(QWidget *header)
{
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(u"horizontalLayout"_s);
    horizontalLayout->setContentsMargins(0, 4, 0, 4);
    // Monday to Sunday.
    for (const char16_t *name : {u"label_4", u"label_7", u"label_3", u"label_2", u"label_6", u"label_5", u"label"}) {
        auto *label = new QLabel(header);
        label->setObjectName(QString::fromUtf16(name));
        m_weekdayLabels.append(label);
        QFont labelFont = label->font();
        labelFont.setPointSize(18);
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(label);
    }
    static_cast<QVBoxLayout *>(header->layout())->addLayout(horizontalLayout);
}

// The grid's own weekday header, week numbers and navigation bar are turned off, because this
// page's header takes their place. Dates outside kFirstDate..kLastDate cannot be selected.
void CalendarWidget::buildGrid()
{
    calendarWidget = new ChineseCalendarWidget(this);
    calendarWidget->setObjectName(u"calendarWidget"_s);
    calendarWidget->setFixedHeight(372);
    calendarWidget->setMinimumDate(kFirstDate);
    calendarWidget->setMaximumDate(kLastDate);
    calendarWidget->setFirstDayOfWeek(Qt::Monday);
    calendarWidget->setGridVisible(false);
    calendarWidget->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    calendarWidget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendarWidget->setNavigationBarVisible(false);
    calendarWidget->setDateEditEnabled(true);
    QPalette palette = calendarWidget->palette();
    palette.setColor(QPalette::Active, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Active, QPalette::Window, QColor(240, 240, 240));
    palette.setColor(QPalette::Inactive, QPalette::Window, QColor(240, 240, 240));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor(240, 240, 240));
    // The cells paint everything themselves; the view's selection fill would tint the chosen day.
    palette.setColor(QPalette::Active, QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    calendarWidget->setPalette(palette);
}

void CalendarWidget::connectForm()
{
    connect(calendarWidget, &QCalendarWidget::clicked, this, &CalendarWidget::onClicked);
    connect(calendarWidget, &QCalendarWidget::selectionChanged, this,
            [this] { dayPanel->setDate(calendarWidget->selectedDate()); });
    connect(calendarWidget, &ChineseCalendarWidget::dayMenuRequested, this, &CalendarWidget::onDayMenuRequested);
    connect(actionAddSchedule_, &QAction::triggered, this, &CalendarWidget::onAddSchedule);
    connect(actionBrowseSchedule_, &QAction::triggered, this, &CalendarWidget::onBrowseSchedule);
    connect(editYear, &QSpinBox::valueChanged, this, &CalendarWidget::onEditValueChanged);
    connect(editYear, &QSpinBox::editingFinished, this, &CalendarWidget::onEditingFinished);
    connect(btnPrevMonth, &QToolButton::clicked, this, &CalendarWidget::onBtnPrevMonth);
    connect(btnYear, &QToolButton::clicked, this, &CalendarWidget::onBtnYear);
    connect(btnMonth, &QToolButton::clicked, this, &CalendarWidget::onBtnMonth);
    connect(btnNextMonth, &QToolButton::clicked, this, &CalendarWidget::onBtnNextMonth);
}

// Each action's object name is its month number, which onTriggered reads back; the texts come from
// retranslateUi.
void CalendarWidget::createMonthMenu()
{
    monthMenu = new QMenu(this);
    monthMenu->setObjectName(u"monthMenu"_s);
    connect(monthMenu, &QMenu::triggered, this, &CalendarWidget::onTriggered);
    for (int month = 1; month <= 12; ++month) {
        QAction *action = monthMenu->addAction(QString());
        action->setObjectName(QString::number(month));
    }
}

// For example, year 2024 and month 3 give the month button "3月" through the translated QDate
// format and the year button "2024年".
void CalendarWidget::updateHeader(int year, int month)
{
    btnMonth->setText(QDate(year, month, 1).toString(tr("M月", "QDate format of the month in the header")));
    btnYear->setText(tr("%1年", "the year in the header").arg(year));
    editYear->setValue(year);
    // As wide as the year needs in the interface's font (80 at least), not as the year's editor.
    stackedWidget->setMaximumWidth(qMax(80, btnYear->sizeHint().width()));
}

// A click that also turned the page, on a greyed day of the next or previous month, is swallowed
// once. A click on a day before today opens nothing and also clears the flag.
void CalendarWidget::onClicked(QDate date)
{
    if (pageJustChanged || date < calendarWidget->currentDate()) {
        pageJustChanged = false;
        return;
    }
    popupScheduleMenu();
}

void CalendarWidget::onDayMenuRequested(const QDate &date)
{
    // The right button offers the same menu on any day from today on, whatever the page did.
    if (!date.isValid() || date < calendarWidget->currentDate())
        return;
    // Selects the clicked day so the menu's actions work on it, and clears the flag, so a page
    // turn before it cannot swallow the next left click.
    calendarWidget->setSelectedDate(date);
    pageJustChanged = false;
    popupScheduleMenu();
}

// Actions given before the menu exists are added when it is first built. Later ones are appended
// to the built menu directly, so the separator appears only if extras existed at that first build.
void CalendarWidget::addMenuAction(QAction *action)
{
    m_extraActions.append(action);
    if (scheduleMenu)
        scheduleMenu->addAction(action);
}

void CalendarWidget::popupScheduleMenu()
{
    // Built on the first popup, after any extra actions collected by addMenuAction.
    if (!scheduleMenu) {
        scheduleMenu = new QMenu(this);
        scheduleMenu->setObjectName(u"scheduleMenu"_s);
        scheduleMenu->addAction(actionAddSchedule_);
        scheduleMenu->addAction(actionBrowseSchedule_);
        if (!m_extraActions.isEmpty())
            scheduleMenu->addSeparator();
        scheduleMenu->addActions(m_extraActions);
    }
    scheduleMenu->popup(QCursor::pos());
}

void CalendarWidget::onCurrentPageChanged(int year, int month)
{
    // Only a click on another month's day both turns the page and reports the click; a page turned
    // by the header leaves the next click on a day to open the menu.
    pageJustChanged = !m_turningPage;
    // Keeps the header in step with every page change, whether it came from the header, a click or
    // the grid itself.
    updateHeader(year, month);
}

void CalendarWidget::onAddSchedule()
{
    // At kMaxSchedules or more, the dialog is not opened at all.
    if (scheduleMgr->schedules().size() >= ScheduleMgr::kMaxSchedules) {
        MyMessageBox box(this);
        box.showMessage(QMessageBox::Warning, tr("系统消息"),
                        tr("日程已达 %n 条的上限，请先删除一些日程", nullptr, ScheduleMgr::kMaxSchedules),
                        QMessageBox::Ok);
        return;
    }
    // The dialog gets the manager's clock, the same one the grid uses for today.
    NewScheduleDialog dialog(this, scheduleMgr->currentDateTime());
    // Blocks the main window only: a reminder that falls due meanwhile stays clickable.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setDate(calendarWidget->selectedDate());
    if (dialog.exec() != QDialog::Accepted)
        return;
    Schedule schedule;
    schedule.type = dialog.type();
    // The time comes from the dialog and the date from the selected day. A type with a start date
    // also takes that day as its start.
    schedule.setDateTime(calendarWidget->selectedDate(), dialog.time());
    if (schedule.hasStart())
        schedule.start = calendarWidget->selectedDate();
    schedule.description = dialog.description();
    scheduleMgr->addSchedule(schedule);
}

void CalendarWidget::onBrowseSchedule()
{
    // Created on first use without a parent, then reused on each later call; the destructor
    // deletes it. The list is refreshed before every show.
    if (!browserDialog)
        browserDialog = new ScheduleBrowserDialog(nullptr, scheduleMgr);
    browserDialog->refreshList();
    browserDialog->show();
    browserDialog->raise();
    browserDialog->activateWindow();
}

void CalendarWidget::onScheduleChanged(const Schedule &schedule)
{
    Q_UNUSED(schedule);
    // Repainted once the whole change is done (repaintMarks): 1,000 reminders at once are one.
}

void CalendarWidget::repaintMarks()
{
    // The cells are painted by the grid's inner view; a repaint of the grid widget alone can leave
    // a removed schedule's bell on screen.
    calendarWidget->refreshCells();
}

// Pages are counted as year*12 + month - 1, so a month of 0 or 13 wraps into the next year. For
// example, showPage(2024, 0) gives 24287, that is December 2023, and showPage(2049, 13) is clamped
// to 24599, December 2049. The flag is up while setCurrentPage sends currentPageChanged, so that
// turn does not set pageJustChanged.
void CalendarWidget::showPage(int year, int month)
{
    // The grid would show any month; keep it to the months its dates may come from.
    const int index = qBound(kFirstDate.year() * 12 + kFirstDate.month() - 1, year * 12 + month - 1,
                             kLastDate.year() * 12 + kLastDate.month() - 1);
    m_turningPage = true;
    calendarWidget->setCurrentPage(index / 12, index % 12 + 1);
    m_turningPage = false;
}

void CalendarWidget::onBtnPrevMonth()
{
    // monthShown() - 1 may be 0 in January; showPage turns it into December of the year before.
    showPage(calendarWidget->yearShown(), calendarWidget->monthShown() - 1);
}

void CalendarWidget::onBtnNextMonth()
{
    showPage(calendarWidget->yearShown(), calendarWidget->monthShown() + 1);
}

// Swaps in the year editor with its text selected, so typing replaces the year.
void CalendarWidget::onBtnYear()
{
    stackedWidget->setCurrentWidget(page_2);
    editYear->setFocus();
    editYear->selectAll();
}

void CalendarWidget::onBtnMonth()
{
    // The menu opens at the month button's bottom-left corner, mapped to screen coordinates.
    monthMenu->popup(ScreenPosition::toScreen(btnMonth, btnMonth->rect().bottomLeft()));
}

// Each change of the year turns the page at once and keeps the month shown.
void CalendarWidget::onEditValueChanged(int year)
{
    showPage(year, calendarWidget->monthShown());
}

void CalendarWidget::onEditingFinished()
{
    // Back to the year button once the editor loses focus or Enter is pressed.
    stackedWidget->setCurrentWidget(page);
}

void CalendarWidget::onTriggered(QAction *action)
{
    bool ok = false;
    // The month is read from the action's object name; an action without a number from 1 to 12 is
    // ignored.
    const int month = action->objectName().toInt(&ok);
    if (!ok || month < 1 || month > 12)
        return;
    showPage(calendarWidget->yearShown(), month);
    // Also called directly: choosing the month already shown turns no page, and then no
    // page-change signal updates the header.
    updateHeader(calendarWidget->yearShown(), calendarWidget->monthShown());
}
